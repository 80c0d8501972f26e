/*
 * Checks the panel's back buffer pixel by pixel against a picture painted here from fixed
 * positions and the display double's cell pixels. A test changes the playback state, calls
 * RecomposePanel, and then looks at the buffer, the shown state and the calls the double recorded.
 * The shown state lasts from one recomposition to the next and decides what counts as a change, so
 * the order of calls within a test matters. The player and the double are globals shared by the
 * tests, which is why the fixture rebuilds both and the test with a smaller panel puts the size
 * back.
 */
#include "display/panel_compose.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "display/panel.h"
#include "display_double.h"
#include "playback/playback_state.h"
#include "test_player.h"

namespace {

// Paint and PanelShows index rows by kW, so both sizes must match the panel that the fixture sets
// up. The layout fits inside: the lowest button ends at y 58 + 32 = 90, the history at x 200 + 80
// = 280.
constexpr int kW = 306, kH = 92;

// The picture the panel should hold, painted from the layout: lever at (10,15), buttons at
// their seven places in order 0..6, history rows of eight 10x10 cells with the newest at
// y 70, and the caption strip's colour. Text is recorded by the double, not drawn.
struct Row {
    // A direction from 1 to 9, with 5 as neutral.
    int lever;
    // Bit i is button i. Bits above 6 belong to the row but have no cell in the picture.
    uint32_t mask;
};
// The defaults are the idle panel without history. Tests fill it as an aggregate, so the order of
// the fields matters.
struct Picture {
    int lever = 5;
    uint32_t mask = 0;
    // An eighth row would land at y 0, on the title strip, so whoever adds rows must drop the
    // oldest.
    std::vector<Row> rows;  // oldest first, at most seven
    uint32_t captionPixel = kWhitePixel;
};

// Nothing is clipped, so the whole cell must lie inside the image. The pixels come from the
// double's formula and not from the sprite sheet, so a wrong copy out of the sheet shows up as a
// difference.
void PaintCell(std::vector<uint32_t>& image, int kind, int index, int x, int y, int w, int h) {
    for (int dy = 0; dy < h; ++dy)
        for (int dx = 0; dx < w; ++dx)
            image[(y + dy) * kW + x + dx] = DoubleCellPixel(kind, index, dx, dy);
}

std::vector<uint32_t> Paint(const Picture& p) {
    static const int kButtonPlaces[7][2] = {{60, 10}, {80, 34},  {116, 24}, {152, 14},
                                            {76, 58}, {112, 48}, {148, 38}};
    std::vector<uint32_t> image(kW * kH, kWhitePixel);
    PaintCell(image, 0, p.lever, 10, 15, 48, 48);
    // Painted in ascending order because neighbouring places overlap and the later button must
    // win. Kind 3 is the pressed cell and 2 the released one.
    for (int i = 0; i < 7; ++i)
        PaintCell(image, (p.mask >> i) & 1 ? 3 : 2, i, kButtonPlaces[i][0], kButtonPlaces[i][1], 32,
                  32);
    for (size_t k = 0; k < p.rows.size(); ++k) {
        // Rows are placed from the bottom up: of two rows, the older gets y 60 and the newest y
        // 70.
        int y = 70 - 10 * static_cast<int>(p.rows.size() - 1 - k);
        PaintCell(image, 1, p.rows[k].lever, 200, y, 10, 10);
        // The lever's cell takes x 200 to 209, so button i starts at 210 + 10 * i. Kinds 4 and 5
        // are the small released and pressed cells.
        for (int i = 0; i < 7; ++i)
            PaintCell(image, (p.rows[k].mask >> i) & 1 ? 5 : 4, i, 210 + 10 * i, y, 10, 10);
    }
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 192; ++x) image[y * kW + x] = p.captionPixel;
    return image;
}

