#pragma once
// panel_text.h: the text strips' one line of text, drawn into the back buffer. The program
// chooses the face: panel_win32.cpp (GDI, with the panel font it makes at set-up),
// panel_text_freetype.cpp (FreeType and fontconfig, for shells without a window), or a test's
// recording double. The headless display opens the font at set-up; it stays open until
// ClosePanelFont.
#include <cstdint>

#include "display/surface.h"

// One line of code page 932 text in black on `backgroundColorRef` into `r` of `target`, the
// back buffer: centred both ways, clipped to `r`, '&' drawn as itself. A missing target draws
// nothing. (The Windows face draws through the back buffer's own DC.)
void DrawPanelText(Surface& target, Rect r, const char* text932, uint32_t backgroundColorRef);

// The font of the headless display: opened once (a missing font is reported on standard error
// and leaves the strips without text), closed by the shell at its end.
void OpenPanelFont();
void ClosePanelFont();
