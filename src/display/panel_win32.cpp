// The panel on Windows: the back buffer is a 32-bit top-down DIB section of the panel's
// client size in a memory DC with the panel font selected, so that the portable composition
// writes its pixels and DrawTextExW writes the text strips; presenting is one BitBlt.
#include <windows.h>

#include "display/dib_section_win32.h"
#include "display/panel.h"
#include "display/panel_compose.h"
#include "display/panel_text.h"
#include "display/sprite_sheet.h"
#include "text/text.h"

namespace {

struct DisplayResources {
    HFONT panelFont;
    HDC backBufferSurface;
    HBITMAP backBufferBitmap;
    HWND panel;
};
DisplayResources display;

int CALLBACK NoteFace(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

bool FaceInstalled(HDC dc, const wchar_t* face) {
    LOGFONTW query{};
    query.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(query.lfFaceName, face, LF_FACESIZE);
    bool found = false;
    EnumFontFamiliesExW(dc, &query, NoteFace, reinterpret_cast<LPARAM>(&found), 0);
    return found;
}

// The face of string 1 where it is installed, else the first installed Japanese Gothic face.
HFONT CreatePanelFont(HDC dc) {
    static const wchar_t* const kFallbackFaces[] = {L"ＭＳ Ｐゴシック", L"MS PGothic",
                                                    L"IPAPGothic",      L"ＭＳ ゴシック",
                                                    L"MS Gothic",       L"IPAGothic"};
    wchar_t face[LF_FACESIZE] = {};
    char16_t* named = ToWide(LoadText(kStrPanelFontFace));
    if (named) lstrcpynW(face, reinterpret_cast<const wchar_t*>(named), LF_FACESIZE);
    FreeText(named);
    if (!FaceInstalled(dc, face)) {
        for (const wchar_t* fallback : kFallbackFaces) {
            if (FaceInstalled(dc, fallback)) {
                lstrcpynW(face, fallback, LF_FACESIZE);
                break;
            }
        }
    }
    return CreateFontW(10, 0, 0, 0, FW_DONTCARE, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DRAFT_QUALITY, 0, face);
}

}  // namespace

void SetUpDisplay(HostWindow panel) {
    display.panel = static_cast<HWND>(panel);
    HDC screen = GetDC(display.panel);
    display.panelFont = CreatePanelFont(screen);

    RECT client{};
    GetClientRect(display.panel, &client);
    backBuffer = CreateDibSurface(screen, client.right, client.bottom, display.backBufferSurface,
                                  display.backBufferBitmap);
    FillPixels(backBuffer, {0, 0, client.right, client.bottom}, kWhitePixel);

    CreateSpriteSheet(screen, {0, 0, kSheetWidth, kSheetHeight});
    ReleaseDC(display.panel, screen);
    if (display.backBufferSurface && display.panelFont)
        SelectObject(display.backBufferSurface, display.panelFont);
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
    if (display.panelFont) {
        DeleteObject(display.panelFont);
        display.panelFont = nullptr;
    }
    ReleaseSpriteSheet();
}

void DrawPanelText(Surface& target, Rect r, const char* text932, uint32_t backgroundColorRef) {
    if (!display.backBufferSurface || !target.pixels || target.pixels != backBuffer.pixels) return;
    char16_t* text = ToWide(text932);
    if (!text) return;
    SetBkColor(display.backBufferSurface, backgroundColorRef);
    RECT box{r.left, r.top, r.right, r.bottom};
    DrawTextExW(display.backBufferSurface, reinterpret_cast<wchar_t*>(text), -1, &box,
                DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, nullptr);
    FreeText(text);
    // The composition may touch these pixels next.
    GdiFlush();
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
