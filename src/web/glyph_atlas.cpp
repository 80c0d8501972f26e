/*
 * Stores glyph pictures in blocks and measures or draws code page 932 text from them. On the
 * producing side, UnitsOf932 lists the units to cover, AtlasGlyphOf packs each picture and
 * EncodeGlyphBlock writes a block's file. LoadGlyphBlock checks such a file and puts it in the one
 * global atlas, which AtlasTextWidth and DrawAtlasText read through AtlasLookup. Before drawing,
 * the cell has to be set and the blocks named by MissingGlyphBlocks loaded.
 */
#include "web/glyph_atlas.h"

#include <algorithm>
#include <array>
#include <memory>

#include "text/text.h"

// A block's file, all numbers little-endian:
//   "KZG1", the block number (one byte), 0, the count of glyphs (two bytes);
//   per glyph, by ascending unit: its low byte, left and top (signed bytes), width, rows and
//   advance (bytes);
//   then the pictures in the same order, each rows x (width + 7) / 8 bytes.
// The file is exactly that long.

namespace {

constexpr uint8_t kMagic[4] = {'K', 'Z', 'G', '1'};
constexpr size_t kHeaderBytes = 8;
constexpr size_t kRecordBytes = 6;

size_t RowBytes(int width) {
    // Rounds up to whole bytes: width 8 takes 1 byte, width 9 takes 2, width 0 none.
    return static_cast<size_t>(width + 7) / 8;
}

struct Slot {
    bool present = false;
    PanelGlyph glyph;  // bits point into the block's own bytes
};

// The slots point into `bits`, so `bits` must not be resized once they are filled.
struct Block {
    std::vector<uint8_t> bits;
    std::array<Slot, 256> slots;
};

struct Atlas {
    PanelCell cell;
    std::array<std::unique_ptr<Block>, kGlyphBlocks> blocks;
};
Atlas atlas;

// The callback that measuring and drawing share. A block not loaded and a glyph absent from its
// block both give false, with `glyph` untouched. The bits handed out are borrowed from the block
// and end with it.
bool AtlasLookup(char16_t unit, bool, PanelGlyph& glyph, void*) {
    const Block* block = atlas.blocks[static_cast<size_t>(GlyphBlockOf(unit))].get();
    if (!block) return false;
    const Slot& slot = block->slots[unit & 0xFF];
    if (!slot.present) return false;
    glyph = slot.glyph;
    return true;
}

// Undoes the cast in EncodeGlyphBlock: -2 is written as 254 and read back as 254 - 256 = -2.
int SignedByte(uint8_t b) {
    return b < 128 ? b : b - 256;
}

bool FitsSigned(int v) {
    return v >= -128 && v <= 127;
}
// The limit is 127 although a byte holds more, because LoadGlyphBlock refuses larger values.
bool FitsUnsigned(int v) {
    return v >= 0 && v <= 127;
}

}  // namespace

std::vector<char16_t> UnitsOf932() {
    // Indexed by unit, which drops duplicates and yields the result in ascending order.
    std::vector<bool> seen(65536, false);
    auto decode = [&](const char* bytes, int length) {
        char16_t out[4] = {};
        const int n = MultiByteToWideText(bytes, length, out, 4);
        for (int i = 0; i < n; ++i)
            if (out[i]) seen[out[i]] = true;
    };
    for (int first = 1; first < 256; ++first) {
        const char one[1] = {static_cast<char>(first)};
        decode(one, 1);
        // Each pair is tried without asking whether the first byte is a lead byte; if it is not,
        // the pair decodes to separate characters, which are marked just the same.
        for (int second = 1; second < 256; ++second) {
            const char two[2] = {static_cast<char>(first), static_cast<char>(second)};
            decode(two, 2);
        }
    }
    std::vector<char16_t> units;
    for (int u = 1; u < 65536; ++u)
        if (seen[static_cast<size_t>(u)]) units.push_back(static_cast<char16_t>(u));
    return units;
}

AtlasGlyph AtlasGlyphOf(char16_t unit, const PanelGlyph& glyph) {
    AtlasGlyph out;
    out.unit = unit;
    out.advance = glyph.advance;
    // A glyph without a picture keeps only its unit and advance, so it still takes up room in a
    // line.
    if (!glyph.bits || glyph.width <= 0 || glyph.rows <= 0) return out;
    out.left = glyph.left;
    out.top = glyph.top;
    out.width = glyph.width;
    out.rows = glyph.rows;
    const size_t rowBytes = RowBytes(glyph.width);
    out.bits.assign(rowBytes * static_cast<size_t>(glyph.rows), 0);
    for (int row = 0; row < glyph.rows; ++row) {
        // The source pitch is signed and may differ from the packed row length, hence the signed
        // offset.
        const uint8_t* from = glyph.bits + static_cast<intptr_t>(row) * glyph.pitch;
        uint8_t* to = out.bits.data() + rowBytes * static_cast<size_t>(row);
        // Copied bit by bit so that source bits past the width are dropped and the padding stays
        // zero. Column 10 is byte 1, mask 0x80 >> 2 = 0x20.
        for (int col = 0; col < glyph.width; ++col)
            if (from[col / 8] & (0x80 >> (col % 8)))
                to[col / 8] |= static_cast<uint8_t>(0x80 >> (col % 8));
    }
    return out;
}

