// Every built-in skin: the very DLL the packages ship, each of its 46 cells its own, the buttons
// its game family has told apart where the history strip shows them (the 10x10 corner of a
// pressed small cell), a button the family lacks the same released and pressed, and its family
// and button names read back as the sheet and the skin menus use them.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "display/icon_draw.h"
#include "display/sprite_sheet.h"
#include "skin_test_files.h"
#include "skinfile/builtin_skins.h"
#include "test_text.h"

namespace {

struct SkinCase {
    const char* name;
    const char* familyStart;     // the family text begins so
    const char16_t* buttons[7];  // the names of buttons 0..6, empty for one the family lacks
};
// arcade names none of its seven buttons; all seven are its own.
const SkinCase kSkins[] = {
    {"arcade", "any game", {u"", u"", u"", u"", u"", u"", u""}},
    {"sf6", "Street Fighter 6, classic", {u"", u"LP", u"MP", u"HP", u"LK", u"MK", u"HK"}},
    {"sf6-modern", "Street Fighter 6, modern", {u"", u"L", u"M", u"H", u"SP", u"AUTO", u"DI"}},
    {"tekken", "Tekken", {u"", u"1", u"2", u"", u"3", u"4", u""}},
    {"anime", "anime fighters", {u"", u"K", u"S", u"H", u"P", u"", u"D"}},
    {"snk", "SNK fighters", {u"", u"B", u"C", u"D", u"A", u"", u""}},
    {"numbered", "any other game", {u"0", u"1", u"2", u"3", u"4", u"5", u"6"}},
};

bool HasButton(const SkinCase& c, int n) {
    return std::string(c.name) == "arcade" || c.buttons[n][0] != 0;
}

// Icon `id` of the skin at `size`, drawn over white as the sheet draws it (or over another
// background); the top-left `shown` x `shown` pixels only.
std::vector<uint32_t> Picture(const SkinFile& skin, uint32_t id, int size, int shown,
                              uint32_t background = kWhitePixel) {
    IconPicture picture;
    std::string error;
    EXPECT_TRUE(LoadSkinIcon(skin, id, size, picture, error)) << id << ": " << error;
    std::vector<uint32_t> pixels(static_cast<size_t>(size) * size, background);
    Surface s{pixels.data(), size, size, size};
    DrawIconPicture(s, 0, 0, size, picture);
    std::vector<uint32_t> corner;
    for (int y = 0; y < shown; ++y)
        for (int x = 0; x < shown; ++x) corner.push_back(pixels[static_cast<size_t>(y) * size + x]);
    return corner;
}

TEST(BuiltinSkins, AreTheShippedDllsInTheirOrder) {
    ASSERT_EQ(BuiltinSkinCount(), std::size(kSkins));
    for (size_t i = 0; i < std::size(kSkins); ++i) {
        BuiltinSkin b = BuiltinSkinAt(i);
        SCOPED_TRACE(b.name);
        EXPECT_EQ(b.name, kSkins[i].name);
        EXPECT_EQ(b.fileName, b.name + ".dll");
        std::string file = ReadFileBytes(std::string(KZ_PLUGIN_DIR) + "/" + b.fileName);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.dll.data), b.dll.size), file);
    }
    EXPECT_EQ(BuiltinSkinNames(), "arcade, sf6, sf6-modern, tekken, anime, snk, numbered");
    SkinFile skin;
    for (const char* other : {"Arcade", "arcade.dll", "sf6.", "", "list"})
        EXPECT_FALSE(OpenBuiltinSkin(other, skin)) << other;
}

TEST(BuiltinSkins, DrawEveryCellAndTellTheFamilysButtonsApart) {
    for (const SkinCase& c : kSkins) {
        SCOPED_TRACE(c.name);
        SkinFile skin;
        ASSERT_TRUE(OpenBuiltinSkin(c.name, skin));
        for (const SheetCell& cell : kSheetCells) {
            IconPicture picture;
            std::string error;
            EXPECT_TRUE(LoadSkinIcon(skin, static_cast<uint32_t>(SkinIconId(cell.kind, cell.index)),
                                     IconSize(cell.kind), picture, error))
                << "kind " << cell.kind << " index " << cell.index << ": " << error;
        }
        std::set<std::vector<uint32_t>> corners;
        size_t present = 0;
        for (int n = 0; n < 7; ++n) {
            SCOPED_TRACE(n);
            const uint32_t up = 121 + n, down = 400 + n;
            if (HasButton(c, n)) {
                ++present;
                corners.insert(Picture(skin, down, 16, 10));
                EXPECT_TRUE(Picture(skin, up, 16, 10) != Picture(skin, down, 16, 10));
                EXPECT_TRUE(Picture(skin, up, 32, 32) != Picture(skin, down, 32, 32));
            } else {
                // An empty hole: nothing can look pressed.
                EXPECT_TRUE(Picture(skin, up, 16, 16) == Picture(skin, down, 16, 16));
                EXPECT_TRUE(Picture(skin, up, 32, 32) == Picture(skin, down, 32, 32));
            }
        }
        EXPECT_EQ(corners.size(), present) << "pressed corners alike";
    }
}

// In a game panel's history strip a row says what was held: a released cell is faint (an
// outline in one pale tint, the strip showing through the rest, no label), a pressed one solid
// with its label, so the two differ in most of their pixels. The sample skin keeps its own.
TEST(BuiltinSkins, GamePanelsHistoryCellsShowWhatWasHeld) {
    for (const SkinCase& c : kSkins) {
        if (std::string(c.name) == "arcade") continue;
        SCOPED_TRACE(c.name);
        SkinFile skin;
        ASSERT_TRUE(OpenBuiltinSkin(c.name, skin));
        for (int n = 0; n < 7; ++n) {
            if (!HasButton(c, n)) continue;
            SCOPED_TRACE(n);
            const std::vector<uint32_t> up = Picture(skin, 121 + n, 16, 10),
                                        upOnBlack = Picture(skin, 121 + n, 16, 10, 0),
                                        down = Picture(skin, 400 + n, 16, 10),
                                        downOnBlack = Picture(skin, 400 + n, 16, 10, 0);
            int differ = 0, upClear = 0, downClear = 0;
            std::set<uint32_t> upColours;
            for (size_t i = 0; i < up.size(); ++i) {
                differ += up[i] != down[i];
                if (up[i] != upOnBlack[i])
                    ++upClear;
                else
                    upColours.insert(up[i]);
                downClear += down[i] != downOnBlack[i];
            }
            EXPECT_GT(differ, 50);
            EXPECT_GE(upClear, 50);
            EXPECT_EQ(upColours.size(), 1u) << "a released cell in more than its outline's tint";
            EXPECT_LE(downClear, 4) << "a pressed cell the strip shows through";
        }
    }
}

TEST(BuiltinSkins, SayWhichFamilyTheyAreForAndNameTheirButtons) {
    for (const SkinCase& c : kSkins) {
        SCOPED_TRACE(c.name);
        SkinFile skin;
        ASSERT_TRUE(OpenBuiltinSkin(c.name, skin));
        SkinDescription d = ReadSkinDescription(skin);
        EXPECT_EQ(ToUtf8(d.family).rfind(c.familyStart, 0), 0u) << ToUtf8(d.family);
        for (int n = 0; n < 7; ++n) EXPECT_EQ(ToUtf8(d.buttonNames[n]), ToUtf8(c.buttons[n])) << n;
    }
}

}  // namespace
