#pragma once
// An icon drawn the way a sprite-sheet cell shows it, for the Windows tests.
#include <windows.h>

#include <cstdint>
#include <vector>

// Icon `id` of `module` (null: the test program) at `size`, drawn with its mask onto white,
// as 0x00RRGGBB pixels row by row. Empty when the module has no such icon.
inline std::vector<uint32_t> IconOnWhite(HMODULE module, int id, int size) {
    HICON icon = static_cast<HICON>(LoadImageW(module ? module : GetModuleHandleW(nullptr),
                                               MAKEINTRESOURCEW(id), IMAGE_ICON, size, size,
                                               LR_DEFAULTCOLOR));
    if (!icon) return {};
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = size;
    info.bmiHeader.biHeight = -size;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all = {0, 0, size, size};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    DrawIconEx(dc, 0, 0, icon, size, size, 0, nullptr, DI_NORMAL);
    GdiFlush();
    auto* p = static_cast<uint32_t*>(bits);
    std::vector<uint32_t> pixels(p, p + size * size);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    DestroyIcon(icon);
    for (auto& px : pixels) px &= 0x00FFFFFF;
    return pixels;
}
