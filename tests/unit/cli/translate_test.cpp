// kazanami-cli translate as a user runs it, and check, render and sheet with --game: the
// command on standard output, the notes and errors with their places on standard error, files
// and standard input line by line, profiles of one's own, the game's skin, and wrong use.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "cli/notation_input.h"
#include "cli_run.h"
#include "script/caret_line.h"

namespace {

// Writes the bytes as they are: binary mode keeps "\r\n" and bytes that are not UTF-8 from being
// changed on the way. The stream is a temporary, so it is closed at the end of its statement and
// the file is complete before the path is returned. The caller removes the file.
std::string WriteTemp(const std::string& name, const std::string& bytes) {
    std::string path = Temp(name);
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

// The waits add up to the 10 ticks the notes speak of: the press takes 1 tick, [2] takes 3, the
// release 1 and [4] takes 5. A motion such as 236P becomes single lever steps, with the button
// pressed on the last one.
TEST(Translate, PrintsTheCommandAndEachNoteWithItsPlace) {
    CliRun r = Cli({"translate", "--game", "sf6", "5LP > 2MP xx 236P"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out,
              "\"5LP > 2MP xx 236P\" (A1 B2) #FFD040 \"5LP\" 5+A [2] a [4] #90D0FF \"2MP\" 2+B [2] "
              "b [4] #FFD040 \"236P\" 2 3 6+A [2] a\n");
    // Places are line:column, counted from 1, and point at the part a note is about, not at the
    // start of its move: the P of 236P is column 17, though the move starts at column 14.
    EXPECT_EQ(r.err,
              "1:5: note: '>': the next move 10 ticks after the press before it (the profile's "
              "cancel)\n"
              "  5LP > 2MP xx 236P\n"
              "      ^\n"
              "1:11: note: 'xx': the next move 10 ticks after the press before it (the "
              "profile's cancel)\n"
              "  5LP > 2MP xx 236P\n"
              "            ^\n"
              "1:17: note: P (any punch) is played as LP\n"
              "  5LP > 2MP xx 236P\n"
              "                  ^\n");
    // Its translation is what check lists: the same program reads it.
    CliRun listed = Cli({"check", r.out.substr(0, r.out.size() - 1)});
    EXPECT_EQ(listed.status, 0);
    // check with --game translates first and then lists, so its output must equal that of checking
    // the translated command, and its notes must be the ones translate gave.
    CliRun viaGame = Cli({"check", "--game", "sf6", "5LP > 2MP xx 236P"});
    EXPECT_EQ(viaGame.status, 0);
    EXPECT_EQ(viaGame.out, listed.out);
    EXPECT_EQ(viaGame.err, r.err);
}

TEST(Translate, StrictFailsOnANoteAndAnErrorHasItsPlace) {
    // A note alone leaves the status at 0; --strict turns it into 1. With --no-warnings the note
    // is no longer printed, but the status must still be 1, so a script that hides the text can
    // still rely on the status.
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* err;  // its start
    } cases[] = {
        {{"translate", "--game", "sf6", "--strict", "5LP"}, 0, ""},
        {{"translate", "--game", "sf6", "--strict", "5LP, 5LP"}, 1, "1:4: note: ','"},
        {{"check", "--game", "sf6", "--strict", "5LP, 5LP"}, 1, "1:4: note: ','"},
        {{"check", "--game", "sf6", "--strict", "--no-warnings", "5LP, 5LP"}, 1, ""},
        {{"translate", "--game", "tekken", "hello"},
         1,
         "1:1: error: nothing here reads as a move of tekken's notation (Tekken)\n  hello\n  ^\n"},
        {{"sheet", "--game", "sf6", "(5LP", "--steps"}, 1, "1:1: error: '(' is not closed\n"},
        {{"render", "--game", "sf6", "5LP x0", "--frames-only"},
         1,
         "1:5: error: 'x0': a repeat count is 1 to 99\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        CliRun r = Cli(c.args);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_EQ(r.err.substr(0, std::strlen(c.err)), c.err);
        // An empty prefix matches whatever was printed, so the cases that expect silence need this
        // check of the whole text.
        if (!*c.err) {
            EXPECT_EQ(r.err, "");
        }
    }
}

// The five lines cover a good line, a blank one, an error ending in "\r\n", a move of another
// game's notation and a last line without a newline. One bad line makes the status 1 but does not
// stop the lines after it.
TEST(Translate, AFileOrStandardInputIsOneCommandALine) {
    const std::string lines = "5LP\n\n(5LP\r\ndf+1\n2MK xx 236HP";
    const std::string file = WriteTemp("notation.txt", lines);
    CliRun r = Cli({"translate", "--game", "sf6", "-f", file});
    EXPECT_EQ(r.status, 1);
    // An empty line where a line is blank or has an error, so that the lines stay in step.
    EXPECT_EQ(
        r.out,
        "\"5LP\" (A1) #FFD040 \"5LP\" 5+A [2] a\n\n\n\n"
        "\"2MK xx 236HP\" (C3 E5) #FFD040 \"2MK\" 2+E [2] e [4] #90D0FF \"236HP\" 2 3 6+C [2] "
        "c\n");
    EXPECT_NE(r.err.find(file + ":3:1: error: '(' is not closed\n  (5LP\n  ^\n"), std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find(file + ":4:1: error: nothing here reads as a move of sf6's notation"),
              std::string::npos);
    EXPECT_NE(r.err.find(file + ":5:5: note: 'xx'"), std::string::npos);
    // The same bytes through standard input must give the same output; only the name in front of
    // the places changes, from the file's path to "-".
    CliRun piped = Cli({"translate", "--game", "sf6", "-"}, lines);
    EXPECT_EQ(piped.status, 1);
    EXPECT_EQ(piped.out, r.out);
    EXPECT_NE(piped.err.find("-:3:1: error: '(' is not closed"), std::string::npos);
    std::filesystem::remove(file);
}

TEST(Translate, TheGamesAndAProfileOfOnesOwn) {
    CliRun games = Cli({"--games"});
    EXPECT_EQ(games.status, 0);
    std::string names;
    // Each line starts with the game's name and a tab, and only the name is collected. The step to
    // one past the newline ends the loop when the last line has been read.
    for (size_t at = 0; at < games.out.size();) {
        size_t tab = games.out.find('\t', at), end = games.out.find('\n', at);
        ASSERT_NE(tab, std::string::npos);
        names += games.out.substr(at, tab - at) + " ";
        at = end + 1;
    }
    // The order counts as well as the names: the messages for an unknown or absent game list them
    // in this same order.
    EXPECT_EQ(
        names,
        "sf6 sf6-modern tekken tekken8 anime ggst granblue blazblue snk kof2002 kofxv numbered ");
    EXPECT_EQ(Cli({"translate", "--games"}).out, games.out);

    CliRun unknown = Cli({"translate", "--game", "sf7", "5LP"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_EQ(unknown.err,
              "kazanami-cli: sf7: no such game; the games are sf6, sf6-modern, tekken, tekken8, "
              "anime, ggst, granblue, blazblue, snk, kof2002, kofxv, numbered\n");

    // A button line gives the notation's name, the button number and the command's letter, so
    // "button Z 3 B" makes 2Z into 2+B with B3 in the Let clause. A tap of 2 ticks is written 5+A
    // [0]: 1 tick for the press and 1 for [0].
    const std::string mine = WriteTemp(
        "mine.txt", "name two\nnotation numpad\nbutton Y 0 A\nbutton Z 3 B\ntiming tap 2\n");
    CliRun own = Cli({"translate", "--profile", mine, "5Y, 2Z"});
    EXPECT_EQ(own.status, 0) << own.err;
    EXPECT_EQ(own.out,
              "\"5Y, 2Z\" (A0 B3) #FFD040 \"5Y\" 5+A [0] a [11] #90D0FF \"2Z\" 2+B [0] b\n");
    // A mistake in a profile exits with 2, like wrong use, whereas a mistake in the notation exits
    // with 1. Its place is the profile's own path and line, here the third.
    const std::string wrong = WriteTemp("wrong.txt", "name two\nnotation numpad\nbutton Y 0 a\n");
    CliRun mistake = Cli({"translate", "--profile", wrong, "5Y"});
    EXPECT_EQ(mistake.status, 2);
    EXPECT_EQ(mistake.err,
              "kazanami-cli: " + wrong + ":3: error: the letter 'a' is not one capital A to Z\n");
    CliRun missing = Cli({"translate", "--profile", Temp("absent.txt"), "5Y"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("No such file or directory"), std::string::npos);
    std::filesystem::remove(mine);
    std::filesystem::remove(wrong);
}

// The game's skin when it is built in (a game panel, or a profile naming the sample skin), else
// the default skin, without a word; --skin says otherwise.
TEST(Translate, RenderAndSheetShowTheGameWithItsSkin) {
    const std::string arcade = WriteTemp(
        "arcade.txt", "name arc\nnotation numpad\nskin arcade\nbutton A 0 A\nbutton B 1 B\n");
    // The status is checked here because two runs that both failed would print the same empty list
    // and pass for equal pictures.
    auto frames = [](const std::vector<std::string>& args) {
        CliRun r = Cli(args);
        EXPECT_EQ(r.status, 0) << r.err;
        return r.out;
    };
    // What 5A translates to, without its title; the runs below put the title in front, since it is
    // part of the pictures and takes ticks too. Only the button that is used gets into the Let
    // clause, so B is absent.
    const std::string command = "(A0) #FFD040 \"5A\" 5+A [2] a";
    EXPECT_EQ(frames({"render", "--profile", arcade, "5A", "--frames-only"}),
              frames({"render", ("\"5A\" " + command), "--frames-only", "--skin", "arcade"}));
    EXPECT_EQ(frames({"render", "--game", "numbered", "5A", "--frames-only"}),
              frames({"render", ("\"5A\" " + command), "--frames-only", "--skin", "numbered"}));
    // A profile may name a skin that does not exist: rendering still succeeds, with the same
    // frames as a run without --skin.
    const std::string unknown = WriteTemp(
        "unknown.txt", "name unk\nnotation numpad\nskin nosuch\nbutton A 0 A\nbutton B 1 B\n");
    EXPECT_EQ(frames({"render", "--profile", unknown, "5A", "--frames-only"}),
              frames({"render", ("\"5A\" " + command), "--frames-only"}));
    EXPECT_EQ(frames({"render", "--game", "numbered", "5A", "--frames-only", "--skin", "arcade"}),
              frames({"render", ("\"5A\" " + command), "--frames-only", "--skin", "arcade"}));
    // The rows check each other: a row's tick plus its ticks is the next row's tick, 3 + 3 = 6 and
    // 6 + 7 = 13. The two presses are 13 - 3 = 10 ticks apart, and the first is at tick 3 because
    // the title and the Let clause come before it.
    CliRun silent = Cli({"sheet", "--game", "tekken", "df+1:2", "--steps"});
    EXPECT_EQ(silent.status, 0);
    EXPECT_EQ(silent.out,
              "tick\tticks\tlever\tbuttons\tcaption\n"
              "3\t3\t3\t1\t#FFD040 df+1\n6\t7\t5\t-\t#FFD040 df+1\n13\t3\t5\t2\t#90D0FF 2\n"
              "16\t1\t5\t-\t#90D0FF 2\n");
    EXPECT_EQ(silent.err.find("skin"), std::string::npos);
    // sheet -f: a sheet a line of notation.
    const std::string file = WriteTemp("combo.txt", "df+1, 2\nnope\n");
    // The sheets are numbered by line of the file, so the failed second line leaves no
    // line_0002.png. -q does not hide its error, and the sheet of the good line is still written.
    const std::string folder = Temp("sheets") + "/";
    CliRun sheets = Cli({"sheet", "--game", "tekken", "-f", file, "-o", folder, "-q"});
    EXPECT_EQ(sheets.status, 1);
    EXPECT_TRUE(std::filesystem::exists(folder + "line_0001.png"));
    EXPECT_FALSE(std::filesystem::exists(folder + "line_0002.png"));
    EXPECT_NE(sheets.err.find(file + ":2:1: error:"), std::string::npos);
    std::filesystem::remove_all(folder);
    std::filesystem::remove(file);
    std::filesystem::remove(arcade);
}

TEST(Translate, HostileLinesAreAnsweredLineByLine) {
    std::string bytes = "5LP \xff\xfe > 2MP\n";  // not UTF-8
    bytes += std::string(100000, '5') + "\n";    // far longer than a line keeps
    // 37 is odd, so the values run through all 256 bytes before they repeat, NUL and newline among
    // them. A newline comes at i = 83 (83 * 37 + 11 = 3082, which is 10 modulo 256) and every 256
    // after it, so this block is itself several lines.
    for (int i = 0; i < 2000; ++i) bytes += static_cast<char>((i * 37 + 11) % 256);  // binary
    bytes += "\n5P\n";
    const std::string file = WriteTemp("hostile.txt", bytes);
    CliRun r = Cli({"translate", "--game", "anime", "-f", file});
    EXPECT_EQ(r.status, 1);
    // Every line answered, the last one too.
    size_t lines = 0;
    for (char c : r.out) lines += c == '\n';
    // Four is the least there can be: the line that is not UTF-8, the long one, the binary block
    // and the last. The newlines inside the block only add to it.
    EXPECT_GE(lines, 4u);
    const std::string last = "\"5P\" (P4) #FFD040 \"5P\" 5+P [2] p\n";
    EXPECT_EQ(r.out.substr(r.out.size() - last.size()), last);
    EXPECT_NE(r.err.find(file + ":1:5: warning: not UTF-8 (byte 0xFF), so the line is read as "
                                "code page 932"),
              std::string::npos)
        << r.err.substr(0, 400);
    // A run of lever digits this long is a number, which reads as no move.
    EXPECT_NE(r.err.find(file + ":2:1: error: nothing here reads as a move"), std::string::npos);
    std::filesystem::remove(file);
}

// A line of thousands of notes says the first of them, each with the line about its place,
// and counts the rest in one: a few kilobytes, not megabytes.
TEST(Translate, ALineOfManyNotesSaysAFewAndCountsTheRest) {
    // One move and a note at each of its many hit counts.
    std::string line = "5LP";
    // 3 + 1300 * 3 = 3903 characters in one line, which would be repeated with every note if the
    // excerpts were not cut.
    for (int i = 0; i < 1300; ++i) line += "(2)";
    CliRun r = Cli({"check", "--game", "sf6", line});
    size_t notes = 0, pos = 0;
    while ((pos = r.err.find(": note: ", pos)) != std::string::npos) ++notes, ++pos;
    // The one above the limit leaves room for the closing line that counts the rest.
    EXPECT_LE(notes, kNotesShownPerLine + 1);
    EXPECT_NE(r.err.find(" more notes on this line are not shown"), std::string::npos)
        << r.err.substr(0, 400);
    EXPECT_LT(r.err.size(), 8000u);
    std::istringstream lines(r.err);
    // Each printed line is held to 200 bytes, so an excerpt has to be a piece around its place and
    // not the whole line.
    for (std::string l; std::getline(lines, l);) EXPECT_LE(l.size(), 200u) << l;
}

TEST(Translate, WrongUseExitsWith2AndSaysWhy) {
    // Only the start of each message is compared, so the help hint or a list of games may follow.
    // An option's value may be joined with "=", as in --game=sf6, but a plain switch such as
    // --strict refuses one.
    struct Case {
        std::vector<std::string> args;
        const char* err;
    } cases[] = {
        {{"translate", "5LP"},
         "kazanami-cli: translate needs --game GAME (sf6, sf6-modern, tekken, tekken8, anime, "
         "ggst, granblue, blazblue, snk, kof2002, kofxv, numbered) or --profile FILE"},
        {{"translate", "--game", "sf6"}, "kazanami-cli: translate needs a NOTATION, -f FILE or -"},
        {{"translate", "--game"}, "kazanami-cli: --game needs a value"},
        {{"translate", "--game", "sf6", "--game", "anime", "5LP"},
         "kazanami-cli: --game and --profile choose one game: give one of them once"},
        {{"translate", "--game", "sf6", "5LP", "2MP"},
         "kazanami-cli: translate takes one NOTATION (quote it)"},
        {{"translate", "--game=sf6", "--strict=1", "5LP"}, "kazanami-cli: --strict takes no value"},
        {{"translate", "--games", "--game", "sf6"}, "kazanami-cli: --games takes nothing else"},
        {{"check", "--game", "sf7", "5LP"}, "kazanami-cli: sf7: no such game"},
        {{"--games", "x"}, "kazanami-cli: --games takes nothing else"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        CliRun r = Cli(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err.substr(0, std::strlen(c.err)), c.err);
    }
}

}  // namespace

TEST(Translate, ALineOfAGamesNotationWithoutTheGameIsWarnedOf) {
    const std::string out = WriteTemp("no_game.gif", "");
    // This warning has to come first on standard error. The line is still read as a plain command,
    // which is why the warning about H, a letter without a button, is expected as well.
    const std::string sf6 =
        "1:1: warning: this reads as sf6's notation: did you mean --game sf6?\n";
    struct Case {
        std::vector<std::string> args;
        int status;
    } cases[] = {
        {{"render", "236HP", "-o", out}, 0},
        {{"render", "236HP", "-o", out, "--strict"}, 1},
        {{"sheet", "2MK xx 236HP", "-o", out + ".png"}, 0},
        {{"check", "236HP"}, 0},
        {{"check", "--strict", "236HP"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        CliRun r = Cli(c.args);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_EQ(r.err.substr(0, sf6.size()), sf6);
        EXPECT_NE(r.err.find("H is given no button"), std::string::npos) << r.err;
    }
    // A command of Kazanami's own says nothing of games; -q says nothing at all.
    EXPECT_EQ(Cli({"render", "(A1) 236A", "-o", out, "-q"}).err, "");
    EXPECT_EQ(Cli({"render", "236HP", "-o", out, "-q"}).err, "");
    EXPECT_EQ(Cli({"check", "236A"}).err.find("did you mean"), std::string::npos);
    std::filesystem::remove(out);
    std::filesystem::remove(out + ".png");
}

// The lever and the buttons of each step of a command, in order, without their ticks.
std::string StepStates(const std::string& command) {
    // The columns are tick, ticks, lever, buttons and caption, and a to d are the tabs between
    // them. The row "3, 3, 3, 1, caption" gives "3:1 ". Captions are dropped because a translated
    // command has them and a handwritten one need not.
    CliRun r = Cli({"sheet", command, "--steps"});
    EXPECT_EQ(r.status, 0) << command << "\n" << r.err;
    std::string out;
    size_t at = r.out.find('\n');  // after the header
    // at is the newline before the row to read, so the loop ends when that newline is the last
    // character.
    while (at != std::string::npos && at + 1 < r.out.size()) {
        const size_t end = r.out.find('\n', at + 1);
        const std::string row = r.out.substr(at + 1, end - at - 1);
        size_t a = row.find('\t'), b = row.find('\t', a + 1), c = row.find('\t', b + 1),
               d = row.find('\t', c + 1);
        out += row.substr(b + 1, c - b - 1) + ":" + row.substr(c + 1, d - c - 1) + " ";
        at = end;
    }
    return out;
}

// The waits choose the notation. In sf6's, [2] a [4] puts presses 10 ticks apart and is written
// '>', while [2] a [9] makes 1 + 3 + 1 + 10 = 15 and is written ','. Other gaps are spelled out:
// [2] a+d [30] is 1 + 3 + 1 + 31 = 36f, and a lever held with [20] is 1 + 21 = 22f.
TEST(Notate, WritesTheGamesNotationThatTranslatesBackToTheSameInputs) {
    struct Case {
        const char* game;
        const char* command;
        const char* notation;
    } cases[] = {
        {"sf6", "(A1 B2 C3) 5+A [2] a [4] 2+B [2] b [4] 2 3 6+C [2] c", "5LP > 2MP > 236HP"},
        {"sf6", "(A1 B2 C3) 2+A [2] a [9] 2+A [2] a [4] 6 2 3+C [2] c", "2LP, 2LP > 623HP"},
        {"sf6", "(C3) 9 [28] C [2] c [9] 2 [13] 2+C [2] c", "j.HP, 2, 2HP"},
        {"sf6", "(A1) 6 5 6 [20] 4 [40] 6+A [2] a", "66 22f [4]42f 6LP"},
        {"sf6", "(A1) 6 3 2 1 4 7 8 9+A [2] a", "360LP"},
        {"sf6", "(A1 D4) 5+A+D [2] a+d [30] 5+A [2] a", "5LP+LK 36f 5LP"},
        {"tekken", "(A1 B2) 3+A [1] 5+a [10] B [1] b", "d/f+1, 2"},
        {"tekken", "(A1 B2) 2 3 6+A [1] 5+a [0] B [1] b", "d,d/f,f+1 5f 2"},
        {"anime", "(S2 H3) 5+S [2] s [2] 2+H [2] h", "5S > 2H"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.game) + ": " + c.command);
        CliRun n = Cli({"notate", "--game", c.game, c.command});
        EXPECT_EQ(n.status, 0) << n.err;
        EXPECT_EQ(n.out, std::string(c.notation) + "\n");
        CliRun t = Cli({"translate", "--game", c.game, c.notation});
        ASSERT_EQ(t.status, 0) << t.err;
        const std::string translated = t.out.substr(0, t.out.size() - 1);
        // Compares levers and buttons in order, not their ticks, so this shows that no input is
        // lost, added or moved; the timing is covered by the expected notation above.
        EXPECT_EQ(StepStates(translated), StepStates(c.command)) << translated;
    }
    EXPECT_EQ(Cli({"notate", "5LP"}).status, 2);
    EXPECT_EQ(Cli({"notate", "--game", "sf6", "(A1"}).status, 1);
    // Names go by button number, not by letter: B is on button 1, so it is written LP. A, on
    // button 0, is left out with a note and the rest of the move is kept.
    CliRun unnamed = Cli({"notate", "--game", "sf6", "(A0 B1) 5+A+B"});
    EXPECT_EQ(unnamed.out, "5LP\n");
    EXPECT_EQ(unnamed.err,
              "kazanami-cli: note: button 0 has no name in sf6's notation: left out\n");
}

TEST(Translate, TheTitleIsTheLineAsTheTitleStripShowsIt) {
    // The strip is 100 pixels of the panel's face: a long line is cut after a move.
    CliRun cut = Cli({"translate", "--game", "sf6", "2LP 2LP > 5MP xx 236HP, 5LP, 5LP"});
    ASSERT_EQ(cut.status, 0) << cut.err;
    // rfind with position 0 can match only at the start, so it is a test of the prefix.
    EXPECT_EQ(cut.out.rfind("\"2LP 2LP", 0), 0u) << cut.out;
    // The three bytes are the UTF-8 ellipsis. It must come right before the closing quote and the
    // Let clause, so the cut shortens the title alone.
    EXPECT_NE(cut.out.find("\xE2\x80\xA6\" (A1"), std::string::npos) << cut.out;
    EXPECT_EQ(cut.err.find("title"), std::string::npos) << cut.err;  // the title is no input
    EXPECT_EQ(Cli({"translate", "--game", "sf6", "5LP"}).out.rfind("\"5LP\" (A1)", 0), 0u);
    EXPECT_EQ(
        Cli({"translate", "--game", "sf6", "--title", "BnB", "5LP"}).out.rfind("\"BnB\" (A1)", 0),
        0u);
    // Without a title the command begins with its Let clause.
    EXPECT_EQ(Cli({"translate", "--game", "sf6", "--no-title", "5LP"}).out.rfind("(A1) ", 0), 0u);
    EXPECT_EQ(Cli({"translate", "--game", "sf6", "--no-title=x", "5LP"}).status, 2);
}
