#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "test_text.h"
#include "text/text.h"

namespace {

struct StringCase {
    uint32_t id;
    std::u16string text;
};

// Entries whose bytes matter most: formats with CR LF and trailing spaces, backslashes,
// quotes, Japanese texts and the filter set.
const StringCase kEntries[] = {
    {1, u"MS UI Gothic"},
    {5, u"\r\n"},
    {6, u"%lC=>%d "},
    {8, u"Key(%lC) "},
    {10, u"Caption(\"%s\", #%06lX)\r\n"},
    {11, u"Caption(\"\", #%06lX)\r\n"},
    {17, u"Wait symbol's multiplicant should not exceed 9 units."},
    {19, u"plugin\\"},
    {20, u"932"},
    {21, u"Kazanami ->-"},
    {25, u"\u30C7\u30D5\u30A9\u30EB\u30C8(&D)"},
    {26, u"plugin\\*.dll"},
    {28, u" \u3092\u30ED\u30FC\u30C9\u3057\u307E\u3057\u305F\u3002"},
    {30, u"\u2200\u0414\u0434\u00B4\uFF40\u00B0\u0060\uFF9F\u005C"},
    {33, u"Wait clause does not end with ']'."},
};

TEST(StringTable, EntriesReadBackExactly) {
    for (const auto& c : kEntries) {
        SCOPED_TRACE(c.id);
        char16_t wide[kLoadBufferSize];
        int n = LoadStringEntry(c.id, wide, kLoadBufferSize);
        EXPECT_EQ(std::u16string(wide, static_cast<size_t>(n)), c.text);
        EXPECT_EQ(std::string(LoadText(c.id)), To932(c.text));
    }
}

TEST(StringTable, HasAllItsEntriesAndNoOthers) {
    for (uint32_t id = 1; id <= 34; ++id) {
        SCOPED_TRACE(id);
        EXPECT_NE(LoadText(id)[0], '\0');
    }
    for (uint32_t id : {0u, 35u, 100u, 65535u}) EXPECT_STREQ(LoadText(id), "");
}

TEST(LoadText, EveryLoadOverwritesTheSharedBuffer) {
    const char* first = LoadText(6);
    const char* second = LoadText(7);
    EXPECT_EQ(first, second);
    EXPECT_STREQ(second, "Wait(%u)\r\n");
    // Nothing of the longer earlier text is left behind the terminator.
    LoadText(17);
    const char* buffer = LoadText(22);
    for (int i = 1; i < kLoadBufferSize; ++i) ASSERT_EQ(buffer[i], '\0') << i;
}

TEST(TextCodePage, ComesFromEntryTwenty) {
    SetTextCodePage();
    EXPECT_EQ(textCodePage, 932u);
}

struct ConversionCase {
    std::u16string wide;
    std::string bytes;
};

const ConversionCase kConversions[] = {
    {u"", ""},
    {u"Key(6)", "Key(6)"},
    {u"\u6CE2\u52D5\u62F3", "\x94\x67\x93\xAE\x8C\x9D"},  // 波動拳
    {u"\u30BD", "\x83\x5C"},  // a second byte 0x5C, the backslash's value
    {u"\uFF76", "\xB6"},      // half-width katakana
    {u"\u2200\u0414\u0434\u00B4\uFF40\u00B0\u0060\uFF9F\u005C",
     "\x81\xCD\x84\x44\x84\x74\x81\x4C\x81\x4D\x81\x8B\x60\xDF\x5C"},
};

TEST(Codec, ConvertsBothWaysInCodePage932) {
    for (const auto& c : kConversions) {
        SCOPED_TRACE(ToUtf8(c.wide));
        EXPECT_EQ(To932(c.wide), c.bytes);
        EXPECT_EQ(From932(c.bytes), c.wide);
    }
}

// Where C libraries' code page 932 differs from Windows': the NEC and IBM rows, the wave dash,
// characters with two codes (Windows writes the JIS X 0208 one, then NEC row 13, then the IBM
// extension, never the NEC-selected IBM one), the bytes around the katakana range.
const ConversionCase kRoundTrips[] = {
    {u"\u2460\u2160\u3231", "\x87\x40\x87\x54\x87\x8A"},  // NEC row 13: ① Ⅰ ㈱
    {u"\u2170\u7E8A\uFA11", "\xFA\x40\xFA\x5C\xFA\xB1"},  // IBM: ⅰ 纊 﨑
    {u"\uFF5E\u2225\uFF0D\uFFE0\uFFE1\uFFE2", "\x81\x60\x81\x61\x81\x7C\x81\x91\x81\x92\x81\xCA"},
    {u"\u2252\u2261\u222B\u2235", "\x81\xE0\x81\xDF\x81\xE7\x81\xE6"},  // also in row 13
    {u"\uE000\uE757", "\xF0\x40\xF9\xFC"},                              // the user-defined area
    {u"\u0080\uF8F0\uF8F1\uF8F3", "\x80\xA0\xFD\xFF"},
};

TEST(Codec, FollowsWindowsForTheExtensionsAndDoubleCodes) {
    for (const auto& c : kRoundTrips) {
        SCOPED_TRACE(ToUtf8(c.wide));
        EXPECT_EQ(To932(c.wide), c.bytes);
        EXPECT_EQ(From932(c.bytes), c.wide);
    }
}

// Codes that read as a character which is written another way.
const ConversionCase kReadOnly[] = {
    {u"\u2252", "\x87\x90"},  // NEC row 13's ≒, written 81 E0
    {u"\u2170", "\xEE\xEF"},  // NEC-selected IBM ⅰ, written FA 40
    {u"\u7E8A", "\xED\x40"},  // NEC-selected IBM 纊, written FA 5C
    {u"\uFFE2", "\xEE\xF9"},  // ¬, written 81 CA
};

TEST(Codec, ReadsEveryCodeOfACharacterWithTwo) {
    for (const auto& c : kReadOnly) {
        SCOPED_TRACE(ToUtf8(c.wide));
        EXPECT_EQ(From932(c.bytes), c.wide);
    }
}

TEST(Codec, BadSequencesReadAsTheMiddleDot) {
    const ConversionCase cases[] = {
        {u"\u30FB", "\x85\x40"},  // a pair without a character
        {u"\u30FBa",
         "\x81\x20"
         "a"},                  // a trail byte outside the range is still taken
        {u"a\u30FB", "a\x81"},  // a lead byte at the end
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ToUtf8(c.wide));
        EXPECT_EQ(From932(c.bytes), c.wide);
    }
}

