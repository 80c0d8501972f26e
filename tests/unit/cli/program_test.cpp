// kazanami-cli as a user runs it: check's listings and messages for the parser's cases, files
// and standard input, render's outputs, and the exit codes and messages of wrong usage.
#include <fcntl.h>
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <webp/demux.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>

#include "cli_run.h"
#include "skin_test_files.h"

namespace {

// The program with pipes on its standard input and output, to feed it a little at a time.
struct Coprocess {
    pid_t pid = -1;
    int in = -1;   // the program's standard input
    int out = -1;  // its standard output
};

Coprocess Start(const std::vector<std::string>& args) {
    int toChild[2], fromChild[2];
    Coprocess c;
    if (pipe(toChild) != 0 || pipe(fromChild) != 0) return c;
    c.pid = fork();
    if (c.pid == 0) {
        dup2(toChild[0], 0);
        dup2(fromChild[1], 1);
        int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, 2);
        close(toChild[1]);
        close(fromChild[0]);
        std::vector<char*> argv = {const_cast<char*>(KZ_CLI_PROGRAM)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(KZ_CLI_PROGRAM, argv.data());
        _exit(127);
    }
    close(toChild[0]);
    close(fromChild[1]);
    c.in = toChild[1];
    c.out = fromChild[0];
    return c;
}

// Reads the program's output until it holds `until` or 20 s pass.
std::string ReadUntil(int fd, const std::string& until) {
    std::string got;
    char buffer[4096];
    for (int waited = 0; got.find(until) == std::string::npos && waited < 200; ++waited) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) continue;
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        got.append(buffer, static_cast<size_t>(n));
    }
    return got;
}

bool WriteAll(int fd, const std::string& bytes) {
    for (size_t at = 0; at < bytes.size();) {
        ssize_t n = write(fd, bytes.data() + at, bytes.size() - at);
        if (n <= 0) return false;
        at += static_cast<size_t>(n);
    }
    return true;
}

// What the program says on standard error about a command: where, what, the line and a caret
// under the column (ASCII commands here, so one column is one cell).
std::string Said(const std::string& where, int column, const char* what, const std::string& text,
                 const std::string& line) {
    return where + std::to_string(column) + ": " + what + ": " + text + "\n  " + line + "\n  " +
           std::string(static_cast<size_t>(column - 1), ' ') + "^\n";
}

struct CheckCase {
    const char* command;
    int status;
    const char* out;
    int column;         // of the error, for status 1
    const char* error;  // the program's message
};

// The parser's cases, through the program: listings as the message pane shows them (with
// LF line breaks), errors as the program's own messages at their place.
const CheckCase kChecks[] = {
    {"\"Fireball\" (A1) 2 3 6+A", 0, "Fireball\nA=>1 \nKey(2)\nKey(3)\nKey(6) Key(A)\n", 0, ""},
    {"(A1B2) 623A [5] #FF0000 \"Go\" . _", 0,
     "A=>1 B=>2 \nKey(6)\nKey(2)\nKey(3)\nKey(A)\nWait(5)\nCaption(\"Go\", "
     "#0000FF)\nWait(1)\nCaptionOff\n",
     0, ""},
    {"(A1 B2)", 0, "A=>1 B=>2 \n", 0, ""},
    {"6+", 0, "Key(6) \n", 0, ""},
    {"# _", 0, "Caption(\"\", #FFFFFF)\nCaptionOff\n", 0, ""},
    {"#000000 _", 0, "CaptionOff\n", 0, ""},
    {"\"\u3042\u3044\" 6", 0, "\u3042\u3044\nKey(6)\n", 0, ""},
    {"", 0, "", 0, ""},
    {"\"x\" \"y\"", 1, "", 5, "Duplicated definition of Description clause."},
    {"(A1) 6 (B2)", 1, "", 8, "Duplicated definition of Let clause."},
    {"6 (A1)", 1, "", 3, "Let clause cannot come after Events clause."},
    {"\"abc", 1, "", 1, "Unterminated string."},
    {"(A12)", 1, "", 4, "Illegal occurrence of '2' within Let clause."},
    {"(A1", 1, "", 1, "Let clause does not end with ')'."},
    {"(a1)", 1, "", 2, "Cannot use lowercase 'a' within Let clause."},
    {"[1234567890]", 1, "", 11, "Wait symbol's multiplicant should not exceed 9 units."},
    {"#1234567", 1, "", 8, "ColorRef should not exceed 6 units."},
    {"[3x]", 1, "", 3, "Illegal occurrence of 'x' within Wait clause."},
    {"[3", 1, "", 1, "Wait clause does not end with ']'."},
};

TEST(Program, CheckPrintsTheListingOrTheMessage) {
    for (const CheckCase& c : kChecks) {
        SCOPED_TRACE(c.command);
        CliRun r = Cli({"check", c.command});
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, c.status ? Said("1:", c.column, "error", c.error, c.command) : "");
    }
}

TEST(Program, CheckReadsOneCommandALineFromFilesAndStandardInput) {
    const std::string content = "6+A\r\n\n(A12)\n\"x\" 2\n[3";
    const std::string out = "FILE:1:\n  Key(6) Key(A)\nFILE:2:\nFILE:4:\n  x\n  Key(2)\n";
    const std::string err =
        Said("FILE:1:", 3, "warning", "A is given no button: it presses button 0", "6+A") +
        Said("FILE:3:", 4, "error", "Illegal occurrence of '2' within Let clause.", "(A12)") +
        Said("FILE:5:", 1, "error", "Wait clause does not end with ']'.", "[3");
    auto named = [](std::string text, const std::string& name) {
        for (size_t at; (at = text.find("FILE")) != std::string::npos;) text.replace(at, 4, name);
        return text;
    };
    std::string file = Temp("commands.txt");
    std::ofstream(file, std::ios::binary) << content;
    CliRun fromFile = Cli({"check", "-f", file});
    EXPECT_EQ(fromFile.status, 1);
    EXPECT_EQ(fromFile.out, named(out, file));
    EXPECT_EQ(fromFile.err, named(err, file));
    CliRun fromInput = Cli({"check", "-"}, content);
    EXPECT_EQ(fromInput.status, 1);
    EXPECT_EQ(fromInput.out, named(out, "-"));
    EXPECT_EQ(fromInput.err, named(err, "-"));

    std::ofstream(file, std::ios::binary) << "236A\n\xEF\xBC\xA1\n";  // full-width A in UTF-8
    CliRun good = Cli({"check", "-f", file});
    EXPECT_EQ(good.status, 0);
    EXPECT_EQ(
        good.out,
        named("FILE:1:\n  Key(2)\n  Key(3)\n  Key(6)\n  Key(A)\nFILE:2:\n  Key(\xEF\xBC\xA1)\n",
              file));
    std::filesystem::remove(file);

    CliRun missing = Cli({"check", "-f", Temp("missing.txt")});
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.err,
              "kazanami-cli: " + Temp("missing.txt") + ": No such file or directory\n");
    std::filesystem::create_directory(Temp("folder"));
    CliRun folder = Cli({"check", "-f", Temp("folder")});
    EXPECT_EQ(folder.status, 2);
    EXPECT_EQ(folder.err, "kazanami-cli: " + Temp("folder") + ": Is a directory\n");
    std::filesystem::remove(Temp("folder"));
}

