// The settings file: a real hidden window, the ini file beside the test program.
#include "app/settings.h"

#include "app_fixture_win32.h"

namespace shell_test {
namespace {

POINT WindowPlace(HWND window) {
    RECT r = {};
    GetWindowRect(window, &r);
    return {r.left, r.top};
}

ScreenPoint CentredDefault() {
    return CentredPosition(0, 0, 320, 240, GetSystemMetrics(SM_CXFULLSCREEN),
                           GetSystemMetrics(SM_CYFULLSCREEN));
}

std::string Example(long x, long y, const std::string& startup) {
    return "[WinPos]\r\nX=" + std::to_string(x) + "\r\nY=" + std::to_string(y) +
           "\r\n[Plugin]\r\nStartup=" + startup + "\r\n";
}

// A skin name with a double-byte character whose second byte is 0x5C (U+30BD).
const std::u16string kJapaneseSkin = u"\u30B9\u30AD\u30F3\u30BD\u8868.dll";

using Settings = ShellTest;

TEST_F(Settings, FirstStartCentresAndTheFirstCloseWritesTheExample) {
    RestoreSettings(window_.main);
    ScreenPoint centre = CentredDefault();
    POINT at = WindowPlace(window_.main);
    EXPECT_EQ(at.x, centre.x);
    EXPECT_EQ(at.y, centre.y);
    EXPECT_STREQ(ProgramPlayer().panel.skin.currentSkinName, "");

    SaveSettings(window_.main);
    EXPECT_EQ(ReadFileBytes(SettingsFile()), Example(centre.x, centre.y, ""));
}

TEST_F(Settings, ANegativePlaceIsSavedAndRestored) {
    SetWindowPos(window_.main, HWND_TOP, -120, 35, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    SaveSettings(window_.main);
    EXPECT_EQ(ReadFileBytes(SettingsFile()), Example(-120, 35, ""));
    // A later close replaces the values in place.
    SetWindowPos(window_.main, HWND_TOP, 7, -3000, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    SaveSettings(window_.main);
    EXPECT_EQ(ReadFileBytes(SettingsFile()), Example(7, -3000, ""));

    // A place some monitor shows, even in part, comes back exactly, without a change of size.
    SetWindowPos(window_.main, HWND_TOP, -120, 35, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    SaveSettings(window_.main);
    SetWindowPos(window_.main, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    RestoreSettings(window_.main);
    POINT at = WindowPlace(window_.main);
    EXPECT_EQ(at.x, -120);
    EXPECT_EQ(at.y, 35);
    RECT r = {};
    GetWindowRect(window_.main, &r);
    EXPECT_EQ(r.right - r.left, 320);
    EXPECT_EQ(r.bottom - r.top, 240);
}

// A place that no monitor shows (here the one screen is 1280x1024) starts centred.
TEST_F(Settings, APlaceNoMonitorShowsStartsCentred) {
    ScreenPoint d = CentredDefault();
    struct Case {
        long x, y;
        long wantX, wantY;
    };
    const Case cases[] = {
        {99999, 40, d.x, d.y},    {7, -3000, d.x, d.y}, {-32000, -32000, d.x, d.y},
        {-320, 40, d.x, d.y},     {1280, 0, d.x, d.y},  {-319, 40, -319, 40},
        {1279, 1023, 1279, 1023}, {0, -239, 0, -239},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        WriteFileBytes(SettingsFile(), Example(c.x, c.y, ""));
        SetWindowPos(window_.main, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
        RestoreSettings(window_.main);
        POINT at = WindowPlace(window_.main);
        EXPECT_EQ(at.x, c.wantX);
        EXPECT_EQ(at.y, c.wantY);
    }
}

// A minimised window saves where it stood before, not where it is parked.
TEST_F(Settings, AMinimisedWindowSavesItsNormalPlace) {
    SetWindowPos(window_.main, HWND_TOP, 200, 150, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    ShowWindow(window_.main, SW_SHOWNOACTIVATE);
    ShowWindow(window_.main, SW_MINIMIZE);
    ASSERT_TRUE(IsIconic(window_.main));
    SaveSettings(window_.main);
    ShowWindow(window_.main, SW_HIDE);
    EXPECT_EQ(ReadFileBytes(SettingsFile()), Example(200, 150, ""));
}

TEST_F(Settings, MissingEmptyAndUnreadableValuesTakeTheirDefaults) {
    ScreenPoint d = CentredDefault();
    struct Case {
        const char* file;
        long x, y;
    };
    const Case cases[] = {
        {"", d.x, d.y},
        {"[WinPos]\r\nY=17\r\n", d.x, 17},
        {"[WinPos]\r\nX=\r\nY=-5\r\n", d.x, -5},
        {"[Other]\r\nX=1\r\nY=2\r\n", d.x, d.y},
        // Section and key names match in any letter case.
        {"[winpos]\r\nx=12\r\ny=34\r\n", 12, 34},
        // What the ini service makes of text that the program never writes.
        {"[WinPos]\r\nX=abc\r\nY=7px\r\n", 0, 7},
        {"[Plugin]\r\nStartup=\r\n", d.x, d.y},
        {"[Plugin]\r\nStartup=missing.dll\r\n", d.x, d.y},
        {"[Plugin]\r\nStartup=..\\plugin\\b.dll\r\n", d.x, d.y},
    };
    PutProgramAsSkin(L"b.dll");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        WriteFileBytes(SettingsFile(), c.file);
        SetWindowPos(window_.main, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
        RestoreSettings(window_.main);
        POINT at = WindowPlace(window_.main);
        EXPECT_EQ(at.x, c.x);
        EXPECT_EQ(at.y, c.y);
        EXPECT_STREQ(ProgramPlayer().panel.skin.currentSkinName, "");
        EXPECT_EQ(ProgramPlayer().panel.skin.skinModule, nullptr);
    }
}

TEST_F(Settings, TheStartupSkinIsLoadedAndAFailedOneIsNotSavedAgain) {
    PutProgramAsSkin(L"b.dll");
    WriteFileBytes(SettingsFile(), Example(10, 20, "b.dll"));
    RestoreSettings(window_.main);
    EXPECT_STREQ(ProgramPlayer().panel.skin.currentSkinName, "b.dll");
    EXPECT_NE(ProgramPlayer().panel.skin.skinModule, nullptr);
    SaveSettings(window_.main);
    EXPECT_EQ(ReadFileBytes(SettingsFile()), Example(10, 20, "b.dll"));

    RestoreDefaultSkin(ProgramPlayer());
    WriteFileBytes(SettingsFile(), Example(10, 20, "bad.dll"));
    WriteFileBytes(PluginFolder() + L"bad.dll", "not a module");
    RestoreSettings(window_.main);
    EXPECT_STREQ(ProgramPlayer().panel.skin.currentSkinName, "");
    SaveSettings(window_.main);
    EXPECT_EQ(ReadFileBytes(SettingsFile()), Example(10, 20, ""));
}

// Run under an English and a Japanese system code page: the file holds code page 932 bytes
// either way, and the name comes back unchanged.
TEST_F(Settings, AJapaneseSkinNameSurvivesSaveAndRestore) {
    PutProgramAsSkin(Wide(kJapaneseSkin));
    std::string name = To932(kJapaneseSkin);
    ASSERT_EQ(LoadSkin(name.c_str()), 1);
    SetWindowPos(window_.main, HWND_TOP, 5, 6, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    SaveSettings(window_.main);
    EXPECT_EQ(ReadFileBytes(SettingsFile()), Example(5, 6, name));

    RestoreDefaultSkin(ProgramPlayer());
    RestoreSettings(window_.main);
    EXPECT_EQ(std::string(ProgramPlayer().panel.skin.currentSkinName), name);
    EXPECT_NE(ProgramPlayer().panel.skin.skinModule, nullptr);
}

TEST_F(Settings, AJapaneseNameWrittenByHandIsReadAs932) {
    PutProgramAsSkin(Wide(kJapaneseSkin));
    std::string name = To932(kJapaneseSkin);
    WriteFileBytes(SettingsFile(), Example(1, 2, name));
    RestoreSettings(window_.main);
    EXPECT_EQ(std::string(ProgramPlayer().panel.skin.currentSkinName), name);
}

}  // namespace
}  // namespace shell_test

namespace shell_test {
namespace {

// The program in a folder whose name the English system code page cannot spell: the test
// program copies itself there and runs its first-start test in that copy.
TEST(SettingsFolder, AFolderNameOutsideTheSystemCodePageWorks) {
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    std::wstring folder = std::wstring(temp) + L"\u8A2D\u5B9A\u30C6\u30B9\u30C8\\";
    CreateDirectoryW(folder.c_str(), nullptr);
    wchar_t self[1024] = {};
    GetModuleFileNameW(nullptr, self, 1024);
    std::wstring copy = folder + L"Shell_Copy.EXE";
    ASSERT_TRUE(CopyFileW(self, copy.c_str(), FALSE));

    std::wstring command =
        L"\"" + copy + L"\" --gtest_filter=Settings.FirstStart*:Settings.AJapanese*";
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    ASSERT_TRUE(CreateProcessW(copy.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               folder.c_str(), &startup, &process));
    WaitForSingleObject(process.hProcess, 60000);
    DWORD code = 1;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    EXPECT_EQ(code, 0u);
    RemoveTree(folder);
}

}  // namespace
}  // namespace shell_test
