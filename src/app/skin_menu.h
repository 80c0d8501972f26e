#pragma once
// The skin menu opened by a right click: the default skin, then every plugin\*.dll beside the
// program, the skin in use checked. The items are first gathered in a model (heap texts in
// code page 932, freed by FreeSkinMenuModel), then turned into a popup menu; acting on a
// chosen id switches the skin and reports it in the message pane. Out of memory: fewer items.
#include <cstdint>

#include "text/host.h"

using HostMenu = void*;

inline constexpr uint32_t kDefaultSkinItemId = 1;
inline constexpr uint32_t kFirstSkinFileItemId = 2;

enum SkinMenuItemFlags : uint32_t {
    kSkinItemChecked = 1,
    kSkinItemSeparator = 2,
};

struct SkinMenuItem {
    uint32_t id;     // 1 the default skin, 0 the separator, 2, 3, ... files in listing order
    uint32_t flags;  // SkinMenuItemFlags
    char* text;      // code page 932; null for the separator
};

struct SkinMenuModel {
    SkinMenuItem* items;
    uint32_t count;
    uint32_t capacity;
    uint32_t nextId;  // the id of the next file
};

// Starts `model` (which must be empty) with the default item, checked when the current skin
// name is empty. 0 when memory runs out (the model stays empty).
[[nodiscard]] int StartSkinMenuModel(SkinMenuModel& model, const char* defaultText932,
                                     const char* currentSkinName);
// Offers one entry of the listing: directories are skipped; the first file brings the
// separator before it; a file is checked when its name equals the current skin name byte
// for byte. 0 when memory runs out (the model stays as it was).
[[nodiscard]] int AddListedEntry(SkinMenuModel& model, const char* name932, bool isDirectory,
                                 const char* currentSkinName);
void FreeSkinMenuModel(SkinMenuModel& model);

// --- Windows ---------------------------------------------------------------------------------
// The model of the menu as the plugin folder lists it now (string 25 and the current skin
// name). 0 when memory ran out; the model then holds what was gathered.
[[nodiscard]] int BuildSkinMenuModel(SkinMenuModel& model);
// A popup menu with the model's items, or null; the caller destroys it with DestroySkinMenu.
[[nodiscard]] HostMenu CreateSkinMenu(const SkinMenuModel& model);
void DestroySkinMenu(HostMenu menu);
// What follows a choice: id 0 does nothing; otherwise the item's text is read back from the
// menu, the default or the named skin is switched to (and reported in the message pane) and
// the panel is recomposed and presented.
void ActOnSkinMenuChoice(HostWindow mainWindow, HostMenu menu, uint32_t id);
// Shows the menu at the cursor and acts on the choice; 0 when a parse is running (no menu).
int ShowSkinMenu(HostWindow mainWindow);
