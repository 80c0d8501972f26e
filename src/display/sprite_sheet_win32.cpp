// The sprite sheet's memory on Windows: a 32-bit top-down DIB section selected into a memory
// DC, so that DrawIconEx draws the cells (cell_icons_win32.cpp) and the portable composition
// reads the same pixels.
#include <windows.h>

#include "display/dib_section_win32.h"
#include "display/sprite_sheet.h"

void CreateSheetSurface(SpriteSheet& sheet, void* referenceSurface, Rect rect) {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    sheet.image = CreateDibSurface(static_cast<HDC>(referenceSurface), rect.right - rect.left,
                                   rect.bottom - rect.top, dc, bitmap);
    sheet.surface = dc;
    sheet.bitmap = bitmap;
}

void ReleaseSheetSurface(SpriteSheet& sheet) {
    if (sheet.surface) {
        DeleteDC(static_cast<HDC>(sheet.surface));
        sheet.surface = nullptr;
    }
    if (sheet.bitmap) {
        DeleteObject(static_cast<HBITMAP>(sheet.bitmap));
        sheet.bitmap = nullptr;
    }
}
