/*
 * Reads and sets window texts through the wide Win32 calls; the casts rely on wchar_t being 16
 * bits on Windows.
 */
#pragma once
// Window texts as UTF-16 strings, for the Windows tests.
#include <windows.h>

#include <string>

inline std::u16string WindowText(HWND window) {
    int n = GetWindowTextLengthW(window);
    // One extra unit takes the terminating null: a length of 3 gives a buffer of 4, cut back to 3
    // below.
    std::u16string text(static_cast<size_t>(n) + 1, u'\0');
    GetWindowTextW(window, reinterpret_cast<wchar_t*>(text.data()), n + 1);
    text.resize(static_cast<size_t>(n));
    return text;
}

inline void SetText(HWND window, const std::u16string& text) {
    SetWindowTextW(window, reinterpret_cast<const wchar_t*>(text.c_str()));
}
