#include "script/caret_line.h"

#include "text/utf8.h"

namespace {

bool IsHigh(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLow(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// Terminal cells of a character: East Asian wide and full-width ones take two.
int Cells(char32_t c) {
    bool wide = (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) ||
                (c >= 0x3041 && c <= 0x33FF) || (c >= 0x3400 && c <= 0x4DBF) ||
                (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
                (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
                (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
                (c >= 0xFFE0 && c <= 0xFFE6) || c >= 0x10000;
    return wide ? 2 : 1;
}

}  // namespace

size_t ColumnOf(const std::u16string& text, size_t unit) {
    return ColumnFrom(text, 0, 1, unit);
}

size_t ColumnFrom(const std::u16string& text, size_t from, size_t column, size_t unit) {
    for (size_t i = from; i < unit && i < text.size(); ++i)
        if (!(IsLow(text[i]) && i > 0 && IsHigh(text[i - 1]))) ++column;
    return column;
}

CaretLine LineWithCaret(const std::u16string& line, size_t unit) {
    std::u16string safe = line;
    for (char16_t& c : safe)
        if ((c < 0x20 && c != u'\t') || c == 0x7F) c = u'?';
    CaretLine out;
    out.line = Utf16ToUtf8(safe);
    for (size_t i = 0; i < unit && i < safe.size(); ++i) {
        char32_t c = safe[i];
        if (IsHigh(safe[i]) && i + 1 < safe.size() && IsLow(safe[i + 1])) {
            c = 0x10000;
            ++i;
        }
        // A tab under a tab keeps the caret under its character whatever the tab stops.
        if (c == u'\t') {
            out.caret += '\t';
        } else {
            out.caret.append(static_cast<size_t>(Cells(c)), ' ');
        }
    }
    out.caret += '^';
    return out;
}
