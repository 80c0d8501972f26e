// The sheet's icons on Windows: DrawIconEx into the sheet's memory DC. Skin modules are mapped
// as image resources only and given back with FreeLibrary. The program's own icons are loaded
// once per size and kept until the sheet is released, and a button cell whose picture another
// cell already holds is copied from it: the seven buttons share one released and one pressed
// icon, and making an icon costs more than drawing it, drawing more than a copy.
#include <windows.h>

#include <cstring>

#include "display/cell_icons.h"
#include "display/sprite_sheet.h"
#include "text/text.h"

namespace {

HINSTANCE ProgramInstance() {
    // A null program module stands for the running executable; LoadImageW with a null
    // instance would ask for the system's own images instead.
    return programModule ? static_cast<HINSTANCE>(programModule) : GetModuleHandleW(nullptr);
}

HICON LoadCellIcon(HINSTANCE module, int id, int size) {
    return static_cast<HICON>(
        LoadImageW(module, MAKEINTRESOURCEW(id), IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
}

void DrawIntoCell(SpriteSheet& sheet, HICON icon, Rect cell) {
    DrawIconEx(static_cast<HDC>(sheet.surface), cell.left, cell.top, icon, cell.right - cell.left,
               cell.bottom - cell.top, 0, nullptr, DI_NORMAL);
    // The composition reads these pixels directly.
    GdiFlush();
}

// The program's own icons already loaded (for every sheet of the process: their handles
// stay valid from one sheet to the next, and the release of any sheet gives them back): 9 lever
// pictures at two sizes, the released and the pressed button at two sizes.
struct BuiltinIcon {
    HINSTANCE module;
    int id;
    int size;
    HICON icon;
};
constexpr int kBuiltinIconCapacity = 22;
BuiltinIcon builtinIcons[kBuiltinIconCapacity];
int builtinIconCount;

// The kept icon, or null when it has not been loaded yet.
HICON KeptBuiltinIcon(HINSTANCE module, int id, int size) {
    for (int i = 0; i < builtinIconCount; ++i) {
        const BuiltinIcon& b = builtinIcons[i];
        if (b.module == module && b.id == id && b.size == size) return b.icon;
    }
    return nullptr;
}

// False when the icon could not be kept and remains the caller's to destroy.
bool KeepBuiltinIcon(HINSTANCE module, int id, int size, HICON icon) {
    if (builtinIconCount == kBuiltinIconCapacity) return false;
    builtinIcons[builtinIconCount++] = BuiltinIcon{module, id, size, icon};
    return true;
}

}  // namespace

void DrawBuiltinCell(SpriteSheet& sheet, int kind, int index) {
    Rect cell = CellRect(kind, index);
    if (!sheet.surface || cell.right == cell.left) return;
    int id = BuiltinIconId(kind, index);
    for (int n = 0; n < kSheetCellCount; ++n) {
        const SheetCell& twin = kSheetCells[n];
        if (twin.kind != kind || twin.index == index || BuiltinIconId(kind, twin.index) != id ||
            !(sheet.builtinCells & (uint64_t{1} << n)))
            continue;
        // Both cells are white under the same icon: the same pixels.
        Rect from = CellRect(twin.kind, twin.index);
        CopyPixels(sheet.image, cell.left, cell.top, sheet.image, from);
        return;
    }
    HINSTANCE module = ProgramInstance();
    int size = IconSize(kind);
    HICON icon = KeptBuiltinIcon(module, id, size);
    if (icon) {
        DrawIntoCell(sheet, icon, cell);
        return;
    }
    icon = LoadCellIcon(module, id, size);
    if (!icon) return;
    DrawIntoCell(sheet, icon, cell);
    if (!KeepBuiltinIcon(module, id, size, icon)) DestroyIcon(icon);
}

void ReleaseCellIcons(SpriteSheet&) {
    for (int i = 0; i < builtinIconCount; ++i) DestroyIcon(builtinIcons[i].icon);
    builtinIconCount = 0;
}

int DrawSkinCell(SpriteSheet& sheet, HostModule module, int kind, int index) {
    Rect cell = CellRect(kind, index);
    if (!module || !sheet.surface || cell.right == cell.left) return 0;
    HICON icon =
        LoadCellIcon(static_cast<HINSTANCE>(module), SkinIconId(kind, index), IconSize(kind));
    if (!icon) return 0;
    DrawIntoCell(sheet, icon, cell);
    DestroyIcon(icon);
    return 1;
}

void LoadSkinModuleString(HostModule module, uint32_t id, char (&out)[kSkinStringSize]) {
    ZeroFill(out, sizeof out);
    wchar_t wide[kSkinStringSize] = {};
    int units = LoadStringW(static_cast<HMODULE>(module), id, wide, kSkinStringSize);
    int used = 0;
    for (int i = 0; i < units; ++i) {
        char bytes[4];
        int n = WideCharTo932(static_cast<char16_t>(wide[i]), bytes);
        if (used + n > kSkinStringSize - 1) break;
        std::memcpy(out + used, bytes, static_cast<size_t>(n));
        used += n;
    }
}

void ReleaseSkinModule(HostModule module) {
    if (module) FreeLibrary(static_cast<HMODULE>(module));
}