TEST(Program, CheckWarnsWhereACommandIsProbablyNotWhatWasMeant) {
    const std::string release = "'p' releases button 0, which is not held here";
    const std::string skipped = "'>' means nothing here and is skipped";
    // With no Let clause, every letter is button 0, said at its first use.
    auto noLet = [](const std::string& where) {
        return Said(where, 4, "warning", "p is given no button: it releases button 0", "236p");
    };
    auto given = [](const std::string& where, int column, char letter, const std::string& line) {
        return Said(where, column, "warning",
                    std::string(1, letter) + " is given no button: it presses button 0", line);
    };
    struct Case {
        std::vector<std::string> args;
        std::string input;
        int status;
        std::string err;
    } cases[] = {
        {{"check", "236p"}, "", 0, noLet("1:") + Said("1:", 4, "warning", release, "236p")},
        {{"check", "236p", "--strict"},
         "",
         1,
         noLet("1:") + Said("1:", 4, "warning", release, "236p")},
        {{"check", "236p", "--no-warnings"}, "", 0, ""},
        // Silenced, a warning still counts for --strict.
        {{"check", "236p", "--no-warnings", "--strict"}, "", 1, ""},
        {{"check", "(A1) 2 3 6+A", "--strict"}, "", 0, ""},
        {{"check", "-", "--strict"},
         std::string("6\x00(\n", 4),
         1,
         "-:1:2: warning: a NUL character ends the command here; the rest is not read\n"
         "  6\n   ^\n"},
        {{"check", "2 3 6+A", "--strict"}, "", 1, given("1:", 7, 'A', "2 3 6+A")},
        {{"check", "-"},
         "6\n5L > 5M\n",
         0,
         "-:2:1: warning: this reads as sf6-modern's notation: did you mean --game "
         "sf6-modern?\n  5L > 5M\n  ^\n" +
             given("-:2:", 2, 'L', "5L > 5M") + Said("-:2:", 4, "warning", skipped, "5L > 5M") +
             given("-:2:", 7, 'M', "5L > 5M")},
        // Each line of a file in order; an error has no warnings of its own.
        {{"check", "-", "--strict"},
         "236p\n(a1) >\n6\n",
         1,
         noLet("-:1:") + Said("-:1:", 4, "warning", release, "236p") +
             Said("-:2:", 2, "error", "Cannot use lowercase 'a' within Let clause.", "(a1) >")},
        // A tab stays a tab under the line, so the caret stands under its character.
        {{"check", "6\t>"}, "", 0, "1:3: warning: " + skipped + "\n  6\t>\n   \t^\n"},
        // A full-width character takes two cells.
        {{"check", "\xEF\xBC\xA1>"},
         "",
         0,
         "1:1: warning: '\xEF\xBC\xA1' is outside ASCII and does nothing as a key\n"
         "  \xEF\xBC\xA1>\n  ^\n"
         "1:2: warning: " +
             skipped + "\n  \xEF\xBC\xA1>\n    ^\n"},
        // Characters outside code page 932 reach the parser as '?', one for each unit, but
        // the line shows one for each character typed and the column counts them so: an
        // emoji (two units) before a tab, a combining mark after a key.
        {{"check", "\xF0\x9F\x98\x80\t>"},
         "",
         0,
         "1:1: warning: '?' means nothing here and is skipped\n  ?\t>\n  ^\n"
         "1:3: warning: " +
             skipped + "\n  ?\t>\n   \t^\n"},
        {{"check", "6\xCC\x81>"},
         "",
         0,
         Said("1:", 2, "warning", "'?' means nothing here and is skipped", "6?>") +
             Said("1:", 3, "warning", skipped, "6?>")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[1] + " " + (c.args.size() > 2 ? c.args[2] : ""));
        CliRun r = Cli(c.args, c.input);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.err, c.err);
    }
}

// Lines longer than the command box and lines that are no text: answered like any other.
TEST(Program, CheckAnswersHostileLines) {
    struct Case {
        const char* what;
        std::string line;
        std::string out;
        std::string err;
    } cases[] = {
        // The listing is cut as the message pane's is: 127 keys fill its 1023 bytes.
        {"a long line", std::string(5000, '6'),
         "-:1:\n" +
             [] {
                 std::string keys;
                 for (int i = 0; i < 127; ++i) keys += "  Key(6)\n";
                 return keys;
             }(),
         "-:1:1024: warning: the command box holds 1023 bytes: the rest of the line is not read\n"
         "  " +
             std::string(1023, '6') + "\n  " + std::string(1023, ' ') + "^\n"},
        // A NUL ends the command, and says so where it stands; the box's 1023 bytes are not
        // what cut a long line then.
        {"binary", std::string("6\x00\x01\x02(", 5), "-:1:\n  Key(6)\n",
         "-:1:2: warning: a NUL character ends the command here; the rest is not read\n"
         "  6\n   ^\n"},
        {"a NUL in a long line", std::string("6\x00", 2) + std::string(5000, '6'),
         "-:1:\n  Key(6)\n",
         "-:1:2: warning: a NUL character ends the command here; the rest is not read\n"
         "  6\n   ^\n"},
        {"control characters", "6\x01>", "-:1:\n  Key(6)\n",
         "-:1:2: warning: '?' means nothing here and is skipped\n  6?>\n   ^\n"
         "-:1:3: warning: '>' means nothing here and is skipped\n  6?>\n    ^\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CliRun r = Cli({"check", "-"}, c.line + "\n");
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, c.err);
    }
}

// Whether a text holds a control character other than the line break (and the tab, which the
// caret lines keep under their tabs): C0, DEL, C1 in UTF-8, or a lone C1 byte.
bool HoldsAControl(const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if ((c < 0x20 && c != '\n' && c != '\t') || c == 0x7F) return true;
        if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xA0)
            return true;
        if (c >= 0x80 && c <= 0x9F && (i == 0 || static_cast<unsigned char>(text[i - 1]) < 0xC2))
            return true;
    }
    return false;
}

// Titles, captions, keys, file names and arguments with terminal escapes (ESC ] 52 sets the
// clipboard, ESC [ 2 J clears the screen, 0x9B is CSI in 8 bits): every one reaches the
// terminal as '?', on standard output and standard error alike.
TEST(Program, NoControlCharacterReachesTheTerminal) {
    const std::string named = Temp("a\x1B[2Jb.txt");
    std::ofstream(named) << "6\n";
    const std::string missing = Temp(
        "no\x9B"
        "2J.txt");
    const auto shown = [](std::string path) {
        for (char& c : path)
            if (c == '\x1B' || c == '\x9B') c = '?';
        return path;
    };
    const std::string skipped = "'?' means nothing here and is skipped";
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string out, err;
    } cases[] = {
        {{"check", "\"\x1B]52;c;aGk=\x07\" 6"}, 0, "?]52;c;aGk=?\nKey(6)\n", ""},
        {{"check", "#FF0000 \"\x1B[2J\" 6"}, 0, "Caption(\"?[2J\", #0000FF)\nKey(6)\n", ""},
        {{"check", "\"\xC2\x80x\" 6"}, 0, "?x\nKey(6)\n", ""},
        {{"check", "6\t\x1B>"},
         0,
         "Key(6)\n",
         "1:3: warning: " + skipped +
             "\n  6\t?>\n   \t^\n1:4: warning: '>' means nothing here and is "
             "skipped\n  6\t?>\n   \t ^\n"},
        {{"check",
          "(\x1B"
          "1)"},
         1,
         "",
         Said("1:", 3, "error", "Illegal occurrence of '1' within Let clause.", "(?1)")},
        {{"check", "-f", named}, 0, shown(named) + ":1:\n  Key(6)\n", ""},
        {{"check", "-f", missing},
         2,
         "",
         "kazanami-cli: " + shown(missing) + ": No such file or directory\n"},
        {{"render", "6", "-o", "x\x1B]0;t\x07.txt"},
         2,
         "",
         "kazanami-cli: x?]0;t?.txt: not a form render writes; -o takes NAME.gif, NAME.webp, "
         "NAME.mp4, NAME.webm, NAME.mov or a folder NAME/ for PNG frames\n"},
        {{"render", "6", "--\x1B[31m"},
         2,
         "",
         "kazanami-cli: unknown option --?[31m\nTry 'kazanami-cli --help'.\n"},
        {{"render", "6", "--frames-only", "--skin", "\x1B[2J"},
         2,
         "",
         "kazanami-cli: ?[2J: no built-in skin of that name (there are arcade, sf6, sf6-modern, "
         "tekken, anime, snk, numbered) and no such file\n"},
        // Direction controls (U+202E, U+2066) would reorder what follows them on the screen.
        {{"check",
          "\"\xE2\x80\xAE"
          "abc\xE2\x81\xA6\" 6"},
         0,
         "?abc?\nKey(6)\n",
         ""},
        // A line break in a name cannot start a line that looks like the program's own.
        {{"render", "6", "-o", "x\nkazanami-cli: error: y.txt"},
         2,
         "",
         "kazanami-cli: x?kazanami-cli: error: y.txt: not a form render writes; -o takes "
         "NAME.gif, NAME.webp, NAME.mp4, NAME.webm, NAME.mov or a folder NAME/ for PNG frames\n"},
        {{"sheet", "#FF0000 \"a\x1B\xC2\x80\" 6", "--steps"},
         0,
         "tick\tticks\tlever\tbuttons\tcaption\n1\t1\t6\t-\t#FF0000 a  \n",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[1]);
        CliRun r = Cli(c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, c.err);
        EXPECT_FALSE(HoldsAControl(r.out));
        EXPECT_FALSE(HoldsAControl(r.err));
    }
    std::filesystem::remove(named);
}

