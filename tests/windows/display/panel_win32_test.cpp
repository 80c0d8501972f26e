/*
 * Drives the panel's drawing code on a window built for each test and judges it by pixels, read
 * either from the back buffer or from the screen. The tests work through globals: playbackState is
 * the input, RecomposePanel turns it into backBuffer using cells of spriteSheet, and PresentPanel
 * or PaintPanel copies that buffer to the control. The fixture therefore resets those globals
 * before each test and tears the display down after it.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "display/panel.h"
#include "display/panel_compose.h"
#include "display/panel_text.h"
#include "display/sprite_sheet.h"
#include "display_win32_fixture.h"
#include "playback/playback_state.h"

namespace {

using display_test::InkBox;
using display_test::PanelWindow;
using display_test::Rgb;

// Right and bottom are exclusive, so equal edges count as inside. An InkBox without ink collapses
// to its region's top-left corner and can pass too, so callers also check that there is ink.
bool Inside(Rect inner, Rect outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// The display set up on a static control of 306x98 client pixels, with the default skin and
// the state of a freshly created main window.
class PanelOnWindow : public ::testing::Test {
protected:
    // Being a member, the window outlives TearDown, so the display is released while its control
    // still exists.
    PanelWindow window;
    void SetUp() override {
        // A failure here skips the test body, but TearDown still runs, without a SetUpDisplay
        // before it.
        ASSERT_NE(window.panel, nullptr);
        // Goes first because it creates the sheet that the next call fills.
        SetUpDisplay(window.panel);
        FillSheetWithBuiltinCells();
        shownState = ShownState{};
        ResetPlaybackState();
    }
    void TearDown() override { TearDownDisplay(); }
};

TEST_F(PanelOnWindow, SetUpMakesAWhiteBackBufferOfTheClientSizeAndTheSheet) {
    ASSERT_NE(backBuffer.pixels, nullptr);
    EXPECT_EQ(backBuffer.width, 306);
    EXPECT_EQ(backBuffer.height, 98);
    for (int y = 0; y < backBuffer.height; ++y)
        for (int x = 0; x < backBuffer.width; ++x) ASSERT_EQ(Rgb(backBuffer, x, y), kWhitePixel);
    EXPECT_NE(spriteSheet.image.pixels, nullptr);
    EXPECT_STREQ(skinState.currentSkinName, "");
}

TEST_F(PanelOnWindow, TextIsOneCentredClippedLineInsideItsStrip) {
    DrawPanelText(backBuffer, kCaptionStrip, "AB", kWhiteColorRef);
    // The whole buffer is searched, not just the strip, so that ink spilling outside would show
    // up.
    Rect plain = InkBox(backBuffer, {0, 0, backBuffer.width, backBuffer.height});
    ASSERT_GT(plain.right, plain.left) << "no text drawn";
    EXPECT_TRUE(Inside(plain, kCaptionStrip));
    // The strip is 192 pixels wide, so its middle is 96; the tolerance allows for the uneven side
    // bearings of the letters.
    EXPECT_NEAR((plain.left + plain.right) / 2.0, 96, 3);

    // '&' is a character of its own, not a prefix: "A&B" is wider than "AB".
    FillPixels(backBuffer, kCaptionStrip, kWhitePixel);
    DrawPanelText(backBuffer, kCaptionStrip, "A&B", kWhiteColorRef);
    Rect amp = InkBox(backBuffer, {0, 0, backBuffer.width, backBuffer.height});
    EXPECT_TRUE(Inside(amp, kCaptionStrip));
    // Taken as a prefix, '&' would vanish and only underline the B, leaving the width about the
    // same as for "AB".
    EXPECT_GT(amp.right - amp.left, plain.right - plain.left + 3);

    // A text wider than the strip is cut off at both of its ends.
    FillPixels(backBuffer, kCaptionStrip, kWhitePixel);
    DrawPanelText(backBuffer, kCaptionStrip, std::string(80, 'W').c_str(), kWhiteColorRef);
    Rect wide = InkBox(backBuffer, {0, 0, backBuffer.width, backBuffer.height});
    EXPECT_TRUE(Inside(wide, kCaptionStrip));
    EXPECT_LE(wide.left, 1);
    // The right edge is exclusive: 191 means that column 190 has ink.
    EXPECT_GE(wide.right, 191);

    // Japanese text of code page 932 shows whatever the system's code page ("ソタ").
    DrawPanelText(backBuffer, kTitleStrip, "\x83\x5C\x83\x5E", kWhiteColorRef);
    Rect title = InkBox(backBuffer, kTitleStrip);
    EXPECT_GT(title.right - title.left, 8);
    // The search starts at x 192 because the caption strip still holds the row of W's.
    EXPECT_TRUE(
        Inside(InkBox(backBuffer, {192, 0, backBuffer.width, backBuffer.height}), kTitleStrip));
}

TEST_F(PanelOnWindow, TextBackgroundIsTheStripColour) {
    // A COLORREF keeps red in its low byte, so this becomes the pixel 0x00FF0000. With its red
    // channel at FF it never counts as dark, which leaves only the text to be counted.
    const uint32_t red = 0x000000FF;
    FillPixels(backBuffer, kCaptionStrip, PixelFromColorRef(red));
    DrawPanelText(backBuffer, kCaptionStrip, "WWW", red);
    int dark = 0;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 192; ++x) {
            uint32_t p = Rgb(backBuffer, x, y);
            ASSERT_NE(p, kWhitePixel) << x << "," << y;
            dark += display_test::Dark(p);
        }
    EXPECT_GT(dark, 10);
}

// Copies the top-left w x h of a sheet cell into `image` at (x, y).
void PaintFromSheet(std::vector<uint32_t>& image, int kind, int index, int x, int y, int w, int h) {
    Rect c = CellRect(kind, index);
    for (int dy = 0; dy < h; ++dy)
        for (int dx = 0; dx < w; ++dx)
            image[(y + dy) * 306 + x + dx] = *PixelAt(spriteSheet.image, c.left + dx, c.top + dy);
}

TEST_F(PanelOnWindow, BackBufferHoldsTheCompositionOfTheSheetsCells) {
    SKIP_WITHOUT_BUILTIN_ICONS();
    struct State {
        int lever;
        uint32_t mask;
    };
    // Each state differs from the one before it and adds a row. Mask 0x05 presses buttons 0 and 2;
    // 0x80 lies beyond the seven buttons, so all are drawn released, yet it still gets its row.
    const State states[] = {{5, 0}, {3, 0x05}, {8, 0x7F}, {8, 0x80}, {1, 0x12}};
    std::vector<State> rows;
    for (const State& s : states) {
        SCOPED_TRACE(::testing::Message() << "lever " << s.lever << " mask " << s.mask);
        playbackState.lever = static_cast<uint8_t>(s.lever);
        playbackState.buttonMask = s.mask;
        RecomposePanel(playbackState);
        rows.push_back(s);

        std::vector<uint32_t> expected(306 * 98, kWhitePixel);
        PaintFromSheet(expected, kLargeLever, s.lever, 10, 15, 48, 48);
        for (int i = 0; i < 7; ++i)
            PaintFromSheet(expected, (s.mask >> i) & 1 ? kLargePressedButton : kLargeReleasedButton,
                           i, kButtonAt[i].x, kButtonAt[i].y, 32, 32);
        for (size_t k = 0; k < rows.size(); ++k) {
            // The newest row sits at y 70 and older ones move up by 10: with three rows, k = 0, 1,
            // 2 gives 50, 60, 70.
            int y = 70 - 10 * static_cast<int>(rows.size() - 1 - k);
            PaintFromSheet(expected, kSmallLever, rows[k].lever, 200, y, 10, 10);
            for (int i = 0; i < 7; ++i)
                PaintFromSheet(expected,
                               (rows[k].mask >> i) & 1 ? kSmallPressedButton : kSmallReleasedButton,
                               i, 210 + 10 * i, y, 10, 10);
        }
        // Sheet pixels were copied with their top byte, which GDI may leave undefined, so it is
        // masked off here.
        for (int y = 0; y < 98; ++y)
            for (int x = 0; x < 306; ++x)
                ASSERT_EQ(Rgb(backBuffer, x, y), expected[y * 306 + x] & 0x00FFFFFFu)
                    << x << "," << y;
    }
}

TEST_F(PanelOnWindow, PresentCopiesTheBackBufferOntoTheControlInItsColours) {
    // The window must be visible, since GetPixel on a hidden window's DC finds nothing to read.
    window.Show();
    playbackState.lever = 9;
    playbackState.captionOn = 1;
    playbackState.captionColor = 0x000080FF;  // red FF, green 80, blue 00
    RecomposePanel(playbackState);
    PresentPanel();
    EXPECT_EQ(window.ScreenPixel(5, 5), 0x00FF8000u);
    EXPECT_EQ(window.ScreenPixel(250, 5), kWhitePixel);
    for (int y = 15; y < 63; y += 5)
        for (int x = 10; x < 58; x += 5)
            ASSERT_EQ(window.ScreenPixel(x, y), Rgb(backBuffer, x, y)) << x << "," << y;
}

TEST_F(PanelOnWindow, PaintEmptiesBothUpdateRegionsAndShowsTheBackBuffer) {
    window.Show();
    // Drawn into the back buffer alone, with no recompose, so green on the screen can only have
    // come through PaintPanel.
    FillPixels(backBuffer, {100, 80, 110, 90}, 0x0000FF00);
    InvalidateRect(window.main, nullptr, TRUE);
    InvalidateRect(window.panel, nullptr, TRUE);
    PaintPanel(window.main);
    EXPECT_FALSE(GetUpdateRect(window.main, nullptr, FALSE));
    EXPECT_FALSE(GetUpdateRect(window.panel, nullptr, FALSE));
    // With nothing left to paint, the control's own white background stays away.
    PanelWindow::Pump();
    EXPECT_EQ(window.ScreenPixel(105, 85), 0x0000FF00u);
    EXPECT_EQ(window.ScreenPixel(120, 85), kWhitePixel);
}

TEST_F(PanelOnWindow, AfterTearDownNothingIsTouched) {
    TearDownDisplay();
    EXPECT_EQ(backBuffer.pixels, nullptr);
    EXPECT_EQ(spriteSheet.image.pixels, nullptr);
    playbackState.lever = 2;
    // From here on there is nothing to compare: the test passes if each call returns with the
    // surfaces gone.
    RecomposePanel(playbackState);
    PresentPanel();
    PaintPanel(window.main);
    DrawPanelText(backBuffer, kCaptionStrip, "x", kWhiteColorRef);
    TearDownDisplay();  // safe to repeat
}

}  // namespace
