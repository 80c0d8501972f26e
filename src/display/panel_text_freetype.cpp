// The panel's text face for shells without a window: one line of code page 932 text drawn with
// FreeType in black, centred both ways and clipped to its rectangle, as the program's strips draw
// it. The font is the one the program asks for, "MS UI Gothic", where fontconfig has it, else a
// Japanese Gothic face; its size follows the platform's rule for a font of 10 pixels cell
// height (the em scaled so that the font's Windows ascent plus descent make 10 pixels).
// Glyphs are rendered as one-bit masks, like the program's draft-quality panel font.
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <cstdio>
#include <string>

#include "display/glyph_line.h"
#include "display/panel_text.h"
#include "display/panel_text_freetype.h"
#include "text/text.h"

namespace {

constexpr int kCellHeight = 10;

struct PanelFont {
    bool tried = false;
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    std::string name;
    int ascent = 0;  // pixels above the baseline in the 10-pixel cell
    int height = 0;  // ascent + descent
};
PanelFont font;

// The file of the first candidate family fontconfig really has (not a substitute).
bool FindFontFile(std::string& path, std::string& family, int& index) {
    static const char* const kFamilies[] = {"MS UI Gothic",     "IPAPGothic",
                                            "IPAGothic",        "VL PGothic",
                                            "Noto Sans CJK JP", "Droid Sans Japanese"};
    // A configuration of our own, destroyed again at once, so that nothing stays allocated.
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return false;
    bool found = false;
    for (const char* wanted : kFamilies) {
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(wanted));
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(config, pattern, &result);
        FcPatternDestroy(pattern);
        if (!match) continue;
        FcChar8* name = nullptr;
        for (int i = 0; !found && FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch;
             ++i) {
            if (FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(wanted)) != 0) continue;
            FcChar8* file = nullptr;
            int faceIndex = 0;
            if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
                FcPatternGetInteger(match, FC_INDEX, 0, &faceIndex);
                path = reinterpret_cast<const char*>(file);
                family = wanted;
                index = faceIndex;
                found = true;
            }
        }
        FcPatternDestroy(match);
        if (found) break;
    }
    FcConfigDestroy(config);
    return found;
}

}  // namespace

void OpenPanelFont() {
    if (font.tried) return;
    font.tried = true;
    std::string path, family;
    int index = 0;
    if (!FindFontFile(path, family, index)) {
        std::fprintf(
            stderr,
            "kazanami-cli: no Japanese Gothic font found; captions and titles stay blank\n");
        return;
    }
    if (FT_Init_FreeType(&font.library) != 0) return;
    if (FT_New_Face(font.library, path.c_str(), index, &font.face) != 0) {
        font.face = nullptr;
        std::fprintf(stderr, "kazanami-cli: cannot open the font %s\n", path.c_str());
        return;
    }
    // A positive height is the cell height: ascent plus descent as the font's Windows
    // metrics give them, so the em is scaled by 10 / (winAscent + winDescent).
    FT_Face face = font.face;
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    long ascender = face->ascender, descender = -face->descender;
    if (os2 && os2->usWinAscent + os2->usWinDescent > 0) {
        ascender = os2->usWinAscent;
        descender = os2->usWinDescent;
    }
    long units = ascender + descender;
    if (units <= 0) units = face->units_per_EM;
    FT_UInt ppem = static_cast<FT_UInt>((face->units_per_EM * kCellHeight + units / 2) / units);
    FT_Set_Pixel_Sizes(face, 0, ppem);
    font.ascent = static_cast<int>((ascender * ppem + face->units_per_EM / 2) / face->units_per_EM);
    font.height = static_cast<int>((units * ppem + face->units_per_EM / 2) / face->units_per_EM);
    font.name = family;
}

void ClosePanelFont() {
    if (font.face) FT_Done_Face(font.face);
    if (font.library) FT_Done_FreeType(font.library);
    font = PanelFont{};
}

const std::string& PanelFontName() {
    return font.name;
}

PanelCell PanelFontCell() {
    return PanelCell{font.ascent, font.height};
}

bool PanelFontGlyph(char16_t unit, bool withBits, PanelGlyph& glyph) {
    if (!font.face) return false;
    FT_Int32 flags = FT_LOAD_TARGET_MONO;
    if (withBits) flags |= FT_LOAD_RENDER;
    if (FT_Load_Char(font.face, unit, flags) != 0) return false;
    const FT_GlyphSlot g = font.face->glyph;
    glyph = PanelGlyph{};
    glyph.advance = static_cast<int>((g->advance.x + 32) >> 6);
    if (withBits && g->bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
        glyph.left = g->bitmap_left;
        glyph.top = g->bitmap_top;
        glyph.width = static_cast<int>(g->bitmap.width);
        glyph.rows = static_cast<int>(g->bitmap.rows);
        glyph.pitch = g->bitmap.pitch;
        glyph.bits = g->bitmap.buffer;
    }
    return true;
}

int PanelTextWidth(const char* text932) {
    if (!font.face || !text932 || !text932[0]) return 0;
    char16_t* wide = ToWide(text932);
    if (!wide) return 0;
    const int width = GlyphLineWidth(
        wide,
        [](char16_t unit, bool withBits, PanelGlyph& glyph, void*) {
            return PanelFontGlyph(unit, withBits, glyph);
        },
        nullptr);
    FreeText(wide);
    return width;
}

void DrawPanelText(Surface& target, Rect r, const char* text932, uint32_t) {
    // The strip under the text already has the background colour, so only the glyphs are
    // drawn; the opaque text background would repaint the same colour.
    if (!target.pixels || !font.face || !text932 || !text932[0]) return;
    char16_t* wide = ToWide(text932);
    if (!wide) return;
    DrawGlyphLine(
        target, r, wide, PanelFontCell(),
        [](char16_t unit, bool withBits, PanelGlyph& glyph, void*) {
            return PanelFontGlyph(unit, withBits, glyph);
        },
        nullptr);
    FreeText(wide);
}
