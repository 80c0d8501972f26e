#pragma once
// UTF-8 and UTF-16 for the edges of the shells (terminals, files, tests): plain conversions
// on the caller's strings, and the program's code page 932 text as UTF-8. Decoding refuses
// malformed UTF-8 (overlong forms, surrogates, values past U+10FFFF, cut sequences); encoding
// writes an unpaired surrogate as its own three bytes, so that nothing is lost.
#include <cstdint>
#include <string>
#include <string_view>

[[nodiscard]] bool Utf8ToUtf16(std::string_view in, std::u16string& out);
std::string Utf16ToUtf8(std::u16string_view in);
// The program's code page 932 text (up to its first NUL) as UTF-8; empty when memory runs
// out.
std::string Utf8From932(const std::string& text932);
// Appends code point `cp` (at most U+10FFFF) to `out`: one unit, or a surrogate pair.
void AppendUtf16(std::u16string& out, uint32_t cp);
