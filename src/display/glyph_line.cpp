/*
 * Places a line in two passes over the text, first summing the advances to centre it, then drawing
 * while a pen moves along; both leave out a unit the lookup refuses, so measured and drawn widths
 * agree.
 */
#include "display/glyph_line.h"

int GlyphLineWidth(const char16_t* text, PanelGlyphLookup lookup, void* face) {
    PanelGlyph glyph;
    int width = 0;
    for (const char16_t* u = text; u && *u; ++u) {
        if (lookup(*u, false, glyph, face)) width += glyph.advance;
    }
    return width;
}

void DrawGlyphLine(Surface& target, Rect r, const char16_t* text, PanelCell cell,
                   PanelGlyphLookup lookup, void* face) {
    if (!target.pixels || !text) return;
    PanelGlyph glyph;
    const int width = GlyphLineWidth(text, lookup, face);
    // A line wider than the rectangle starts left of it and loses both ends: 120 pixels in 100
    // start at -10.
    int penX = r.left + ((r.right - r.left) - width) / 2;
    const int baseline = r.top + ((r.bottom - r.top) - cell.height) / 2 + cell.ascent;
    for (const char16_t* u = text; *u; ++u) {
        if (!lookup(*u, true, glyph, face)) continue;
        for (int row = 0; glyph.bits && row < glyph.rows; ++row) {
            const int y = baseline - glyph.top + row;
            if (y < r.top || y >= r.bottom || y < 0 || y >= target.height) continue;
            const uint8_t* bits = glyph.bits + static_cast<intptr_t>(row) * glyph.pitch;
            for (int col = 0; col < glyph.width; ++col) {
                const int x = penX + glyph.left + col;
                if (x < r.left || x >= r.right || x < 0 || x >= target.width) continue;
                // Column 10 is tested in byte 1 with mask 0x20.
                if (bits[col / 8] & (0x80 >> (col % 8))) *PixelAt(target, x, y) = 0;
            }
        }
        penX += glyph.advance;
    }
}
