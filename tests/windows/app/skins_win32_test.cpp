// Skin modules: the sample skins copied into plugin\ beside the test program, the sprite sheet
// read back pixel by pixel.
#include "app_fixture_win32.h"
#include "icon_on_white_win32.h"
#include "playback/text_filter.h"
#include "sheet_cells.h"

namespace shell_test {
namespace {

// Takes the vector by value, so the caller's pixels stay as they were. Only the sheet's side of a
// comparison goes through here, because GDI may leave the top byte of a 32-bit pixel undefined.
// What IconOnWhite returns is compared as it is, so it has to come with that byte zero.
std::vector<uint32_t> Masked(std::vector<uint32_t> pixels) {
    for (auto& px : pixels) px &= 0x00FFFFFF;
    return pixels;
}

// The sample skin opened by the test itself, as resources only.
struct SampleModule {
    HMODULE module;
    // Opens the sample at its source path, not the copy in plugin\, so the expected pixels do not
    // depend on LoadSkin. The data-file flags map the module without running any of its code.
    explicit SampleModule(const wchar_t* name)
        : module(LoadLibraryExW(TestSkin(name).c_str(), nullptr,
                                LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE)) {}
    ~SampleModule() {
        if (module) FreeLibrary(module);
    }
};

// Every cell shows the skin's icon where the skin has one, the program's own otherwise.
void ExpectCellsOf(const wchar_t* sample) {
    // `sample` is the name of the source file, which may differ from the name in plugin\:
    // arcade.dll is installed as a.dll, yet its cells are checked against arcade.dll.
    SampleModule skin(sample);
    // A failed ASSERT returns from this helper only; the calling test goes on.
    ASSERT_TRUE(skin.module);
    for (const Cell& c : AllCells()) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " index " << c.index);
        std::vector<uint32_t> want =
            IconOnWhite(skin.module, SkinIconId(c.kind, c.index), IconSize(c.kind));
        // An empty result means that the module has no such icon, and a null module stands for the
        // program itself.
        if (want.empty())
            want = IconOnWhite(nullptr, BuiltinIconId(c.kind, c.index), IconSize(c.kind));
        ASSERT_FALSE(want.empty());
        EXPECT_TRUE(Masked(SheetCell(c.kind, c.index)) == want);
    }
}

// The filter edits the buffer in place and the copy keeps its length, so a filtered character
// shows as a replacement: with hash.dll loaded, "a#b" becomes "a b".
std::u16string Filtered(const std::u16string& text) {
    std::u16string copy = text;
    FilterDisplayText(ProgramPlayer().playback.filters, copy.data());
    return copy;
}

using Skins = ShellTest;

TEST_F(Skins, TheDefaultSkinIsTheProgramsOwnIconsOnWhite) {
    for (const Cell& c : AllCells()) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " index " << c.index);
        std::vector<uint32_t> want =
            IconOnWhite(nullptr, BuiltinIconId(c.kind, c.index), IconSize(c.kind));
        ASSERT_FALSE(want.empty());
        EXPECT_TRUE(Masked(SheetCell(c.kind, c.index)) == want);
    }
}

TEST_F(Skins, AMissingIconFallsBackCellByCell) {
    PutSkin(L"no403.dll", L"no403.dll");
    // Every default cell drawn first: the skin's cells must not be taken for the program's.
    ASSERT_FALSE(WholeSheet().empty());
    ASSERT_EQ(LoadSkin("no403.dll"), 1);
    ExpectCellsOf(L"no403.dll");
    // Pressed button 3 in both sizes is the program's own; the skin shows elsewhere.
    SampleModule skin(L"no403.dll");
    // Confirms that the sample really lacks icon 403; otherwise the fallback checks below would
    // prove nothing.
    EXPECT_TRUE(IconOnWhite(skin.module, 403, 32).empty());
    EXPECT_TRUE(Masked(SheetCell(kLargePressedButton, 3)) == IconOnWhite(nullptr, 400, 32));
    EXPECT_TRUE(Masked(SheetCell(kSmallPressedButton, 3)) == IconOnWhite(nullptr, 400, 16));
    // The fallback must stay with button 3: its neighbour and the lever must not show the
    // program's icons.
    EXPECT_FALSE(Masked(SheetCell(kLargePressedButton, 2)) == IconOnWhite(nullptr, 400, 32));
    EXPECT_FALSE(Masked(SheetCell(kLargeLever, 5)) == IconOnWhite(nullptr, 205, 48));
}

