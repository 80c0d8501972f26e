#pragma once
// Helpers for the display's Windows tests: whether the built-in icons are linked in, and a
// hidden dialog-like window whose static child has the panel's 306x98 client pixels.
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "display/surface.h"

namespace display_test {

inline bool BuiltinIconsLinked() {
    HANDLE icon = LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(201), IMAGE_ICON, 48, 48,
                             LR_DEFAULTCOLOR);
    if (!icon) return false;
    DestroyIcon(static_cast<HICON>(icon));
    return true;
}

#define SKIP_WITHOUT_BUILTIN_ICONS()                     \
    do {                                                 \
        if (!display_test::BuiltinIconsLinked()) {       \
            GTEST_SKIP() << "built-in icons not linked"; \
        }                                                \
    } while (0)

// Colour bits only: GDI may leave the top byte of a 32-bit DIB pixel undefined.
inline uint32_t Rgb(const Surface& s, int x, int y) {
    return *PixelAt(s, x, y) & 0x00FFFFFFu;
}

inline bool Dark(uint32_t pixel) {
    return ((pixel >> 16) & 0xFF) < 0x80 && ((pixel >> 8) & 0xFF) < 0x80 && (pixel & 0xFF) < 0x80;
}

// The bounding box of dark pixels of `s` inside `within`; right == left when there are none.
inline Rect InkBox(const Surface& s, Rect within) {
    Rect box{within.right, within.bottom, within.left, within.top};
    for (int y = within.top; y < within.bottom; ++y)
        for (int x = within.left; x < within.right; ++x)
            if (Dark(Rgb(s, x, y))) {
                if (x < box.left) box.left = x;
                if (y < box.top) box.top = y;
                if (x + 1 > box.right) box.right = x + 1;
                if (y + 1 > box.bottom) box.bottom = y + 1;
            }
    if (box.right <= box.left) return {within.left, within.top, within.left, within.top};
    return box;
}

// A popup window of the dialog's kind with a white-rectangle static child with a sunken edge,
// sized so that the child's client area is 306x98.
struct PanelWindow {
    HWND main = nullptr;
    HWND panel = nullptr;

    PanelWindow() {
        main = CreateWindowExW(0, L"#32770", L"display test", WS_POPUP | WS_CAPTION, 0, 0, 400, 200,
                               nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        panel = CreateWindowExW(WS_EX_STATICEDGE, L"STATIC", L"",
                                WS_CHILD | WS_VISIBLE | SS_WHITERECT, 10, 10, 306, 98, main,
                                reinterpret_cast<HMENU>(1000), GetModuleHandleW(nullptr), nullptr);
        RECT client{};
        GetClientRect(panel, &client);
        SetWindowPos(panel, nullptr, 0, 0, 306 + (306 - client.right), 98 + (98 - client.bottom),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    ~PanelWindow() {
        if (main) DestroyWindow(main);
    }
    void Show() {
        ShowWindow(main, SW_SHOWNOACTIVATE);
        UpdateWindow(main);
        Pump();
    }
    static void Pump() {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    }
    // The panel's pixel on the screen, as 0x00RRGGBB.
    uint32_t ScreenPixel(int x, int y) const {
        HDC dc = GetDC(panel);
        COLORREF c = GetPixel(dc, x, y);
        ReleaseDC(panel, dc);
        return PixelFromColorRef(c);
    }
};

}  // namespace display_test
