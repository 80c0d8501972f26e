// The panel without a window: the back buffer is heap memory of the record's headless size,
// owned by the record's back buffer from set-up to tear-down, and presenting only counts (a
// shell reads the pixels from the back buffer itself).
#include <cstddef>
#include <cstring>
#include <new>
#include <vector>

#include "display/panel.h"
#include "display/panel_compose.h"
#include "display/panel_text.h"
#include "display/sprite_sheet.h"

namespace {
void ReleaseBackBuffer(Panel& panel) {
    delete[] panel.backBuffer.pixels;
    panel.backBuffer = Surface{};
}
}  // namespace

void SetUpDisplay(Panel& panel, HostWindow) {
    OpenPanelFont();
    ReleaseBackBuffer(panel);
    const int w = panel.headless.width, h = panel.headless.height;
    const size_t count = static_cast<size_t>(w) * h;
    if (auto* pixels = new (std::nothrow) uint32_t[count]) {
        for (size_t i = 0; i < count; ++i) pixels[i] = panel.background;
        panel.backBuffer = Surface{pixels, w, h, w};
    }
    CreateSpriteSheet(panel, nullptr, {0, 0, kSheetWidth, kSheetHeight});
}

void TearDownDisplay(Panel& panel) {
    ReleaseBackBuffer(panel);
    // The font stays open for the next set-up: finding it costs more than a whole render.
    ReleaseSpriteSheet(panel);
}

void PresentPanel(Panel& panel) {
    ++panel.headless.presents;
}

void PaintPanel(Panel& panel, HostWindow) {
    ++panel.headless.paints;
    PresentPanel(panel);
}

std::vector<uint32_t> BackBufferPixels(const Panel& panel) {
    const Surface& b = panel.backBuffer;
    std::vector<uint32_t> pixels(static_cast<size_t>(b.width) * b.height);
    for (int y = 0; y < b.height; ++y) {
        std::memcpy(pixels.data() + static_cast<size_t>(y) * b.width, PixelAt(b, 0, y),
                    static_cast<size_t>(b.width) * sizeof(uint32_t));
    }
    return pixels;
}
