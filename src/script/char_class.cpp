/*
 * Sorts single UTF-16 units into letters and digits and reads their values. Plain comparisons
 * decide ASCII; the class tests pass other units through Flags to the platform, while DigitValue
 * relies on the table of zeros here.
 */
#include "script/char_class.h"

namespace {

uint32_t Flags(char16_t unit) {
    // Gives 128 to 255 no class, even letters such as U+00E9; the callers have already handled
    // ASCII.
    if (unit < 256 || unit == 0xFFFF) return 0;
    return CharTypeFlags(unit);
}

// The zero of every run of ten Unicode decimal digits (general category Nd) in the BMP.
const char16_t kDigitZeros[] = {
    0x0660, 0x06F0, 0x07C0, 0x0966, 0x09E6, 0x0A66, 0x0AE6, 0x0B66, 0x0BE6, 0x0C66, 0x0CE6, 0x0D66,
    0x0DE6, 0x0E50, 0x0ED0, 0x0F20, 0x1040, 0x1090, 0x17E0, 0x1810, 0x1946, 0x19D0, 0x1A80, 0x1A90,
    0x1B50, 0x1BB0, 0x1C40, 0x1C50, 0xA620, 0xA8D0, 0xA900, 0xA9D0, 0xA9F0, 0xAA50, 0xABF0, 0xFF10,
};

}  // namespace

bool IsLetter(char16_t u) {
    if (u < 128) return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
    return (Flags(u) & (kC1Alpha | kC1Upper | kC1Lower)) != 0;
}

bool IsLowerCase(char16_t u) {
    if (u < 128) return u >= 'a' && u <= 'z';
    return (Flags(u) & kC1Lower) != 0;
}

bool IsDigit(char16_t u) {
    if (u < 128) return u >= '0' && u <= '9';
    return (Flags(u) & kC1Digit) != 0;
}

bool IsHexDigit(char16_t u) {
    if (u < 128) return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'F') || (u >= 'a' && u <= 'f');
    return (Flags(u) & kC1XDigit) != 0;
}

bool IsAlphanumeric(char16_t u) {
    return IsLetter(u) || IsDigit(u);
}

namespace {
// Finds the zero of the run that holds `u`, or -1 outside the runs. U+0665 falls in the run from
// U+0660, so DigitValue gives 5.
int DigitZero(char16_t u) {
    if (u >= '0' && u <= '9') return '0';
    for (char16_t zero : kDigitZeros) {
        if (u >= zero && u < zero + 10) return zero;
    }
    return -1;
}
}  // namespace

bool IsDecimalDigitUnit(char16_t u) {
    return DigitZero(u) >= 0;
}

uint32_t DigitValue(char16_t u) {
    int zero = DigitZero(u);
    return zero < 0 ? 0 : static_cast<uint32_t>(u - zero);
}

uint32_t HexValue(const char16_t* begin, const char16_t* end) {
    uint32_t value = 0;
    for (const char16_t* p = begin; p != end; ++p) {
        // The shift comes before the unit is looked at: "1G" gives 16, because 1 has become 0x10
        // when G ends the loop. Past eight digits the leading ones drop out of the 32 bits.
        value *= 16u;
        char16_t ch = *p;
        if (ch >= u'0' && ch <= u'9') {
            value += static_cast<uint32_t>(ch - u'0');
        } else if (ch >= u'A' && ch <= u'F') {
            value += static_cast<uint32_t>(ch - u'A' + 10);
        } else if (ch >= u'a' && ch <= u'f') {
            value += static_cast<uint32_t>(ch - u'a' + 10);
        } else {
            return value;
        }
    }
    return value;
}
