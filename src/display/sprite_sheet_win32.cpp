// The sprite sheet on Windows: a 32-bit top-down DIB section selected into a memory DC, so
// that DrawIconEx draws the cells and the portable composition reads the same pixels.
#include <windows.h>

#include "app/text.h"
#include "display/sprite_sheet.h"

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

void CreateSpriteSheet(void* referenceSurface, Rect rect) {
    HDC reference = static_cast<HDC>(referenceSurface);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    HDC surface = CreateCompatibleDC(reference);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(reference, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (surface && bitmap) SelectObject(surface, bitmap);
    spriteSheet.surface = surface;
    spriteSheet.bitmap = bitmap;
    spriteSheet.rect = rect;
    // Without both a DC and its bitmap the sheet counts as missing.
    spriteSheet.image = (surface && bitmap && bits)
                            ? Surface{static_cast<uint32_t*>(bits), width, height, width}
                            : Surface{};
    FillSheetWhite();
    ZeroFill(skinState.currentSkinName, sizeof skinState.currentSkinName);
}

void ReleaseSpriteSheet() {
    spriteSheet.image = Surface{};
    if (spriteSheet.surface) {
        DeleteDC(static_cast<HDC>(spriteSheet.surface));
        spriteSheet.surface = nullptr;
    }
    if (spriteSheet.bitmap) {
        DeleteObject(static_cast<HBITMAP>(spriteSheet.bitmap));
        spriteSheet.bitmap = nullptr;
    }
    if (skinState.skinModule) {
        FreeLibrary(static_cast<HMODULE>(skinState.skinModule));
        skinState.skinModule = nullptr;
        ZeroFill(skinState.currentSkinName, sizeof skinState.currentSkinName);
    }
}

void DrawBuiltinCell(int kind, int index) {
    DrawCellIcon(ProgramInstance(), BuiltinIconId(kind, index), kind, index);
}

int DrawSkinCell(HostModule module, int kind, int index) {
    if (!module) return 0;
    return DrawCellIcon(static_cast<HINSTANCE>(module), SkinIconId(kind, index), kind, index);
}
