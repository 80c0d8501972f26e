// The sample skins opened as the program opens them, as resources only: the user's skins in
// plugin\ (the sample skin and the game panels) and the test skins (a second full skin, one
// without icon 403, one with a filter set, a text file and a cut-off module).
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "icon_pictures_win32.h"
#include "skin_dirs.h"

namespace {

constexpr DWORD kAsResources = LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE;

std::wstring In(const wchar_t* dir, const wchar_t* name) {
    return std::wstring(dir) + L"\\" + name;
}

std::set<int> AllSkinIcons() {
    std::set<int> ids;
    for (int i = 121; i <= 127; ++i) ids.insert(i);
    for (int i = 400; i <= 406; ++i) ids.insert(i);
    for (int i = 201; i <= 209; ++i) ids.insert(i);
    return ids;
}

std::set<int> Without(std::set<int> ids, int id) {
    ids.erase(id);
    return ids;
}

int SizeOf(int id) {
    if (id >= 201 && id <= 209) return 48;
    return 32;
}

std::wstring SkinString(HMODULE skin, int id) {
    wchar_t buf[256] = {};
    int n = LoadStringW(skin, id, buf, 256);
    return std::wstring(buf, n > 0 ? n : 0);
}

struct SkinCase {
    const wchar_t* dir;
    const wchar_t* name;
    std::set<int> icons;
    std::wstring string30, string31;
};

// The skins a user gets, as plugin\ lists them.
const wchar_t* const kShipped[] = {L"anime.dll", L"arcade.dll", L"numbered.dll", L"sf6-modern.dll",
                                   L"sf6.dll",   L"snk.dll",    L"tekken.dll"};

std::vector<SkinCase> ValidSkins() {
    std::vector<SkinCase> skins;
    for (const wchar_t* name : kShipped)
        if (std::wstring(name) != L"arcade.dll")
            skins.push_back({kPluginDir, name, AllSkinIcons(), L"", L""});
    std::vector<SkinCase> samples = {
        {kPluginDir, L"arcade.dll", AllSkinIcons(), L"", L"\u2200"},
        {kTestSkinsDir, L"b.dll", AllSkinIcons(), L"", L""},
        {kTestSkinsDir, L"no403.dll", Without(AllSkinIcons(), 403), L"", L"\u2200"},
        {kTestSkinsDir, L"hash.dll", AllSkinIcons(), L"#", L""},
    };
    skins.insert(skins.end(), samples.begin(), samples.end());
    return skins;
}

TEST(SampleSkins, OpenAsResourcesWithTheirIconsAndStrings) {
    for (const SkinCase& c : ValidSkins()) {
        std::wstring path = In(c.dir, c.name);
        SCOPED_TRACE(std::string(path.begin(), path.end()));
        HMODULE skin = LoadLibraryExW(path.c_str(), nullptr, kAsResources);
        ASSERT_NE(skin, nullptr) << GetLastError();
        for (int id = 100; id <= 420; ++id) {
            SCOPED_TRACE(id);
            if (!c.icons.count(id)) {
                EXPECT_TRUE(IconSizes(skin, id).empty());
                continue;
            }
            // Each icon holds the two sizes its cells ask for, in sixteen colours.
            EXPECT_EQ(IconSizes(skin, id), (std::set<int>{16, SizeOf(id)}));
            for (const IconImage& im : IconGroup(skin, id)) EXPECT_EQ(im.dibBitCount, 4);
            Picture big = DrawIcon(skin, id, SizeOf(id));
            Picture small = DrawIcon(skin, id, 16);
            ASSERT_EQ(big.size, SizeOf(id));
            ASSERT_EQ(small.size, 16);
            EXPECT_FALSE(big.Blank());
            // The history strip shows the top-left 10x10 pixels of a small icon.
            EXPECT_TRUE(small.OnlyInCorner(10, 10));
            if (id < 201 || id > 209) {
                // Later button cells cover the bottom rows of earlier ones.
                EXPECT_TRUE(big.BlankIn(0, 24, 32, 32));
            }
        }
        EXPECT_EQ(SkinString(skin, 30), c.string30);
        EXPECT_EQ(SkinString(skin, 31), c.string31);
        EXPECT_TRUE(FreeLibrary(skin));
    }
}

TEST(SampleSkins, UserSkinGivesEveryButtonItsOwnColours) {
    HMODULE skin = LoadLibraryExW(In(kPluginDir, L"arcade.dll").c_str(), nullptr, kAsResources);
    ASSERT_NE(skin, nullptr);
    for (int base : {121, 400}) {
        for (int size : {32, 16}) {
            std::set<std::vector<uint32_t>> pictures;
            for (int n = 0; n < 7; ++n) pictures.insert(DrawIcon(skin, base + n, size).pixels);
            EXPECT_EQ(pictures.size(), 7u) << base << " at " << size;
        }
    }
    // Released and pressed differ for each button, at both sizes.
    for (int n = 0; n < 7; ++n)
        for (int size : {32, 16})
            EXPECT_NE(DrawIcon(skin, 121 + n, size).pixels, DrawIcon(skin, 400 + n, size).pixels)
                << n;
    FreeLibrary(skin);
}

TEST(SampleSkins, PluginFolderHoldsOnlyLoadableSkins) {
    WIN32_FIND_DATAW found;
    HANDLE h = FindFirstFileW(In(kPluginDir, L"*.dll").c_str(), &found);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    std::vector<std::wstring> names;
    do names.push_back(found.cFileName);
    while (FindNextFileW(h, &found));
    FindClose(h);
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names, std::vector<std::wstring>(std::begin(kShipped), std::end(kShipped)));
}

TEST(SampleSkins, FilesThatAreNoModulesFailToOpen) {
    SetLastError(0);
    EXPECT_EQ(LoadLibraryExW(In(kTestSkinsDir, L"bad.dll").c_str(), nullptr, kAsResources),
              nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BAD_EXE_FORMAT));
    SetLastError(0);
    EXPECT_EQ(LoadLibraryExW(In(kTestSkinsDir, L"broken.dll").c_str(), nullptr, kAsResources),
              nullptr);
    EXPECT_NE(GetLastError(), 0u);
    // The file broken.dll was cut from is whole.
    HMODULE whole = LoadLibraryExW(In(kTestSkinsDir, L"b.dll").c_str(), nullptr, kAsResources);
    EXPECT_NE(whole, nullptr);
    if (whole) FreeLibrary(whole);
}

}  // namespace
