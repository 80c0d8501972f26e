// Recording doubles of the display's icon and text faces (see display_double.h).
#include "display_double.h"

#include <cstring>

#include "display/cell_icons.h"
#include "display/panel_text.h"
#include "display/sprite_sheet.h"
#include "text/resource_ids.h"

// Shared by the drawing doubles below, which only append to it; nothing here empties it, so
// entries pile up from one test to the next unless the test clears them.
DisplayDouble displayDouble;

namespace {
// The pattern keeps kind * 16 + index from bit 16 up: kind 2, index 3 at (4, 5) gives 0x00230504,
// or 0x00A30504 with the skin bit.
void PaintCell(SpriteSheet& sheet, int kind, int index, uint32_t extra) {
    if (!sheet.image.pixels) return;
    Rect r = CellRect(kind, index);
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            *PixelAt(sheet.image, x, y) =
                DoubleCellPixel(kind, index, x - r.left, y - r.top) | extra;
}
}  // namespace

void DrawPanelText(Surface& target, Rect r, const char* text932, uint32_t backgroundColorRef) {
    if (!target.pixels) return;
    displayDouble.texts.push_back({r, text932, backgroundColorRef});
}

// Six pixels a byte: a fixed face, so that a test knows what fits.
int PanelTextWidth(const char* text932) {
    return text932 ? 6 * static_cast<int>(std::strlen(text932)) : 0;
}

void OpenPanelFont() {}
void ClosePanelFont() {}

void DrawBuiltinCell(SpriteSheet& sheet, int kind, int index) {
    // Logged before PaintCell looks for pixels, so a sheet without an image still records the
    // cell.
    displayDouble.builtinCellsDrawn.push_back(kind * 16 + index);
    PaintCell(sheet, kind, index, 0);
}

// Skin cells leave no entry in the log; only the pixels and the result 1 show them.
int DrawSkinCell(SpriteSheet& sheet, HostModule module, int kind, int index) {
    if (!module || !sheet.image.pixels) return 0;
    PaintCell(sheet, kind, index, kDoubleSkinBit);
    return 1;
}

void LoadSkinModuleString(HostModule module, uint32_t id, char (&out)[kSkinStringSize]) {
    out[0] = 0;
    // The module handle must point to a DoubleSkin; null yields an empty string.
    const DoubleSkin* skin = static_cast<const DoubleSkin*>(module);
    const char* text = nullptr;
    if (skin && id == 30) text = skin->filterSet;
    if (skin && id == 31) text = skin->exemptions;
    if (skin && id >= KZ_SKIN_STRING_BUTTON_NAME && id < KZ_SKIN_STRING_BUTTON_NAME + 7)
        text = skin->buttonNames[id - KZ_SKIN_STRING_BUTTON_NAME];
    size_t i = 0;
    for (; text && text[i] && i < kSkinStringSize - 1; ++i) out[i] = text[i];
    // The copy stops one short of the end, so at least one zero always follows the text.
    for (; i < kSkinStringSize; ++i) out[i] = 0;
}

void ReleaseCellIcons(SpriteSheet&) {}

void ReleaseSkinModule(HostModule) {}