::testing::AssertionResult PanelShows(const Picture& p) {
    // Stops at the first pixel that differs, in reading order, and reports its place with both
    // values. Text is not part of the comparison, so tests check it through displayDouble.texts.
    const auto expected = Paint(p);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            if (*PixelAt(testPlayer.panel.backBuffer, x, y) != expected[y * kW + x])
                return ::testing::AssertionFailure()
                       << "first difference at (" << x << "," << y << "): 0x" << std::hex
                       << *PixelAt(testPlayer.panel.backBuffer, x, y) << " instead of 0x"
                       << expected[y * kW + x];
    return ::testing::AssertionSuccess();
}

// Taking the array by reference keeps its full size for sizeof. Longer text is cut to leave a
// final zero byte, and no bytes of an earlier text remain.
void SetText(char (&field)[kDisplayTextSize], const char* text) {
    std::memset(field, 0, sizeof field);
    std::strncpy(field, text, sizeof field - 1);
}

// The program's start: the display set up with the default skin's cells, the shown state all
// zero, the playback state reset and the panel recomposed once.
class Panel : public ::testing::Test {
protected:
    void SetUp() override {
        // Forgets the calls recorded by earlier tests, so that counts start from zero.
        displayDouble = DisplayDouble{};
        SetUpDisplay(testPlayer.panel, nullptr);
        FillSheetWithBuiltinCells(testPlayer.panel);
        // An all-zero state differs from the idle lever 5, so the recomposition below adds the
        // first history row, and it draws the title strip because titleDrawn is 0.
        testPlayer.panel.shown = ShownState{};
        ResetPlaybackState(testPlayer.playback.state);
        RecomposePanel(testPlayer.panel, testPlayer.playback.state);
    }
    void TearDown() override { TearDownDisplay(testPlayer.panel); }

    // One tick that changes lever or mask, with the picture kept in step.
    void Step(Picture& p, int lever, uint32_t mask) {
        // Lever or mask must differ from the last step: the expected picture gains a row on every
        // call, while the panel adds one only on a change.
        testPlayer.playback.state.lever = static_cast<uint8_t>(lever);
        testPlayer.playback.state.buttonMask = mask;
        RecomposePanel(testPlayer.panel, testPlayer.playback.state);
        p.lever = lever;
        p.mask = mask;
        p.rows.push_back({lever, mask});
        // Dropping the oldest row keeps the seven that the panel shows.
        if (p.rows.size() > 7) p.rows.erase(p.rows.begin());
    }
};

TEST_F(Panel, IdleAfterCreationShowsOneHistoryRowAndWhiteStrips) {
    EXPECT_TRUE(PanelShows({5, 0, {{5, 0}}}));
    // The title strip counts as drawn although no text was: an empty title and caption only leave
    // their strips white.
    EXPECT_TRUE(displayDouble.texts.empty());
    EXPECT_EQ(testPlayer.panel.shown.historyLever, 5u);
    EXPECT_EQ(testPlayer.panel.shown.titleDrawn, 1u);
}

// The start draws only the cells the idle panel shows, each once: the large and the small
// neutral lever and the seven released buttons at both sizes.
TEST_F(Panel, TheFirstCompositionDrawsOnlyTheCellsItShows) {
    // The double records each cell as kind * 16 + index, which is unique because no index reaches
    // 16. Sorting makes the order of drawing irrelevant, while a cell drawn twice would still make
    // the lists differ.
    std::vector<int> drawn = displayDouble.builtinCellsDrawn;
    std::sort(drawn.begin(), drawn.end());
    std::vector<int> shown{kLargeLever * 16 + 5, kSmallLever * 16 + 5};
    for (int i = 0; i < 7; ++i) shown.push_back(kLargeReleasedButton * 16 + i);
    for (int i = 0; i < 7; ++i) shown.push_back(kSmallReleasedButton * 16 + i);
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(drawn, shown);

    testPlayer.playback.state.lever = 6;
    testPlayer.playback.state.buttonMask = 1u << 4;
    RecomposePanel(testPlayer.panel, testPlayer.playback.state);
    RecomposePanel(testPlayer.panel, testPlayer.playback.state);
    // The 16 are the two levers and fourteen buttons of the start. The second recomposition adds
    // nothing, since a cell once drawn stays in the sheet.
    EXPECT_EQ(displayDouble.builtinCellsDrawn.size(),
              16u + 4u);  // lever 6 and pressed 4, both sizes
}

