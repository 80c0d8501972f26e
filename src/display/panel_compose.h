#pragma once
// The panel's record and its picture on pixel memory: the sprite sheet with its skin, the
// back buffer, the record of what it last showed, the background, and the layout
// RecomposePanel draws (lever, buttons, history strip, caption and title strips). The back
// buffer's and the sheet's memory belong to the record from the display's set-up to its
// tear-down (panel.h); while they are missing, recomposing does nothing. Only text goes
// through a seam (panel_text.h).
#include <cstdint>
#include <string_view>

#include "text/host.h"

#include "display/sprite_sheet.h"
#include "display/surface.h"
#include "playback/playback_state.h"

// What the panel last showed, so that unchanged strips are not redrawn. All zero at start.
struct ShownState {
    uint32_t historyMask;                 // button mask of the newest history row
    uint32_t historyLever;                // lever of the newest history row
    char shownCaption[kDisplayTextSize];  // code page 932, zero-filled after the text
    uint32_t shownCaptionOn;
    uint32_t shownCaptionColor;  // 0x00BBGGRR
    uint32_t titleDrawn;         // 1 once the title strip is drawn since the last playback start
    // With the history's counts: the ticks each history row has lasted (up to
    // kMostCountedTicks), the newest last; the newest counts from its row's tick on, or from
    // the playback's start when the playback began on it.
    uint32_t rowTicks[7];
};

// A history row's count stops here and shows as "999+".
inline constexpr uint32_t kMostCountedTicks = 1000;

// The headless face's panel: its size (what the program's dialog gets with the project's
// fonts, 306x92: the template's font with MS Gothic's geometry) and how often it was presented
// and painted.
struct HeadlessPanel {
    int width = 306;
    int height = 92;
    uint64_t presents = 0;
    uint64_t paints = 0;
};

// One panel: what a shell shows one playback on. Value-initialised it is the panel before its
// set-up: no memory, white background, the program's size for the headless face.
struct Panel {
    SpriteSheet sheet{};
    SkinState skin{};
    ShownState shown{};
    // The panel's pixels, of the panel's client size measured once at set-up.
    Surface backBuffer{};
    // What the panel is drawn on and the cells are filled with before their icons
    // (0x00RRGGBB): white, as the program shows it. A shell without a window that wants the
    // panel's transparency plays it on two panels, over white and over black, and compares
    // (kazanami-cli's transparent renders, the page's overlay view), or over a key colour, by
    // setting this before the panel's set-up; the Windows program leaves it white.
    uint32_t background = kWhitePixel;
    HostWindow control = nullptr;      // Windows: the panel control presented onto
    void* backBufferBitmap = nullptr;  // Windows: the back buffer's HBITMAP
    HeadlessPanel headless{};          // the headless face's size and counts
    // Each history row shows to its right the ticks it has lasted, counting while it is the
    // newest (ShownState::rowTicks). A setting of the shells without a window, set before
    // a playback; the Windows program leaves it off.
    bool historyCounts = false;

    Panel() = default;
    Panel(const Panel&) = delete;
    Panel& operator=(const Panel&) = delete;
};

// Panel layout, in panel client pixels.
inline constexpr Rect kCaptionStrip{0, 0, 192, 10};
inline constexpr Rect kTitleStrip{200, 0, 300, 10};

// Whether `title` shows whole in the title strip, in the panel font of the open text face.
bool TitleStripShowsWhole(std::u16string_view title);
inline constexpr Rect kHistoryStrip{200, 10, 280, 80};   // seven rows, the newest at y 70..80
inline constexpr Rect kHistoryCounts{280, 10, 306, 80};  // each row's count, beside it
inline constexpr int kLeverX = 10, kLeverY = 15;
struct PanelPoint {
    int x, y;
};
inline constexpr PanelPoint kButtonAt[7] = {{60, 10}, {80, 34},  {116, 24}, {152, 14},
                                            {76, 58}, {112, 48}, {148, 38}};
