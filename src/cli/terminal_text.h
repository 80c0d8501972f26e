#pragma once
// Text for a terminal, where a control character is an order, not a character: ESC starts
// sequences that can clear the screen or set the clipboard, and C1 characters do as much on
// some terminals. Everything kazanami-cli prints that carries text from outside (commands,
// file names, arguments) goes through TerminalText; the files it writes keep their text.
#include <cstdio>
#include <string>
#include <string_view>

// `text` with every control character (U+0000 to U+001F but the line break, and with
// `keepTabs` the tab; U+007F; U+0080 to U+009F) and every byte that is not part of UTF-8 as
// '?' (an unpaired surrogate, which the program writes as its three bytes, is one '?'), and
// Unicode's direction controls (U+202A..U+202E, U+2066..U+2069, U+200E, U+200F, U+061C) too.
std::string TerminalText(std::string_view text, bool keepTabs = false);

// printf to `stream`, the whole text as TerminalText; only the format's own line breaks are
// kept (one in an argument, a file name say, is a '?', so it cannot start a line of its own).
void TerminalPrintf(std::FILE* stream, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
