// The sprite sheet's memory on Windows: a 32-bit top-down DIB section selected into a memory
// DC, so that DrawIconEx draws the cells (cell_icons_win32.cpp) and the portable composition
// reads the same pixels.
#include <windows.h>

#include "display/dib_section_win32.h"
#include "display/sprite_sheet.h"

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
