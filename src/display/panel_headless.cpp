// The panel without a window: the back buffer is heap memory of headlessPanel's size, and
// presenting only counts (a shell reads the pixels from backBuffer itself).
#include <cstring>
#include <vector>

#include "display/panel.h"
#include "display/panel_compose.h"
#include "display/panel_text.h"
#include "display/player.h"
#include "display/sprite_sheet.h"

HeadlessPanel headlessPanel;

namespace {
std::vector<uint32_t> backBufferMemory;
}  // namespace

void SetUpDisplay(HostWindow) {
    OpenPanelFont();
    backBufferMemory.assign(static_cast<size_t>(headlessPanel.width) * headlessPanel.height,
                            panelFillPixel);
    backBuffer = Surface{backBufferMemory.data(), headlessPanel.width, headlessPanel.height,
                         headlessPanel.width};
    CreateSpriteSheet(nullptr, {0, 0, kSheetWidth, kSheetHeight});
}

void TearDownDisplay() {
    backBuffer = Surface{};
    backBufferMemory.clear();
    // The font stays open for the next set-up: finding it costs more than a whole render.
    ReleaseSpriteSheet();
}

void PresentPanel() {
    ++headlessPanel.presents;
}

void PaintPanel(HostWindow) {
    ++headlessPanel.paints;
    PresentPanel();
}

void StartHeadlessPanel(HostModule skin, const char* name932) {
    headlessPanel.width = HeadlessPanel{}.width;
    headlessPanel.height = HeadlessPanel{}.height;
    SetUpPanel(nullptr);
    if (skin) ActivateSkin(skin, name932 ? name932 : "");
    ShowFirstPanel();
}

std::vector<uint32_t> BackBufferPixels() {
    std::vector<uint32_t> pixels(static_cast<size_t>(backBuffer.width) * backBuffer.height);
    for (int y = 0; y < backBuffer.height; ++y) {
        std::memcpy(pixels.data() + static_cast<size_t>(y) * backBuffer.width,
                    PixelAt(backBuffer, 0, y),
                    static_cast<size_t>(backBuffer.width) * sizeof(uint32_t));
    }
    return pixels;
}
