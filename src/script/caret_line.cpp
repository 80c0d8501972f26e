/*
 * Builds the shown line, the caret line and the column of a place by walking the typed text and
 * the read line in step, one typed character at a time. For long lines a window is cut from both
 * texts at the same units and shown the same way, after which its column is replaced by one
 * counted over the whole text.
 */
#include "script/caret_line.h"

#include <algorithm>

#include "text/utf8.h"

namespace {

bool IsHigh(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLow(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// Terminal cells of a character: East Asian wide and full-width ones take two, combining
// marks (and the zero-width characters) none.
int Cells(char32_t c) {
    bool none = (c >= 0x0300 && c <= 0x036F) || (c >= 0x0483 && c <= 0x0489) ||
                (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x1DC0 && c <= 0x1DFF) ||
                (c >= 0x200B && c <= 0x200F) || (c >= 0x20D0 && c <= 0x20FF) ||
                (c >= 0x3099 && c <= 0x309A) || (c >= 0xFE00 && c <= 0xFE0F) ||
                (c >= 0xFE20 && c <= 0xFE2F) || (c >= 0xE0100 && c <= 0xE01EF);
    if (none) return 0;
    // Reached only when the zero-width test failed, so U+E0100 takes no cell although it lies past
    // U+FFFF.
    bool wide = (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) ||
                (c >= 0x3041 && c <= 0x33FF) || (c >= 0x3400 && c <= 0x4DBF) ||
                (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
                (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
                (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
                (c >= 0xFFE0 && c <= 0xFFE6) || c >= 0x10000;
    return wide ? 2 : 1;
}

// Whether a character typed starts at unit `i` of `typed` (not the second half of a pair).
bool StartsCharacter(const std::u16string& typed, size_t i) {
    return !(i > 0 && i < typed.size() && IsLow(typed[i]) && IsHigh(typed[i - 1]));
}

}  // namespace

ShownPlace ShowPlace(const std::u16string& typed, const std::u16string& read, size_t unit) {
    ShownPlace out;
    std::u16string shown;
    size_t column = 1;
    size_t i = 0;
    while (i < read.size()) {
        char32_t c = read[i];
        size_t units = 1;
        // The pair is looked for in the typed text, since the read line may hold two '?' in its
        // place.
        if (i + 1 < read.size() && i + 1 < typed.size() && IsHigh(typed[i]) &&
            IsLow(typed[i + 1])) {
            // One character typed: itself where the line kept it, else one '?' for the two.
            units = 2;
            bool kept = read.compare(i, 2, typed, i, 2) == 0;
            // For example D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
            c = kept ? 0x10000 + ((char32_t(read[i]) - 0xD800) << 10) + (read[i + 1] - 0xDC00)
                     : U'?';
        } else if ((c < 0x20 && c != U'\t') || c == 0x7F || IsHigh(read[i]) || IsLow(read[i])) {
            c = U'?';
        }
        AppendUtf16(shown, c);
        if (i < unit) {
            ++column;
            // A tab under a tab keeps the caret under its character whatever the tab stops.
            if (c == U'\t') {
                out.caret += '\t';
            } else {
                out.caret.append(static_cast<size_t>(Cells(c)), ' ');
            }
        }
        i += units;
    }
    // Past the read line only the column advances. With 3 plain characters read, 6 typed and unit
    // 5, the caret stands after the third while the column is 1 + 3 + 2 = 6.
    for (; i < unit && i < typed.size(); ++i)
        if (StartsCharacter(typed, i)) ++column;
    out.column = column;
    out.line = Utf16ToUtf8(shown);
    out.caret += '^';
    return out;
}

size_t ColumnOf(const std::u16string& text, size_t unit) {
    return ColumnFrom(text, 0, 1, unit);
}

size_t ColumnFrom(const std::u16string& text, size_t from, size_t column, size_t unit) {
    for (size_t i = from; i < unit && i < text.size(); ++i)
        if (StartsCharacter(text, i)) ++column;
    return column;
}

ShownPlace ShowPlaceAround(const std::u16string& typed, const std::u16string& read, size_t unit,
                           size_t width) {
    if (typed.size() <= width) return ShowPlace(typed, read, unit);
    const auto low = [&](size_t i) { return typed[i] >= 0xDC00 && typed[i] <= 0xDFFF; };
    // Centres the window on the place, then holds it inside the text. With 200 units and a width
    // of 80, unit 100 starts it at 60, and unit 190 at 120 rather than 150. The early return above
    // keeps the size subtraction from wrapping.
    size_t start = std::min(unit > width / 2 ? unit - width / 2 : 0, typed.size() - width);
    if (start > 0 && low(start)) --start;  // a surrogate pair stays whole
    size_t end = std::min(typed.size(), start + width);
    // Keeping a pair whole here can make the window one unit longer than the width.
    if (end < typed.size() && low(end)) ++end;
    const size_t readEnd = std::min(end, read.size());
    const std::u16string window = typed.substr(start, end - start);
    // The read line may end before the window starts, where substr could throw; the window is then
    // shown with an empty line.
    const std::u16string readWindow =
        start < readEnd ? read.substr(start, readEnd - start) : std::u16string();
    // The place is rebased to the window: unit 100 with a start of 60 becomes 40.
    ShownPlace shown = ShowPlace(window, readWindow, unit - std::min(unit, start));
    shown.column = ColumnOf(typed, unit);
    if (start > 0) {
        // Three dots take three cells, so the caret moves by three spaces.
        shown.line = "..." + shown.line;
        shown.caret = "   " + shown.caret;
    }
    if (end < typed.size()) shown.line += "...";
    return shown;
}
