#pragma once
// One line of panel text placed from its glyphs as the program's strips place it: the
// advances (whole pixels) summed, the line centred across its rectangle, the 10-pixel cell
// centred down it with the baseline at the cell's ascent, and each glyph's one-bit picture
// drawn black, clipped to the rectangle and the target. The faces that rasterise glyphs
// themselves (FreeType natively, the page's glyph atlas) hand their glyphs in through a
// lookup, so that both place them alike. Nothing is allocated; nothing can fail.
#include <cstdint>

#include "display/surface.h"

struct PanelGlyph {
    int left = 0;   // columns from the pen to the picture's first column
    int top = 0;    // rows from the baseline up to the picture's first row
    int width = 0;  // the picture's columns and rows
    int rows = 0;
    int pitch = 0;                  // bytes from one row of bits to the next
    int advance = 0;                // whole pixels the pen moves on
    const uint8_t* bits = nullptr;  // rows x pitch bytes, the leftmost column in the top bit
};

// The cell of the panel font: pixels above the baseline, and ascent plus descent.
struct PanelCell {
    int ascent = 0;
    int height = 0;
};

// Fills `glyph` for one UTF-16 unit: with `withBits` false the advance is enough. False when
// the face has no glyph for it: the unit is then left out, taking no room.
using PanelGlyphLookup = bool (*)(char16_t unit, bool withBits, PanelGlyph& glyph, void* face);

// The pixels `text` (NUL-terminated UTF-16) takes across: its advances summed.
int GlyphLineWidth(const char16_t* text, PanelGlyphLookup lookup, void* face);

// Draws `text` (NUL-terminated UTF-16) into `r` of `target`.
void DrawGlyphLine(Surface& target, Rect r, const char16_t* text, PanelCell cell,
                   PanelGlyphLookup lookup, void* face);
