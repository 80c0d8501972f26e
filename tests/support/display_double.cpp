// Native doubles of the display's platform face (see display_double.h).
#include "display_double.h"

#include <cstring>

#include "display/panel.h"
#include "display/panel_compose.h"
#include "display/sprite_sheet.h"

DisplayDouble displayDouble;

namespace {
std::vector<uint32_t> backBufferMemory;
std::vector<uint32_t> sheetMemory;

void PaintCell(int kind, int index, uint32_t extra) {
    if (!spriteSheet.image.pixels) return;
    Rect r = CellRect(kind, index);
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            *PixelAt(spriteSheet.image, x, y) =
                DoubleCellPixel(kind, index, x - r.left, y - r.top) | extra;
}
}  // namespace

void SetUpDisplay(HostWindow) {
    backBufferMemory.assign(
        static_cast<size_t>(displayDouble.panelWidth) * displayDouble.panelHeight, kWhitePixel);
    backBuffer = Surface{backBufferMemory.data(), displayDouble.panelWidth,
                         displayDouble.panelHeight, displayDouble.panelWidth};
    CreateSpriteSheet(nullptr, {0, 0, kSheetWidth, kSheetHeight});
}

void TearDownDisplay() {
    backBuffer = Surface{};
    backBufferMemory.clear();
    ReleaseSpriteSheet();
}

void PresentPanel() {
    ++displayDouble.presents;
}

void PaintPanel(HostWindow) {
    ++displayDouble.paints;
    PresentPanel();
}

void DrawPanelText(Rect r, const char* text932, uint32_t backgroundColorRef) {
    if (!backBuffer.pixels) return;
    displayDouble.texts.push_back({r, text932, backgroundColorRef});
}

void CreateSpriteSheet(void*, Rect rect) {
    const int w = rect.right - rect.left;
    const int h = rect.bottom - rect.top;
    sheetMemory.assign(static_cast<size_t>(w) * h, kWhitePixel);
    spriteSheet.image = Surface{sheetMemory.data(), w, h, w};
    spriteSheet.rect = rect;
    std::memset(skinState.currentSkinName, 0, sizeof skinState.currentSkinName);
}

void ReleaseSpriteSheet() {
    spriteSheet.image = Surface{};
    sheetMemory.clear();
    skinState.skinModule = nullptr;
    std::memset(skinState.currentSkinName, 0, sizeof skinState.currentSkinName);
}

void DrawBuiltinCell(int kind, int index) {
    displayDouble.builtinCellsDrawn.push_back(kind * 16 + index);
    PaintCell(kind, index, 0);
}

int DrawSkinCell(HostModule module, int kind, int index) {
    if (!module || !spriteSheet.image.pixels) return 0;
    PaintCell(kind, index, kDoubleSkinBit);
    return 1;
}
