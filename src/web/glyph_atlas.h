#pragma once
// The page's glyph atlas: the panel font's glyphs exactly as kazanami-cli's FreeType face
// draws them, made at build time (make_glyph_atlas.cpp) for every character that code page
// 932 spells, in blocks of the 256 UTF-16 units that share a high byte, one file a block.
// The page loads a block when a text it is about to draw needs it; DrawAtlasText then draws
// as DrawPanelText of the FreeType face does (display/glyph_line.h places both). The atlas is
// one program-wide record that owns the loaded blocks. A block file that is not well formed
// is refused whole and leaves its block unloaded; a unit of an unloaded block is drawn as
// nothing, taking no room.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "display/glyph_line.h"
#include "display/surface.h"

inline constexpr int kGlyphBlocks = 256;
inline constexpr int GlyphBlockOf(char16_t unit) {
    return unit >> 8;
}

// Every UTF-16 unit that text in code page 932 can decode to (every byte and byte pair read
// by the text room), ascending.
std::vector<char16_t> UnitsOf932();

// One glyph as the atlas keeps it: its picture's rows packed to (width + 7) / 8 bytes each,
// the bits right of the picture clear.
struct AtlasGlyph {
    char16_t unit = 0;
    int left = 0, top = 0, width = 0, rows = 0, advance = 0;
    std::vector<uint8_t> bits;
};
// `glyph` (the face's picture, any pitch) as the atlas keeps it.
AtlasGlyph AtlasGlyphOf(char16_t unit, const PanelGlyph& glyph);
// The file of one block: the glyphs, all of block `block`, in ascending units. Empty when a
// glyph does not fit the format (a measure over 127 pixels).
std::vector<uint8_t> EncodeGlyphBlock(int block, const std::vector<AtlasGlyph>& glyphs);

// The font's cell, which the page gives before the first text is drawn.
void SetGlyphAtlasCell(PanelCell cell);
// Takes the file of block `block`; false when it is not that block's well-formed file (the
// block then stays as it was).
[[nodiscard]] bool LoadGlyphBlock(int block, const uint8_t* bytes, size_t size);
bool GlyphBlockLoaded(int block);
// The blocks, ascending, that drawing the units of `text` needs and that are not loaded.
std::vector<int> MissingGlyphBlocks(const std::u16string& text);
// Forgets every block and the cell.
void ClearGlyphAtlas();

// One line of code page 932 text in black into `r` of `target`, as the panel's strips draw
// it (centred both ways, clipped to `r`).
void DrawAtlasText(Surface& target, Rect r, const char* text932);
// The pixels the same text takes across (the glyphs of blocks not loaded take none).
int AtlasTextWidth(const char* text932);
