#pragma once
// What the Windows faces of the panel share: the panel font, made by panel_text_win32.cpp
// (OpenPanelFont), which panel_win32.cpp selects into the back buffer's DC (its device), in
// which panel_text_win32.cpp draws the text strips.
#include <windows.h>

// The panel font; null while it is closed (or could not be made).
HFONT PanelFontHandle();
