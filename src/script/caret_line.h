#pragma once
// A place in a command as a reader is shown it, by kazanami-cli and the web page alike: its
// column, and the line with a caret under it. Places are UTF-16 units of the line; columns
// count characters (a surrogate pair is one). Plain values on the caller's strings; nothing
// can fail but memory.
#include <cstddef>
#include <string>

// The column (from 1) of the character at unit `unit` of `text`; past the end, the column
// after the last character.
size_t ColumnOf(const std::u16string& text, size_t unit);
// The same counted on from a place already known: `column` is that of unit `from` (at most
// `unit`), so that places in the order of a line cost one pass over it.
size_t ColumnFrom(const std::u16string& text, size_t from, size_t column, size_t unit);

// `line` in UTF-8 with control characters but the tab shown as '?', and under it a caret
// for unit `unit`: a tab under each tab, two spaces under each East Asian wide or full-width
// character (and any character past U+FFFF), one under the rest, as a terminal's cells fall.
struct CaretLine {
    std::string line;
    std::string caret;
};
CaretLine LineWithCaret(const std::u16string& line, size_t unit);
