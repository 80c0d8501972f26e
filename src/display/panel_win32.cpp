// The panel on Windows: the back buffer is a 32-bit top-down DIB section of the panel's
// client size in a memory DC with the panel font selected, so that the portable composition
// writes its pixels and DrawTextExW writes the text strips (panel_text_win32.cpp);
// presenting is one BitBlt.
#include <windows.h>

#include "display/dib_section_win32.h"
#include "display/panel.h"
#include "display/panel_compose.h"
#include "display/panel_text.h"
#include "display/panel_win32.h"
#include "display/sprite_sheet.h"

namespace {

struct DisplayResources {
    HDC backBufferSurface;
    HBITMAP backBufferBitmap;
    HWND panel;
};
DisplayResources display;

}  // namespace

HDC BackBufferSurface() {
    return display.backBufferSurface;
}

void SetUpDisplay(HostWindow panel) {
    display.panel = static_cast<HWND>(panel);
    HDC screen = GetDC(display.panel);
    OpenPanelFont();

    RECT client{};
    GetClientRect(display.panel, &client);
    backBuffer = CreateDibSurface(screen, client.right, client.bottom, display.backBufferSurface,
                                  display.backBufferBitmap);
    FillPixels(backBuffer, {0, 0, client.right, client.bottom}, kWhitePixel);

    CreateSpriteSheet(screen, {0, 0, kSheetWidth, kSheetHeight});
    ReleaseDC(display.panel, screen);
    if (display.backBufferSurface && PanelFontHandle())
        SelectObject(display.backBufferSurface, PanelFontHandle());
}

void TearDownDisplay() {
    backBuffer = Surface{};
    if (display.backBufferSurface) {
        DeleteDC(display.backBufferSurface);
        display.backBufferSurface = nullptr;
    }
    if (display.backBufferBitmap) {
        DeleteObject(display.backBufferBitmap);
        display.backBufferBitmap = nullptr;
    }
    ClosePanelFont();
    ReleaseSpriteSheet();
}

void PresentPanel() {
    if (!display.backBufferSurface || !display.panel) return;
    HDC screen = GetDC(display.panel);
    RECT client{};
    GetClientRect(display.panel, &client);
    BitBlt(screen, 0, 0, client.right, client.bottom, display.backBufferSurface, 0, 0, SRCCOPY);
    ReleaseDC(display.panel, screen);
}

void PaintPanel(HostWindow mainWindow) {
    HWND window = static_cast<HWND>(mainWindow);
    if (!display.panel) return;
    PAINTSTRUCT paint;
    BeginPaint(window, &paint);
    EndPaint(window, &paint);
    // Emptying the panel's own update region keeps its white background painting from
    // covering the copied picture.
    ValidateRect(display.panel, nullptr);
    PAINTSTRUCT panelPaint;
    BeginPaint(display.panel, &panelPaint);
    PresentPanel();
    EndPaint(display.panel, &panelPaint);
}
