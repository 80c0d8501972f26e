#pragma once
// What the Windows faces of the panel share: the back buffer's memory DC, made by
// panel_win32.cpp, in which panel_text_win32.cpp draws the text strips; and the panel font,
// made by panel_text_win32.cpp (OpenPanelFont), which panel_win32.cpp selects into it.
#include <windows.h>

// The back buffer's DC; null while the display is not set up (or its memory failed).
HDC BackBufferSurface();
// The panel font; null while it is closed (or could not be made).
HFONT PanelFontHandle();
