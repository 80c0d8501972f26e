/*
 * Drives the display code on a real static control and checks the outcome pixel by pixel. The
 * fixture sets up the shared testPlayer before each test and tears it down afterwards, so state a
 * test leaves in that global has to be reset by hand. Text tests draw straight into the back
 * buffer and measure the ink. Composition runs from the playback state through RecomposePanel into
 * the back buffer, and is compared with cells copied out of the sprite sheet. The present and
 * paint tests follow the same pixels one step further, onto the control.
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
#include "test_player.h"

namespace {

using display_test::InkBox;
using display_test::PanelWindow;
using display_test::Rgb;

// Shared edges count as inside, so ink may touch the strip's border. An empty rectangle can pass
// too, which is why the first text test asserts that ink was found before calling this.
bool Inside(Rect inner, Rect outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// The display set up on a static control of 306x98 client pixels, with the default skin and
// the state of a freshly created main window.
class PanelOnWindow : public ::testing::Test {
protected:
    // As a member it is built before SetUp and destroyed after TearDown, so the control outlives
    // the display set up on it.
    PanelWindow window;
    void SetUp() override {
        ASSERT_NE(window.panel, nullptr);
        SetUpDisplay(testPlayer.panel, window.panel);
        // Needs the sheet that SetUpDisplay has just made.
        FillSheetWithBuiltinCells(testPlayer.panel);
        // testPlayer outlives the test, so what the previous test showed and played is cleared
        // here; otherwise its lever and buttons would carry over into this one.
        testPlayer.panel.shown = ShownState{};
        ResetPlaybackState(testPlayer.playback.state);
    }
    // Also runs after the test that has already torn the display down, so TearDownDisplay has to
    // accept a display that is gone.
    void TearDown() override { TearDownDisplay(testPlayer.panel); }
};

TEST_F(PanelOnWindow, SetUpMakesAWhiteBackBufferOfTheClientSizeAndTheSheet) {
    ASSERT_NE(testPlayer.panel.backBuffer.pixels, nullptr);
    EXPECT_EQ(testPlayer.panel.backBuffer.width, 306);
    EXPECT_EQ(testPlayer.panel.backBuffer.height, 98);
    // ASSERT ends the test at the first wrong pixel instead of reporting up to 29988 of them.
    for (int y = 0; y < testPlayer.panel.backBuffer.height; ++y)
        for (int x = 0; x < testPlayer.panel.backBuffer.width; ++x)
            ASSERT_EQ(Rgb(testPlayer.panel.backBuffer, x, y), kWhitePixel);
    EXPECT_NE(testPlayer.panel.sheet.image.pixels, nullptr);
    EXPECT_STREQ(testPlayer.panel.skin.currentSkinName, "");
}

TEST_F(PanelOnWindow, TextIsOneCentredClippedLineInsideItsStrip) {
    DrawPanelText(testPlayer.panel.backBuffer, kCaptionStrip, "AB", kWhiteColorRef);
    // The whole buffer is searched, not just the strip: ink spilled elsewhere widens the box and
    // makes the Inside check fail.
    Rect plain = InkBox(testPlayer.panel.backBuffer, {0, 0, testPlayer.panel.backBuffer.width,
                                                      testPlayer.panel.backBuffer.height});
    ASSERT_GT(plain.right, plain.left) << "no text drawn";
    EXPECT_TRUE(Inside(plain, kCaptionStrip));
    // The strip is 192 pixels wide, so its middle is 96; the 3 pixels allow for uneven space
    // beside the glyphs.
    EXPECT_NEAR((plain.left + plain.right) / 2.0, 96, 3);

    // '&' is a character of its own, not a prefix: "A&B" is wider than "AB".
    FillPixels(testPlayer.panel.backBuffer, kCaptionStrip, kWhitePixel);
    DrawPanelText(testPlayer.panel.backBuffer, kCaptionStrip, "A&B", kWhiteColorRef);
    Rect amp = InkBox(testPlayer.panel.backBuffer, {0, 0, testPlayer.panel.backBuffer.width,
                                                    testPlayer.panel.backBuffer.height});
    EXPECT_TRUE(Inside(amp, kCaptionStrip));
    // Taken as a prefix, '&' would vanish and only underline the B, leaving the width of "AB".
    EXPECT_GT(amp.right - amp.left, plain.right - plain.left + 3);

    // A text wider than the strip is cut off at both of its ends.
    FillPixels(testPlayer.panel.backBuffer, kCaptionStrip, kWhitePixel);
    DrawPanelText(testPlayer.panel.backBuffer, kCaptionStrip, std::string(80, 'W').c_str(),
                  kWhiteColorRef);
    Rect wide = InkBox(testPlayer.panel.backBuffer, {0, 0, testPlayer.panel.backBuffer.width,
                                                     testPlayer.panel.backBuffer.height});
    EXPECT_TRUE(Inside(wide, kCaptionStrip));
    // One pixel of slack at either end allows for the blank edge of a letter.
    EXPECT_LE(wide.left, 1);
    EXPECT_GE(wide.right, 191);

    // Japanese text of code page 932 shows whatever the system's code page ("ソタ").
    DrawPanelText(testPlayer.panel.backBuffer, kTitleStrip, "\x83\x5C\x83\x5E", kWhiteColorRef);
    Rect title = InkBox(testPlayer.panel.backBuffer, kTitleStrip);
    EXPECT_GT(title.right - title.left, 8);
    // The search starts at x = 192 because the row of W's is still in the caption strip to the
    // left.
    EXPECT_TRUE(Inside(
        InkBox(testPlayer.panel.backBuffer,
               {192, 0, testPlayer.panel.backBuffer.width, testPlayer.panel.backBuffer.height}),
        kTitleStrip));
}

TEST_F(PanelOnWindow, TheWidthMeasuredIsTheWidthDrawn) {
    for (const char* text : {"AB", "5LP > 2MP", "\x83\x5C\x83\x5E"}) {
        SCOPED_TRACE(text);
        // Without clearing, the ink box would also cover the text of the previous round.
        FillPixels(testPlayer.panel.backBuffer, kCaptionStrip, kWhitePixel);
        DrawPanelText(testPlayer.panel.backBuffer, kCaptionStrip, text, kWhiteColorRef);
        const Rect ink = InkBox(testPlayer.panel.backBuffer, kCaptionStrip);
        const int width = PanelTextWidth(text);
        // The glyphs' ink lies within their advances, a pixel or two of side bearing apart.
        EXPECT_GE(width, ink.right - ink.left);
        EXPECT_LE(width, ink.right - ink.left + 4);
    }
    EXPECT_EQ(PanelTextWidth(""), 0);
    // Measuring is not limited by the strip: 80 W's report their full width although drawing cuts
    // them off.
    EXPECT_GT(PanelTextWidth(std::string(80, 'W').c_str()), kCaptionStrip.right);
}

TEST_F(PanelOnWindow, TextBackgroundIsTheStripColour) {
    // A COLORREF holds red in its lowest byte, while a pixel holds it in bits 16 to 23, hence the
    // PixelFromColorRef below.
    const uint32_t red = 0x000000FF;
    FillPixels(testPlayer.panel.backBuffer, kCaptionStrip, PixelFromColorRef(red));
    DrawPanelText(testPlayer.panel.backBuffer, kCaptionStrip, "WWW", red);
    int dark = 0;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 192; ++x) {
            uint32_t p = Rgb(testPlayer.panel.backBuffer, x, y);
            // A white pixel here would mean that the text brought a background of its own.
            ASSERT_NE(p, kWhitePixel) << x << "," << y;
            dark += display_test::Dark(p);
        }
    // The white check alone would also pass if no text were drawn, so glyph pixels are asked for
    // as well.
    EXPECT_GT(dark, 10);
}

// Copies the top-left w x h of a sheet cell into `image` at (x, y).
void PaintFromSheet(std::vector<uint32_t>& image, int kind, int index, int x, int y, int w, int h) {
    Rect c = CellRect(kind, index);
    for (int dy = 0; dy < h; ++dy)
        for (int dx = 0; dx < w; ++dx)
            image[(y + dy) * 306 + x + dx] =
                *PixelAt(testPlayer.panel.sheet.image, c.left + dx, c.top + dy);
}

TEST_F(PanelOnWindow, BackBufferHoldsTheCompositionOfTheSheetsCells) {
    SKIP_WITHOUT_BUILTIN_ICONS();
    struct State {
        int lever;
        uint32_t mask;
    };
    // Bit i of a mask is button i: 0x05 presses buttons 0 and 2, 0x12 buttons 1 and 4. 0x80 lies
    // beyond the seven buttons, so its row shows all of them released.
    const State states[] = {{5, 0}, {3, 0x05}, {8, 0x7F}, {8, 0x80}, {1, 0x12}};
    std::vector<State> rows;
    for (const State& s : states) {
        SCOPED_TRACE(::testing::Message() << "lever " << s.lever << " mask " << s.mask);
        testPlayer.playback.state.lever = static_cast<uint8_t>(s.lever);
        testPlayer.playback.state.buttonMask = s.mask;
        RecomposePanel(testPlayer.panel, testPlayer.playback.state);
        rows.push_back(s);

        // The expected picture is rebuilt from white in every round, while the back buffer carries
        // over from one round to the next, so a history row lost or misplaced on the way shows up.
        std::vector<uint32_t> expected(306 * 98, kWhitePixel);
        PaintFromSheet(expected, kLargeLever, s.lever, 10, 15, 48, 48);
        for (int i = 0; i < 7; ++i)
            PaintFromSheet(expected, (s.mask >> i) & 1 ? kLargePressedButton : kLargeReleasedButton,
                           i, kButtonAt[i].x, kButtonAt[i].y, 32, 32);
        for (size_t k = 0; k < rows.size(); ++k) {
            // The newest row sits at y = 70 and each older one 10 pixels higher: with three rows,
            // k = 0 gives 70 - 10 * 2 = 50.
            int y = 70 - 10 * static_cast<int>(rows.size() - 1 - k);
            PaintFromSheet(expected, kSmallLever, rows[k].lever, 200, y, 10, 10);
            for (int i = 0; i < 7; ++i)
                PaintFromSheet(expected,
                               (rows[k].mask >> i) & 1 ? kSmallPressedButton : kSmallReleasedButton,
                               i, 210 + 10 * i, y, 10, 10);
        }
        for (int y = 0; y < 98; ++y)
            for (int x = 0; x < 306; ++x)
                ASSERT_EQ(Rgb(testPlayer.panel.backBuffer, x, y),
                          expected[y * 306 + x] & 0x00FFFFFFu)
                    << x << "," << y;
    }
}

TEST_F(PanelOnWindow, PresentCopiesTheBackBufferOntoTheControlInItsColours) {
    window.Show();
    testPlayer.playback.state.lever = 9;
    testPlayer.playback.state.captionOn = 1;
    testPlayer.playback.state.captionColor = 0x000080FF;  // red FF, green 80, blue 00
    RecomposePanel(testPlayer.panel, testPlayer.playback.state);
    PresentPanel(testPlayer.panel);
    // The COLORREF 0x000080FF turns into the pixel 0x00FF8000: red and blue change places.
    EXPECT_EQ(window.ScreenPixel(5, 5), 0x00FF8000u);
    // x = 250 is right of the caption strip, so the caption colour must not reach it.
    EXPECT_EQ(window.ScreenPixel(250, 5), kWhitePixel);
    for (int y = 15; y < 63; y += 5)
        for (int x = 10; x < 58; x += 5)
            ASSERT_EQ(window.ScreenPixel(x, y), Rgb(testPlayer.panel.backBuffer, x, y))
                << x << "," << y;
}

TEST_F(PanelOnWindow, PaintEmptiesBothUpdateRegionsAndShowsTheBackBuffer) {
    window.Show();
    // A green mark that no composition put there: seen on the control, it can only have come from
    // the back buffer.
    FillPixels(testPlayer.panel.backBuffer, {100, 80, 110, 90}, 0x0000FF00);
    InvalidateRect(window.main, nullptr, TRUE);
    // TRUE asks for the background to be erased, so an update region left over would wipe the
    // green mark during the pump below.
    InvalidateRect(window.panel, nullptr, TRUE);
    PaintPanel(testPlayer.panel, window.main);
    EXPECT_FALSE(GetUpdateRect(window.main, nullptr, FALSE));
    EXPECT_FALSE(GetUpdateRect(window.panel, nullptr, FALSE));
    // With nothing left to paint, the control's own white background stays away.
    PanelWindow::Pump();
    EXPECT_EQ(window.ScreenPixel(105, 85), 0x0000FF00u);
    EXPECT_EQ(window.ScreenPixel(120, 85), kWhitePixel);
}

TEST_F(PanelOnWindow, AfterTearDownNothingIsTouched) {
    TearDownDisplay(testPlayer.panel);
    EXPECT_EQ(testPlayer.panel.backBuffer.pixels, nullptr);
    EXPECT_EQ(testPlayer.panel.sheet.image.pixels, nullptr);
    // Changed state gives RecomposePanel something to draw, so the call is tried with real work
    // but no surface.
    testPlayer.playback.state.lever = 2;
    RecomposePanel(testPlayer.panel, testPlayer.playback.state);
    PresentPanel(testPlayer.panel);
    PaintPanel(testPlayer.panel, window.main);
    DrawPanelText(testPlayer.panel.backBuffer, kCaptionStrip, "x", kWhiteColorRef);
    TearDownDisplay(testPlayer.panel);  // safe to repeat
}

}  // namespace
