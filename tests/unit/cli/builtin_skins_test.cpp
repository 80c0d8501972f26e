// The sample skins built into kazanami-cli against their DLLs: the same sprite sheet, pixel for
// pixel, and the same skin sets from strings 30 and 31.
#include <gtest/gtest.h>

#include <filesystem>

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
    SheetPicture p{std::vector<uint32_t>(spriteSheet.image.pixels,
                                         spriteSheet.image.pixels + kSheetWidth * kSheetHeight),
                   filterSets.skinSet, filterSets.skinExemptions};
    RestoreDefaultSkin();
    TearDownDisplay();
    return p;
}

// The DLLs there are to compare with: one linked from the skin's sources by the test's build,
// and the Windows build's, unless it is older than those sources.
std::vector<std::string> ArcadeDlls() {
    std::vector<std::string> dlls;
    if (std::string(KZ_ARCADE_DLL).size()) dlls.push_back(KZ_ARCADE_DLL);
    namespace fs = std::filesystem;
    std::error_code e;
    fs::file_time_type built = fs::last_write_time(KZ_WINDOWS_ARCADE_DLL, e);
    if (e) return dlls;
    const std::string sources[] = {"/skins/arcade/icons.py", "/skins/arcade/arcade.rc",
                                   "/tools/gen_icons.py"};
    for (const std::string& source : sources) {
        if (fs::last_write_time(KZ_SOURCE_DIR + source, e) > built || e) return dlls;
    }
    dlls.push_back(KZ_WINDOWS_ARCADE_DLL);
    return dlls;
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

    std::vector<std::string> dlls = ArcadeDlls();
    if (dlls.empty()) GTEST_SKIP() << "no arcade.dll to compare with (no mingw tools)";
    for (const std::string& path : dlls) {
        SCOPED_TRACE(path);
        SkinFile dll;
        std::string error;
        ASSERT_TRUE(OpenSkinFile(path.c_str(), dll, error)) << error;
        SheetPicture theirs = SheetWith(dll);
        EXPECT_EQ(ours.pixels, theirs.pixels);
        EXPECT_EQ(ours.skinSet, theirs.skinSet);
        EXPECT_EQ(ours.exemptions, theirs.exemptions);
    }
}

TEST(BuiltinSkins, OnlyKnownNamesOpen) {
    SkinFile skin;
    EXPECT_FALSE(OpenBuiltinSkin("Arcade", skin));
    EXPECT_FALSE(OpenBuiltinSkin("arcade.dll", skin));
    EXPECT_FALSE(OpenBuiltinSkin("", skin));
    EXPECT_EQ(BuiltinSkinNames(), "arcade");
}

}  // namespace