TEST_F(Panel, PressingButton2AddsOneRowWithTheSmallPressedCellAt230) {
    testPlayer.playback.state.buttonMask = 1u << 2;
    RecomposePanel(testPlayer.panel, testPlayer.playback.state);
    EXPECT_TRUE(PanelShows({5, 1u << 2, {{5, 0}, {5, 1u << 2}}}));
    // Button 2 of a row starts at x 210 + 10 * 2 = 230. The pixels are read here directly, so this
    // check does not rest on Paint.
    for (int dy = 0; dy < 10; ++dy)
        for (int dx = 0; dx < 10; ++dx)
            ASSERT_EQ(*PixelAt(testPlayer.panel.backBuffer, 230 + dx, 70 + dy),
                      DoubleCellPixel(kSmallPressedButton, 2, dx, dy));
}

TEST_F(Panel, AMaskBitAbove6AddsARowThatLooksLikeThePreviousOne) {
    testPlayer.playback.state.buttonMask = 1u << 7;
    RecomposePanel(testPlayer.panel, testPlayer.playback.state);
    EXPECT_TRUE(PanelShows({5, 0, {{5, 0}, {5, 0}}}));
    // A bit far above the shown ones counts too: the whole mask is compared.
    testPlayer.playback.state.buttonMask = (1u << 7) | (1u << 31);
    RecomposePanel(testPlayer.panel, testPlayer.playback.state);
    EXPECT_TRUE(PanelShows({5, 0, {{5, 0}, {5, 0}, {5, 0}}}));
}

TEST_F(Panel, TicksWithoutLeverOrMaskChangeAddNoRow) {
    Picture p{5, 0, {{5, 0}}};
    // A step away from idle first, so that the later ticks are compared with a row that is not the
    // starting one.
    Step(p, 3, 1u << 1);
    SetText(testPlayer.playback.state.caption, "x");  // a caption change
    testPlayer.playback.state.captionOn = 1;
    RecomposePanel(testPlayer.panel, testPlayer.playback.state);
    // The map alone changes neither lever nor mask, so it must leave the history as it is.
    testPlayer.playback.state.buttonMap[0] = 4;  // a Let event
    RecomposePanel(testPlayer.panel, testPlayer.playback.state);
    RecomposePanel(testPlayer.panel, testPlayer.playback.state);
    EXPECT_TRUE(PanelShows(p));
}

TEST_F(Panel, TheHistoryKeepsTheNewestSevenRows) {
    Picture p{5, 0, {{5, 0}}};
    // Each entry differs from the one before it; the last two share lever 9 and differ only in the
    // mask. With the idle row this makes ten rows, three more than the panel keeps.
    const Row changes[] = {{1, 0},  {2, 1},  {3, 2},  {4, 4},  {6, 8},
                           {7, 16}, {8, 32}, {9, 64}, {9, 127}};
    for (const Row& r : changes) {
        SCOPED_TRACE(::testing::Message() << "lever " << r.lever << " mask " << r.mask);
        Step(p, r.lever, r.mask);
        ASSERT_TRUE(PanelShows(p));
    }
    EXPECT_EQ(p.rows.front().lever, 3);  // the idle row and the first two changes are gone
}

