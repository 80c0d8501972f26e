#pragma once
// An attempt at a combo held against its reference, input by input. Both are timelines of the
// states a player held (the lever and the buttons), a tick at a time; an input is a change of
// state: the lever moving to a direction, a button pressed, a button released. The reference's
// return to the idle state at its end is not judged (its stop lets everything go; the player
// lets go when they like).
//
// The attempt is laid over the reference so that its first input like the reference's first
// (the same kind and value, within the reach of the attempt's first input; else its first
// input) falls on the reference's first input. A closing input of the reference (its return to the
// idle state) matches the attempt's like input anywhere after the one before it, and is never
// judged. Then each channel (the lever; each button) is aligned on its own, in order, as the most
// inputs matched and, among those, the least ticks apart: a reference input and an attempt input of
// the same kind and value match when they are at most their reach apart. Every reference input is
// then on time, early or late by so many ticks, or missed; every attempt input left over is extra.
// An input is "in" when it matched within its slack: the ticks it may come early or late and still
// be taken (a game's windows give them; none asks it to be on time).
#include <cstddef>
#include <cstdint>
#include <vector>

// A timeline: each state from its tick (from 1, ascending) until the next one's; the last
// lasts until `end` (the tick after it). Lever 1..9 (anything else reads as 5), bit n: button
// n held.
struct HeldRun {
    uint64_t tick = 1;
    uint32_t lever = 5;
    uint32_t buttons = 0;
};
struct HeldTimeline {
    std::vector<HeldRun> runs;
    uint64_t end = 1;
};

enum class InputKind { kLever, kPress, kRelease };
struct TimedInput {
    uint64_t tick = 0;
    InputKind kind = InputKind::kLever;
    uint32_t value = 5;    // the lever's new direction, or the button
    uint32_t lever = 5;    // the lever as it is after the input (a press's direction: 2 of 2MP)
    bool closing = false;  // a change to the idle state at the timeline's end
};

// The inputs of a timeline in the order they come, within a tick the lever first, then the
// releases and the presses by button; with `closing`, the changes to the idle state at `end`
// too (a reference's: matched where the attempt has them, never missed). A state that lasts no
// tick counts for nothing.
std::vector<TimedInput> InputsOf(const HeldTimeline& timeline, bool closing);

struct InputSlack {
    uint32_t early = 0;
    uint32_t late = 0;
};
// How far apart (beyond its slack) two inputs may be and still be the same one, in ticks.
inline constexpr uint32_t kMatchReach = 30;

enum class InputVerdict { kOnTime, kEarly, kLate, kMissed, kExtra };
struct MatchedInput {
    InputVerdict verdict = InputVerdict::kMissed;
    int reference = -1;  // the reference input's index; -1 for an extra one
    int attempt = -1;    // the attempt input's index; -1 for a missed one
    int64_t offset = 0;  // ticks late (negative: early) of a matched one
    bool in = false;     // matched within its slack
    int64_t tick = 0;    // on the reference's timeline (an extra one may come before it)
};
struct InputMatch {
    // The reference's inputs and the extra ones, by their tick on the reference's timeline
    // (an extra one after the reference's inputs of its tick).
    std::vector<MatchedInput> rows;
    size_t in = 0;      // reference inputs that are in
    size_t total = 0;   // reference inputs
    size_t extra = 0;   // attempt inputs left over
    int64_t shift = 0;  // added to an attempt tick to lay it over the reference
};

// `slack` has one entry per reference input; missing entries are no slack.
InputMatch MatchInputs(const std::vector<TimedInput>& reference,
                       const std::vector<InputSlack>& slack,
                       const std::vector<TimedInput>& attempt);
