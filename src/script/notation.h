#pragma once
// The notation reader: a line of the combo notation that players write (5LP > 2MP xx 236HP,
// df+1, 2) read by a game profile (game_profile.h) and translated into one command of
// Kazanami's own language: the whole line as its title, a Let clause of the buttons it uses,
// each move's text as a caption over the events and waits that enter it. Exact where the text
// is exact (order, what is pressed together, what is held, every stated number of frames);
// everything else comes from the profile's timings, with a note at its place. Everything is
// returned in the caller's record; a line that cannot be read gives one error with its place.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "script/command_writer.h"
#include "script/game_profile.h"

struct NotationNote {
    size_t unit = 0;    // the UTF-16 unit of the line it points at
    size_t column = 0;  // the same as a column, counting characters from 1
    std::string text;   // English, UTF-8
};

struct NotationTranslation {
    bool failed = false;
    size_t errorUnit = 0;             // where the line cannot be read
    size_t errorColumn = 0;           // the same as a column from 1
    std::string errorText;            // English, UTF-8
    std::u16string command;           // the translation (empty when failed, or for a blank line)
    std::vector<NotationNote> notes;  // in the order of the line; none when failed
    size_t skipped = 0;               // words and groups read as no input of the game
};

// How a translation's title is chosen: the line (all of it, or as much as the title strip
// shows whole: its start cut after a move, with '…'), a text of the caller's, or none.
struct NotationTitle {
    enum class Kind { kLine, kGiven, kNone } kind = Kind::kLine;
    std::u16string text;  // kGiven
    // kLine: whether a title shows whole in the title strip (the caller measures it with the
    // panel's text face); null takes the whole line.
    bool (*fits)(std::u16string_view title, void* context) = nullptr;
    void* context = nullptr;
};

// Translates the first line of `line`. A blank line gives an empty command and no note.
void TranslateNotation(const GameProfile& profile, std::u16string_view line,
                       NotationTranslation& out, const NotationTitle& title = NotationTitle{});

// The built-in game whose notation `line` reads as best, for a line given without a game:
// every word read, as few notes as can be (numbered, which reads anything, is left out). Empty
// when no game reads it whole, or when the line is a command of Kazanami's own (it has a Let
// clause, a quoted text or a wait).
std::string GuessNotation(std::u16string_view line);

// The other way round: what a command does, tick by tick, written in a game's notation.
// One state of the lever and the buttons and how long it lasts (a playback's steps).
struct HeldState {
    uint64_t ticks = 1;
    uint8_t lever = 5;     // 1..9
    uint16_t buttons = 0;  // bit n: the panel's button n held
};

// The notation of `states` in `profile`'s family: each press a move, with the lever's
// directions since the press before it (236HP; d,df,f+1), its buttons by the game's names
// (joined by '+'); a double tap as 66, 63214789 as 360, a direction held 20 ticks or more
// before the rest of its motion as a charge ([4]45f 6HP); between moves the profile's
// separator whose timing the gap is (',' a link, '>' a cancel, '~' a chain), else the ticks
// as Nf; directions after the last press as a move of their own. Buttons of no name in the
// profile are left out, and said in `unnamed` (bit n: button n).
std::string NotateStates(const GameProfile& profile, const std::vector<HeldState>& states,
                         uint16_t& unnamed);
