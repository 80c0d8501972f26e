#pragma once
// Will it come out? A command's playback judged against a game's input windows (the window
// lines of its profile, game_profile.h): every motion, dash and charge the game would not
// take, every move the game would read as another motion first, and every step at the edge
// of its window. A notation line is judged through its translation: the gaps between its moves
// against the profile's timings and the game's buffer, what is found pointing into the line.
// A tick counts as a frame of the game. Everything is returned in the caller's record; nothing
// fails but memory.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "script/game_profile.h"

struct WindowFinding {
    bool warning = true;  // false: a note (a step at the edge of its window)
    size_t unit = 0;      // the UTF-16 unit of the text judged it points at
    std::string text;     // English, UTF-8
};

// How early and how late one step may come and still come out, in frames from its own tick;
// `early` and `late` are -1 where nothing in the windows bounds that side.
struct StepSlack {
    uint64_t tick = 0;  // the tick the step's input comes on (1: the first timer tick)
    int64_t early = -1;
    int64_t late = -1;
};

struct WindowJudgement {
    std::vector<WindowFinding> findings;  // in the order of the playback
    std::vector<StepSlack> slack;         // in tick order, one for each tick judged
    size_t warnings = 0;
};

// Judges `command` (as the command box holds it) against `game`'s windows.
void JudgeCommandWindows(const GameProfile& game, std::u16string_view command,
                         WindowJudgement& out);

// Judges `command`, the translation of the notation line `line` by `judge` (the game whose
// notation it is), against `judge`'s windows and timings: what is found points into `line`.
void JudgeNotationWindows(const GameProfile& judge, std::u16string_view line,
                          std::u16string_view command, WindowJudgement& out);

// The profile that translates a line at the fastest (`timing` < 0) or the slowest (> 0)
// timings that `game`'s windows still take; `game` itself for 0.
GameProfile ProfileAtTiming(const GameProfile& game, int timing);
