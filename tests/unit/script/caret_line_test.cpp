// A place in a command as it is shown: one character shown for each character typed, the
// column counting them, and the caret under the character a terminal draws there, whatever
// the characters before it (tabs, wide characters, pairs, combining marks, control
// characters), as the command box gives the line to the parser or as it was typed.
#include <gtest/gtest.h>

#include <string>

#include "script/caret_line.h"

namespace {

// What the command box makes of a line: each unit it cannot hold in code page 932 becomes
// '?', so a character of two units becomes two.
std::u16string Box(std::u16string line) {
    for (char16_t& c : line)
        if ((c >= 0xD800 && c <= 0xDFFF) || c == 0x0301) c = u'?';
    return line;
}

TEST(CaretLine, ColumnAndCaretPointAtTheSameCharacter) {
    const struct {
        const char* what;
        std::u16string typed;
        bool boxed;  // the line read is the box's, not the typed one
        size_t unit;
        size_t column;
        const char* shown;
        const char* caret;
    } cases[] = {
        {"the first character", u"5L > 5M", false, 0, 1, "5L > 5M", "^"},
        {"plain text", u"5L > 5M", false, 3, 4, "5L > 5M", "   ^"},
        {"a tab stays a tab", u"6\t>", false, 2, 3, "6\t>", " \t^"},
        {"wide characters take two cells", u"\"波動\" >", false, 5, 6, "\"波動\" >", "       ^"},
        {"full-width letters too", u"Ａ>", false, 1, 2, "\xEF\xBC\xA1>", "  ^"},
        {"a pair kept is one character of two cells", u"\U0001F600 >", false, 3, 3,
         "\xF0\x9F\x98\x80 >", "   ^"},
        // The box holds an emoji as two '?': shown as one, as it was typed.
        {"a pair the box could not keep is one '?'", u"\U0001F600 >", true, 3, 3, "? >", "  ^"},
        {"two of them and a tab", u"\U0001F600\t\U0001F47B>", true, 5, 4, "?\t?>", " \t ^"},
        {"on the pair itself", u"6\U0001F600>", true, 1, 2, "6?>", " ^"},
        // A combining mark typed is a character of its own: '?' in the box, which takes a
        // cell; kept, it takes none, so the caret stands under the next character.
        {"a combining mark from the box", u"e\u0301>", true, 2, 3, "e?>", "  ^"},
        {"a combining mark kept", u"e\u0301>", false, 2, 3, "e\xCC\x81>", " ^"},
        {"control characters show as '?'", u"6\x01\x7F>", false, 3, 4, "6?\?>", "   ^"},
        {"lone surrogates show as '?'", u"\xDC00\xD800>", false, 2, 3, "?\?>", "  ^"},
        {"past the end: after the last character", u"66", false, 5, 3, "66", "  ^"},
        {"an empty line", u"", false, 0, 1, "", "^"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ShownPlace shown = ShowPlace(c.typed, c.boxed ? Box(c.typed) : c.typed, c.unit);
        EXPECT_EQ(shown.column, c.column);
        EXPECT_EQ(shown.line, c.shown);
        EXPECT_EQ(shown.caret, c.caret);
    }
}

// A place past the line read (what the box cut, a second line) still counts the characters
// typed before it, while the caret stands after the line's end.
TEST(CaretLine, PastTheLineReadTheColumnCountsWhatWasTyped) {
    const std::u16string typed = u"6\U0001F600\n\U0001F600A";
    const std::u16string read = u"6??";
    const struct {
        size_t unit;
        size_t column;
    } cases[] = {{3, 3}, {4, 4}, {6, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unit);
        ShownPlace shown = ShowPlace(typed, read, c.unit);
        EXPECT_EQ(shown.column, c.column);
        EXPECT_EQ(shown.line, "6?");
        EXPECT_EQ(shown.caret, "  ^");
    }
    // The box's cut between the halves of a pair: the half read shows, the other adds nothing.
    ShownPlace half = ShowPlace(u"6\U0001F600", u"6?", 3);
    EXPECT_EQ(half.column, 3u);
    EXPECT_EQ(half.line, "6?");
}

// A long line is shown about the place: 80 units of it, the cut ends marked, the caret under
// the same character as in the whole line, the column the whole line's.
TEST(CaretLine, ALongLineIsShownAboutThePlace) {
    std::u16string line;
    for (int i = 0; i < 100; ++i) line += static_cast<char16_t>(u'a' + i % 26);
    line += u"\U0001F600";  // a pair at units 100 and 101
    for (int i = 0; i < 100; ++i) line += u'z';
    const struct {
        const char* what;
        size_t unit;
        bool cutBefore, cutAfter;
    } cases[] = {
        {"near the start", 3, false, true},
        {"in the middle", 120, true, true},
        {"at the end", line.size() - 1, true, false},
        {"past the end", line.size() + 4, true, false},
        {"the window starts on the pair's second half", 141, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ShownPlace whole = ShowPlace(line, line, c.unit);
        ShownPlace around = ShowPlaceAround(line, line, c.unit);
        EXPECT_EQ(around.column, whole.column);
        EXPECT_EQ(around.line.rfind("...", 0) == 0, c.cutBefore) << around.line;
        EXPECT_EQ(around.line.size() >= 3 && around.line.substr(around.line.size() - 3) == "...",
                  c.cutAfter)
            << around.line;
        EXPECT_LE(around.line.size(), 80u + 6u + 2u);
        // The character over the caret is the one over it in the whole line.
        const size_t caret = around.caret.size() - 1, wholeCaret = whole.caret.size() - 1;
        const auto at = [](const std::string& text, size_t cell) {
            return cell < text.size() ? text.substr(cell, 1) : std::string();
        };
        if (c.unit < 100) {
            EXPECT_EQ(at(around.line, caret), at(whole.line, wholeCaret)) << around.line;
        }
        EXPECT_EQ(around.line.find("\xED"), std::string::npos);  // no half of the pair
    }
    EXPECT_EQ(ShowPlaceAround(u"5LP > 5MP", u"5LP > 5MP", 4).line, "5LP > 5MP");
}

}  // namespace
