// The sprite sheet on Windows: a 32-bit top-down DIB section selected into a memory DC, so
// that DrawIconEx draws the cells and the portable composition reads the same pixels. Skin
// modules are mapped as image resources only and given back with FreeLibrary.
#include <windows.h>

#include <cstring>

#include "display/dib_section_win32.h"
#include "display/sprite_sheet.h"
#include "text/text.h"

namespace {

HINSTANCE ProgramInstance() {
    // A null program module stands for the running executable; LoadImageW with a null
    // instance would ask for the system's own images instead.
    return programModule ? static_cast<HINSTANCE>(programModule) : GetModuleHandleW(nullptr);
}

// 1 when the icon `id` of `module` was drawn into the cell.
int DrawCellIcon(HINSTANCE module, int id, int kind, int index) {
    HDC surface = static_cast<HDC>(spriteSheet.surface);
    Rect cell = CellRect(kind, index);
    if (!surface || cell.right == cell.left) return 0;
    int size = IconSize(kind);
    HICON icon = static_cast<HICON>(
        LoadImageW(module, MAKEINTRESOURCEW(id), IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
    if (!icon) return 0;
    DrawIconEx(surface, cell.left, cell.top, icon, cell.right - cell.left, cell.bottom - cell.top,
               0, nullptr, DI_NORMAL);
    DestroyIcon(icon);
    // The composition reads these pixels directly.
    GdiFlush();
    return 1;
}

}  // namespace

void CreateSheetSurface(void* referenceSurface, Rect rect) {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    spriteSheet.image = CreateDibSurface(static_cast<HDC>(referenceSurface), rect.right - rect.left,
                                         rect.bottom - rect.top, dc, bitmap);
    spriteSheet.surface = dc;
    spriteSheet.bitmap = bitmap;
}

void ReleaseSheetSurface() {
    if (spriteSheet.surface) {
        DeleteDC(static_cast<HDC>(spriteSheet.surface));
        spriteSheet.surface = nullptr;
    }
    if (spriteSheet.bitmap) {
        DeleteObject(static_cast<HBITMAP>(spriteSheet.bitmap));
        spriteSheet.bitmap = nullptr;
    }
}

void DrawBuiltinCell(int kind, int index) {
    DrawCellIcon(ProgramInstance(), BuiltinIconId(kind, index), kind, index);
}

int DrawSkinCell(HostModule module, int kind, int index) {
    if (!module) return 0;
    return DrawCellIcon(static_cast<HINSTANCE>(module), SkinIconId(kind, index), kind, index);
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
