#pragma once
// The panel's picture on pixel memory: the back buffer, the record of what it last showed,
// and the layout RecomposePanel draws (lever, buttons, history strip, caption and title
// strips). The back buffer's memory belongs to the display set-up; while it is missing,
// recomposing does nothing. Only text goes through a seam (panel_text.h).
#include <cstdint>
#include <string_view>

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
};
extern ShownState shownState;

// The panel's pixels, of the panel's client size measured once at set-up.
extern Surface backBuffer;

// Panel layout, in panel client pixels.
inline constexpr Rect kCaptionStrip{0, 0, 192, 10};
inline constexpr Rect kTitleStrip{200, 0, 300, 10};

// Whether `title` shows whole in the title strip, in the panel font of the open text face.
bool TitleStripShowsWhole(std::u16string_view title);
inline constexpr Rect kHistoryStrip{200, 10, 280, 80};  // seven rows, the newest at y 70..80
inline constexpr int kLeverX = 10, kLeverY = 15;
struct PanelPoint {
    int x, y;
};
inline constexpr PanelPoint kButtonAt[7] = {{60, 10}, {80, 34},  {116, 24}, {152, 14},
                                            {76, 58}, {112, 48}, {148, 38}};
