#pragma once
// Character classes of the script language, on single UTF-16 code units. Units 0..127 are
// ASCII; 128..255 belong to no class; 256 and above follow the platform's Unicode
// character-type flags. Face: char_class_win32.cpp (GetStringTypeW, CT_CTYPE1) or
// char_class_posix.cpp (glibc's C.UTF-8 classes, which differ from Windows for a few
// code points: see that file).
#include <cstdint>

inline constexpr uint32_t kC1Upper = 0x1;
inline constexpr uint32_t kC1Lower = 0x2;
inline constexpr uint32_t kC1Digit = 0x4;
inline constexpr uint32_t kC1XDigit = 0x80;
inline constexpr uint32_t kC1Alpha = 0x100;

// The platform's CT_CTYPE1 flags of one code unit; 0 when the query fails.
uint32_t CharTypeFlags(char16_t unit);

bool IsLetter(char16_t unit);
bool IsLowerCase(char16_t unit);
bool IsDigit(char16_t unit);
bool IsHexDigit(char16_t unit);
bool IsAlphanumeric(char16_t unit);

// True for a unit in one of the BMP's runs of ten Unicode decimal digits (category Nd).
bool IsDecimalDigitUnit(char16_t unit);

// The decimal value of a digit-class unit: 0..9 for ASCII digits and for every Unicode
// decimal digit (full-width '１' is 1); 0 for a digit the table does not know.
uint32_t DigitValue(char16_t unit);

// The value of a colour text [begin, end): every unit first shifts the value one hex digit;
// a unit outside 0-9, A-F, a-f then ends reading with the value already shifted.
uint32_t HexValue(const char16_t* begin, const char16_t* end);
