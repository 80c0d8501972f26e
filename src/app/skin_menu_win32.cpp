// The skin menu through the Windows file-search and menu services. Texts cross to the
// platform as UTF-16, so Japanese file names list and load on any system code page.
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "app/main_window.h"
#include "app/skin_menu.h"
#include "app/skins.h"
#include "display/player.h"
#include "display/sprite_sheet.h"
#include "playback/host_window.h"
#include "text/text.h"

namespace {

constexpr size_t kPathCapacity = 1024;
constexpr int kItemTextSize = kLoadBufferSize;

// A heap copy of a 932 text followed by another (FreeText), or null.
char* Joined(const char* first, const char* second) {
    size_t a = std::strlen(first);
    size_t b = std::strlen(second);
    auto* text = static_cast<char*>(std::malloc(a + b + 1));
    if (!text) return nullptr;
    std::memcpy(text, first, a);
    std::memcpy(text + a, second, b + 1);
    return text;
}

// True when the 932 `name` is a plain skin name that converts back to exactly `fileName`.
bool SpellsFileName(const char* name, const wchar_t* fileName) {
    if (!IsPlainSkinName(name)) return false;
    char16_t* back = ToWide(name);
    if (!back) return false;
    bool same = std::wcscmp(reinterpret_cast<wchar_t*>(back), fileName) == 0;
    FreeText(back);
    return same;
}

// The chosen item's text as code page 932 (FreeText), or null.
char* ItemText(HMENU menu, UINT id) {
    wchar_t text[kItemTextSize] = {};
    MENUITEMINFOW info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STRING;
    info.dwTypeData = text;
    info.cch = kItemTextSize - 1;
    if (!GetMenuItemInfoW(menu, id, FALSE, &info)) return nullptr;
    return ToMultiByte(reinterpret_cast<char16_t*>(text));
}

}  // namespace

int BuildSkinMenuModel(SkinMenuModel& model) {
    char defaultText[kLoadBufferSize];
    std::memcpy(defaultText, LoadText(kStrDefaultSkinItem), sizeof defaultText);
    if (!StartSkinMenuModel(model, defaultText, ProgramPlayer().panel.skin.currentSkinName))
        return 0;

    char16_t* pattern = ToWide(LoadText(kStrSkinPattern));
    if (!pattern) return 0;
    char16_t path[kPathCapacity];
    size_t length = PathBesideProgram(pattern, path, kPathCapacity);
    FreeText(pattern);
    if (!length) return 1;

    WIN32_FIND_DATAW entry;
    HANDLE listing = FindFirstFileW(reinterpret_cast<wchar_t*>(path), &entry);
    if (listing == INVALID_HANDLE_VALUE) return 1;
    int result = 1;
    do {
        char* name = ToMultiByte(reinterpret_cast<char16_t*>(entry.cFileName));
        bool directory = (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        // Only names the program can open again are offered: a name that code page 932
        // cannot spell would come back with '?' in it and fail.
        if (name && !directory && !SpellsFileName(name, entry.cFileName)) {
            FreeText(name);
            continue;
        }
        if (!name ||
            !AddListedEntry(model, name, directory, ProgramPlayer().panel.skin.currentSkinName))
            result = 0;
        FreeText(name);
    } while (result && FindNextFileW(listing, &entry));
    FindClose(listing);
    return result;
}

HostMenu CreateSkinMenu(const SkinMenuModel& model) {
    HMENU menu = CreatePopupMenu();
    if (!menu) return nullptr;
    for (uint32_t i = 0; i < model.count; ++i) {
        const SkinMenuItem& item = model.items[i];
        if (item.flags & kSkinItemSeparator) {
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        char16_t* text = ToWide(item.text);
        if (!text) continue;
        UINT flags = MF_STRING | ((item.flags & kSkinItemChecked) ? MF_CHECKED : MF_UNCHECKED);
        AppendMenuW(menu, flags, item.id, reinterpret_cast<wchar_t*>(text));
        FreeText(text);
    }
    return menu;
}

void DestroySkinMenu(HostMenu menu) {
    if (menu) DestroyMenu(static_cast<HMENU>(menu));
}

void ActOnSkinMenuChoice(HostWindow mainWindow, HostMenu menu, uint32_t id) {
    if (id == 0) return;
    char* chosen = ItemText(static_cast<HMENU>(menu), id);
    if (chosen) {
        if (std::strcmp(chosen, LoadText(kStrDefaultSkinItem)) == 0) {
            if (ProgramPlayer().panel.skin.currentSkinName[0]) {
                RestoreDefaultSkin(ProgramPlayer());
                SetMessagePaneText(mainWindow, LoadText(kStrDefaultSkinLoaded));
            }
        } else if (std::strcmp(chosen, ProgramPlayer().panel.skin.currentSkinName) != 0) {
            int loaded = LoadSkin(chosen);
            char* message = Joined(chosen, LoadText(loaded ? kStrSkinLoaded : kStrSkinLoadFailed));
            if (message) SetMessagePaneText(mainWindow, message);
            FreeText(message);
        }
        FreeText(chosen);
    }
    // A new skin shows at once, also in the middle of a playback.
    RedrawPanel(ProgramPlayer());
}

int ShowSkinMenu(HostWindow mainWindow) {
    if (ParseRunning(ProgramPlayer())) return 0;
    HWND window = static_cast<HWND>(mainWindow);
    SkinMenuModel model;
    // Out of memory leaves fewer items; the menu is offered with what there is.
    (void)BuildSkinMenuModel(model);
    HMENU menu = static_cast<HMENU>(CreateSkinMenu(model));
    FreeSkinMenuModel(model);
    if (!menu) return 0;
    POINT at = {};
    GetCursorPos(&at);
    SetForegroundWindow(window);
    UINT id = static_cast<UINT>(TrackPopupMenuEx(menu, TPM_RETURNCMD, at.x, at.y, window, nullptr));
    PostMessageW(window, WM_NULL, 0, 0);
    ActOnSkinMenuChoice(mainWindow, menu, id);
    DestroyMenu(menu);
    return 1;
}
