#pragma once
// Text resources and code page 932. Every user-visible text is a string-table entry read
// with LoadText into one shared 292-byte buffer; multibyte text is code page 932 on every
// system. ToWide and ToMultiByte return heap blocks that the caller frees with FreeText;
// they return null only when memory runs out. Faces: text_win32.cpp (the program's string
// table resource, MultiByteToWideChar), text_headless.cpp (built-in tables of the strings and
// of code page 932, converting as Windows does; the native build and the web page).
// This is the bottom room: it includes no other.
#include <cstddef>
#include <cstdint>

#include "text/host.h"
#include "text/string_ids.h"

inline constexpr int kLoadBufferSize = 292;

// The program's own module, kept at entry; string-table entries and built-in icons come from
// it. Null means the running executable.
extern HostModule programModule;

// The code page of the program's multibyte text: 0 at start, then what SetTextCodePage reads
// from entry 20 (932). Every conversion uses it; until it is set they use 932, the code page
// entry 20 names.
inline constexpr uint32_t kProgramCodePage = 932;
extern uint32_t textCodePage;
void SetTextCodePage();

// Loads entry `id` into the shared buffer as NUL-terminated code page 932 text of at most
// 291 bytes, cut in whole characters; a missing entry gives the empty text. The result is
// valid until the next LoadText.
const char* LoadText(uint32_t id);

[[nodiscard]] char16_t* ToWide(const char* text);
[[nodiscard]] char* ToMultiByte(const char16_t* text);
void FreeText(void* text);

void ZeroFill(void* buffer, size_t size);

// The number of UTF-16 code units before the terminator.
size_t WideLength(const char16_t* text);

// Decimal text to number: leading white space, an optional sign, digits up to the first
// non-digit; no digits give 0; no overflow check (wraps).
int32_t DecimalToInt(const char* text);
// A signed value in base 10 with a leading '-' for negative values, NUL-terminated.
void IntToDecimal(int32_t value, char (&out)[12]);

// One UTF-16 code unit as text code page bytes (the default character where 932 has none),
// NUL-terminated; returns the number of bytes.
int WideCharTo932(char16_t unit, char (&out)[4]);

// The text code page's conversions of a whole text (with its terminator), as the platform face
// does them; ToWide and ToMultiByte are these with room allocated for the result.
int MultiByteToWideText(const char* src, int srcLength, char16_t* dst, int capacity);
int WideToMultiByteText(const char16_t* src, int srcLength, char* dst, int capacity);

// --- Platform face -------------------------------------------------------------------------
// The string-table entry `id` as UTF-16 into `out` (NUL-terminated, cut to capacity - 1
// units); returns the number of units, 0 for a missing entry.
int LoadStringEntry(uint32_t id, char16_t* out, int capacity);
// Conversions in `codePage` with the contract of MultiByteToWideChar/WideCharToMultiByte: a
// source length of -1 includes the terminator; capacity 0 asks for the length needed. A
// character the code page lacks becomes its default character ('?'), never a look-alike.
int MultiByteToWide(uint32_t codePage, const char* src, int srcLength, char16_t* dst, int capacity);
int WideToMultiByte(uint32_t codePage, const char16_t* src, int srcLength, char* dst, int capacity);
