#pragma once
// The whole text of a window, as the wide window calls give it.
#include <windows.h>

// A heap block (FreeText) with the window's whole text, or null when memory runs out; a
// missing window gives the empty text.
[[nodiscard]] char16_t* WholeWindowText(HWND window);