TEST(Codec, WritesOneDefaultCharacterPerUnitWithoutACode) {
    EXPECT_EQ(To932(u"A\U0001F600B"), "A??B");       // a surrogate pair: two units
    EXPECT_EQ(To932(u"\u00A5\u203E\u301C"), "???");  // no look-alikes (yen, overline, wave dash)
}

TEST(Codec, EmptyTextGivesATerminatorNotNull) {
    char16_t* w = ToWide("");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w[0], 0);
    FreeText(w);
    char* m = ToMultiByte(u"");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m[0], 0);
    FreeText(m);
}

TEST(Codec, UnrepresentableCharacterBecomesTheDefaultCharacter) {
    EXPECT_EQ(To932(u"a\u00E9b"), "a?b");  // é has no code page 932 form
    char one[4];
    EXPECT_EQ(WideCharTo932(u'\u00E9', one), 1);
    EXPECT_STREQ(one, "?");
    EXPECT_EQ(WideCharTo932(u'\u6CE2', one), 2);
    EXPECT_STREQ(one, "\x94\x67");
}

TEST(Decimal, ReadsLikeTheCRuntime) {
    const struct {
        const char* text;
        int32_t value;
    } cases[] = {{"932", 932},
                 {"  -120", -120},
                 {"+7x", 7},
                 {"", 0},
                 {"x1", 0},
                 {"007", 7},
                 {"2147483647", 2147483647},
                 {"-2147483648", INT32_MIN}};
    for (const auto& c : cases) EXPECT_EQ(DecimalToInt(c.text), c.value) << c.text;
}

TEST(Decimal, WritesSignedText) {
    const struct {
        int32_t value;
        const char* text;
    } cases[] = {{0, "0"}, {352, "352"}, {-120, "-120"}, {INT32_MIN, "-2147483648"}};
    for (const auto& c : cases) {
        char out[12];
        IntToDecimal(c.value, out);
        EXPECT_STREQ(out, c.text);
    }
}

TEST(ZeroFill, ClearsExactlyTheGivenBytes) {
    char buffer[8];
    std::memset(buffer, 'x', sizeof buffer);
    ZeroFill(buffer, 4);
    EXPECT_EQ(std::string(buffer, 8), std::string("\0\0\0\0xxxx", 8));
    ZeroFill(buffer + 4, 0);
    EXPECT_EQ(buffer[4], 'x');
}

}  // namespace
