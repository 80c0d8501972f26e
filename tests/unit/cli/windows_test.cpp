// kazanami-cli and a game's input windows as a user meets them: check --windows on a command,
// check --game judging its translation, --strict, translate --timing and its warnings, and a
// profile whose windows are wrong.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "cli_run.h"

namespace {

// A wait of [n] puts the steps around it n + 2 ticks apart, so [12] gives the 14 frames named
// here. The 6 is the fifteenth character of the command, hence 1:15, and the caret stands under it
// once the two leading spaces are counted. Without --strict the warning leaves the status at 0.
TEST(Windows, CheckSaysWhatTheGameWouldNotTakeAtItsColumn) {
    CliRun r = Cli({"check", "--windows", "sf6", "(C3) 2 3 [12] 6+C"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err,
              "1:15: warning: 3 to 6 takes 14 frames; sf6 takes at most 11 between the steps "
              "of 236\n"
              "  (C3) 2 3 [12] 6+C\n"
              "                ^\n");
    EXPECT_EQ(Cli({"check", "--windows", "sf6", "--strict", "(C3) 2 3 [12] 6+C"}).status, 1);
    // Without the wait the steps follow one tick apart, far below the limit of 11, so --strict has
    // nothing to fail on.
    EXPECT_EQ(Cli({"check", "--windows", "sf6", "--rate", "60", "--strict", "(C3) 2 3 6+C"}).status,
              0);
    // Without --windows a command is not judged.
    EXPECT_EQ(Cli({"check", "--strict", "(C3) 2 3 [12] 6+C"}).status, 0);
}

TEST(Windows, CheckWithAGameJudgesTheTranslationAtTheNotationsColumn) {
    // --no-warnings does not keep --strict from failing: the status is still 1.
    CliRun r = Cli({"check", "--game", "sf6", "--no-warnings", "--strict", "5LP, dl.5LP"});
    EXPECT_EQ(r.status, 1);
    // The column counts in the notation, not in the translated command: dl.5LP begins at the sixth
    // character.
    r = Cli({"check", "--game", "sf6", "5LP, dl.5LP"});
    EXPECT_NE(r.err.find("1:6: warning: 5LP to dl.5LP comes 10 frames late; sf6 takes it at "
                         "most 0 frames after its time\n  5LP, dl.5LP\n       ^\n"),
              std::string::npos)
        << r.err;
    // Tekken's windows judge the same line played by tekken's notation.
    r = Cli({"check", "--game", "tekken", "1:2"});
    // Column 3 is the 2 after the colon. A just frame that is met is told as a note, not as a
    // warning.
    EXPECT_NE(r.err.find("1:3: note: 1 is a just frame into 2 with 0 frames to spare"),
              std::string::npos)
        << r.err;
}

TEST(Windows, TranslateAtTheFastestAndSlowestTimingsTheGameTakes) {
    CliRun fastest = Cli({"translate", "--game", "sf6", "--timing", "fastest", "5LP, 5LP"});
    EXPECT_EQ(fastest.status, 0);
    // Press and release lie 2 + 2 = 4 ticks apart, and [5] puts the next press 7 ticks after the
    // release, so the presses are 11 ticks apart.
    EXPECT_EQ(fastest.out,
              "\"5LP, 5LP\" (A1) #FFD040 \"5LP\" 5+A [2] a [5] #90D0FF \"5LP\" 5+A [2] a\n");
    CliRun slowest = Cli({"translate", "--game", "sf6", "--timing", "slowest", "236HP"});
    EXPECT_EQ(slowest.out, "\"236HP\" (C3) #FFD040 \"236HP\" 2 [1] 3 [1] 6+C [2] c\n");
    for (const char* timing : {"fastest", "default", "slowest"}) {
        CliRun r = Cli({"translate", "--game", "sf6", "--timing", timing, "5LP > 2MP xx 623HP"});
        EXPECT_EQ(r.err.find("warning"), std::string::npos) << timing << "\n" << r.err;
        // The translation goes back to the checker as a plain command, so its own ticks must fit
        // the windows. The character cut off is the newline that ends the output.
        CliRun judged =
            Cli({"check", "--windows", "sf6", "--strict", r.out.substr(0, r.out.size() - 1)});
        EXPECT_EQ(judged.status, 0) << timing << "\n" << judged.err;
    }
    // What the game would refuse is a warning; --strict fails on it.
    CliRun refused = Cli({"translate", "--game", "sf6", "--strict", "5LP, dl.5LP"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("1:6: warning: 5LP to dl.5LP comes 10 frames late"),
              std::string::npos);
    // Status 2 is for an argument that cannot be used, 1 for a line that --strict fails.
    EXPECT_EQ(Cli({"translate", "--game", "sf6", "--timing", "quick", "5LP"}).status, 2);
}

TEST(Windows, AProfileOfOnesOwnChangesThemAndABadOneIsRefusedAtItsLine) {
    const std::string path = Temp("windows.txt");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the next command reads it.
    std::ofstream(path) << "name slow\nnotation numpad\nbutton P 1 A\nwindow buffer 2\n"
                           "window motion 236 step 20 button 20\n";
    // 3 to 6 takes 14 frames, within this profile's 20 but over sf6's 11.
    EXPECT_EQ(Cli({"check", "--windows", path, "--strict", "(A1) 2 3 [12] 6+A"}).status, 0);
    // Where sf6's own windows refuse it.
    EXPECT_EQ(Cli({"check", "--windows", "sf6", "--strict", "(A1) 2 3 [12] 6+A"}).status, 1);
    // --profile judges its translations by its own windows.
    EXPECT_EQ(Cli({"check", "--profile", path, "--strict", "236P"}).status, 0);
    std::ofstream(path) << "name bad\nnotation numpad\nbutton P 1 A\nwindow buffer 2\n"
                           "window motion 236 step -1\n";
    CliRun bad = Cli({"check", "--windows", path, "236"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.err, "kazanami-cli: " + path + ":5: error: the window '-1' is negative\n");
    std::ofstream(path) << "name none\nnotation numpad\nbutton P 1 A\n";
    bad = Cli({"check", "--windows", path, "236"});
    EXPECT_EQ(bad.status, 2);
    // Absent lines have no place to point at, so this message gives the path without a line
    // number.
    EXPECT_EQ(bad.err, "kazanami-cli: " + path + ": the profile gives no window lines\n");
    bad = Cli({"check", "--windows", "sf7", "236"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("sf7: no such game"), std::string::npos);
    std::filesystem::remove(path);
}

std::string FileBytes(const std::string& path) {
    // Binary mode keeps the bytes as they are on every platform. A file that does not open gives
    // an empty string, so callers assert the command's status before comparing.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(Windows, SheetDrawsTheBandsOfALineAndOfEachLineOfAFile) {
    const std::string line = "5LP, 5MP xx 623HP";
    const std::string one = Temp("banded.png"), plain = Temp("plain.png");
    const std::string lines = Temp("lines.txt"), folder = Temp("bands") + "/";
    ASSERT_EQ(Cli({"sheet", "--game", "sf6", "--windows", "sf6", line, "-o", one, "-q"}).status, 0);
    ASSERT_EQ(Cli({"sheet", "--game", "sf6", line, "-o", plain, "-q"}).status, 0);
    EXPECT_NE(FileBytes(one), FileBytes(plain));
    std::ofstream(lines) << line << "\n";
    ASSERT_EQ(
        Cli({"sheet", "--game", "sf6", "--windows", "sf6", "-f", lines, "-o", folder, "-q"}).status,
        0);
    EXPECT_EQ(FileBytes(folder + "line_0001.png"), FileBytes(one));
    // --steps: the columns of the same slack.
    CliRun steps = Cli({"sheet", "--windows", "sf6", "(C3) 2 3 [3] 6+C [2] c", "--steps"});
    // The Let clause takes tick 1, so the first step is at tick 2. The 3 comes 5 ticks before the
    // 6: 6 ticks earlier makes 11, the most sf6 takes, and 4 later leaves 1.
    EXPECT_EQ(steps.out,
              "tick\tticks\tlever\tbuttons\tcaption\tearliest\tlatest\n"
              "2\t1\t2\t-\t-\t-\t-\n3\t5\t3\t-\t-\t-6\t4\n8\t4\t6\t3\t-\t0\t0\n"
              "12\t1\t6\t-\t-\t-\t-\n");
    std::filesystem::remove_all(Temp("bands"));
    for (const std::string& p : {one, plain, lines}) std::filesystem::remove(p);
}

}  // namespace
