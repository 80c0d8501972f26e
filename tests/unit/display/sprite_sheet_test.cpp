/*
 * Checks where each icon cell lies on the sprite sheet, which icon id fills it, and how cells are
 * drawn on demand. A fill whitens the sheet and marks the cells as pending; DrawCellIfPending then
 * draws a single one, and DrawPendingCells the rest. The display double records the built-in cells
 * drawn and paints pixels that depend on the cell and the position in it, so the tests can compare
 * both order and picture. The drawing tests share the global testPlayer and have no fixture, so
 * each creates its own sheet and releases it at the end.
 */
#include "display/sprite_sheet.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "display_double.h"
#include "sheet_cells.h"
#include "test_player.h"

namespace {

bool SameRect(Rect a, Rect b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Text for failure messages, such as (0,48)-(48,96) for kind 0, index 4. Right and bottom are
// exclusive.
std::string Show(Rect r) {
    return (::testing::Message() << "(" << r.left << "," << r.top << ")-(" << r.right << ","
                                 << r.bottom << ")")
        .GetString();
}

struct CellCase {
    int kind, index;
    Rect rect;
};
// Kind 0 runs in rows of three from index 1: index 5 is column 1, row 1, so it starts at (48, 48).
// Kinds 2 and 3 run in rows of two from index 0: kind 2, index 5 is column 1, row 2, at (144 + 32,
// 64). Kinds 1, 4 and 5 are single columns of 16 pixel cells.
const CellCase kCells[] = {
    {0, 1, {0, 0, 48, 48}},      {0, 3, {96, 0, 144, 48}},    {0, 4, {0, 48, 48, 96}},
    {0, 5, {48, 48, 96, 96}},    {0, 7, {0, 96, 48, 144}},    {0, 9, {96, 96, 144, 144}},
    {1, 1, {272, 0, 288, 16}},   {1, 5, {272, 64, 288, 80}},  {1, 9, {272, 128, 288, 144}},
    {2, 0, {144, 0, 176, 32}},   {2, 5, {176, 64, 208, 96}},  {2, 6, {144, 96, 176, 128}},
    {3, 1, {240, 0, 272, 32}},   {3, 6, {208, 96, 240, 128}}, {4, 0, {288, 0, 304, 16}},
    {4, 6, {288, 96, 304, 112}}, {5, 0, {304, 0, 320, 16}},   {5, 6, {304, 96, 320, 112}},
};

TEST(CellRect, FollowsTheSheetLayout) {
    for (const auto& c : kCells) {
        SCOPED_TRACE(::testing::Message() << "kind " << c.kind << " index " << c.index);
        EXPECT_PRED2(SameRect, CellRect(c.kind, c.index), c.rect)
            << Show(CellRect(c.kind, c.index));
    }
}

// The 46 cells are disjoint, each of its icon's size, and leave the never-drawn places free.
TEST(CellRect, CellsTileTheSheetWithoutOverlap) {
    // Seven cells in rows of two leave an eighth place empty, which gives the first two
    // rectangles. The others are the strips below the 32 pixel cells and below the last two
    // columns.
    const Rect kNeverDrawn[] = {
        {176, 96, 208, 128}, {240, 96, 272, 128}, {144, 128, 272, 144}, {288, 112, 320, 144}};
    // One entry for each pixel, row by row: the number of the cell that covers it, or -1 while it
    // is free.
    std::vector<int> owner(kSheetWidth * kSheetHeight, -1);
    const auto cells = AllCells();
    // Nine cells for each of the two lever kinds and seven for each of the four button kinds: 2 *
    // 9 + 4 * 7 = 46.
    ASSERT_EQ(cells.size(), 46u);
    for (size_t i = 0; i < cells.size(); ++i) {
        Rect r = CellRect(cells[i].kind, cells[i].index);
        SCOPED_TRACE(Show(r));
        EXPECT_EQ(r.right - r.left, IconSize(cells[i].kind));
        EXPECT_EQ(r.bottom - r.top, IconSize(cells[i].kind));
        // Must stop the test before the loop below, which would index outside owner for a
        // rectangle that leaves the sheet.
        ASSERT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= kSheetWidth &&
                    r.bottom <= kSheetHeight);
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                ASSERT_EQ(owner[y * kSheetWidth + x], -1) << "overlap at " << x << "," << y;
                owner[y * kSheetWidth + x] = static_cast<int>(i);
            }
    }
    for (Rect r : kNeverDrawn)
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                ASSERT_EQ(owner[y * kSheetWidth + x], -1) << x << "," << y;
}

