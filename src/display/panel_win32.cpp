// The panel on Windows: the back buffer is a 32-bit top-down DIB section of the panel's
// client size in a memory DC (the back buffer's device) with the panel font selected, so that
// the portable composition writes its pixels and DrawTextExW writes the text strips
// (panel_text_win32.cpp); presenting is one BitBlt onto the panel control.
#include <windows.h>

#include "display/dib_section_win32.h"
#include "display/panel.h"
#include "display/panel_compose.h"
#include "display/panel_text.h"
#include "display/panel_win32.h"
#include "display/sprite_sheet.h"

void SetUpDisplay(Panel& panel, HostWindow control) {
    panel.control = control;
    HWND window = static_cast<HWND>(control);
    HDC screen = GetDC(window);
    OpenPanelFont();

    RECT client{};
    GetClientRect(window, &client);
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    panel.backBuffer = CreateDibSurface(screen, client.right, client.bottom, dc, bitmap);
    panel.backBufferBitmap = bitmap;
    FillPixels(panel.backBuffer, {0, 0, client.right, client.bottom}, kWhitePixel);

    CreateSpriteSheet(panel, screen, {0, 0, kSheetWidth, kSheetHeight});
    ReleaseDC(window, screen);
    if (dc && PanelFontHandle()) SelectObject(dc, PanelFontHandle());
}

void TearDownDisplay(Panel& panel) {
    if (panel.backBuffer.device) DeleteDC(static_cast<HDC>(panel.backBuffer.device));
    panel.backBuffer = Surface{};
    if (panel.backBufferBitmap) {
        DeleteObject(static_cast<HBITMAP>(panel.backBufferBitmap));
        panel.backBufferBitmap = nullptr;
    }
    ClosePanelFont();
    ReleaseSpriteSheet(panel);
}

void PresentPanel(Panel& panel) {
    HDC source = static_cast<HDC>(panel.backBuffer.device);
    HWND window = static_cast<HWND>(panel.control);
    if (!source || !window) return;
    HDC screen = GetDC(window);
    RECT client{};
    GetClientRect(window, &client);
    BitBlt(screen, 0, 0, client.right, client.bottom, source, 0, 0, SRCCOPY);
    ReleaseDC(window, screen);
}

void PaintPanel(Panel& panel, HostWindow mainWindow) {
    HWND window = static_cast<HWND>(mainWindow);
    HWND control = static_cast<HWND>(panel.control);
    if (!control) return;
    PAINTSTRUCT paint;
    BeginPaint(window, &paint);
    EndPaint(window, &paint);
    // Emptying the panel's own update region keeps its white background painting from
    // covering the copied picture.
    ValidateRect(control, nullptr);
    PAINTSTRUCT panelPaint;
    BeginPaint(control, &panelPaint);
    PresentPanel(panel);
    EndPaint(control, &panelPaint);
}
