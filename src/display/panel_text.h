#pragma once
// panel_text.h: the text strips' one line of text, drawn into the back buffer, in the panel
// font. The program chooses the face, each named by what it draws with: panel_text_win32.cpp
// (GDI, into the back buffer's DC only), panel_text_freetype.cpp (FreeType and fontconfig, for
// shells without a window, its own library), web/panel_text_canvas.cpp (the page's Canvas 2D),
// or a test's recording double. The display opens the font at set-up; the Windows display
// closes it at tear-down, a headless one leaves it open for the next set-up, until the shell
// calls ClosePanelFont.
#include <cstdint>

#include "display/surface.h"

// One line of code page 932 text in black on `backgroundColorRef` into `r` of `target`, the
// back buffer: centred both ways, clipped to `r`, '&' drawn as itself. A missing target draws
// nothing. (The Windows face draws through the back buffer's own DC.)
void DrawPanelText(Surface& target, Rect r, const char* text932, uint32_t backgroundColorRef);

// The pixels one line of code page 932 text takes across in the panel font (0 while no font
// is open), so that a shell can choose a text that the strip shows whole.
int PanelTextWidth(const char* text932);

// The panel font: opened once (a missing font leaves the strips without text; the FreeType
// face says so on standard error), and closed.
void OpenPanelFont();
void ClosePanelFont();
