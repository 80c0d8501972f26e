// A place in a command as it is shown: the column counts characters, not units or bytes, and
// the caret stands under the character a terminal draws there, whatever the characters before
// it (tabs, wide characters, pairs, control characters).
#include <gtest/gtest.h>

#include <string>

#include "script/caret_line.h"

namespace {

TEST(CaretLine, PointsAtTheCharacter) {
    const struct {
        const char* what;
        std::u16string line;
        size_t unit;
        size_t column;
        const char* shown;
        const char* caret;
    } cases[] = {
        {"the first character", u"5L > 5M", 0, 1, "5L > 5M", "^"},
        {"plain text", u"5L > 5M", 3, 4, "5L > 5M", "   ^"},
        {"a tab stays a tab", u"6\t>", 2, 3, "6\t>", " \t^"},
        {"wide characters take two cells", u"\"波動\" >", 5, 6, "\"波動\" >", "       ^"},
        {"full-width letters too", u"Ａ>", 1, 2, "\xEF\xBC\xA1>", "  ^"},
        {"a pair is one character of two cells", u"\U0001F600 >", 3, 3, "\xF0\x9F\x98\x80 >",
         "   ^"},
        {"control characters show as '?'", u"6\x01\x7F>", 3, 4, "6?\?>", "   ^"},
        {"past the end: after the last character", u"66", 5, 3, "66", "  ^"},
        {"an empty line", u"", 0, 1, "", "^"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ColumnOf(c.line, c.unit), c.column);
        CaretLine shown = LineWithCaret(c.line, c.unit);
        EXPECT_EQ(shown.line, c.shown);
        EXPECT_EQ(shown.caret, c.caret);
    }
}

}  // namespace
