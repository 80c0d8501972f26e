#pragma once
// The page's Notation choice around the portable core: the games it offers, and a line of a
// game's notation translated (script/notation.h) with its notes as the page shows warnings
// (their column, text, and the line with a caret under the place), and after them what the
// game's input windows would not take of it (script/input_windows.h), as "warning: TEXT". Plain
// values returned to the caller; nothing can fail but memory.
#include <string>
#include <vector>

#include "web/web_shell.h"

struct WebGame {
    std::string name;
    std::string about;
    std::string skin;  // the skin the game is shown with, where the page has it
    // The letter of each panel button 0..9 in the game's commands, a space for one it lacks:
    // what a recording of this game writes.
    std::string letters;
};
// The built-in games, in the order the page lists them.
const std::vector<WebGame>& WebGames();

struct WebTranslation {
    bool known = false;   // `game` is one of WebGames
    bool failed = false;  // the line cannot be read: `error` says where and why
    std::u16string command;
    // In the order of the line, the first 20 of them; `noteCount` counts them all.
    std::vector<ListingWarning> notes;
    size_t noteCount = 0;
    ListingWarning error;
};
// Translates the first line of `notation` as game `game` writes it, as far as kazanami-cli
// reads a line (4096 bytes of UTF-8). A place in a long line is shown with the part of the
// line around it.
void TranslateForPage(const std::string& game, const std::u16string& notation, WebTranslation& out);