TEST(CellRect, OutOfRangeIndexGivesAnEmptyRectangle) {
    // Kinds 0 and 1 take indexes 1 to 9, the button kinds 0 to 6, and there is no kind 6. Each
    // case lies just outside one of these limits.
    for (Cell c : {Cell{0, 0}, Cell{1, 10}, Cell{2, 7}, Cell{5, -1}, Cell{6, 0}}) {
        Rect r = CellRect(c.kind, c.index);
        EXPECT_EQ(r.right - r.left, 0) << c.kind << " " << c.index;
    }
}

TEST(IconIds, BuiltinSharesOneButtonPairAndSkinsGiveEachButtonItsOwn) {
    struct Case {
        int kind, index, size, builtin, skin;
    };
    // Lever ids are 200 + index in both sets, whatever the size. For buttons the built-in id is
    // 121 or 400 for every index, while a skin adds the index: kind 2, index 6 gives 121 and 127.
    const Case cases[] = {
        {0, 1, 48, 201, 201}, {0, 9, 48, 209, 209}, {1, 5, 16, 205, 205}, {2, 0, 32, 121, 121},
        {2, 6, 32, 121, 127}, {3, 3, 32, 400, 403}, {4, 2, 16, 121, 123}, {5, 6, 16, 400, 406},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "kind " << c.kind << " index " << c.index);
        EXPECT_EQ(IconSize(c.kind), c.size);
        EXPECT_EQ(BuiltinIconId(c.kind, c.index), c.builtin);
        EXPECT_EQ(SkinIconId(c.kind, c.index), c.skin);
    }
}

// The number under which the double records a drawn cell. Indexes stay below 16, so no two cells
// share one: kind 4, index 6 gives 70.
int Code(Cell c) {
    return c.kind * 16 + c.index;
}

// SheetCellNumber must be the inverse of the kSheetCells table; a cell that is not in the table
// gives -1, also for a negative kind or index.
TEST(SheetCellNumber, IsEachCellsPlaceInTheFillOrder) {
    for (int n = 0; n < kSheetCellCount; ++n)
        EXPECT_EQ(SheetCellNumber(kSheetCells[n].kind, kSheetCells[n].index), n);
    for (Cell c : {Cell{0, 0}, Cell{1, 10}, Cell{2, 7}, Cell{5, -1}, Cell{6, 0}, Cell{-1, 1}})
        EXPECT_EQ(SheetCellNumber(c.kind, c.index), -1) << c.kind << " " << c.index;
}

// A fill whitens the sheet and draws nothing; each cell is drawn once, when it is first
// needed, and the rest on request in the fill order.
TEST(SpriteSheet, BuiltinFillWhitensAndDrawsEachCellOnceWhenNeeded) {
    CreateSpriteSheet(testPlayer.panel, nullptr, {0, 0, kSheetWidth, kSheetHeight});
    // Colours the whole sheet first, so that white pixels afterwards can only come from the fill.
    FillPixels(testPlayer.panel.sheet.image, {0, 0, kSheetWidth, kSheetHeight},
               0x123456);  // a previous skin
    displayDouble.builtinCellsDrawn.clear();
    FillSheetWithBuiltinCells(testPlayer.panel);
    EXPECT_TRUE(displayDouble.builtinCellsDrawn.empty());
    for (int y = 0; y < kSheetHeight; ++y)
        for (int x = 0; x < kSheetWidth; ++x)
            ASSERT_EQ(*PixelAt(testPlayer.panel.sheet.image, x, y), kWhitePixel) << x << "," << y;

    // Drawn ahead of its turn, and asked for twice: the second request finds it no longer pending
    // and records nothing.
    const Cell first{kSmallReleasedButton, 3};
    DrawCellIfPending(testPlayer.panel, first.kind, first.index);
    DrawCellIfPending(testPlayer.panel, first.kind, first.index);
    DrawCellIfPending(testPlayer.panel, kLargeLever, 0);  // no such cell
    EXPECT_EQ(displayDouble.builtinCellsDrawn, std::vector<int>{Code(first)});

    DrawPendingCells(testPlayer.panel);
    DrawPendingCells(testPlayer.panel);
    // The cell drawn early comes first and is left out of its usual place. The second
    // DrawPendingCells call must add nothing to this list.
    std::vector<int> expectedOrder{Code(first)};
    for (Cell c : AllCells())
        if (Code(c) != Code(first)) expectedOrder.push_back(Code(c));
    EXPECT_EQ(displayDouble.builtinCellsDrawn, expectedOrder);
    EXPECT_EQ(testPlayer.panel.sheet.pendingCells, 0u);

    // Marks the pixels that belong to a cell, so that the loop at the end can check that drawing
    // left all the others white.
    std::vector<bool> inCell(kSheetWidth * kSheetHeight, false);
    for (Cell c : AllCells()) {
        Rect r = CellRect(c.kind, c.index);
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                inCell[y * kSheetWidth + x] = true;
                ASSERT_EQ(*PixelAt(testPlayer.panel.sheet.image, x, y),
                          DoubleCellPixel(c.kind, c.index, x - r.left, y - r.top));
            }
    }
    for (int y = 0; y < kSheetHeight; ++y) {
        for (int x = 0; x < kSheetWidth; ++x) {
            if (!inCell[y * kSheetWidth + x]) {
                ASSERT_EQ(*PixelAt(testPlayer.panel.sheet.image, x, y), kWhitePixel)
                    << x << "," << y;
            }
        }
    }
    ReleaseSpriteSheet(testPlayer.panel);
}

