#pragma once
// Combo notation in kazanami-cli: the game chosen with --game or --profile, and a line read as
// that game's notation and translated into a command (script/notation.h). Its notes and its
// error are said on the error stream as [NAME:]LINE:COLUMN: note|error: TEXT, each followed by
// the line and a caret under the column. What goes wrong is said there too; the functions
// return the exit status to end with, or what the translation came to.
#include <cstdint>
#include <cstdio>
#include <string>

#include "cli/command_input.h"
#include "script/game_profile.h"
#include "script/input_windows.h"
#include "script/notation.h"
#include "skinfile/skin_file.h"

struct GameChoice {
    bool chosen = false;
    GameProfile profile;
};

// Takes option `option` (--game NAME or --profile FILE) with its value: 0, or the exit status
// after saying why (an unknown game names the games there are; a profile's mistake its line).
int ChooseGame(const std::string& option, const std::string& value, GameChoice& game);

// The built-in profiles, one a line: the name, a tab, what it is for.
void ListGames(std::FILE* out);

struct TranslatedLine {
    bool failed = false;
    size_t notes = 0;
    std::u16string command;
    std::u16string line;  // the first line, as decoded
};

// Whether `title` shows whole in the panel's title strip, measured with the panel's text face
// (opened when it is not yet): NotationTitle's `fits`.
bool TitleStripFits(std::u16string_view title, void* context);
// Decodes `typed` as chosen and translates it with `profile`; says its notes (with `notes`),
// a decoding warning and its error with their places. The title is `title`'s, or without one
// the line as much as the title strip shows whole.
TranslatedLine TranslateTyped(const GameProfile& profile, const InputLine& typed, Encoding encoding,
                              const std::string* name, uint64_t lineNumber, bool notes,
                              const NotationTitle* title = nullptr);

// The skin a game is shown with unless --skin says otherwise: its profile's skin when that is
// built in, else the default skin (null), without a word, since skins come and go.
void GameSkin(const GameChoice& game, SkinFile& skin, std::string& name932, const SkinFile*& used);

// --windows GAME: the game whose input windows judge a playback, a built-in one by its name or
// a profile's file: 0, or the exit status after saying why.
int ChooseWindows(const std::string& value, GameChoice& windows);

// What a playback's judgement found, said as [NAME:]LINE:COLUMN: warning|note: TEXT, each
// with `line` (the text judged) and a caret under the column; with `print` false nothing is
// said. The number of warnings.
size_t SayWindowFindings(const WindowJudgement& judgement, const std::u16string& line,
                         const std::string* name, uint64_t lineNumber, bool print);