// A code page 932 lead byte whose trail is a NUL or missing is a bad byte of its own: the
// NUL still ends the command and says so, and every column lies within the line shown.
TEST(Program, ALeadByteBeforeANulKeepsTheNulsWarning) {
    const std::string nul = "warning: a NUL character ends the command here; the rest is not read";
    struct Case {
        const char* what;
        std::vector<std::string> options;
        std::string line;
        std::string err;  // what standard error must hold
        std::string notErr;
    } cases[] = {
        {"lead byte, NUL, by choice",
         {"--encoding", "cp932"},
         std::string("2 3 \x82\0 6 A a", 12),
         "-:1:6: " + nul,
         "Key(6)"},
        {"lead byte, NUL, read as 932",
         {},
         std::string("2 3 \x82\0 6 A a", 12),
         "-:1:6: " + nul,
         ""},
        {"plain NUL, by choice",
         {"--encoding", "cp932"},
         std::string("2 3 \0 6", 7),
         "-:1:5: " + nul,
         ""},
        // The bad byte past the NUL is not in what is read: it is named without a column.
        {"bad byte after the NUL",
         {},
         std::string("2\0\xFF", 3),
         "-:1: warning: not UTF-8 (byte 0xFF)",
         "-:1:3:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> args = {"check", "-"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        CliRun r = Cli(args, c.line + "\n");
        EXPECT_EQ(r.status, 0);
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
        if (!c.notErr.empty()) {
            EXPECT_EQ(r.err.find(c.notErr), std::string::npos) << r.err;
        }
        EXPECT_EQ(r.out.find("Key(6)"), std::string::npos) << r.out;
    }
}

TEST(Program, CheckSaysWhichLinesAreNotUtf8AndReadsThemAsChosen) {
    const std::string as932 =
        "not UTF-8 (byte 0xFF), so the line is read as code page 932 (--encoding utf-8 or cp932 "
        "chooses)";
    const std::string sjis932 =
        "not UTF-8 (byte 0x82), so the line is read as code page 932 (--encoding utf-8 or cp932 "
        "chooses)";
    // U+3053 and A, read as code page 932: two other characters, keys that do nothing; the
    // lone byte 0xFF is U+F8F3 there, as Windows converts it.
    const std::string other = "\xE7\xB8\xBA\xE9\x84\xAD 2 \xEF\xA3\xB3";
    struct Case {
        const char* what;
        std::vector<std::string> options;
        std::string line;
        std::string out, err;
    } cases[] = {
        {"not UTF-8",
         {},
         "\xE3\x81\x93"
         "A 2 \xFF",
         "-:1:\n  Key(\xE7\xB8\xBA)\n  Key(\xE9\x84\xAD)\n  Key(2)\n",
         Said("-:1:", 1, "warning", "'\xE7\xB8\xBA' is outside ASCII and does nothing as a key",
              other) +
             "-:1:2: warning: '\xE9\x84\xAD' is outside ASCII and does nothing as a key\n  " +
             other + "\n    ^\n-:1:6: warning: " + as932 + "\n  " + other +
             "\n         ^\n-:1:6: warning: '\xEF\xA3\xB3' means nothing here and is skipped\n  " +
             other + "\n         ^\n"},
        // Read as UTF-8 by choice, the byte is U+FFFD, which code page 932 has as '?'.
        {"read as UTF-8 by choice",
         {"--encoding", "utf-8"},
         "\"\xE3\x81\x93\" 2 \xFF",
         "-:1:\n  \xE3\x81\x93\n  Key(2)\n",
         "-:1:7: warning: not UTF-8 (byte 0xFF), read as U+FFFD\n  \"\xE3\x81\x93\" 2 ?\n"
         "         ^\n-:1:7: warning: '?' means nothing here and is skipped\n"
         "  \"\xE3\x81\x93\" 2 ?\n         ^\n"},
        // A Shift_JIS full-width A as the title.
        {"Shift_JIS",
         {},
         "\"\x82\x60\" 6",
         "-:1:\n  \xEF\xBC\xA1\n  Key(6)\n",
         "-:1:2: warning: " + sjis932 + "\n  \"\xEF\xBC\xA1\" 6\n   ^\n"},
        {"Shift_JIS by choice",
         {"--encoding", "cp932"},
         "\"\x82\x60\" 6",
         "-:1:\n  \xEF\xBC\xA1\n  Key(6)\n",
         ""},
        // A sequence cut short is named by its first byte.
        {"cut sequence",
         {"--encoding", "utf-8"},
         "6 \xE3\x81 A",
         "-:1:\n  Key(6)\n  Key(A)\n",
         "-:1:3: warning: not UTF-8 (byte 0xE3), read as U+FFFD\n  6 ? A\n    ^\n"
         "-:1:3: warning: '?' means nothing here and is skipped\n  6 ? A\n    ^\n"
         "-:1:5: warning: A is given no button: it presses button 0\n  6 ? A\n      ^\n"},
        {"valid UTF-8", {}, "\"\xE3\x81\x93\" 6", "-:1:\n  \xE3\x81\x93\n  Key(6)\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> args = {"check", "-"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        CliRun r = Cli(args, c.line + "\n");
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, c.err);
    }
    // render says how it read its command too, and nothing else about it.
    CliRun render = Cli({"render", "6 \x82\x60", "--frames-only"});
    EXPECT_EQ(render.status, 0);
    EXPECT_EQ(render.err, "1:3: warning: " + sjis932 + "\n  6 \xEF\xBC\xA1\n    ^\n");
    CliRun wrong = Cli({"check", "-", "--encoding", "latin-1"});
    EXPECT_EQ(wrong.status, 2);
    EXPECT_EQ(wrong.err.substr(0, 45), "kazanami-cli: --encoding takes utf-8 or cp932");
}

TEST(Program, CheckAnswersEachLineBeforeTheNextArrives) {
    Coprocess c = Start({"check", "-"});
    ASSERT_GT(c.pid, 0);
    ASSERT_TRUE(WriteAll(c.in, "236A\n"));
    EXPECT_EQ(ReadUntil(c.out, "Key(A)\n"), "-:1:\n  Key(2)\n  Key(3)\n  Key(6)\n  Key(A)\n");
    ASSERT_TRUE(WriteAll(c.in, "6\n"));
    EXPECT_EQ(ReadUntil(c.out, "Key(6)\n"), "-:2:\n  Key(6)\n");
    close(c.in);
    EXPECT_EQ(ReadUntil(c.out, "\n\n"), "");
    close(c.out);
    int status = 0;
    waitpid(c.pid, &status, 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// 64 MiB of input on one line and many more lines: memory stays where it was for a short
// command, and only what the command box holds is read into the parser.
TEST(Program, CheckKeepsOnlyWhatALineNeeds) {
    auto peakKiB = [](const std::string& firstLine, size_t fill, char filler) {
        Coprocess c = Start({"check", "-"});
        std::signal(SIGPIPE, SIG_IGN);
        std::string chunk(1 << 20, filler);
        bool ok = WriteAll(c.in, firstLine);
        for (size_t n = 0; ok && n < fill; n += chunk.size()) ok = WriteAll(c.in, chunk);
        ok = ok && WriteAll(c.in, "\n6\n");
        close(c.in);
        std::string out = ReadUntil(c.out, "-:2:\n  Key(6)\n");
        close(c.out);
        int status = 0;
        rusage usage{};
        wait4(c.pid, &status, 0, &usage);
        EXPECT_TRUE(ok);
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_NE(out.find("-:2:\n  Key(6)\n"), std::string::npos);
        return usage.ru_maxrss;
    };
    long small = peakKiB("236A", 0, 'A');
    long keys = peakKiB("", 64u << 20, '2');
    long zeros = peakKiB("", 64u << 20, '\0');
    EXPECT_LT(keys, small + 16 * 1024);
    EXPECT_LT(zeros, small + 16 * 1024);
}

TEST(Program, RenderWritesEachFormat) {
    std::string gif = Temp("r.gif"), webp = Temp("r.webp"), frames = Temp("frames");
    EXPECT_EQ(Cli({"render", "236A", "-o", gif, "--scale", "2"}).status, 0);
    EXPECT_EQ(ReadFileBytes(gif).substr(0, 6), "GIF89a");
    EXPECT_EQ(Cli({"render", "236A", "-o", webp}).status, 0);
    EXPECT_EQ(ReadFileBytes(webp).substr(8, 4), "WEBP");
    EXPECT_EQ(Cli({"render", "236A", "-o", frames + "/"}).status, 0);
    // Levers 2, 3, then 6 with A, then the stop.
    EXPECT_TRUE(std::filesystem::exists(frames + "/frame_0004.png"));
    EXPECT_FALSE(std::filesystem::exists(frames + "/frame_0005.png"));
    std::filesystem::remove(gif);
    std::filesystem::remove(webp);
    std::filesystem::remove_all(frames);

    CliRun listed = Cli({"render", "[10] 6", "--frames-only"});
    EXPECT_EQ(listed.status, 0);
    EXPECT_EQ(listed.out.substr(0, 29), "# 3 frames, 13 ticks, 306x92\n");
    EXPECT_NE(listed.out.find("\n1 11 "), std::string::npos);
    EXPECT_NE(listed.out.find("\n12 1 "), std::string::npos);
    EXPECT_NE(listed.out.find("\n13 1 "), std::string::npos);
    // The same picture with a skin whose buttons differ: other hashes.
    CliRun skinned = Cli({"render", "[10] 6", "--frames-only", "--skin", SkinPath("skin64.dll")});
    EXPECT_EQ(skinned.status, 0);
    EXPECT_NE(skinned.out, listed.out);
}

// (Folders of frames: output_test.cpp.)
TEST(Program, AFailedWriteLeavesTheEarlierOutputAsItWas) {
    // A file size limit of two of the shell's blocks (512 or 1024 bytes): the pictures at scale
    // 8 do not fit, the old files are a few bytes.
    std::string folder = Temp("safe");
    std::filesystem::create_directories(folder);
    const char* forms[] = {"out.gif", "out.webp"};
    for (const char* form : forms) {
        SCOPED_TRACE(form);
        std::string target = folder + "/" + form;
        std::ofstream(target) << "old";
        CliRun r = Shell("ulimit -f 2; \"$CLI\" render '236A' --scale 8 -o " + Quote(target));
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find("File too large"), std::string::npos) << r.err;
        EXPECT_EQ(ReadFileBytes(target), "old");
    }
    // Nothing half-written is left beside them.
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"out.gif", "out.webp"}));
    // Written whole, a file replaces the old one and keeps its permissions.
    std::filesystem::permissions(folder + "/out.gif", std::filesystem::perms(0640));
    EXPECT_EQ(Cli({"render", "236A", "-o", folder + "/out.gif"}).status, 0);
    EXPECT_EQ(ReadFileBytes(folder + "/out.gif").substr(0, 6), "GIF89a");
    EXPECT_EQ(std::filesystem::status(folder + "/out.gif").permissions(),
              std::filesystem::perms(0640));
    std::filesystem::remove_all(folder);
}