TEST_F(Skins, SwitchingRefillsEveryCellAndTheSameNameChangesNothing) {
    PutSkin(L"arcade.dll", L"a.dll");
    PutSkin(L"b.dll", L"b.dll");
    ASSERT_EQ(LoadSkin("a.dll"), 1);
    EXPECT_STREQ(ProgramPlayer().panel.skin.currentSkinName, "a.dll");
    ExpectCellsOf(L"arcade.dll");
    ASSERT_EQ(LoadSkin("b.dll"), 1);
    EXPECT_STREQ(ProgramPlayer().panel.skin.currentSkinName, "b.dll");
    ExpectCellsOf(L"b.dll");

    // A mark on the sheet shows whether a load redraws.
    *PixelAt(ProgramPlayer().panel.sheet.image, 10, 10) = 0x00123456;
    // Together with the marked pixel this shows that loading the name in use returns 1 without
    // replacing the module or redrawing the sheet.
    HostModule module = ProgramPlayer().panel.skin.skinModule;
    EXPECT_EQ(LoadSkin("b.dll"), 1);
    EXPECT_EQ(*PixelAt(ProgramPlayer().panel.sheet.image, 10, 10), 0x00123456u);
    EXPECT_EQ(ProgramPlayer().panel.skin.skinModule, module);
    // The same file under other letters is another name: loaded again, and kept under the
    // folder's spelling.
    EXPECT_EQ(LoadSkin("B.DLL"), 1);
    EXPECT_STREQ(ProgramPlayer().panel.skin.currentSkinName, "b.dll");
    EXPECT_NE(*PixelAt(ProgramPlayer().panel.sheet.image, 10, 10), 0x00123456u);
    ExpectCellsOf(L"b.dll");
}

TEST_F(Skins, AFailedLoadLeavesTheDefaultSkin) {
    // Taken before any skin is loaded, as the reference for the state after each failure.
    std::vector<uint32_t> defaultSheet = WholeSheet();
    PutSkin(L"b.dll", L"b.dll");
    PutSkin(L"bad.dll", L"bad.dll");
    PutSkin(L"broken.dll", L"broken.dll");
    // Files that a refused name would reach if it were used as a path.
    ASSERT_TRUE(
        CopyFileW(TestSkin(L"b.dll").c_str(), (ProgramFolder() + L"up.dll").c_str(), FALSE));
    CreateDirectoryW((PluginFolder() + L"sub").c_str(), nullptr);
    ASSERT_TRUE(
        CopyFileW(TestSkin(L"b.dll").c_str(), (PluginFolder() + L"sub\\s.dll").c_str(), FALSE));
    // Two files that do not load, one that does not exist, then names with path parts in both
    // slash styles, a drive prefix, and a name of 252 + 4 = 256 characters, which takes 257 bytes
    // with its terminator.
    const std::string names[] = {
        "bad.dll",
        "broken.dll",
        "missing.dll",
        "..\\up.dll",
        "../up.dll",
        "sub\\s.dll",
        "sub/s.dll",
        "Z:" + To932(U16(PluginFolder())) + "b.dll",
        "",
        std::string(252, 'x') + ".dll",
    };
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        // Loaded anew each round so that the failure has a skin to drop: a failed load does not
        // keep the previous skin but returns to the default.
        ASSERT_EQ(LoadSkin("b.dll"), 1);
        EXPECT_EQ(LoadSkin(name.c_str()), 0);
        EXPECT_STREQ(ProgramPlayer().panel.skin.currentSkinName, "");
        EXPECT_EQ(ProgramPlayer().panel.skin.skinModule, nullptr);
        EXPECT_TRUE(WholeSheet() == defaultSheet);
        EXPECT_EQ(ProgramPlayer().playback.filters.skinSet[0], 0);
    }
    // This copy lies outside plugin\, so the test removes it itself.
    DeleteFileW((ProgramFolder() + L"up.dll").c_str());
}

