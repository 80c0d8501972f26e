#pragma once
// A hidden main window with the controls the shell reaches (panel, command box and message
// pane), the display set up on its panel, and the files beside the test program
// (plugin\ and the settings file), which each test leaves as it found them: absent.
#include <windows.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/skins.h"
#include "display/panel.h"
#include "display/player.h"
#include "display/sprite_sheet.h"
#include "skin_dirs.h"
#include "test_text.h"
#include "text/resource_ids.h"
#include "window_text_win32.h"

namespace shell_test {

inline std::wstring ProgramFolder() {
    wchar_t path[1024] = {};
    DWORD n = GetModuleFileNameW(nullptr, path, 1024);
    std::wstring folder(path, n);
    return folder.substr(0, folder.rfind(L'\\') + 1);
}

inline std::wstring PluginFolder() {
    return ProgramFolder() + L"plugin\\";
}

inline std::wstring SettingsFile() {
    wchar_t path[1024] = {};
    DWORD n = GetModuleFileNameW(nullptr, path, 1024);
    std::wstring file(path, n);
    return file.substr(0, file.rfind(L'.')) + L".ini";
}

// A sample skin built with the project, by its file name: arcade.dll is the one shipped
// beside the program, the others are made for tests.
inline std::wstring TestSkin(const wchar_t* name) {
    std::wstring folder = std::wstring(name) == L"arcade.dll" ? kPluginDir : kTestSkinsDir;
    return folder + L"\\" + name;
}

inline std::wstring Wide(const std::u16string& s) {
    return std::wstring(s.begin(), s.end());
}
inline std::u16string U16(const std::wstring& s) {
    return std::u16string(s.begin(), s.end());
}

inline void PutFile(const std::wstring& source, const std::wstring& as) {
    CreateDirectoryW(PluginFolder().c_str(), nullptr);
    ASSERT_TRUE(CopyFileW(source.c_str(), (PluginFolder() + as).c_str(), FALSE))
        << "missing " << ToUtf8(U16(source));
}

// Copies a sample skin into plugin\ under `as`.
inline void PutSkin(const wchar_t* sample, const std::wstring& as) {
    PutFile(TestSkin(sample), as);
}

// The test program itself as a skin: a module with the program's own icons and strings.
inline void PutProgramAsSkin(const std::wstring& as) {
    wchar_t path[1024] = {};
    GetModuleFileNameW(nullptr, path, 1024);
    PutFile(path, as);
}

inline void RemoveTree(const std::wstring& folder) {
    WIN32_FIND_DATAW entry;
    HANDLE listing = FindFirstFileW((folder + L"*").c_str(), &entry);
    if (listing != INVALID_HANDLE_VALUE) {
        do {
            std::wstring name = entry.cFileName;
            if (name == L"." || name == L"..") continue;
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveTree(folder + name + L"\\");
            } else {
                DeleteFileW((folder + name).c_str());
            }
        } while (FindNextFileW(listing, &entry));
        FindClose(listing);
    }
    RemoveDirectoryW(folder.c_str());
}

inline std::string ReadFileBytes(const std::wstring& path) {
    std::string bytes;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return "(no file)";
    char buffer[4096];
    DWORD n = 0;
    while (ReadFile(file, buffer, sizeof buffer, &n, nullptr) && n) bytes.append(buffer, n);
    CloseHandle(file);
    return bytes;
}

inline void WriteFileBytes(const std::wstring& path, const std::string& bytes) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD n = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr);
    CloseHandle(file);
}

// The pixels of a sheet cell, row by row.
// A cell's pixels, drawn first if it is still pending.
inline std::vector<uint32_t> SheetCell(int kind, int index) {
    Rect r = CellRect(kind, index);
    std::vector<uint32_t> pixels;
    if (!ProgramPlayer().panel.sheet.image.pixels) return pixels;
    DrawCellIfPending(ProgramPlayer().panel, kind, index);
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            pixels.push_back(*PixelAt(ProgramPlayer().panel.sheet.image, x, y));
    return pixels;
}

// The whole sheet, every pending cell drawn first.
inline std::vector<uint32_t> WholeSheet() {
    std::vector<uint32_t> pixels;
    if (!ProgramPlayer().panel.sheet.image.pixels) return pixels;
    DrawPendingCells(ProgramPlayer().panel);
    for (int y = 0; y < kSheetHeight; ++y)
        for (int x = 0; x < kSheetWidth; ++x)
            pixels.push_back(*PixelAt(ProgramPlayer().panel.sheet.image, x, y));
    return pixels;
}

struct ShellWindow {
    HWND main = nullptr;
    HWND panel = nullptr;
    HWND box = nullptr;
    HWND pane = nullptr;

    void Create() {
        main = CreateWindowExW(0, L"STATIC", L"main", WS_POPUP, 0, 0, 320, 240, nullptr, nullptr,
                               nullptr, nullptr);
        panel = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 306, 98, main,
                                reinterpret_cast<HMENU>(KZ_CONTROL_PANEL), nullptr, nullptr);
        box = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | ES_MULTILINE, 0, 100, 300,
                              40, main, reinterpret_cast<HMENU>(KZ_CONTROL_COMMAND_BOX), nullptr,
                              nullptr);
        pane = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_READONLY,
                               0, 150, 300, 60, main,
                               reinterpret_cast<HMENU>(KZ_CONTROL_MESSAGE_PANE), nullptr, nullptr);
        ASSERT_TRUE(main && panel && box && pane);
        SetUpPanel(ProgramPlayer(), panel);
    }
    void Destroy() {
        TearDownDisplay(ProgramPlayer().panel);
        if (main) DestroyWindow(main);
        main = nullptr;
    }
};

class ShellTest : public testing::Test {
protected:
    void SetUp() override {
        RemoveTree(PluginFolder());
        DeleteFileW(SettingsFile().c_str());
        window_.Create();
    }
    void TearDown() override {
        window_.Destroy();
        RemoveTree(PluginFolder());
        DeleteFileW(SettingsFile().c_str());
    }
    ShellWindow window_;
};

}  // namespace shell_test