// Cells drawn from a skin stay when it is unloaded; cells it never drew come from the
// program's own icons, and a new fill makes every cell pending again.
TEST(SpriteSheet, UnloadKeepsTheSkinsDrawnCellsAndDrawsTheRestBuiltIn) {
    static const DoubleSkin kSkin = {"", "", {}};
    CreateSpriteSheet(testPlayer.panel, nullptr, {0, 0, kSheetWidth, kSheetHeight});
    displayDouble.builtinCellsDrawn.clear();
    ActivateSkin(testPlayer, const_cast<DoubleSkin*>(&kSkin), "a.dll");
    // The only cell taken from the skin before it is unloaded, so 46 - 1 = 45 remain for the
    // built-in icons.
    DrawCellIfPending(testPlayer.panel, kLargeLever, 5);
    UnloadSkin(testPlayer.panel);
    EXPECT_EQ(testPlayer.panel.skin.skinModule, nullptr);
    EXPECT_STREQ(testPlayer.panel.skin.currentSkinName, "");
    DrawPendingCells(testPlayer.panel);
    EXPECT_EQ(displayDouble.builtinCellsDrawn.size(), 45u);
    Rect kept = CellRect(kLargeLever, 5);
    EXPECT_EQ(*PixelAt(testPlayer.panel.sheet.image, kept.left, kept.top),
              DoubleCellPixel(kLargeLever, 5, 0, 0) | kDoubleSkinBit);
    // A cell that was still pending at the unload: its pixel lacks kDoubleSkinBit, which the kept
    // cell still has.
    Rect other = CellRect(kSmallLever, 5);
    EXPECT_EQ(*PixelAt(testPlayer.panel.sheet.image, other.left, other.top),
              DoubleCellPixel(kSmallLever, 5, 0, 0));

    FillSheetWithBuiltinCells(testPlayer.panel);
    EXPECT_EQ(*PixelAt(testPlayer.panel.sheet.image, kept.left, kept.top), kWhitePixel);
    // One bit for each cell, all set. The 1 must be 64 bits wide, since 46 cells do not fit in a
    // 32 bit shift.
    EXPECT_EQ(testPlayer.panel.sheet.pendingCells, (uint64_t{1} << kSheetCellCount) - 1);
    ReleaseSpriteSheet(testPlayer.panel);
    // Releasing also clears the pending bits, so no cell stays due for a sheet that is gone.
    EXPECT_EQ(testPlayer.panel.sheet.pendingCells, 0u);
}

TEST(SpriteSheet, CreatingEmptiesTheSkinNameAndAMissingSheetIgnoresDrawing) {
    // A name left over from before, so that the empty name below is the work of CreateSpriteSheet.
    std::strcpy(testPlayer.panel.skin.currentSkinName, "a.dll");
    CreateSpriteSheet(testPlayer.panel, nullptr, {0, 0, kSheetWidth, kSheetHeight});
    EXPECT_STREQ(testPlayer.panel.skin.currentSkinName, "");
    ReleaseSpriteSheet(testPlayer.panel);
    // The null pixel pointer is how a missing sheet is told; the calls below rely on it, so the
    // test stops here if it is not null.
    ASSERT_EQ(testPlayer.panel.sheet.image.pixels, nullptr);
    FillSheetWithBuiltinCells(testPlayer.panel);  // must not touch freed memory
    ReleaseSpriteSheet(testPlayer.panel);         // safe to repeat
    EXPECT_EQ(testPlayer.panel.sheet.image.pixels, nullptr);
}

}  // namespace
