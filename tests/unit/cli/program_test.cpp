// kazanami-cli as a user runs it: check's listings and messages for the parser's cases, files
// and standard input, render's outputs, and the exit codes and messages of wrong usage.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "skin_test_files.h"

namespace {

struct CliRun {
    int status;
    std::string out, err;
};

std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

std::string Temp(const std::string& name) {
    return (std::filesystem::temp_directory_path() /
            ("kz_cli_prog_" + std::to_string(getpid()) + "_" + name))
        .string();
}

CliRun Cli(const std::vector<std::string>& args, const std::string& input = "") {
    std::string in = Temp("in"), out = Temp("out"), err = Temp("err");
    std::ofstream(in, std::ios::binary) << input;
    std::string command = Quote(KZ_CLI_PROGRAM);
    for (const std::string& a : args) command += " " + Quote(a);
    command += " <" + Quote(in) + " >" + Quote(out) + " 2>" + Quote(err);
    int raw = std::system(command.c_str());
    CliRun r{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFileBytes(out), ReadFileBytes(err)};
    std::filesystem::remove(in);
    std::filesystem::remove(out);
    std::filesystem::remove(err);
    return r;
}

struct CheckCase {
    const char* command;
    int status;
    const char* output;  // standard output for 0, standard error for 1
};

// The parser's cases, through the program: listings as the message pane shows them (with
// LF line breaks), errors as the program's own messages.
const CheckCase kChecks[] = {
    {"\"Fireball\" (A1) 2 3 6+A", 0, "Fireball\nA=>1 \nKey(2)\nKey(3)\nKey(6) Key(A)\n"},
    {"(A1B2) 623A [5] #FF0000 \"Go\" . _", 0,
     "A=>1 B=>2 \nKey(6)\nKey(2)\nKey(3)\nKey(A)\nWait(5)\nCaption(\"Go\", "
     "#0000FF)\nWait(1)\nCaptionOff\n"},
    {"(A1 B2)", 0, "A=>1 B=>2 \n"},
    {"6+", 0, "Key(6) \n"},
    {"# _", 0, "Caption(\"\", #FFFFFF)\nCaptionOff\n"},
    {"#000000 _", 0, "CaptionOff\n"},
    {"\"\u3042\u3044\" 6", 0, "\u3042\u3044\nKey(6)\n"},
    {"", 0, ""},
    {"\"x\" \"y\"", 1, "kazanami-cli: Duplicated definition of Description clause.\n"},
    {"(A1) 6 (B2)", 1, "kazanami-cli: Duplicated definition of Let clause.\n"},
    {"6 (A1)", 1, "kazanami-cli: Let clause cannot come after Events clause.\n"},
    {"\"abc", 1, "kazanami-cli: Unterminated string.\n"},
    {"(A12)", 1, "kazanami-cli: Illegal occurrence of '2' within Let clause.\n"},
    {"(A1", 1, "kazanami-cli: Let clause does not end with ')'.\n"},
    {"(a1)", 1, "kazanami-cli: Cannot use lowercase 'a' within Let clause.\n"},
    {"[1234567890]", 1, "kazanami-cli: Wait symbol's multiplicant should not exceed 9 units.\n"},
    {"#1234567", 1, "kazanami-cli: ColorRef should not exceed 6 units.\n"},
    {"[3x]", 1, "kazanami-cli: Illegal occurrence of 'x' within Wait clause.\n"},
    {"[3", 1, "kazanami-cli: Wait clause does not end with ']'.\n"},
};

TEST(Program, CheckPrintsTheListingOrTheMessage) {
    for (const CheckCase& c : kChecks) {
        SCOPED_TRACE(c.command);
        CliRun r = Cli({"check", c.command});
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(c.status == 0 ? r.out : r.err, c.output);
        EXPECT_EQ(c.status == 0 ? r.err : r.out, "");
    }
}

TEST(Program, CheckReadsOneCommandALineFromFilesAndStandardInput) {
    const std::string content = "6+A\r\n\n(A12)\n\"x\" 2\n[3";
    const std::string out = "FILE:1:\n  Key(6) Key(A)\nFILE:2:\nFILE:4:\n  x\n  Key(2)\n";
    const std::string err =
        "FILE:3: Illegal occurrence of '2' within Let clause.\n"
        "FILE:5: Wait clause does not end with ']'.\n";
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
    // A Shift_JIS file reads the same.
    std::ofstream(file, std::ios::binary) << "\x82\x60\n";
    EXPECT_EQ(Cli({"check", "-f", file}).out, named("FILE:1:\n  Key(\xEF\xBC\xA1)\n", file));
    std::filesystem::remove(file);

    CliRun missing = Cli({"check", "-f", Temp("missing.txt")});
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.err,
              "kazanami-cli: " + Temp("missing.txt") + ": No such file or directory\n");
}

TEST(Program, RenderWritesEachFormat) {
    std::string gif = Temp("r.gif"), webp = Temp("r.webp"), frames = Temp("frames");
    EXPECT_EQ(Cli({"render", "236A", "-o", gif, "--scale", "2"}).status, 0);
    EXPECT_EQ(ReadFileBytes(gif).substr(0, 6), "GIF89a");
    EXPECT_EQ(Cli({"render", "236A", "-o", webp}).status, 0);
    EXPECT_EQ(ReadFileBytes(webp).substr(8, 4), "WEBP");
    EXPECT_EQ(Cli({"render", "236A", "-o", frames}).status, 0);
    // Levers 2, 3, then 6 with A, then the stop.
    EXPECT_TRUE(std::filesystem::exists(frames + "/frame_0004.png"));
    EXPECT_FALSE(std::filesystem::exists(frames + "/frame_0005.png"));
    std::filesystem::remove(gif);
    std::filesystem::remove(webp);
    std::filesystem::remove_all(frames);

    CliRun listed = Cli({"render", "[10] 6", "--frames-only"});
    EXPECT_EQ(listed.status, 0);
    EXPECT_EQ(listed.out.substr(0, 29), "# 3 frames, 13 ticks, 306x98\n");
    EXPECT_NE(listed.out.find("\n1 11 "), std::string::npos);
    EXPECT_NE(listed.out.find("\n12 1 "), std::string::npos);
    EXPECT_NE(listed.out.find("\n13 1 "), std::string::npos);
    // The same picture with a skin whose buttons differ: other hashes.
    CliRun skinned = Cli({"render", "[10] 6", "--frames-only", "--skin", SkinPath("skin64.dll")});
    EXPECT_EQ(skinned.status, 0);
    EXPECT_NE(skinned.out, listed.out);
}

TEST(Program, WrongUseExitsWith2AndSaysWhy) {
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* firstLine;
    } cases[] = {
        {{}, 2, "kazanami-cli: missing a subcommand (check or render)"},
        {{"play"}, 2, "kazanami-cli: unknown subcommand play"},
        {{"check"}, 2, "kazanami-cli: check needs a COMMAND, -f FILE or -"},
        {{"render", "6"}, 2, "kazanami-cli: render needs -o OUT (or --frames-only)"},
        {{"render", "6", "-o", "x.gif", "--scale", "9"},
         2,
         "kazanami-cli: --scale takes a whole number from 1 to 8"},
        {{"render", "6", "--loop"}, 2, "kazanami-cli: unknown option --loop"},
        {{"render", "(a1)", "--frames-only"},
         1,
         "kazanami-cli: Cannot use lowercase 'a' within Let clause."},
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
    CliRun help = Cli({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("shorter than 20 ms"), std::string::npos);
}

}  // namespace
