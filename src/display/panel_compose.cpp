/*
 * Brings the panel's picture up to date from a playback state. The lever and buttons are copied
 * from the sprite sheet at each recomposition, while the history and caption strips are redrawn
 * only when the state differs from the shown record, and the title strip once after a reset.
 * Drawing a strip also updates that record, so the two must change together. Ticks are counted by
 * a separate call, which redraws only the newest row's count.
 */
#include "display/panel_compose.h"

#include <cstring>
#include <string>

#include "display/panel.h"
#include "display/panel_text.h"
#include "text/text.h"

namespace {

// Copies the top-left w x h pixels of a sheet cell to (x, y) of the back buffer.
void CopyCell(Panel& panel, int kind, int index, int x, int y, int w, int h) {
    Rect cell = CellRect(kind, index);
    if (cell.right == cell.left) return;
    // The sheet's cell may still be waiting to be drawn, so this has to come before its pixels are
    // read.
    DrawCellIfPending(panel, kind, index);
    CopyPixels(panel.backBuffer, x, y, panel.sheet.image,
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

// The newest row's count, redrawn: blank before its first tick.
void DrawNewestCount(Panel& panel) {
    const Rect& c = kHistoryCounts;
    const Rect cell{c.left, c.bottom - 10, c.right, c.bottom};
    FillPixels(panel.backBuffer, cell, panel.background);
    const uint32_t ticks = panel.shown.rowTicks[6];
    if (ticks == 0) return;
    char text[8];
    if (ticks >= kMostCountedTicks) {
        std::memcpy(text, "999+", 5);
    } else {
        int n = 0;
        char digits[4];
        // Digits come out lowest first and are turned round below: 120 gives 0, 2, 1. The count is
        // under 1000 here, so there are at most three.
        for (uint32_t t = ticks; t > 0; t /= 10) digits[n++] = static_cast<char>('0' + t % 10);
        for (int k = 0; k < n; ++k) text[k] = digits[n - 1 - k];
        text[n] = 0;
    }
    DrawPanelText(panel.backBuffer, cell, text, PixelFromColorRef(panel.background));
}

void AddHistoryRow(Panel& panel, const PlaybackState& s) {
    ShownState& shown = panel.shown;
    Surface& backBuffer = panel.backBuffer;
    shown.historyLever = s.lever;
    shown.historyMask = s.buttonMask;
    const Rect& h = kHistoryStrip;
    // One row up; the oldest row is overwritten. The counts move with their rows.
    const int right = panel.historyCounts ? kHistoryCounts.right : h.right;
    // With the strip at 10..80, the rows at 20..80 move to 10..70 within the same buffer, taking
    // the counts' columns along when they are on.
    CopyPixels(backBuffer, h.left, h.top, backBuffer, {h.left, h.top + 10, right, h.bottom});
    FillPixels(backBuffer, {h.left, h.bottom - 10, right, h.bottom}, panel.background);
    if (panel.historyCounts) {
        std::memmove(shown.rowTicks, shown.rowTicks + 1, sizeof shown.rowTicks - sizeof(uint32_t));
        shown.rowTicks[6] = 0;
    }
    CopyCell(panel, kSmallLever, s.lever, h.left, h.bottom - 10, 10, 10);
    for (int i = 0, x = h.left + 10; x < h.right; ++i, x += 10) {
        CopyCell(panel, Held(s.buttonMask, i) ? kSmallPressedButton : kSmallReleasedButton, i, x,
                 h.bottom - 10, 10, 10);
    }
}

void DrawCaptionStrip(Panel& panel, const PlaybackState& s) {
    ShownState& shown = panel.shown;
    std::memset(shown.shownCaption, 0, sizeof shown.shownCaption);
    std::memcpy(shown.shownCaption, s.caption, TextLength(s.caption));
    shown.shownCaptionOn = s.captionOn;
    shown.shownCaptionColor = s.captionColor;
    // Black and white captions are shown as black text on the panel's background (white).
    uint32_t background = PixelFromColorRef(panel.background);
    if (s.captionColor != 0 && s.captionColor != kWhiteColorRef && s.captionOn != 0)
        background = s.captionColor;
    // The local background is in colour reference order: a panel background of 0x00112233 was
    // swapped to 0x00332211 above and is swapped back for the fill.
    FillPixels(panel.backBuffer, kCaptionStrip, PixelFromColorRef(background));
    // A flag that is neither 0 nor 1 can still colour the strip, but only 1 brings the text.
    if (s.caption[0] != 0 && s.captionOn == 1)
        DrawPanelText(panel.backBuffer, kCaptionStrip, s.caption, background);
}

}  // namespace

void RecomposePanel(Panel& panel, const PlaybackState& s) {
    Surface& backBuffer = panel.backBuffer;
    ShownState& shown = panel.shown;
    if (!backBuffer.pixels) return;

    CopyCell(panel, kLargeLever, s.lever, kLeverX, kLeverY, 48, 48);
    // In button order: a later cell covers the corner it shares with an earlier one.
    for (int i = 0; i < 7; ++i) {
        CopyCell(panel, Held(s.buttonMask, i) ? kLargePressedButton : kLargeReleasedButton, i,
                 kButtonAt[i].x, kButtonAt[i].y, 32, 32);
    }

    // An input held for many ticks adds one row. After a reset the comparison is with lever 5 and
    // no buttons, so a playback that starts on those adds none.
    if (s.buttonMask != shown.historyMask || s.lever != shown.historyLever) AddHistoryRow(panel, s);

    if (std::strncmp(s.caption, shown.shownCaption, sizeof s.caption) != 0 ||
        s.captionOn != shown.shownCaptionOn || s.captionColor != shown.shownCaptionColor) {
        DrawCaptionStrip(panel, s);
    }

    if (!shown.titleDrawn) {
        shown.titleDrawn = 1;
        FillPixels(backBuffer, kTitleStrip, panel.background);
        if (s.description[0] != 0)
            DrawPanelText(backBuffer, kTitleStrip, s.description,
                          PixelFromColorRef(panel.background));
    }
}

void ResetShownState(Panel& panel) {
    ShownState& shown = panel.shown;
    shown.historyMask = 0;
    shown.historyLever = 5;
    shown.shownCaptionOn = 0;
    shown.shownCaptionColor = 0;
    shown.titleDrawn = 0;
    // The newest row stays on the panel across a playback start, so its old count is wiped from
    // the picture too; the rows above keep theirs.
    if (panel.historyCounts && panel.shown.rowTicks[6] != 0) {
        shown.rowTicks[6] = 0;
        if (panel.backBuffer.pixels) DrawNewestCount(panel);
    }
}

bool CountHistoryTick(Panel& panel) {
    uint32_t& ticks = panel.shown.rowTicks[6];
    // The tick from 999 to 1000 is still counted and drawn as 999+; after it the count stays put
    // and the result is false.
    if (!panel.historyCounts || !panel.backBuffer.pixels || ticks >= kMostCountedTicks)
        return false;
    ++ticks;
    DrawNewestCount(panel);
    return true;
}

bool TitleStripShowsWhole(std::u16string_view title) {
    char* bytes = ToMultiByte(std::u16string(title).c_str());
    // A title whose conversion gives nothing counts as fitting.
    if (!bytes) return true;
    const int width = PanelTextWidth(bytes);
    FreeText(bytes);
    return width <= kTitleStrip.right - kTitleStrip.left;
}