// Interrupted while it writes, a render takes its temporary file with it; the earlier file of
// the name is as it was.
TEST(Program, AnInterruptedRenderLeavesNoFile) {
    const std::string folder = Temp("interrupted");
    std::filesystem::create_directories(folder);
    const std::string target = folder + "/long.mp4";
    std::ofstream(target) << "old";
    for (int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        Coprocess c = Start({"render", "[35998]", "--scale", "1", "-o", target});
        ASSERT_GT(c.pid, 0);
        // Until the temporary file beside the target is there.
        bool writing = false;
        for (int waited = 0; !writing && waited < 400; ++waited) {
            for (const auto& e : std::filesystem::directory_iterator(folder))
                writing |= e.path().filename().string().rfind(".long.mp4.", 0) == 0;
            if (!writing) usleep(50000);
        }
        EXPECT_TRUE(writing);
        kill(c.pid, signal);
        int status = 0;
        waitpid(c.pid, &status, 0);
        close(c.in);
        close(c.out);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(folder))
            names.push_back(e.path().filename().string());
        EXPECT_EQ(names, std::vector<std::string>{"long.mp4"});
        EXPECT_EQ(ReadFileBytes(target), "old");
    }
    std::filesystem::remove_all(folder);
}

TEST(Program, StandardOutputThatCannotBeWrittenExitsWith2) {
    std::string file = Temp("lines.txt");
    std::ofstream(file) << "(A1) 236A\n6\n";
    const std::string scripts[] = {
        "\"$CLI\" check '2 3' >/dev/full",
        "\"$CLI\" check '2 3' >&-",
        "\"$CLI\" check -f " + Quote(file) + " >/dev/full",
        "\"$CLI\" render '[10] 6' --frames-only >/dev/full",
        "\"$CLI\" render '236A' -o - >/dev/full",
        "\"$CLI\" render '236A' -o - --form webp >&-",
        "\"$CLI\" --help >&-",
    };
    for (const std::string& script : scripts) {
        SCOPED_TRACE(script);
        CliRun r = Shell(script);
        EXPECT_EQ(r.status, 2);
        const std::string says = "kazanami-cli: cannot write standard output: ";
        EXPECT_NE(r.err.find(says), std::string::npos) << r.err;
    }
    std::filesystem::remove(file);
}

