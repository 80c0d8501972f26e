#pragma once
// Practice on the page: the command in the box is the reference, played from a fresh panel of
// the page's shell (display/combo_sheet.h captures its steps: the states it shows, tick by
// tick), and an attempt recorded live is held against it input by input
// (playback/input_match.h). With a game chosen each input has the slack of the game's input
// windows (script/input_windows.h); without one, only an input on time is in. A WebPractice record
// keeps the reference and the last judgement until the next; plain values, nothing fails but
// memory.
#include <cstdint>
#include <string>
#include <vector>

#include "playback/input_match.h"
#include "script/input_windows.h"

struct WebShell;

// With a game chosen, an input that its windows judge nothing of (a release, a lone press the
// game takes whenever it comes) may come this many frames early (a game's input buffer keeps
// an early press for a few frames; 4 is within the shortest of them, 5) or late (a link of two
// frames is common; 2 keeps it) and still be in. A side that the windows leave open takes
// anything that matches.
inline constexpr InputSlack kPracticeGameSlack{4, 2};

struct PracticeReference {
    bool parsed = false;
    std::u16string command;
    HeldTimeline timeline;
    std::vector<TimedInput> inputs;  // with its closing ones
    std::vector<InputSlack> slack;   // of each input
    uint64_t firstTick = 0;          // of its first input, 0 when it has none
    // The names of panel buttons 0..9, UTF-8: the game's (with a game chosen), else the skin's;
    // empty for a button neither names.
    std::string buttonNames[10];
};

// The attempt's inputs, and the match.
struct PracticeJudgement {
    std::vector<TimedInput> attempt;
    InputMatch match;
};

struct WebPractice {
    PracticeReference reference;
    PracticeJudgement judgement;
};

// The reference of `command` (UTF-16, as the command box holds it) from a fresh panel of
// `shell` with the skin in use, its buttons named as `game` names them and its slack from
// `game`'s windows ("" for no game), which judge `notation` (the line `command` translates)
// where there is one. False when it does not parse: the shell's message pane says why.
[[nodiscard]] bool SetPracticeReference(WebPractice& practice, WebShell& shell,
                                        const std::u16string& command, const std::string& game,
                                        const std::u16string& notation = u"");

// The names that `game` gives panel buttons 0..9, UTF-8 ("" for a button it lacks); all empty
// for a game there is not.
std::vector<std::string> GameButtonNames(const std::string& game);

// The slack of each of `inputs`, ticks of a playback whose windows `windows` gives: the
// tightest of the steps judged on its tick, kPracticeGameSlack where none is.
std::vector<InputSlack> PracticeSlack(const std::vector<TimedInput>& inputs,
                                      const std::vector<StepSlack>& windows);

// Holds the attempt's timeline against the reference.
const PracticeJudgement& JudgePractice(WebPractice& practice, const HeldTimeline& attempt);
