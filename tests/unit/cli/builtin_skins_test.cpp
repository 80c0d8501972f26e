// The sample skins built into kazanami-cli against their DLLs: the same sprite sheet, pixel for
// pixel, and the same skin sets from strings 30 and 31.
#include <gtest/gtest.h>

#include "cli/builtin_skins.h"
#include "display/panel.h"
#include "display/sprite_sheet.h"
#include "playback/text_filter.h"

namespace {

struct SheetPicture {
    std::vector<uint32_t> pixels;
    std::u16string skinSet, exemptions;
};

SheetPicture SheetWith(SkinFile& skin) {
    SetUpDisplay(nullptr);
    ActivateSkin(&skin, "arcade.dll");
    DrawPendingCells();
    SheetPicture p{std::vector<uint32_t>(spriteSheet.image.pixels,
                                         spriteSheet.image.pixels + kSheetWidth * kSheetHeight),
                   filterSets.skinSet, filterSets.skinExemptions};
    RestoreDefaultSkin();
    TearDownDisplay();
    return p;
}

TEST(BuiltinSkins, ArcadeIsItsDllPixelForPixel) {
    SkinFile builtin;
    ASSERT_TRUE(OpenBuiltinSkin("arcade", builtin));
    // Every cell of the sheet comes from the skin itself, none from the program's icons.
    for (const SheetCell& c : kSheetCells) {
        IconPicture picture;
        std::string error;
        EXPECT_TRUE(LoadSkinIcon(builtin, static_cast<uint32_t>(SkinIconId(c.kind, c.index)),
                                 IconSize(c.kind), picture, error))
            << c.kind << "/" << c.index << ": " << error;
    }
    SheetPicture ours = SheetWith(builtin);
    EXPECT_EQ(ours.exemptions, u"\u2200");

    // The DLL the build links from the same sources, as the program's plugin\ holds it.
    if (std::string(KZ_ARCADE_DLL).empty()) GTEST_SKIP() << "no arcade.dll (no mingw tools)";
    SkinFile dll;
    std::string error;
    ASSERT_TRUE(OpenSkinFile(KZ_ARCADE_DLL, dll, error)) << error;
    SheetPicture theirs = SheetWith(dll);
    EXPECT_EQ(ours.pixels, theirs.pixels);
    EXPECT_EQ(ours.skinSet, theirs.skinSet);
    EXPECT_EQ(ours.exemptions, theirs.exemptions);
}

TEST(BuiltinSkins, OnlyKnownNamesOpen) {
    SkinFile skin;
    EXPECT_FALSE(OpenBuiltinSkin("Arcade", skin));
    EXPECT_FALSE(OpenBuiltinSkin("arcade.dll", skin));
    EXPECT_FALSE(OpenBuiltinSkin("", skin));
    EXPECT_EQ(BuiltinSkinNames(), "arcade");
}

}  // namespace