uint64_t SizeOf(const std::string& path) {
    std::error_code e;
    if (!std::filesystem::is_directory(path, e)) return std::filesystem::file_size(path, e);
    uint64_t bytes = 0;
    for (const auto& entry : std::filesystem::directory_iterator(path, e))
        bytes += entry.file_size(e);
    return bytes;
}

TEST(Program, TheOutputsFormComesFromItsNameAndOneLineSaysWhatWasWritten) {
    const std::string folder = Temp("forms");
    std::filesystem::create_directories(folder + "/existing");
    struct Case {
        std::string out;
        int status;
        std::string said;   // the line on standard error, with the path in front
        std::string magic;  // in the first bytes of the file (or of frame_0001.png)
    } cases[] = {
        // 236A: four 16 ms pictures, each of them shown in the GIF too.
        {"a.gif", 0, " (4 frames, 0.064 s, ", "GIF89a"},
        {"A.GIF", 0, " (4 frames, 0.064 s, ", "GIF89a"},
        {"a.webp", 0, " (4 frames, 0.064 s, ", "RIFF"},
        {"new/", 0, " (4 frames, 0.064 s, ", "\x89PNG"},
        {"existing", 0, " (4 frames, 0.064 s, ", "\x89PNG"},
        // A video has a frame a tick.
        {"a.mp4", 0, " (4 frames, 0.064 s, ", "ftypisom"},
        {"a.webm", 0, " (4 frames, 0.064 s, ", "\x1A\x45\xDF\xA3"},
        {"a.MOV", 0, " (4 frames, 0.064 s, ", "ftypqt"},
        {"a.png", 2,
         ": render writes an animation, not one picture; -o takes NAME.gif, NAME.webp, "
         "NAME.mp4, NAME.webm, NAME.mov or a folder NAME/ for PNG frames\n",
         ""},
        {"a.mkv", 2,
         ": not a form render writes; -o takes NAME.gif, NAME.webp, NAME.mp4, NAME.webm, "
         "NAME.mov or a folder NAME/ for PNG frames\n",
         ""},
        {"frames", 2,
         ": not a form render writes; -o takes NAME.gif, NAME.webp, NAME.mp4, NAME.webm, "
         "NAME.mov or a folder NAME/ for PNG frames\n",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.out);
        const std::string path = folder + "/" + c.out;
        CliRun r = Cli({"render", "236A", "-o", path});
        EXPECT_EQ(r.status, c.status);
        if (c.status != 0) {
            EXPECT_EQ(r.err, "kazanami-cli: " + path + c.said);
            EXPECT_FALSE(std::filesystem::exists(path));
            continue;
        }
        EXPECT_EQ(r.err,
                  "1:4: warning: A is given no button: it presses button 0\n  236A\n     ^\n"
                  "kazanami-cli: wrote " +
                      path + c.said + std::to_string(SizeOf(path)) + " bytes)\n");
        bool isFolder = std::filesystem::is_directory(path);
        EXPECT_NE(
            ReadFileBytes(isFolder ? path + "/frame_0001.png" : path).substr(0, 12).find(c.magic),
            std::string::npos);
    }
    // At the default scale of 2 the panel is 612x184; -q says nothing.
    CliRun quiet = Cli({"render", "236A", "-o", folder + "/q.gif", "-q"});
    EXPECT_EQ(quiet.status, 0);
    EXPECT_EQ(quiet.err, "");
    std::string gif = ReadFileBytes(folder + "/q.gif");
    ASSERT_GE(gif.size(), 10u);
    EXPECT_EQ(static_cast<uint8_t>(gif[6]) | static_cast<uint8_t>(gif[7]) << 8, 612);
    EXPECT_EQ(static_cast<uint8_t>(gif[8]) | static_cast<uint8_t>(gif[9]) << 8, 184);
    std::filesystem::remove_all(folder);
}

