// An attempt at a combo held against its reference input by input: on time, early or late by
// so many ticks, missed, extra, and in within a slack; the inputs read from timelines.
#include "playback/input_match.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace {

// "1:2 3:3 5:6+1 |9": from tick 1 lever 2, from tick 3 lever 3, from tick 5 lever 6 with
// button 1 held (buttons after '+', joined by '+'), until tick 9.
HeldTimeline Timeline(const std::string& text) {
    HeldTimeline t;
    std::istringstream in(text);
    std::string word;
    while (in >> word) {
        if (word[0] == '|') {
            t.end = std::stoull(word.substr(1));
            continue;
        }
        HeldRun run;
        const size_t colon = word.find(':');
        run.tick = std::stoull(word.substr(0, colon));
        std::string rest = word.substr(colon + 1);
        run.lever = static_cast<uint32_t>(rest[0] - '0');
        for (size_t plus = rest.find('+'); plus != std::string::npos;
             plus = rest.find('+', plus + 1))
            run.buttons |= 1u << (rest[plus + 1] - '0');
        t.runs.push_back(run);
    }
    return t;
}

std::string Name(const TimedInput& input) {
    switch (input.kind) {
        case InputKind::kLever:
            return std::to_string(input.value);
        case InputKind::kPress:
            return "P" + std::to_string(input.value);
        case InputKind::kRelease:
            return "R" + std::to_string(input.value);
    }
    return "?";
}

std::string Inputs(const std::vector<TimedInput>& inputs) {
    std::string out;
    for (const TimedInput& t : inputs) {
        if (!out.empty()) out += ' ';
        out += std::to_string(t.tick) + ":" + Name(t) + (t.closing ? "." : "");
    }
    return out;
}

// Each row as INPUT:VERDICT, the verdict 0 (on time), +N (late), -N (early), "missed" or
// "extra"; a '*' after the rows that are in.
std::string Rows(const std::vector<TimedInput>& reference, const std::vector<TimedInput>& attempt,
                 const InputMatch& match) {
    std::string out;
    for (const MatchedInput& row : match.rows) {
        if (!out.empty()) out += ' ';
        const TimedInput& input = row.reference >= 0 ? reference[static_cast<size_t>(row.reference)]
                                                     : attempt[static_cast<size_t>(row.attempt)];
        out += Name(input) + ":";
        switch (row.verdict) {
            case InputVerdict::kOnTime:
                out += "0";
                break;
            case InputVerdict::kLate:
                out += "+" + std::to_string(row.offset);
                break;
            case InputVerdict::kEarly:
                out += std::to_string(row.offset);
                break;
            case InputVerdict::kMissed:
                out += "missed";
                break;
            case InputVerdict::kExtra:
                out += "extra";
                break;
        }
        if (row.in) out += '*';
    }
    return out;
}

TEST(InputsOf, LeverStepsPressesAndReleasesInTheirOrder) {
    struct Case {
        const char* timeline;
        bool closing;
        const char* inputs;
    } cases[] = {
        // A quarter circle and a press held to the end: its release closes.
        {"1:2 3:3 5:6+1 |9", true, "1:2 3:3 5:6 5:P1 9:5. 9:R1."},
        {"1:2 3:3 5:6+1 |9", false, "1:2 3:3 5:6 5:P1"},
        // Within a tick: the lever, then releases, then presses; a neutral step is an input.
        {"2:6+1 4:5+2 6:6 |7", false, "2:6 2:P1 4:5 4:R1 4:P2 6:6 6:R2"},
        // A state that lasts no tick, and a state alike the one before, change nothing.
        {"1:2 3:3 3:6 5:6 |6", false, "1:2 3:6"},
        // A lever out of range is neutral.
        {"1:0+0 2:5 |3", true, "1:P0 2:R0"},
        {"", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeline);
        EXPECT_EQ(Inputs(InputsOf(Timeline(c.timeline), c.closing)), c.inputs);
    }
}