TEST_F(Panel, ButtonsAreDrawnInOrderSoLaterOnesCoverOverlaps) {
    struct Case {
        int x, y;
        uint32_t mask;
        int kind, index, dx, dy;
    };
    // The points lie where two buttons overlap, or at a corner next to it. (91,41) is the last
    // pixel of button 0 at (60,10) and also pixel (11,7) of button 1 at (80,34). Mask 1 presses
    // only button 0, yet button 1 must still lie on top, so changing one button must not leave it
    // over its later neighbour.
    const Case cases[] = {
        {80, 34, 0, kLargeReleasedButton, 1, 0, 0},
        {91, 41, 1, kLargeReleasedButton, 1, 11, 7},
        {91, 41, 2, kLargePressedButton, 1, 11, 7},
        {80, 58, 2, kLargeReleasedButton, 4, 4, 0},
        {116, 48, 4, kLargeReleasedButton, 5, 4, 0},
        {152, 38, 0x48, kLargePressedButton, 6, 4, 0},
        {179, 45, 0x08, kLargeReleasedButton, 6, 31, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "(" << c.x << "," << c.y << ") mask " << c.mask);
        testPlayer.playback.state.buttonMask = c.mask;
        RecomposePanel(testPlayer.panel, testPlayer.playback.state);
        EXPECT_EQ(*PixelAt(testPlayer.panel.backBuffer, c.x, c.y),
                  DoubleCellPixel(c.kind, c.index, c.dx, c.dy));
    }
}

