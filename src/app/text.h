#pragma once
// Text resources and code page 932. Every user-visible text is a string-table entry read
// with LoadText into one shared 292-byte buffer; multibyte text is code page 932 on every
// system. ToWide and ToMultiByte return heap blocks that the caller frees with FreeText;
// they return null only when memory runs out. Faces: text_win32.cpp (the program's string
// table resource, MultiByteToWideChar), text_posix.cpp (a built-in table, iconv).
#include <cstddef>
#include <cstdint>

#include "app/host.h"

inline constexpr int kLoadBufferSize = 292;

// The program's own module, kept at entry; string-table entries and built-in icons come from
// it. Null means the running executable.
extern HostModule programModule;

// The text code page: 0 at start, 932 once SetTextCodePage has read entry 20.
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

// Decimal text to number: leading white space, an optional sign, digits up to the first
// non-digit; no digits give 0; no overflow check (wraps).
int32_t DecimalToInt(const char* text);
// A signed value in base 10 with a leading '-' for negative values, NUL-terminated.
void IntToDecimal(int32_t value, char (&out)[12]);

// One UTF-16 code unit as code page 932 bytes (the default character where 932 has none),
// NUL-terminated; returns the number of bytes.
int WideCharTo932(char16_t unit, char (&out)[4]);

// --- Platform face -------------------------------------------------------------------------
// The string-table entry `id` as UTF-16 into `out` (NUL-terminated, cut to capacity - 1
// units); returns the number of units, 0 for a missing entry.
int LoadStringEntry(uint32_t id, char16_t* out, int capacity);
// Code page 932 conversions with the contract of MultiByteToWideChar/WideCharToMultiByte:
// a source length of -1 includes the terminator; capacity 0 asks for the length needed.
int MultiByte932ToWide(const char* src, int srcLength, char16_t* dst, int capacity);
int WideToMultiByte932(const char16_t* src, int srcLength, char* dst, int capacity);