TEST_F(Skins, PluginIsFoundBesideTheProgramNotInTheCurrentFolder) {
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    std::wstring elsewhere = std::wstring(temp) + L"kz-shell-cwd\\";
    // CreateDirectoryW makes one level at a time, so the parent comes first.
    CreateDirectoryW(elsewhere.c_str(), nullptr);
    CreateDirectoryW((elsewhere + L"plugin").c_str(), nullptr);
    ASSERT_TRUE(CopyFileW(TestSkin(L"b.dll").c_str(),
                          (elsewhere + L"plugin\\only-here.dll").c_str(), FALSE));
    PutSkin(L"b.dll", L"b.dll");
    wchar_t before[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, before);
    SetCurrentDirectoryW(elsewhere.c_str());
    // The file exists only under the current folder's plugin\, so a lookup relative to that folder
    // would find it and return 1.
    EXPECT_EQ(LoadSkin("only-here.dll"), 0);
    EXPECT_EQ(LoadSkin("b.dll"), 1);
    // The current folder belongs to the whole process, so later tests would inherit it, and
    // Windows does not remove a folder that is still current.
    SetCurrentDirectoryW(before);
    RemoveTree(elsewhere);
}

TEST_F(Skins, StringsThirtyAndThirtyOneFillTheSkinSets) {
    PutSkin(L"hash.dll", L"hash.dll");
    PutSkin(L"no403.dll", L"no403.dll");
    SampleModule skin(L"hash.dll");
    wchar_t filter[256] = {};
    wchar_t exemption[256] = {};
    LoadStringW(skin.module, 30, filter, 256);
    LoadStringW(skin.module, 31, exemption, 256);
    // Without '#' in the sample's string 30, the change from "a#b" to "a b" could not be expected.
    ASSERT_NE(std::wstring(filter).find(L'#'), std::wstring::npos);

    EXPECT_EQ(Filtered(u"a#b"), u"a#b");
    ASSERT_EQ(LoadSkin("hash.dll"), 1);
    EXPECT_EQ(std::u16string(ProgramPlayer().playback.filters.skinSet), U16(filter));
    EXPECT_EQ(std::u16string(ProgramPlayer().playback.filters.skinExemptions), U16(exemption));
    EXPECT_EQ(Filtered(u"a#b"), u"a b");
    RestoreDefaultSkin(ProgramPlayer());
    EXPECT_EQ(ProgramPlayer().playback.filters.skinSet[0], 0);
    EXPECT_EQ(ProgramPlayer().playback.filters.skinExemptions[0], 0);
    EXPECT_EQ(Filtered(u"a#b"), u"a#b");
    // A skin without the strings leaves both sets empty.
    ASSERT_EQ(LoadSkin("hash.dll"), 1);
    ASSERT_EQ(LoadSkin("no403.dll"), 1);
    SampleModule other(L"no403.dll");
    wchar_t none[256] = {};
    // LoadStringW returns 0 when the string does not exist, so the check applies only if the
    // sample really has no string 30.
    if (LoadStringW(other.module, 30, none, 256) == 0) {
        EXPECT_EQ(ProgramPlayer().playback.filters.skinSet[0], 0);
    }
}

}  // namespace
}  // namespace shell_test