std::vector<uint8_t> EncodeGlyphBlock(int block, const std::vector<AtlasGlyph>& glyphs) {
    std::vector<uint8_t> out(kMagic, kMagic + 4);
    out.push_back(static_cast<uint8_t>(block));
    out.push_back(0);
    out.push_back(static_cast<uint8_t>(glyphs.size() & 0xFF));
    // A full block needs the second byte: 256 glyphs are written as 0, 1.
    out.push_back(static_cast<uint8_t>(glyphs.size() >> 8));
    std::vector<uint8_t> bits;
    for (const AtlasGlyph& g : glyphs) {
        // One unfit glyph fails the whole block. The empty result is unmistakable, since even a
        // block of no glyphs has its 8 header bytes. Order is not checked here: the caller passes
        // ascending units, or LoadGlyphBlock will refuse the file.
        if (GlyphBlockOf(g.unit) != block || !FitsSigned(g.left) || !FitsSigned(g.top) ||
            !FitsUnsigned(g.width) || !FitsUnsigned(g.rows) || !FitsUnsigned(g.advance) ||
            g.bits.size() != RowBytes(g.width) * static_cast<size_t>(g.rows))
            return {};
        out.insert(out.end(), {static_cast<uint8_t>(g.unit & 0xFF), static_cast<uint8_t>(g.left),
                               static_cast<uint8_t>(g.top), static_cast<uint8_t>(g.width),
                               static_cast<uint8_t>(g.rows), static_cast<uint8_t>(g.advance)});
        bits.insert(bits.end(), g.bits.begin(), g.bits.end());
    }
    out.insert(out.end(), bits.begin(), bits.end());
    return out;
}

void SetGlyphAtlasCell(PanelCell cell) {
    atlas.cell = cell;
}

// Takes two passes: the first checks all records and adds up the picture sizes, the second fills
// the slots. The atlas changes only at the end, so a refused file leaves the block loaded before
// in place.
bool LoadGlyphBlock(int block, const uint8_t* bytes, size_t size) {
    if (block < 0 || block >= kGlyphBlocks || !bytes || size < kHeaderBytes) return false;
    if (!std::equal(kMagic, kMagic + 4, bytes) || bytes[4] != block || bytes[5] != 0) return false;
    const size_t count = bytes[6] | static_cast<size_t>(bytes[7]) << 8;
    // Ensures that the records can be read at all: 2 glyphs need at least 8 + 2 * 6 = 20 bytes.
    if (count > 256 || size < kHeaderBytes + count * kRecordBytes) return false;
    auto loaded = std::make_unique<Block>();
    const uint8_t* record = bytes + kHeaderBytes;
    size_t bitBytes = 0;
    int lastLow = -1;
    for (size_t i = 0; i < count; ++i, record += kRecordBytes) {
        const int low = record[0];
        // Strictly ascending, so no slot is filled twice; starting from -1 lets the first low byte
        // be 0.
        if (low <= lastLow) return false;
        lastLow = low;
        const int width = record[3], rows = record[4], advance = record[5];
        if (width > 127 || rows > 127 || advance > 127) return false;
        bitBytes += RowBytes(width) * static_cast<size_t>(rows);
    }
    const size_t bitsAt = kHeaderBytes + count * kRecordBytes;
    // With the size exact, the offsets of the second pass stay inside the copied pictures.
    if (size != bitsAt + bitBytes) return false;
    // Copied, so the caller may release `bytes` afterwards, and complete before any slot points
    // into it.
    loaded->bits.assign(bytes + bitsAt, bytes + size);
    record = bytes + kHeaderBytes;
    size_t offset = 0;
    for (size_t i = 0; i < count; ++i, record += kRecordBytes) {
        Slot& slot = loaded->slots[record[0]];
        slot.present = true;
        PanelGlyph& g = slot.glyph;
        g.left = SignedByte(record[1]);
        g.top = SignedByte(record[2]);
        g.width = record[3];
        g.rows = record[4];
        g.advance = record[5];
        g.pitch = static_cast<int>(RowBytes(g.width));
        const size_t length = RowBytes(g.width) * static_cast<size_t>(g.rows);
        g.bits = length ? loaded->bits.data() + offset : nullptr;
        offset += length;
    }
    // Frees the block's former pictures, so glyphs looked up earlier must no longer be used.
    // Moving the pointer leaves the new block where its slots point.
    atlas.blocks[static_cast<size_t>(block)] = std::move(loaded);
    return true;
}

bool GlyphBlockLoaded(int block) {
    return block >= 0 && block < kGlyphBlocks && atlas.blocks[static_cast<size_t>(block)];
}

std::vector<int> MissingGlyphBlocks(const std::u16string& text) {
    std::vector<int> missing;
    for (char16_t unit : text) {
        const int block = GlyphBlockOf(unit);
        // Each block is listed once, however many characters of the text need it.
        if (!GlyphBlockLoaded(block) &&
            std::find(missing.begin(), missing.end(), block) == missing.end())
            missing.push_back(block);
    }
    std::sort(missing.begin(), missing.end());
    return missing;
}

void ClearGlyphAtlas() {
    // Resets the cell as well as the blocks, so SetGlyphAtlasCell is needed again before drawing.
    atlas = Atlas{};
}

int AtlasTextWidth(const char* text932) {
    if (!text932 || !text932[0]) return 0;
    char16_t* wide = ToWide(text932);
    // Running out of memory measures as 0, the same as empty text.
    if (!wide) return 0;
    const int width = GlyphLineWidth(wide, AtlasLookup, nullptr);
    FreeText(wide);
    return width;
}

void DrawAtlasText(Surface& target, Rect r, const char* text932) {
    if (!target.pixels || !text932 || !text932[0]) return;
    char16_t* wide = ToWide(text932);
    if (!wide) return;
    // A unit whose block is not loaded is reported to the drawing as having no glyph; nothing is
    // loaded from here.
    DrawGlyphLine(target, r, wide, atlas.cell, AtlasLookup, nullptr);
    FreeText(wide);
}
