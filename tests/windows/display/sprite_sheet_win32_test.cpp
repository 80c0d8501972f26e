/*
 * Checks the sprite sheet, from whose cells the panel is composed, against real GDI surfaces and
 * icon resources. The fixture makes a white sheet in the shared testPlayer for each test and
 * releases it afterwards. FillSheetWithBuiltinCells leaves the cells pending: their pixels appear
 * only once DrawPendingCells or DrawCellIfPending runs, so a test has to call one of these before
 * it reads a picture. DrawSkinCell instead draws at once and reports whether the icon was found.
 * CellPixels and AllWhite turn cells into values that can be compared.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "display/cell_icons.h"
#include "display/sprite_sheet.h"
#include "display_win32_fixture.h"
#include "test_player.h"

namespace {

using display_test::Rgb;

// Pixels come row by row from the top left, so two results are comparable only for cells of the
// same size; differing sizes are unequal by length alone.
std::vector<uint32_t> CellPixels(int kind, int index) {
    Rect r = CellRect(kind, index);
    std::vector<uint32_t> out;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            out.push_back(Rgb(testPlayer.panel.sheet.image, x, y));
    return out;
}

// An empty list counts as white too.
bool AllWhite(const std::vector<uint32_t>& pixels) {
    for (uint32_t p : pixels)
        if (p != kWhitePixel) return false;
    return true;
}

class Sheet : public ::testing::Test {
protected:
    void SetUp() override {
        HDC screen = GetDC(nullptr);
        CreateSpriteSheet(testPlayer.panel, screen, {0, 0, kSheetWidth, kSheetHeight});
        // The screen DC serves only for making the sheet and is given back at once; nothing may
        // draw through it later.
        ReleaseDC(nullptr, screen);
        // A fatal failure in SetUp keeps the test body from running, so the tests need not check
        // for a missing sheet themselves.
        ASSERT_NE(testPlayer.panel.sheet.image.pixels, nullptr);
    }
    void TearDown() override { ReleaseSpriteSheet(testPlayer.panel); }
};

TEST_F(Sheet, IsACreatedWhite320x144TopDownSurface) {
    EXPECT_EQ(testPlayer.panel.sheet.image.width, 320);
    EXPECT_EQ(testPlayer.panel.sheet.image.height, 144);
    // The stride counts pixels, not bytes: a row of 320 takes 1280 bytes.
    EXPECT_EQ(testPlayer.panel.sheet.image.stride, 320);
    for (int y = 0; y < kSheetHeight; ++y)
        for (int x = 0; x < kSheetWidth; ++x)
            ASSERT_EQ(Rgb(testPlayer.panel.sheet.image, x, y), kWhitePixel);
    // Portable writes and GDI reads meet in the same memory, top row first.
    FillPixels(testPlayer.panel.sheet.image, {0, 0, 1, 1}, 0x00FF0000);
    // The pixel value has red in its high colour byte and GetPixel returns it in the lowest, so
    // both sides name the same red.
    EXPECT_EQ(GetPixel(static_cast<HDC>(testPlayer.panel.sheet.surface), 0, 0), RGB(0xFF, 0, 0));
    // In a bottom-up bitmap the red pixel would turn up in this last row instead.
    EXPECT_EQ(GetPixel(static_cast<HDC>(testPlayer.panel.sheet.surface), 0, 143),
              RGB(0xFF, 0xFF, 0xFF));
}

TEST_F(Sheet, BuiltinCellsFollowTheDefaultSkin) {
    SKIP_WITHOUT_BUILTIN_ICONS();
    FillSheetWithBuiltinCells(testPlayer.panel);
    // Draws what the fill only marked as pending; without it every cell would still read as white.
    DrawPendingCells(testPlayer.panel);

    // One released and one pressed picture for all seven buttons, in both sizes.
    for (int kind = kLargeReleasedButton; kind <= kSmallPressedButton; ++kind)
        for (int n = 1; n <= 6; ++n)
            EXPECT_EQ(CellPixels(kind, n), CellPixels(kind, 0)) << kind << " " << n;
    // Nine different large levers; the small neutral lever and small released button are blank.
    for (int a = 1; a <= 9; ++a) {
        EXPECT_FALSE(AllWhite(CellPixels(kLargeLever, a))) << a;
        // Starting at a + 1 compares each pair once, 36 pairs for nine levers.
        for (int b = a + 1; b <= 9; ++b)
            EXPECT_NE(CellPixels(kLargeLever, a), CellPixels(kLargeLever, b));
    }
    EXPECT_TRUE(AllWhite(CellPixels(kSmallLever, 5)));
    EXPECT_FALSE(AllWhite(CellPixels(kSmallLever, 8)));
    EXPECT_TRUE(AllWhite(CellPixels(kSmallReleasedButton, 0)));
    EXPECT_FALSE(AllWhite(CellPixels(kSmallPressedButton, 0)));
    EXPECT_NE(CellPixels(kLargeReleasedButton, 0), CellPixels(kLargePressedButton, 0));

    // Small icons keep their picture in the top-left 10x10 pixels that the history shows.
    for (int kind : {kSmallLever, kSmallPressedButton}) {
        // Levers are numbered 1 to 9 and buttons 0 to 6, so the bounds depend on the kind.
        for (int n = kind == kSmallLever ? 1 : 0; n <= (kind == kSmallLever ? 9 : 6); ++n) {
            Rect r = CellRect(kind, n);
            for (int y = r.top; y < r.bottom; ++y) {
                for (int x = r.left; x < r.right; ++x) {
                    // The history copies only this 10x10 corner, so anything drawn beyond it would
                    // be lost there.
                    if (x >= r.left + 10 || y >= r.top + 10) {
                        ASSERT_EQ(Rgb(testPlayer.panel.sheet.image, x, y), kWhitePixel);
                    }
                }
            }
        }
    }
    // The released button is drawn in rows 5..20 only.
    Rect b = CellRect(kLargeReleasedButton, 0);
    Rect ink = display_test::InkBox(testPlayer.panel.sheet.image, b);
    // InkBox answers in sheet coordinates, so the cell's top is taken off. Its bottom edge is
    // exclusive: ink ending in row 20 gives 21.
    EXPECT_GE(ink.top - b.top, 5);
    EXPECT_LE(ink.bottom - b.top, 21);

    // These areas must still be white after all cells are drawn; an icon drawn too large or in the
    // wrong place could spill into them.
    const Rect kNeverDrawn[] = {
        {176, 96, 208, 128}, {240, 96, 272, 128}, {144, 128, 272, 144}, {288, 112, 320, 144}};
    for (Rect r : kNeverDrawn)
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                ASSERT_EQ(Rgb(testPlayer.panel.sheet.image, x, y), kWhitePixel);
}

// The program's own icons are kept with the sheet and given back with it: a sheet made again
// draws the same cells, and a cell drawn on demand equals the one drawn with all the others.
TEST_F(Sheet, BuiltinCellsAreTheSameDrawnOnDemandAndAfterTheSheetIsMadeAgain) {
    SKIP_WITHOUT_BUILTIN_ICONS();
    FillSheetWithBuiltinCells(testPlayer.panel);
    DrawPendingCells(testPlayer.panel);
    std::vector<std::vector<uint32_t>> first;
    // The pixels are copied out now because the release below takes the sheet's memory away.
    for (const SheetCell& c : kSheetCells) first.push_back(CellPixels(c.kind, c.index));

    ReleaseSpriteSheet(testPlayer.panel);
    HDC screen = GetDC(nullptr);
    CreateSpriteSheet(testPlayer.panel, screen, {0, 0, kSheetWidth, kSheetHeight});
    ReleaseDC(nullptr, screen);
    FillSheetWithBuiltinCells(testPlayer.panel);
    // Going from last to first, each cell must still be white right before its own call, so
    // drawing one cell may not fill another that is pending. Index n matches `first`, which was
    // filled in the order of kSheetCells.
    for (int n = kSheetCellCount - 1; n >= 0; --n) {
        const SheetCell& c = kSheetCells[n];
        SCOPED_TRACE(::testing::Message() << c.kind << " " << c.index);
        EXPECT_TRUE(AllWhite(CellPixels(c.kind, c.index)));
        DrawCellIfPending(testPlayer.panel, c.kind, c.index);
        EXPECT_EQ(CellPixels(c.kind, c.index), first[static_cast<size_t>(n)]);
    }
    // Rules out that two blank sheets were compared.
    EXPECT_FALSE(AllWhite(first[0]));
}

// The test program's own resources stand in for a skin with levers and button 0 only: the
// skin ids 122..127 and 401..406 are missing there.
TEST_F(Sheet, SkinCellsUseTheSkinIdsAndReportMissingIcons) {
    SKIP_WITHOUT_BUILTIN_ICONS();
    HostModule self = GetModuleHandleW(nullptr);
    struct Case {
        // `drawn` is the value DrawSkinCell should return: 1 for an icon found in the module, 0
        // for a missing one.
        int kind, index, drawn;
    };
    const Case cases[] = {{kLargeLever, 1, 1},          {kSmallLever, 9, 1},
                          {kLargeReleasedButton, 0, 1}, {kSmallPressedButton, 0, 1},
                          {kLargeReleasedButton, 1, 0}, {kLargePressedButton, 3, 0},
                          {kSmallReleasedButton, 6, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.kind << " " << c.index);
        EXPECT_EQ(DrawSkinCell(testPlayer.panel.sheet, self, c.kind, c.index), c.drawn);
        if (!c.drawn) {
            // A missing icon has to leave the cell as it was, here the white of the new sheet.
            EXPECT_TRUE(AllWhite(CellPixels(c.kind, c.index)));
        }
    }
    EXPECT_FALSE(AllWhite(CellPixels(kLargeLever, 1)));
    // Without a module the answer is 0, even for a lever that was found a moment ago.
    EXPECT_EQ(DrawSkinCell(testPlayer.panel.sheet, nullptr, kLargeLever, 1), 0);
}

TEST_F(Sheet, ReleasingUnloadsTheSkinAndIsSafeToRepeat) {
    // Any real module will do; loaded as a data file, none of its code runs.
    HMODULE module = LoadLibraryExW(L"user32.dll", nullptr,
                                    LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(module, nullptr);
    // The panel takes over the handle: the test never frees it and leaves that to
    // ReleaseSpriteSheet.
    testPlayer.panel.skin.skinModule = module;
    std::strcpy(testPlayer.panel.skin.currentSkinName, "a.dll");
    ReleaseSpriteSheet(testPlayer.panel);
    EXPECT_EQ(testPlayer.panel.skin.skinModule, nullptr);
    EXPECT_STREQ(testPlayer.panel.skin.currentSkinName, "");
    EXPECT_EQ(testPlayer.panel.sheet.surface, nullptr);
    EXPECT_EQ(testPlayer.panel.sheet.bitmap, nullptr);
    EXPECT_EQ(testPlayer.panel.sheet.image.pixels, nullptr);
    // Drawing into the missing sheet does nothing.
    DrawBuiltinCell(testPlayer.panel.sheet, kLargeLever, 5);
    // The module does hold this lever, as the skin test shows, so the 0 comes from the missing
    // sheet.
    EXPECT_EQ(DrawSkinCell(testPlayer.panel.sheet, GetModuleHandleW(nullptr), kLargeLever, 5), 0);
    FillSheetWithBuiltinCells(testPlayer.panel);
    // The second release; TearDown adds a third.
    ReleaseSpriteSheet(testPlayer.panel);
}

}  // namespace