TEST_F(Panel, CaptionStripFollowsColourFlagAndText) {
    struct Case {
        const char* name;
        uint32_t colorRef, on;
        const char* text;
        uint32_t stripPixel;
        bool textDrawn;
    };
    // A colour reference holds red in the low byte and a pixel holds it in the high one, so
    // 0x123456 is expected as 0x563412. Black is the exception and gives a white strip.
    const Case cases[] = {
        {"black caption is white with black text", 0x000000, 1, "abc", kWhitePixel, true},
        {"white caption is white with black text", 0xFFFFFF, 1, "abc", kWhitePixel, true},
        {"red with empty text", 0x0000FF, 1, "", 0xFF0000, false},
        {"coloured, '&' passed as itself", 0x123456, 1, "A&B", 0x563412, true},
        {"caption off hides colour and text", 0x00FF00, 0, "abc", kWhitePixel, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh panel, so the text count below belongs to that case alone.
        SetUp();
        testPlayer.playback.state.captionColor = c.colorRef;
        testPlayer.playback.state.captionOn = c.on;
        SetText(testPlayer.playback.state.caption, c.text);
        RecomposePanel(testPlayer.panel, testPlayer.playback.state);
        Picture p{5, 0, {{5, 0}}};
        p.captionPixel = c.stripPixel;
        EXPECT_TRUE(PanelShows(p));
        if (c.textDrawn) {
            ASSERT_EQ(displayDouble.texts.size(), 1u);
            const DisplayTextCall& t = displayDouble.texts[0];
            EXPECT_EQ(t.text, c.text);
            EXPECT_TRUE(t.rect.left == 0 && t.rect.top == 0 && t.rect.right == 192 &&
                        t.rect.bottom == 10);
            // The text's background has to be the strip's colour, so a black caption asks for
            // white here and not for its own colour.
            EXPECT_EQ(t.backgroundColorRef,
                      c.stripPixel == kWhitePixel ? kWhiteColorRef : c.colorRef);
        } else {
            EXPECT_TRUE(displayDouble.texts.empty());
        }
        // Unchanged on the next tick: not drawn again.
        FillPixels(testPlayer.panel.backBuffer, kCaptionStrip, 0x010101);
        // The strip was just filled with a marker colour that no drawing produces; finding it
        // afterwards shows that the strip was left alone.
        RecomposePanel(testPlayer.panel, testPlayer.playback.state);
        EXPECT_EQ(*PixelAt(testPlayer.panel.backBuffer, 0, 0), 0x010101u);
        EXPECT_EQ(displayDouble.texts.size(), c.textDrawn ? 1u : 0u);
        TearDown();
    }
}

TEST_F(Panel, CaptionRedrawsOnEachChangeOfTextFlagOrColour) {
    testPlayer.playback.state.captionColor = 0x0000FF;
    testPlayer.playback.state.captionOn = 1;
    SetText(testPlayer.playback.state.caption, "one");
    RecomposePanel(testPlayer.panel, testPlayer.playback.state);
    SetText(testPlayer.playback.state.caption, "two");
    RecomposePanel(testPlayer.panel, testPlayer.playback.state);
    testPlayer.playback.state.captionColor = 0x00FF00;
    RecomposePanel(testPlayer.panel, testPlayer.playback.state);
    // The first text, the new text and the new colour each drew once, though only one field
    // changed at a time.
    ASSERT_EQ(displayDouble.texts.size(), 3u);
    EXPECT_EQ(displayDouble.texts[1].text, "two");
    EXPECT_EQ(displayDouble.texts[2].backgroundColorRef, 0x00FF00u);
    // (191,9) is the last pixel of the 192 by 10 strip. Green is the middle byte, so it reads the
    // same as a colour reference and as a pixel.
    EXPECT_EQ(*PixelAt(testPlayer.panel.backBuffer, 191, 9), 0x00FF00u);
    testPlayer.playback.state.captionOn = 0;
    RecomposePanel(testPlayer.panel, testPlayer.playback.state);
    EXPECT_EQ(*PixelAt(testPlayer.panel.backBuffer, 191, 9), kWhitePixel);
    EXPECT_EQ(displayDouble.texts.size(), 3u);
    // Switching the caption off clears the strip but keeps the last text in the shown state.
    EXPECT_STREQ(testPlayer.panel.shown.shownCaption, "two");
}

TEST_F(Panel, TitleIsDrawnOnlyAtTheFirstRecompositionAfterAReset) {
    // Bytes of code page 932 go through untouched, including a second byte 0x5C.
    const char* title = "\x83\x5C&T";
    SetText(testPlayer.playback.state.description, title);
    RecomposePanel(testPlayer.panel,
                   testPlayer.playback.state);  // the title was drawn (empty) at creation
    EXPECT_TRUE(displayDouble.texts.empty());

    // Clears titleDrawn, so the next recomposition draws the title again.
    ResetShownState(testPlayer.panel);
    FillPixels(testPlayer.panel.backBuffer, kTitleStrip, 0x010101);
    RecomposePanel(testPlayer.panel, testPlayer.playback.state);
    ASSERT_EQ(displayDouble.texts.size(), 1u);
    // 0x5C is a backslash when read as a single byte, but here it is the second half of a two-byte
    // character and must not be treated as an escape.
    EXPECT_EQ(displayDouble.texts[0].text, title);
    EXPECT_TRUE(displayDouble.texts[0].rect.left == 200 &&
                displayDouble.texts[0].rect.right == 300 && displayDouble.texts[0].rect.top == 0 &&
                displayDouble.texts[0].rect.bottom == 10);
    EXPECT_EQ(displayDouble.texts[0].backgroundColorRef, kWhiteColorRef);
    EXPECT_EQ(*PixelAt(testPlayer.panel.backBuffer, 200, 0), kWhitePixel);
    // Column 299 is the last one inside the text's rectangle and 300 the first past it; both must
    // be white.
    EXPECT_EQ(*PixelAt(testPlayer.panel.backBuffer, 299, 9), kWhitePixel);
    EXPECT_EQ(*PixelAt(testPlayer.panel.backBuffer, 300, 0), kWhitePixel);

    // Later ticks leave the strip as it is, whatever the description becomes.
    FillPixels(testPlayer.panel.backBuffer, kTitleStrip, 0x010101);
    SetText(testPlayer.playback.state.description, "later");
    RecomposePanel(testPlayer.panel, testPlayer.playback.state);
    EXPECT_EQ(*PixelAt(testPlayer.panel.backBuffer, 250, 5), 0x010101u);
    EXPECT_EQ(displayDouble.texts.size(), 1u);

    // An empty description at the first recomposition gives a white strip and no text.
    ResetShownState(testPlayer.panel);
    SetText(testPlayer.playback.state.description, "");
    RecomposePanel(testPlayer.panel, testPlayer.playback.state);
    EXPECT_EQ(*PixelAt(testPlayer.panel.backBuffer, 250, 5), kWhitePixel);
    EXPECT_EQ(displayDouble.texts.size(), 1u);
}

TEST_F(Panel, ResetShownStateStartsTheHistoryFromTheIdleValues) {
    Picture p{5, 0, {{5, 0}}};
    Step(p, 2, 3);
    // Resets what the history is compared with but leaves the back buffer, so the two rows already
    // drawn stay visible in the picture checked below.
    ResetShownState(testPlayer.panel);
    EXPECT_EQ(testPlayer.panel.shown.historyLever, 5u);
    EXPECT_EQ(testPlayer.panel.shown.historyMask, 0u);
    EXPECT_EQ(testPlayer.panel.shown.titleDrawn, 0u);
    // A playback whose first tick keeps lever 5 and no button adds no row.
    ResetPlaybackState(testPlayer.playback.state);
    RecomposePanel(testPlayer.panel, testPlayer.playback.state);
    p.lever = 5;
    p.mask = 0;
    EXPECT_TRUE(PanelShows(p));
}

TEST_F(Panel, MissingSurfacesMakeRecompositionDoNothing) {
    // Without the sheet, cells are not copied: the lever keeps its old picture.
    ReleaseSpriteSheet(testPlayer.panel);
    testPlayer.playback.state.lever = 1;
    RecomposePanel(testPlayer.panel, testPlayer.playback.state);
    // (10,15) is the top left of the large lever, which still shows 5 although the state asks for
    // 1.
    EXPECT_EQ(*PixelAt(testPlayer.panel.backBuffer, 10, 15), DoubleCellPixel(kLargeLever, 5, 0, 0));
    // After tear-down a late tick touches nothing.
    TearDownDisplay(testPlayer.panel);
    // The whole state is copied and compared byte by byte, so a change to even one field would be
    // noticed. The fixture tears the display down once more after this test.
    ShownState before = testPlayer.panel.shown;
    testPlayer.playback.state.lever = 2;
    RecomposePanel(testPlayer.panel, testPlayer.playback.state);
    EXPECT_EQ(std::memcmp(&before, &testPlayer.panel.shown, sizeof before), 0);
}

// Does without the fixture, because the size has to be set before SetUpDisplay runs.
TEST(PanelSize, ASmallerPanelCutsTheLayoutOff) {
    displayDouble = DisplayDouble{};
    testPlayer.panel.headless.width = 230;
    testPlayer.panel.headless.height = 40;
    SetUpDisplay(testPlayer.panel, nullptr);
    FillSheetWithBuiltinCells(testPlayer.panel);
    testPlayer.panel.shown = ShownState{};
    ResetPlaybackState(testPlayer.playback.state);
    // Nine changes are more than the seven rows of the history, so anything that could scroll up
    // into the short panel would have done so by the end.
    for (int lever = 1; lever <= 9; ++lever) {
        testPlayer.playback.state.lever = static_cast<uint8_t>(lever);
        testPlayer.playback.state.buttonMask = 0x7F;
        SetText(testPlayer.playback.state.caption, "c");
        testPlayer.playback.state.captionOn = 1;
        RecomposePanel(testPlayer.panel, testPlayer.playback.state);
    }
    EXPECT_EQ(*PixelAt(testPlayer.panel.backBuffer, 10, 15), DoubleCellPixel(kLargeLever, 9, 0, 0));
    // Button 6 starts at (148,38), so the last line, y 39, shows its second row of pixels: 170 -
    // 148 = 22 and 39 - 38 = 1. A cell that crosses the edge is cut, not dropped.
    EXPECT_EQ(*PixelAt(testPlayer.panel.backBuffer, 170, 39),
              DoubleCellPixel(kLargePressedButton, 6, 22, 1));
    // The history rows are drawn below the cut-off edge and never scroll into view.
    EXPECT_EQ(*PixelAt(testPlayer.panel.backBuffer, 229, 39), kWhitePixel);
    // With seven rows the oldest would stand at y 70 - 60 = 10, inside this panel. It stays white
    // because rows enter at y 70, below the edge.
    EXPECT_EQ(*PixelAt(testPlayer.panel.backBuffer, 200, 10), kWhitePixel);
    TearDownDisplay(testPlayer.panel);
    // The player is shared, so the default size is put back for the tests that run later.
    testPlayer.panel.headless = HeadlessPanel{};
}

}  // namespace