// The pictures a file holds, read back with its own library.
size_t GifPictures(const std::string& path) {
    int code = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &code);
    if (!gif) return 0;
    size_t n = DGifSlurp(gif) == GIF_OK ? static_cast<size_t>(gif->ImageCount) : 0;
    DGifCloseFile(gif, &code);
    return n;
}
size_t WebpPictures(const std::string& path) {
    const std::string bytes = ReadFileBytes(path);
    WebPData data{reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
    WebPDemuxer* demux = WebPDemux(&data);
    if (!demux) return 0;
    size_t n = WebPDemuxGetI(demux, WEBP_FF_FRAME_COUNT);
    WebPDemuxDelete(demux);
    return n;
}

// A wait longer than a format's delay field is stored as repeats of its picture: the summary
// counts what the file holds.
TEST(Program, TheSummaryCountsThePicturesWritten) {
    struct Case {
        const char* command;
        std::string out;
        size_t (*pictures)(const std::string&);
    } cases[] = {
        // 44 hours of lever 2: 244 repeats of the longest GIF delay.
        {"2 [9999999] 3", Temp("long.gif"), GifPictures},
        // 4.9 hours of lever 6, past WebP's 2^24 ms.
        {"6 [1100000] 4", Temp("long.webp"), WebpPictures},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        CliRun r = Cli({"render", c.command, "--scale", "1", "-o", c.out});
        EXPECT_EQ(r.status, 0);
        const size_t pictures = c.pictures(c.out);
        EXPECT_GT(pictures, 3u);
        const std::string says =
            "kazanami-cli: wrote " + c.out + " (" + std::to_string(pictures) + " frames, ";
        EXPECT_EQ(r.err.substr(0, says.size()), says);
        std::filesystem::remove(c.out);
    }
}

// Outputs that are no place for what is written: refused before anything is played, with what
// is there, and left as they were.
TEST(Program, OutputsThatCannotBeWrittenAreRefusedSayingWhatIsThere) {
    const std::string folder = Temp("places");
    std::filesystem::create_directories(folder + "/a.gif");
    std::ofstream(folder + "/afile") << "a file";
    std::filesystem::create_symlink("nowhere", folder + "/dangling");
    std::filesystem::create_symlink("nowhere.gif", folder + "/dangling.gif");
    std::filesystem::create_symlink("afile", folder + "/tofile");
    ASSERT_EQ(mkfifo((folder + "/fifo.gif").c_str(), 0644), 0);
    ASSERT_EQ(mkfifo((folder + "/fifo.png").c_str(), 0644), 0);
    const std::string file = Temp("one.txt");
    std::ofstream(file) << "6\n";
    const auto before = Held(folder);
    const std::string f = folder + "/";
    struct Case {
        std::vector<std::string> args;
        std::string said;  // after "kazanami-cli: "
    } cases[] = {
        {{"render", "6", "-o", f + "afile/"}, f + "afile/: is a file, not a folder"},
        {{"render", "6", "-o", f + "afile/frames/"},
         f + "afile/frames/: " + f + "afile is a file, not a folder"},
        {{"render", "6", "-o", f + "tofile/"},
         f + "tofile/: is a symbolic link to a file, not a folder"},
        {{"render", "6", "-o", f + "dangling/"},
         f + "dangling/: is a symbolic link to nowhere, which does not exist"},
        {{"render", "6", "-o", f + "dangling.gif"},
         f + "dangling.gif: is a symbolic link to nowhere.gif, which does not exist"},
        {{"render", "6", "-o", f + "fifo.gif"}, f + "fifo.gif: is a FIFO, not a file"},
        {{"render", "6", "-o", f + "a.gif"}, f + "a.gif: is a folder, not a file"},
        {{"sheet", "6", "-o", f + "fifo.png"}, f + "fifo.png: is a FIFO, not a file"},
        {{"sheet", "-f", file, "-o", f + "afile/"}, f + "afile/: is a file, not a folder"},
        {{"render", "6", "-o", f + "x.gif", "--skin", ""},
         "--skin takes the name of a built-in skin or a skin file, not an empty word\nTry "
         "'kazanami-cli --help'."},
        {{"sheet", "6", "--steps", "--skin", ""},
         "--skin takes the name of a built-in skin or a skin file, not an empty word\nTry "
         "'kazanami-cli --help'."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[3]);
        CliRun r = Cli(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, "kazanami-cli: " + c.said + "\n");
        EXPECT_EQ(Held(folder), before);
    }
    // A link to a file is written through: the link stays, its file is the new picture.
    std::filesystem::create_symlink("real.gif", folder + "/link.gif");
    std::ofstream(folder + "/real.gif") << "old";
    EXPECT_EQ(Cli({"render", "6", "-o", folder + "/link.gif", "-q"}).status, 0);
    EXPECT_EQ(std::filesystem::read_symlink(folder + "/link.gif"), "real.gif");
    EXPECT_EQ(ReadFileBytes(folder + "/real.gif").substr(0, 6), "GIF89a");
    std::filesystem::remove_all(folder);
    std::filesystem::remove(file);
}

// The words of render's outputs for video and overlays: what a run says it wrote, and what it
// refuses before playing anything.
TEST(Program, RenderTimesEachTickAndRefusesOptionsThatDoNotFit) {
    const std::string folder = Temp("video_options");
    std::filesystem::create_directories(folder);
    // Six pictures of 1, 1, 1, 32, 1 and 1 ticks: the GIF shows each of them, or with
    // --merge-short merges the short ones away; a video has a frame a tick, or two.
    const std::string command = "(A1) 2 3 6+A [30] a";
    const struct {
        std::vector<std::string> options;
        std::string out;
        std::string said;
    } written[] = {
        {{}, "a.gif", " (6 frames, 0.592 s, "},
        {{"--merge-short"}, "b.gif", " (4 frames, 0.592 s, "},
        {{"--rate", "60"}, "c.gif", " (6 frames, 0.617 s, "},
        {{"--rate=60", "--transparent"}, "d.webp", " (6 frames, 0.617 s, "},
        {{"--background", "#00FF00"}, "e/", " (6 frames, 0.592 s, "},
        {{"--rate", "60", "--fps", "120"}, "f.mp4", " (74 frames, 0.617 s, "},
        {{"--fps", "125.0"}, "g.webm", " (74 frames, 0.592 s, "},
        {{"--transparent", "--fps", "62.5"}, "h.mov", " (37 frames, 0.592 s, "},
        // --rate and --fps read numbers alike: by their value, however written.
        {{"--rate", "60.0", "--fps", "060"}, "i.mp4", " (37 frames, 0.617 s, "},
        {{"--rate", "62.50", "--fps", "0125"}, "j.mp4", " (74 frames, 0.592 s, "},
    };
    for (const auto& c : written) {
        SCOPED_TRACE(c.out);
        const std::string path = folder + "/" + c.out;
        std::vector<std::string> args = {"render", command, "-o", path, "--scale", "1"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        CliRun r = Cli(args);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "kazanami-cli: wrote " + path + c.said + std::to_string(SizeOf(path)) +
                             " bytes)\n");
    }
    const struct {
        std::vector<std::string> options;
        std::string out;
        std::string said;
    } refused[] = {
        {{"--rate", "50"}, "x.gif", "--rate takes 62.5 or 60"},
        {{"--rate", "62.5.0"}, "x.gif", "--rate takes 62.5 or 60"},
        {{"--rate", ".5"}, "x.gif", "--rate takes 62.5 or 60"},
        {{"--rate", "60."}, "x.gif", "--rate takes 62.5 or 60"},
        {{"--fps", "120"}, "x.gif", "--fps is for video outputs (NAME.mp4, NAME.webm, NAME.mov)"},
        {{"--fps", "90", "--rate", "60"},
         "x.mp4",
         "--fps takes a multiple of the tick rate 60, up to 8 times it (60, 120, ..., 480)"},
        {{"--rate", "60", "--fps", "540"},
         "x.mp4",
         "--fps takes a multiple of the tick rate 60, up to 8 times it (60, 120, ..., 480)"},
        {{"--fps", "60"},
         "x.webm",
         "--fps takes a multiple of the tick rate 62.5, up to 8 times it (62.5, 125, ..., 500)"},
        {{"--fps", "1e2"},
         "x.webm",
         "--fps takes a multiple of the tick rate 62.5, up to 8 times it (62.5, 125, ..., 500)"},
        {{"--fps", "125."},
         "x.webm",
         "--fps takes a multiple of the tick rate 62.5, up to 8 times it (62.5, 125, ..., 500)"},
        {{"--merge-short"}, "x.webp", "--merge-short is for GIF outputs"},
        {{"--merge-short=1"}, "x.gif", "--merge-short takes no value"},
        {{"--transparent=yes"}, "x.gif", "--transparent takes no value"},
        {{"--transparent", "--background", "00FF00"},
         "x.gif",
         "--transparent and --background exclude each other"},
        {{"--background", "00FF0"}, "x.gif", "--background takes a colour RRGGBB (six hex digits)"},
        {{"--background", "green"}, "x.gif", "--background takes a colour RRGGBB (six hex digits)"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.said);
        const std::string path = folder + "/" + c.out;
        std::vector<std::string> args = {"render", command, "-o", path};
        args.insert(args.end(), c.options.begin(), c.options.end());
        CliRun r = Cli(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err.substr(0, r.err.find('\n')), "kazanami-cli: " + c.said);
        EXPECT_FALSE(std::filesystem::exists(path));
    }
    // H.264 has no alpha: the form that would lose it is named, with the ones that keep it.
    const std::string mp4 = folder + "/clear.mp4";
    CliRun clear = Cli({"render", command, "-o", mp4, "--transparent"});
    EXPECT_EQ(clear.status, 2);
    EXPECT_EQ(clear.err, "kazanami-cli: " + mp4 +
                             ": H.264 video carries no transparency; --transparent needs "
                             "NAME.webm, NAME.mov, NAME.gif, NAME.webp or PNG frames (or give a "
                             "key colour with --background RRGGBB)\n");
    EXPECT_FALSE(std::filesystem::exists(mp4));
    std::filesystem::remove_all(folder);
}

TEST(Program, RenderWritesToStandardOutputButNotToATerminal) {
    const std::string folder = Temp("stdout");
    std::filesystem::create_directories(folder);
    struct Case {
        std::vector<std::string> form;  // the options that choose it
        std::string file;               // what -o FILE writes the same way
    } cases[] = {
        {{}, "a.gif"},
        {{"--form", "gif"}, "b.gif"},
        {{"--form=webp"}, "c.webp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::vector<std::string> args = {"render", "236A", "-o", "-", "--scale", "3"};
        args.insert(args.end(), c.form.begin(), c.form.end());
        CliRun piped = Cli(args);
        EXPECT_EQ(piped.status, 0);
        const std::string path = folder + "/" + c.file;
        ASSERT_EQ(Cli({"render", "236A", "-o", path, "--scale", "3", "-q"}).status, 0);
        EXPECT_EQ(piped.out, ReadFileBytes(path));  // the same bytes as the file
        // A letter with no button is warned of, as check does, unless -q.
        const std::string warned =
            "1:4: warning: A is given no button: it presses button 0\n"
            "  236A\n     ^\n";
        EXPECT_EQ(piped.err, warned + "kazanami-cli: wrote standard output (4 frames, 0.064 s, " +
                                 std::to_string(piped.out.size()) + " bytes)\n");
        args.push_back("-q");
        EXPECT_EQ(Cli(args).err, "");
    }
    std::filesystem::remove_all(folder);

    // On a terminal -o - is refused before anything is played; the rest works as ever.
    const std::string file = Temp("tty.gif");
    const struct {
        std::vector<std::string> args;
        int status;
        std::string err;
    } terminal[] = {
        {{"render", "236A", "-o", "-"},
         2,
         "kazanami-cli: -o - writes a GIF to standard output, which is a terminal; send it into "
         "a file or a pipe\n"},
        {{"render", "236A", "-o", "-", "--form", "webp"},
         2,
         "kazanami-cli: -o - writes a WebP to standard output, which is a terminal; send it "
         "into a file or a pipe\n"},
        {{"render", "236A", "-o", file, "-q"}, 0, ""},
        {{"check", "6"}, 0, ""},
    };
    for (const auto& c : terminal) {
        SCOPED_TRACE(c.args.back());
        CliRun r = OnTerminal(c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.err, c.err);
        if (c.status != 0) {
            EXPECT_EQ(r.out, "");
        }
    }
    EXPECT_EQ(ReadFileBytes(file).substr(0, 6), "GIF89a");
    EXPECT_NE(OnTerminal({"check", "6"}).out.find("Key(6)"), std::string::npos);
    std::filesystem::remove(file);
}

// Every option with a value takes it in the same word too: the same run either way, and the
// value applied (the run differs from one without the option).
TEST(Program, OptionsTakeTheirValueAfterAnEqualsSign) {
    const std::string sheet = Temp("eq.png");
    const struct {
        std::vector<std::string> attached, apart, without;
    } cases[] = {
        {{"check", "--encoding=cp932", "\"\xE3\x81\x82\xE3\x81\x84\" 6"},
         {"check", "--encoding", "cp932", "\"\xE3\x81\x82\xE3\x81\x84\" 6"},
         {"check", "\"\xE3\x81\x82\xE3\x81\x84\" 6"}},
        {{"render", "236A", "-o", "-", "--scale=3", "--skin=arcade", "--form=webp",
          "--encoding=utf-8"},
         {"render", "236A", "-o", "-", "--scale", "3", "--skin", "arcade", "--form", "webp",
          "--encoding", "utf-8"},
         {"render", "236A", "-o", "-"}},
        {{"sheet", "(A1) 2 3 6+A 4 1 2 3 6+A 4 1 2 3 6+A", "-o", sheet, "--width=100", "--scale=1",
          "--skin=arcade"},
         {"sheet", "(A1) 2 3 6+A 4 1 2 3 6+A 4 1 2 3 6+A", "-o", sheet, "--width", "100", "--scale",
          "1", "--skin", "arcade"},
         {"sheet", "(A1) 2 3 6+A 4 1 2 3 6+A 4 1 2 3 6+A", "-o", sheet}},
        {{"sheet", "-f", KZ_SOURCE_DIR "/examples/combos.txt", "-o", sheet + "s/", "--form=svg"},
         {"sheet", "-f", KZ_SOURCE_DIR "/examples/combos.txt", "-o", sheet + "s/", "--form", "svg"},
         {"sheet", "-f", KZ_SOURCE_DIR "/examples/combos.txt", "-o", sheet + "s/"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attached[1]);
        CliRun attached = Cli(c.attached), apart = Cli(c.apart), without = Cli(c.without);
        EXPECT_EQ(attached.status, 0) << attached.err;
        EXPECT_EQ(attached.out, apart.out);
        EXPECT_EQ(attached.err, apart.err);
        EXPECT_NE(attached.out + attached.err, without.out + without.err);
    }
    std::filesystem::remove(sheet);
    std::filesystem::remove_all(sheet + "s");

    const struct {
        std::vector<std::string> args;
        const char* said;
    } refused[] = {
        {{"render", "6", "-o", "-", "--scale="}, "--scale takes a whole number from 1 to 8"},
        {{"check", "--encoding=", "6"}, "--encoding takes utf-8 or cp932"},
        {{"check", "--strict=yes", "6"}, "--strict takes no value"},
        {{"check", "--no-warnings=1", "6"}, "--no-warnings takes no value"},
        {{"render", "6", "--frames-only=1"}, "--frames-only takes no value"},
        {{"sheet", "6", "--steps=", "-o", "x.png"}, "--steps takes no value"},
        {{"sheet", "6", "-o", "x.png", "--transparent=no"}, "--transparent takes no value"},
        {{"render", "6", "-o=x.gif"}, "unknown option -o=x.gif"},
        {{"sheet", "-f=x.txt", "-o", "x/"}, "unknown option -f=x.txt"},
        {{"render", "6", "-o", "-", "--=3"}, "unknown option --=3"},
        {{"render", "6", "-o", "-", "--loop=3"}, "unknown option --loop=3"},
        {{"render", "6", "-o", "-", "--form=png"}, "--form takes gif or webp"},
        {{"render", "6", "-o", "x.gif", "--form", "gif"},
         "--form is for -o -; the form of OUT comes from its name"},
        {{"render", "6", "--frames-only", "--form=gif"},
         "--form is for -o -; the form of OUT comes from its name"},
        // A value is the next word whole, whatever it looks like.
        {{"render", "6", "-o", "-", "--skin", "--scale=3"},
         "--scale=3: no built-in skin of that name (there are arcade, sf6, sf6-modern, tekken, "
         "anime, snk, numbered) and no such file"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.said);
        CliRun r = Cli(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err.substr(0, r.err.find('\n')), std::string("kazanami-cli: ") + c.said);
        EXPECT_EQ(r.out, "");
    }
    // After --, a word with = is the COMMAND.
    CliRun command = Cli({"render", "--frames-only", "--", "--scale=3"});
    EXPECT_EQ(command.status, 0) << command.err;
    EXPECT_EQ(command.out.substr(0, 2), "# ");
}

TEST(Program, BuiltInSkinsByNameAndSkinFilesByPath) {
    // Every built-in skin, as --skin list gives it: its name, then its game family.
    const struct {
        const char* name;
        const char* family;
    } kSkins[] = {
        {"arcade", "any game: the sample skin, seven coloured buttons 0 to 6"},
        {"sf6", "Street Fighter 6, classic controls: LP MP HP on buttons 1 2 3, LK MK HK on 4 5 6"},
        {"sf6-modern",
         "Street Fighter 6, modern controls: L M H on buttons 1 2 3, SP AUTO DI on 4 5 6"},
        {"tekken", "Tekken: 1 2 (left, right punch) on buttons 1 2, 3 4 (left, right kick) on 4 5"},
        {"anime", "anime fighters (Guilty Gear): K S H on buttons 1 2 3, P on 4, D on 6"},
        {"snk", "SNK fighters (The King of Fighters): A on button 4, B C D on buttons 1 2 3"},
        {"numbered",
         "any other game: buttons 0 to 6, labelled with the numbers the Let clause gives them"},
    };
    const std::string command = "(A0 B1 C2 D3 E4 F5 G6) 2+B 3+C 6+E 5+A+D+F+G [4] a b c d e f g";
    CliRun plain = Cli({"render", command, "--frames-only"});
    std::string listed;
    std::set<std::string> pictures = {plain.out};
    for (const auto& skin : kSkins) {
        SCOPED_TRACE(skin.name);
        CliRun named = Cli({"render", command, "--frames-only", "--skin", skin.name});
        EXPECT_EQ(named.status, 0);
        EXPECT_EQ(named.err, "");
        pictures.insert(named.out);
        // The very file that plugin\ and the package hold.
        EXPECT_EQ(Cli({"render", command, "--frames-only", "--skin",
                       std::string(KZ_PLUGIN_DIR) + "/" + skin.name + ".dll"})
                      .out,
                  named.out);
        // Names in a column as wide as the longest, then two spaces.
        listed += std::string(skin.name) + std::string(12 - std::strlen(skin.name), ' ') +
                  skin.family + "\n";
    }
    EXPECT_EQ(pictures.size(), std::size(kSkins) + 1) << "two skins drew the same panels";
    for (const char* sub : {"render", "sheet"}) {
        SCOPED_TRACE(sub);
        CliRun list = Cli({sub, "--skin", "list"});
        EXPECT_EQ(list.status, 0);
        EXPECT_EQ(list.err, "");
        EXPECT_EQ(list.out, listed);
    }
    CliRun unknown = Cli({"render", "236A", "--frames-only", "--skin", "nosuch"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_EQ(unknown.err,
              "kazanami-cli: nosuch: no built-in skin of that name (there are arcade, sf6, "
              "sf6-modern, tekken, anime, snk, numbered) and no such file\n");
    // A name with a slash is a file's, even where it ends like a built-in skin's name.
    const std::string path = Temp("x") + "/arcade";
    CliRun file = Cli({"render", "236A", "--frames-only", "--skin", path});
    EXPECT_EQ(file.status, 2);
    EXPECT_EQ(file.err, "kazanami-cli: " + path + ": cannot open: No such file or directory\n");
    CliRun folder = Cli({"render", "236A", "--frames-only", "--skin", KZ_SOURCE_DIR});
    EXPECT_EQ(folder.status, 2);
    EXPECT_EQ(folder.err,
              std::string("kazanami-cli: ") + KZ_SOURCE_DIR + ": cannot read: Is a directory\n");
}

TEST(Program, HelpAndVersionComeFromTheirSources) {
    CliRun help = Cli({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out, ReadFileBytes(KZ_CLI_HELP));
    CliRun version = Cli({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, std::string("kazanami-cli ") + KZ_PROJECT_VERSION + "\n");
}

// Every line of the examples file parses, as the README shows it.
TEST(Program, EveryExampleCommandParses) {
    const std::string examples = std::string(KZ_SOURCE_DIR) + "/examples/combos.txt";
    std::string text = ReadFileBytes(examples);
    ASSERT_FALSE(text.empty());
    size_t lines = static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
    CliRun r = Cli({"check", "--strict", "-f", examples});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");  // and no warning
    for (size_t n = 1; n <= lines; ++n) {
        std::string header = examples + ":" + std::to_string(n) + ":\n  ";
        EXPECT_NE(r.out.find(header), std::string::npos) << "line " << n;
    }
    EXPECT_EQ(r.out.find(examples + ":" + std::to_string(lines + 1) + ":"), std::string::npos);
}

TEST(Program, WrongUseExitsWith2AndSaysWhy) {
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* firstLine;
    } cases[] = {
        {{}, 2, "kazanami-cli: missing a subcommand (check, render, sheet, translate or notate)"},
        {{"play"}, 2, "kazanami-cli: unknown subcommand play"},
        {{"check"}, 2, "kazanami-cli: check needs a COMMAND, -f FILE or -"},
        {{"render", "6"}, 2, "kazanami-cli: render needs -o OUT (or --frames-only)"},
        {{"render", "6", "-o", "x.gif", "--scale", "9"},
         2,
         "kazanami-cli: --scale takes a whole number from 1 to 8"},
        {{"render", "6", "-o", "x.gif", "--scale", " 2"},
         2,
         "kazanami-cli: --scale takes a whole number from 1 to 8"},
        {{"render", "6", "-o", "x.gif", "--scale", "+3"},
         2,
         "kazanami-cli: --scale takes a whole number from 1 to 8"},
        {{"render", "6", "-o", "x.gif", "--scale", "2x"},
         2,
         "kazanami-cli: --scale takes a whole number from 1 to 8"},
        {{"render", "6", "--loop"}, 2, "kazanami-cli: unknown option --loop"},
        {{"render", "(a1)", "--frames-only"},
         1,
         "1:2: error: Cannot use lowercase 'a' within Let clause.\n  (a1)\n   ^\n"},
        {{"render", "6", "--frames-only", "--skin", SkinPath("expected/121_16.rgb")}, 2, ""},
        {{"render", "6", "-o", "/proc/none/x.gif"}, 2, "kazanami-cli: /proc/none/x.gif: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.empty() ? "" : c.args.back());
        CliRun r = Cli(c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.err.substr(0, std::strlen(c.firstLine)), c.firstLine);
    }
    CliRun notSkin =
        Cli({"render", "6", "--frames-only", "--skin", SkinPath("expected/121_16.rgb")});
    EXPECT_EQ(notSkin.err, "kazanami-cli: " + SkinPath("expected/121_16.rgb") +
                               ": not a Windows module (no MZ header)\n");
}

// A FIFO with no writer, given where a file is read, is answered at once: a skin is refused
// as no file, a command file or a profile reads as empty.
TEST(Program, AFifoWithNoWriterIsAnsweredAtOnce) {
    const std::string fifo = Temp("nowriter.fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        std::vector<std::string> args;
        int status;
        const char* err;
    } cases[] = {
        {{"check", "-f", fifo}, 0, ""},
        {{"sheet", "-f", fifo, "-o", Temp("fifo_sheets/")}, 0, "wrote 0 sheets"},
        {{"render", "6", "--frames-only", "--skin", fifo}, 2, "not a file"},
        {{"translate", "--profile", fifo, "5LP"}, 2, "the profile has no name line"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        CliRun r = Cli(c.args);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    }
    std::filesystem::remove(fifo);
    std::filesystem::remove_all(Temp("fifo_sheets"));
}

// A video's work is bounded before it starts: a playback longer than an hour of video (or
// than --max-frames) is refused with its length, and nothing is written.
TEST(Program, AVideoLongerThanItsBoundIsRefusedBeforeAnyWork) {
    const std::string path = Temp("bounded.mp4");
    const struct {
        std::vector<std::string> args;
        int status;
        std::string err;
    } cases[] = {
        {{"render", "2 [999999999] 3", "-o", path},
         2,
         "kazanami-cli: " + path +
             ": the playback lasts 4444 h 26 min, 1000000003 video frames, more than an hour's "
             "(--max-frames N allows more)\n"},
        {{"render", "2 [225000] 3", "-o", path, "--rate", "60", "--fps", "120"},
         2,
         "kazanami-cli: " + path +
             ": the playback lasts 1 h 2 min, 450008 video frames, more than an hour's "
             "(--max-frames N allows more)\n"},
        {{"render", "2 [100] 3", "-o", path, "--max-frames", "103"},
         2,
         "kazanami-cli: " + path +
             ": the playback lasts 1.664 s, 104 video frames, more than the 103 that "
             "--max-frames allows\n"},
        {{"render", "2 [100] 3", "-o", path, "--max-frames", "0"},
         2,
         "kazanami-cli: --max-frames takes a whole number from 1 to 999999999\nTry "
         "'kazanami-cli --help'.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[1]);
        CliRun r = Cli(c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.err, c.err);
        EXPECT_FALSE(std::filesystem::exists(path));
    }
    // At the bound it is written; with --progress, a line says how far it got though standard
    // error is a file.
    CliRun at = Cli({"render", "2 [100] 3", "-o", path, "--max-frames", "104", "--progress"});
    EXPECT_EQ(at.status, 0) << at.err;
    EXPECT_EQ(at.err.rfind("kazanami-cli: writing frame ", 0), 0u) << at.err;
    EXPECT_EQ(at.err.find('\r'), std::string::npos);
    std::filesystem::remove(path);
}

}  // namespace
