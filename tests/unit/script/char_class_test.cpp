// Character classes of the script language. Windows (here, Wine) and glibc mostly agree on
// the classes of code units above 255; the table checks the units that matter to scripts on
// both. They differ where glibc follows Unicode's derived Uppercase/Lowercase properties and
// Windows the general category (measured with Wine 8.0 against glibc 2.36):
//   U+2160 'Ⅰ', U+2170 'ⅰ'   letters on both; upper/lower-case on glibc only, so (ⅰ1)
//                             is refused as lower-case natively and accepted under Wine
//   U+24B6 'Ⓐ', U+24D0 'ⓐ'   letters (upper/lower) on glibc, no class at all on Windows
//   U+02B0 'ʰ', U+2090 'ₐ'   letters on both; lower-case on glibc only
//   U+0345 (combining)       a lower-case letter on glibc, no class on Windows
// Full-width letters agree: U+FF21 'Ａ' is an upper-case letter and a hex digit on both,
// U+FF41 'ａ' a lower-case one; full-width digits are digits and hex digits on both.
#include "script/char_class.h"

#include <gtest/gtest.h>

#include <string>

#include "test_text.h"

namespace {

struct ClassCase {
    char16_t unit;
    bool letter, lower, digit, hex;
};

const ClassCase kClasses[] = {
    {u'A', true, false, false, true},
    {u'g', true, true, false, false},
    {u'7', false, false, true, true},
    {u'_', false, false, false, false},
    {u'\u00E9', false, false, false, false},  // Latin-1 belongs to no class
    {u'\u00B2', false, false, false, false},
    {u'\u0100', true, false, false, false},
    {u'\u0101', true, true, false, false},
    {u'\u0414', true, false, false, false},
    {u'\u0434', true, true, false, false},
    {u'\u3042', true, false, false, false},  // kana and kanji are letters, not lower-case
    {u'\u30A2', true, false, false, false},
    {u'\uFF71', true, false, false, false},
    {u'\u6CE2', true, false, false, false},
    {u'\u30FC', true, false, false, false},
    {u'\uFF21', true, false, false, true},
    {u'\uFF26', true, false, false, true},
    {u'\uFF27', true, false, false, false},
    {u'\uFF41', true, true, false, true},
    {u'\uFF10', false, false, true, true},
    {u'\uFF19', false, false, true, true},
    {u'\u0660', false, false, true, false},
    {u'\u0966', false, false, true, false},
    {u'\u2460', false, false, false, false},  // circled digit one
    {u'\u2070', false, false, false, false},
    {u'\u3000', false, false, false, false},
    {u'\u2200', false, false, false, false},
    {u'\uFF40', false, false, false, false},
    {char16_t(0xD800), false, false, false, false},
    {char16_t(0xDC00), false, false, false, false},
    {u'\uFFFF', false, false, false, false},
};

TEST(CharClass, AgreesOnBothPlatforms) {
    for (const auto& c : kClasses) {
        SCOPED_TRACE(ToUtf8(std::u16string(1, c.unit)));
        EXPECT_EQ(IsLetter(c.unit), c.letter);
        EXPECT_EQ(IsLowerCase(c.unit), c.lower);
        EXPECT_EQ(IsDigit(c.unit), c.digit);
        EXPECT_EQ(IsHexDigit(c.unit), c.hex);
        EXPECT_EQ(IsAlphanumeric(c.unit), c.letter || c.digit);
    }
}

// Where the platforms differ, both still class Roman numeral one as a letter.
TEST(CharClass, RomanNumeralsAreLettersEverywhere) {
    EXPECT_TRUE(IsLetter(u'\u2160'));
    EXPECT_TRUE(IsLetter(u'\u2170'));
}

struct DigitCase {
    char16_t unit;
    uint32_t value;
};

const DigitCase kDigits[] = {
    {u'0', 0},      {u'9', 9},      {u'\uFF10', 0}, {u'\uFF11', 1}, {u'\uFF19', 9},
    {u'\u0663', 3}, {u'\u096F', 9}, {u'\u2460', 0}, {u'A', 0},
};

TEST(CharClass, DigitsReadAsTheValueTheyShow) {
    for (const auto& c : kDigits) {
        SCOPED_TRACE(ToUtf8(std::u16string(1, c.unit)));
        EXPECT_EQ(DigitValue(c.unit), c.value);
    }
}

}  // namespace
