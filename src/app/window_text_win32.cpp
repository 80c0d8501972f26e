/*
 * Asks the window for its text length, then copies the text into a zeroed block one unit longer,
 * so it stays terminated even when nothing is copied.
 */
#include "app/window_text_win32.h"

#include <cstdlib>

char16_t* WholeWindowText(HWND window) {
    int length = window ? GetWindowTextLengthW(window) : 0;
    if (length < 0) length = 0;
    auto* text =
        static_cast<char16_t*>(std::calloc(static_cast<size_t>(length) + 1, sizeof(char16_t)));
    if (!text) return nullptr;
    if (length > 0) GetWindowTextW(window, reinterpret_cast<wchar_t*>(text), length + 1);
    return text;
}
