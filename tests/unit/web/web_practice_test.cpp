// Practice without a browser: a reference's inputs are those its playback shows, a recording's
// command practised against the states it was recorded from is all on time, and a game's slack
// lets an input a little off be in.
#include "web/web_practice.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "script/record_command.h"
#include "web/web_shell.h"

namespace {

// The page's shell and its practice.
struct Page {
    std::unique_ptr<WebShell> shell = std::make_unique<WebShell>();
    WebPractice practice;
    bool Reference(const std::u16string& command, const std::string& game,
                   const std::u16string& notation = u"") {
        return SetPracticeReference(practice, *shell, command, game, notation);
    }
    const PracticeReference& reference() const { return practice.reference; }
};

std::string Inputs(const std::vector<TimedInput>& inputs) {
    std::string out;
    for (const TimedInput& t : inputs) {
        if (!out.empty()) out += ' ';
        out += std::to_string(t.tick) + ":";
        out += t.kind == InputKind::kLever ? "" : t.kind == InputKind::kPress ? "P" : "R";
        out += std::to_string(t.value) + (t.closing ? "." : "");
    }
    return out;
}

TEST(WebPractice, TheReferenceIsWhatItsPlaybackShows) {
    const struct {
        std::u16string command;
        std::string inputs;
    } cases[] = {
        {u"2 3 6+A", "1:2 2:3 3:6 3:P0 4:5. 4:R0."},
        // The Let clause takes the first tick; dots and waits hold a state.
        {u"(B1) 2 . 3 . 6 . 6+B", "2:2 5:3 8:6 11:P1 12:5. 12:R1."},
        {u"(A1 C3) 2+A [3] a 5+C .. c", "2:2 2:P1 7:R1 8:5 8:P3 12:R3"},
        {u"\"Title only\"", ""},
    };
    Page page;
    for (const auto& c : cases) {
        ASSERT_TRUE(page.Reference(c.command, ""));
        EXPECT_EQ(Inputs(page.reference().inputs), c.inputs);
    }
    EXPECT_FALSE(page.Reference(u"(A1 2", ""));
    EXPECT_FALSE(page.reference().parsed);
    EXPECT_TRUE(page.reference().inputs.empty());
}

TEST(WebPractice, ARecordingPractisedAgainstItsStatesIsAllOnTime) {
    using States = std::vector<std::pair<uint32_t, uint32_t>>;
    const States cases[] = {
        {{2, 0}, {2, 0}, {3, 0}, {6, 2}, {6, 2}, {6, 0}, {5, 0}},
        {{6, 0}, {5, 0}, {6, 0}, {6, 1 | 8}, {6, 8}, {4, 8}, {4, 0}, {4, 0}},
        {{5, 64}, {5, 64}, {5, 0}, {5, 0}, {5, 0}, {5, 0}, {5, 64}, {8, 64}, {9, 0}},
    };
    Page page;
    for (const States& states : cases) {
        CommandRecording recording;
        BeginCommandRecording(recording, RecordLetters{});
        HeldTimeline attempt;
        for (size_t i = 0; i < states.size(); ++i) {
            ASSERT_EQ(RecordState(recording, states[i].first, states[i].second, 1), 1u);
            const HeldRun run{i + 1, states[i].first, states[i].second};
            if (attempt.runs.empty() || attempt.runs.back().lever != run.lever ||
                attempt.runs.back().buttons != run.buttons)
                attempt.runs.push_back(run);
        }
        attempt.end = states.size() + 1;
        EndCommandRecording(recording, RecordEnd::kStopped);
        const std::string command = RecordedCommand(recording);
        SCOPED_TRACE(command);
        ASSERT_TRUE(page.Reference(std::u16string(command.begin(), command.end()), ""));
        const InputMatch& match = JudgePractice(page.practice, attempt).match;
        EXPECT_EQ(match.in, match.total);
        EXPECT_EQ(match.extra, 0u);
        for (const MatchedInput& row : match.rows) EXPECT_EQ(row.verdict, InputVerdict::kOnTime);
    }
}

TEST(WebPractice, AGamesWindowsGiveTheSlackAndItsNamesTheButtons) {
    // sf6's LP is panel button 1; without a game the default skin names none.
    Page page;
    ASSERT_TRUE(page.Reference(u"(A1) 2 3 6+A", "sf6"));
    EXPECT_EQ(page.reference().buttonNames[1], "LP");
    EXPECT_EQ(page.reference().buttonNames[0], "");
    EXPECT_EQ(GameButtonNames("sf6")[6], "HK");
    EXPECT_EQ(GameButtonNames("none of them")[1], "");
    // sf6's windows: a quarter circle's first step may last any time, each step moved alone
    // keeps its order and the motion within 11 frames a step, the press within 11 of the last.
    auto slackText = [&page] {
        std::string out;
        const PracticeReference& r = page.reference();
        for (size_t i = 0; i < r.inputs.size(); ++i) {
            if (r.inputs[i].closing) continue;
            auto side = [](uint32_t n) {
                return n >= kMatchReach ? std::string("any") : std::to_string(n);
            };
            if (!out.empty()) out += ' ';
            out += std::to_string(r.inputs[i].tick) + ":" + side(r.slack[i].early) + "/" +
                   side(r.slack[i].late);
        }
        return out;
    };
    EXPECT_EQ(slackText(), "2:any/any 3:10/0 4:0/0 4:0/11");
    // The press two ticks late: in with sf6's windows, not without a game.
    const HeldTimeline attempt{{{1, 2, 0}, {2, 3, 0}, {3, 6, 0}, {5, 6, 2}}, 8};
    EXPECT_EQ(JudgePractice(page.practice, attempt).match.in, 4u);
    // With the notation, its link's window too; a press no window judges has the stand-in.
    ASSERT_TRUE(
        page.Reference(u"(A1 B2) #FFD040 \"2MP\" 2+B [2] b [9] #90D0FF \"236LP\" 2 3 6+A [2] a",
                       "sf6", u"2MP, 236LP"));
    EXPECT_EQ(slackText(), "2:any/any 2:4/2 6:4/2 18:10/0 19:0/0 19:0/11 23:4/2");
    ASSERT_TRUE(page.Reference(u"(A1) 2 3 6+A", ""));
    EXPECT_EQ(page.reference().buttonNames[1], "");
    EXPECT_EQ(slackText(), "2:0/0 3:0/0 4:0/0 4:0/0");
    EXPECT_EQ(JudgePractice(page.practice, attempt).match.in, 3u);
}

}  // namespace
