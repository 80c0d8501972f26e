// The command written from recorded states: each table row is a recording (states with their
// ticks) and the command a reader can check against the stepper's rules (a wait event costs a
// tick of its own, letters after a lever digit join its tick, a digit after a digit waits).
// That playing it gives back the states is checked through the player (web_shell_test).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/record_command.h"

namespace {

struct State {
    uint32_t lever;
    uint32_t buttons;
    uint64_t ticks;
};

constexpr uint32_t A = 1u << 0, B = 1u << 1, C = 1u << 2;

struct Recorded {
    std::string command;
    std::vector<uint64_t> taken;
};

Recorded Record(const std::vector<State>& states, RecordEnd end = RecordEnd::kStopped,
                const std::u16string& letters = u"", size_t maxBytes = kRecordMaxBytes) {
    RecordLetters given;
    for (size_t n = 0; n < letters.size(); ++n) given.forButton[n] = letters[n];
    CommandRecording recording;
    BeginCommandRecording(recording, given, maxBytes);
    Recorded out;
    for (const State& s : states)
        out.taken.push_back(RecordState(recording, s.lever, s.buttons, s.ticks));
    EndCommandRecording(recording, end);
    out.command = RecordedCommand(recording);
    return out;
}

struct Case {
    const char* what;
    std::vector<State> states;
    std::string command;
    RecordEnd end = RecordEnd::kStopped;
};

const Case kCases[] = {
    {"a motion and a press", {{2, 0, 1}, {3, 0, 1}, {6, B, 1}}, "(B1) 2 3 6+B"},
    {"nothing but the idle state", {{5, 0, 40}}, ""},
    {"the idle state before the first input is no part of it", {{5, 0, 9}, {6, 0, 1}}, "6"},
    // One tick more is the lever again; two and three are a wait's tick and its dots.
    {"held two ticks", {{6, 0, 2}}, "6 6"},
    {"held three ticks", {{6, 0, 3}}, "6 ."},
    {"held four ticks", {{6, 0, 4}}, "6 .."},
    {"held five ticks", {{6, 0, 5}}, "6 [3]"},
    {"held twelve ticks", {{6, 0, 12}}, "6 [10]"},
    {"a button held two ticks is its letter again", {{5, B, 2}, {5, 0, 1}}, "(B1) B B b"},
    {"a hold after a lever digit alone is the digit again",
     {{6, B, 1}, {3, B, 2}, {3, 0, 1}},
     "(B1) 6+B 3 3 3+b"},
    {"buttons alone after a lever digit begin with the lever",
     {{6, 0, 1}, {6, B, 1}},
     "(B1) 6 6+B"},
    {"buttons alone after the lever held", {{6, 0, 2}, {6, B, 1}}, "(B1) 6 6 6+B"},
    {"buttons alone after a wait", {{6, 0, 3}, {6, B, 1}}, "(B1) 6 . B"},
    {"a release and a press in one tick", {{5, A, 1}, {5, C, 1}}, "(A0 C2) A a+C"},
    {"the lever and two buttons in one tick", {{6, B | C, 1}}, "(B1 C2) 6+B+C"},
    {"every button, the Let clause in button order",
     {{5, 1u << 6, 1}, {5, 0x7F, 1}},
     "(A0 B1 C2 D3 E4 F5 G6) G A+B+C+D+E+F"},
    {"a lever out of range reads as neutral", {{0, A, 1}, {12, 0, 1}}, "(A0) A a"},
    {"buttons beyond nine are dropped", {{6, A | (1u << 12), 1}}, "(A0) 6+A"},
    // The end: the release keeps one tick; an idle stop keeps one tick of the last state.
    {"the release at the end keeps one tick", {{2, 0, 3}, {5, 0, 50}}, "2 . 5"},
    {"stopped while held: the hold is kept", {{6, A, 40}}, "(A0) 6+A [38]"},
    {"stopped idle while held: one tick", {{6, A, 40}}, "(A0) 6+A", RecordEnd::kIdle},
    {"stopped idle after the release",
     {{6, A, 3}, {5, 0, 188}},
     "(A0) 6+A . 5+a",
     RecordEnd::kIdle},
    // A wait event has at most nine digits; a run of them at most 2^32 - 2 ticks, then a key
    // keeps the next run apart.
    {"a wait longer than nine digits", {{6, 0, 1000000002}}, "6 [999999999] ."},
    {"waits longer than a run of them",
     {{6, A, 4294967297}},
     "(A0) 6+A [999999999] [999999999] [999999999] [999999999] [294967298] A"},
};

TEST(RecordCommand, WritesTheShortestCommandOfTheStates) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Record(c.states, c.end).command, c.command);
    }
}

TEST(RecordCommand, TakesTheLettersGivenAndGivesTheRestFreeOnes) {
    const struct {
        std::u16string letters;
        std::string command;
    } cases[] = {
        // A game's six buttons on 1..6: button 0 gets the first letter left.
        {u" ABCDEF", "(G0 A1 B2) G+A+B"},
        {u"LMH", "(L0 M1 H2) L+M+H"},
        // Not A..Z, or a letter taken already: as if none was given.
        {u"aBB", "(A0 B1 C2) A+B+C"},
        {u"\u00C4Z", "(A0 Z1 B2) A+Z+B"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_EQ(Record({{5, A | B | C, 1}}, RecordEnd::kStopped, c.letters).command, c.command);
    }
}

TEST(RecordCommand, StopsAtTheLastTickThatFits) {
    const struct {
        const char* what;
        size_t maxBytes;
        std::vector<State> states;
        std::string command;
        std::vector<uint64_t> taken;
    } cases[] = {
        {"a state that does not fit is refused, and all after it",
         9,
         {{2, 0, 1}, {3, 0, 1}, {6, 0, 1}, {4, 0, 1}, {1, 0, 1}, {2, 0, 1}, {3, 0, 1}},
         "2 3 6 4 1",
         {1, 1, 1, 1, 1, 0, 0}},
        {"a hold stops where its wait would grow a digit",
         5,
         {{6, 0, 100}, {4, 0, 1}},
         "6 [9]",
         {11, 0}},
        {"the Let clause counts", 9, {{6, 0, 1}, {6, A, 1}}, "6", {1, 0}},
        // A stop would leave the release one tick long, so its hold never counts.
        {"the release's hold does not count until a state follows it",
         3,
         {{6, 0, 1}, {5, 0, 100}, {4, 0, 1}},
         "6 5",
         {1, 100, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Recorded r = Record(c.states, RecordEnd::kStopped, u"", c.maxBytes);
        EXPECT_EQ(r.command, c.command);
        EXPECT_EQ(r.taken, c.taken);
        EXPECT_LE(r.command.size(), c.maxBytes);
    }
}

}  // namespace
