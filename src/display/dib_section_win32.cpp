/*
 * Makes a device context and the pixel memory GDI draws into through it, and hands them out only
 * as a complete pair.
 */
#include "display/dib_section_win32.h"

Surface CreateDibSurface(HDC reference, int width, int height, HDC& dc, HBITMAP& bitmap) {
    dc = CreateCompatibleDC(reference);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    bitmap = CreateDIBSection(reference, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (dc && bitmap && bits) {
        SelectObject(dc, bitmap);
        // A 32-bit row is already a multiple of the four bytes a DIB aligns its rows to, so the
        // stride equals the width.
        return Surface{static_cast<uint32_t*>(bits), width, height, width, dc};
    }
    if (dc) DeleteDC(dc);
    if (bitmap) DeleteObject(bitmap);
    dc = nullptr;
    bitmap = nullptr;
    return Surface{};
}
