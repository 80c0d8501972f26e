// The panel without a window: the back buffer is heap memory of headlessPanel's size, and
// presenting only counts (a shell reads the pixels from backBuffer itself).
#include <vector>

#include "display/panel.h"
#include "display/panel_compose.h"
#include "display/panel_text.h"
#include "display/sprite_sheet.h"

HeadlessPanel headlessPanel;

namespace {
std::vector<uint32_t> backBufferMemory;
}  // namespace

void SetUpDisplay(HostWindow) {
    OpenPanelFont();
    backBufferMemory.assign(static_cast<size_t>(headlessPanel.width) * headlessPanel.height,
                            kWhitePixel);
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
