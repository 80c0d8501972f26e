// String table and code page 932 through the Windows API.
#include <windows.h>

#include "text/text.h"

int LoadStringEntry(uint32_t id, char16_t* out, int capacity) {
    if (capacity < 1) return 0;
    out[0] = 0;
    HMODULE module =
        programModule ? static_cast<HMODULE>(programModule) : GetModuleHandleW(nullptr);
    int n = LoadStringW(module, id, reinterpret_cast<wchar_t*>(out), capacity);
    if (n < 0) n = 0;
    out[n] = 0;
    return n;
}

int MultiByteToWide(uint32_t codePage, const char* src, int srcLength, char16_t* dst,
                    int capacity) {
    return MultiByteToWideChar(codePage, 0, src, srcLength, reinterpret_cast<wchar_t*>(dst),
                               capacity);
}

// No best-fit mapping: a character that code page 932 lacks becomes the default character
// ('?'), never a look-alike such as 'e' for 'é'.
int WideToMultiByte(uint32_t codePage, const char16_t* src, int srcLength, char* dst,
                    int capacity) {
    return WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS,
                               reinterpret_cast<const wchar_t*>(src), srcLength, dst, capacity,
                               nullptr, nullptr);
}
