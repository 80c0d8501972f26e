#pragma once
// A place in a command as its writer is shown it, by kazanami-cli and the web page alike: the
// line the parser read, one character shown for each character typed, a caret under the place
// and its column, which counts the characters shown before it (from 1). Plain values on the
// caller's strings; nothing can fail but memory.
#include <cstddef>
#include <string>

// `read` is the line the parser read, `typed` the text it was made from: the same UTF-16
// units as far as `read` goes (the command box keeps units), so a place is a unit of either.
// A character typed is one code point: a surrogate pair typed is one character, shown as
// itself where `read` kept it and as one '?' where the box could not (it holds two '?');
// control characters but the tab, and lone surrogates, show as '?'. Under the line, a tab
// under each tab, nothing under a combining mark, two spaces under each East Asian wide or
// full-width character (and any character past U+FFFF), one under the rest, as a terminal's
// cells fall. Past the end of `read` the caret stands after its last character and the
// column goes on counting the characters typed.
// The notes or warnings that the shells show of one line with their place; the rest are only
// counted, so that a line of thousands stays readable.
inline constexpr size_t kNotesShownPerLine = 20;

struct ShownPlace {
    size_t column = 0;
    std::string line;   // UTF-8
    std::string caret;  // UTF-8: tabs and spaces, then '^'
};
ShownPlace ShowPlace(const std::u16string& typed, const std::u16string& read, size_t unit);
// The same place in a line of more than `width` units: only `width` units about the place are
// shown, each cut end marked "..." (the caret moved with it); the column is the whole line's.
ShownPlace ShowPlaceAround(const std::u16string& typed, const std::u16string& read, size_t unit,
                           size_t width = 80);

// The column alone, by the same count, of unit `unit` of a text shown as typed (past its end,
// the column after the last character).
size_t ColumnOf(const std::u16string& text, size_t unit);
// The same counted on from a place already known: `column` is that of unit `from` (at most
// `unit`), so that places in the order of a line cost one pass over it.
size_t ColumnFrom(const std::u16string& text, size_t from, size_t column, size_t unit);
