#pragma once
// The FreeType face of the panel text (panel_text_freetype.cpp): which face it found, and its
// glyphs one at a time as the strips draw them (for the page's glyph atlas, made from them).
#include <string>

#include "display/glyph_line.h"

// The family the panel text is drawn with, or empty when no font was found (or none opened).
const std::string& PanelFontName();

// The open font's cell (zero when none is open), and the glyph of one UTF-16 unit as
// DrawPanelText draws it: false where it draws none. The bits stay valid until the next call.
PanelCell PanelFontCell();
[[nodiscard]] bool PanelFontGlyph(char16_t unit, bool withBits, PanelGlyph& glyph);
