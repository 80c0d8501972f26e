#include "display/panel_compose.h"

#include <cstring>
#include <string>

#include "display/panel.h"
#include "display/panel_text.h"
#include "text/text.h"

ShownState shownState;
Surface backBuffer;

namespace {

// Copies the top-left w x h pixels of a sheet cell to (x, y) of the back buffer.
void CopyCell(int kind, int index, int x, int y, int w, int h) {
    Rect cell = CellRect(kind, index);
    if (cell.right == cell.left) return;
    DrawCellIfPending(kind, index);
    CopyPixels(backBuffer, x, y, spriteSheet.image,
               {cell.left, cell.top, cell.left + w, cell.top + h});
}

// Length of a display text, which is always terminated within its 256 bytes.
size_t TextLength(const char* text) {
    const void* end = std::memchr(text, 0, kDisplayTextSize);
    return end ? static_cast<size_t>(static_cast<const char*>(end) - text) : kDisplayTextSize - 1;
}

bool Held(uint32_t mask, int button) {
    return (mask >> button) & 1u;
}

void AddHistoryRow(const PlaybackState& s) {
    shownState.historyLever = s.lever;
    shownState.historyMask = s.buttonMask;
    const Rect& h = kHistoryStrip;
    // One row up; the oldest row is overwritten.
    CopyPixels(backBuffer, h.left, h.top, backBuffer, {h.left, h.top + 10, h.right, h.bottom});
    FillPixels(backBuffer, {h.left, h.bottom - 10, h.right, h.bottom}, panelBackground);
    CopyCell(kSmallLever, s.lever, h.left, h.bottom - 10, 10, 10);
    for (int i = 0, x = h.left + 10; x < h.right; ++i, x += 10) {
        CopyCell(Held(s.buttonMask, i) ? kSmallPressedButton : kSmallReleasedButton, i, x,
                 h.bottom - 10, 10, 10);
    }
}

void DrawCaptionStrip(const PlaybackState& s) {
    std::memset(shownState.shownCaption, 0, sizeof shownState.shownCaption);
    std::memcpy(shownState.shownCaption, s.caption, TextLength(s.caption));
    shownState.shownCaptionOn = s.captionOn;
    shownState.shownCaptionColor = s.captionColor;
    // Black and white captions are shown as black text on the panel's background (white).
    uint32_t background = PixelFromColorRef(panelBackground);
    if (s.captionColor != 0 && s.captionColor != kWhiteColorRef && s.captionOn != 0)
        background = s.captionColor;
    FillPixels(backBuffer, kCaptionStrip, PixelFromColorRef(background));
    if (s.caption[0] != 0 && s.captionOn == 1)
        DrawPanelText(backBuffer, kCaptionStrip, s.caption, background);
}

}  // namespace

void RecomposePanel(const PlaybackState& s) {
    if (!backBuffer.pixels) return;

    CopyCell(kLargeLever, s.lever, kLeverX, kLeverY, 48, 48);
    // In button order: a later cell covers the corner it shares with an earlier one.
    for (int i = 0; i < 7; ++i) {
        CopyCell(Held(s.buttonMask, i) ? kLargePressedButton : kLargeReleasedButton, i,
                 kButtonAt[i].x, kButtonAt[i].y, 32, 32);
    }

    if (s.buttonMask != shownState.historyMask || s.lever != shownState.historyLever)
        AddHistoryRow(s);

    if (std::strncmp(s.caption, shownState.shownCaption, sizeof s.caption) != 0 ||
        s.captionOn != shownState.shownCaptionOn ||
        s.captionColor != shownState.shownCaptionColor) {
        DrawCaptionStrip(s);
    }

    if (!shownState.titleDrawn) {
        shownState.titleDrawn = 1;
        FillPixels(backBuffer, kTitleStrip, panelBackground);
        if (s.description[0] != 0)
            DrawPanelText(backBuffer, kTitleStrip, s.description,
                          PixelFromColorRef(panelBackground));
    }
}

void ResetShownState() {
    shownState.historyMask = 0;
    shownState.historyLever = 5;
    shownState.shownCaptionOn = 0;
    shownState.shownCaptionColor = 0;
    shownState.titleDrawn = 0;
}

bool TitleStripShowsWhole(std::u16string_view title) {
    char* bytes = ToMultiByte(std::u16string(title).c_str());
    if (!bytes) return true;
    const int width = PanelTextWidth(bytes);
    FreeText(bytes);
    return width <= kTitleStrip.right - kTitleStrip.left;
}