TEST(MatchInputs, EachReferenceInputOnTimeEarlyLateOrMissedAndTheRestExtra) {
    struct Case {
        const char* what;
        const char* reference;
        const char* attempt;
        uint32_t slack;  // early and late alike, for every input
        const char* rows;
        size_t in;
    } cases[] = {
        {"an exact attempt", "2:2 4:3 6:6+1 |20", "1:2 3:3 5:6+1 8:5 |30", 0,
         "2:0* 3:0* 6:0* P1:0*", 4},
        {"3 ticks late at the third input, the rest as written", "1:2 3:3 5:6 7:6+1 |20",
         "1:2 3:3 8:6 |11", 0, "2:0* 3:0* 6:+3 P1:missed", 2},
        {"the third 3 late and the press on time", "1:2 3:3 5:6 7:6+1 |20",
         "1:2 3:3 7:3+1 8:6+1 |20", 0, "2:0* 3:0* 6:+3 P1:0*", 3},
        {"two early", "1:6 3:5 5:6 |9", "1:6 2:5 3:6 |9", 0, "6:0* 5:-1 6:-2", 1},
        {"a missing press", "1:2+1 3:5 5:5+2 7:5 |9", "1:2+1 3:5 |12", 0,
         "2:0* P1:0* 5:0* R1:0* P2:missed R2:missed", 4},
        {"an extra press", "1:2+1 3:5 |9", "1:2+1 3:5 5:5+2 7:5 |12", 0,
         "2:0* P1:0* 5:0* R1:0* P2:extra R2:extra", 4},
        {"a press let go before the end matches the reference's closing release", "1:6+3 |20",
         "1:6+3 4:6 9:5 |30", 0, "6:0* P3:0*", 2},
        {"within the slack is in", "1:2 5:3 9:6+1 |20", "1:2 7:3 8:6+1 |20", 2,
         "2:0* 3:+2* 6:-1* P1:-1*", 4},
        {"past the slack is not", "1:2 5:3 9:6+1 |20", "1:2 8:3 9:6+1 |20", 2,
         "2:0* 3:+3 6:0* P1:0*", 3},
        // Beyond the reach a late input is a different one: missed, then extra.
        {"far too late", "1:6+1 3:6 |10", "1:6 40:6+1 |50", 0, "6:0* P1:missed R1:missed P1:extra",
         1},
        // The first input of the attempt falls on the reference's, whatever tick it is.
        {"anchored at the first input", "4:2 6:3 |10", "1:2 5:3 |10", 0, "2:0* 3:+2", 1},
        // A stray press first leaves the rest where they were: it alone is extra.
        {"anchored past a stray first press", "1:2 3:3 |10", "1:5+4 2:5 4:2 6:3 |10", 0,
         "P4:extra R4:extra 2:0* 3:0*", 2},
        {"nothing attempted", "1:2 3:3 |5", "", 0, "2:missed 3:missed", 0},
        {"a repeated direction aligns in order", "1:6 2:5 3:6 |9", "1:6 2:3 3:6 |9", 0,
         "6:0* 5:missed 3:extra 6:0*", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<TimedInput> reference = InputsOf(Timeline(c.reference), true);
        const std::vector<TimedInput> attempt = InputsOf(Timeline(c.attempt), false);
        const std::vector<InputSlack> slack(reference.size(), InputSlack{c.slack, c.slack});
        const InputMatch match = MatchInputs(reference, slack, attempt);
        EXPECT_EQ(Rows(reference, attempt, match), c.rows);
        EXPECT_EQ(match.in, c.in);
    }
}

TEST(MatchInputs, SlackPerInputAndTheCounts) {
    const std::vector<TimedInput> reference = InputsOf(Timeline("1:2 3:3 5:6+1 |9"), true);
    const std::vector<TimedInput> attempt = InputsOf(Timeline("1:2 2:3 7:6+1 |9"), false);
    // Early 1 allowed at the second input; late 3 at the press only; none elsewhere.
    const std::vector<InputSlack> slack = {{0, 0}, {1, 0}, {0, 0}, {0, 3}};
    const InputMatch match = MatchInputs(reference, slack, attempt);
    EXPECT_EQ(Rows(reference, attempt, match), "2:0* 3:-1* 6:+2 P1:+2*");
    EXPECT_EQ(match.in, 3u);
    EXPECT_EQ(match.total, 4u);
    EXPECT_EQ(match.extra, 0u);
    EXPECT_EQ(match.shift, 0);
    // A slack list shorter than the inputs gives the rest none.
    const InputMatch unslack = MatchInputs(reference, {}, attempt);
    EXPECT_EQ(unslack.in, 1u);
}

}  // namespace
