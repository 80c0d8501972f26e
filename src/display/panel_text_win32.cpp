// The panel's text strips on Windows: the panel font (string 1's face where it is installed,
// else the first installed Japanese Gothic face, 10 pixels) and DrawTextExW into the back
// buffer's DC (its device), which has the font selected (panel_win32.cpp). The font lives from
// OpenPanelFont, at the display's set-up, to ClosePanelFont, at its tear-down.
#include <windows.h>

#include <string>

#include "display/panel_text.h"
#include "display/panel_win32.h"
#include "text/text.h"

namespace {

HFONT panelFont;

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

}  // namespace

void OpenPanelFont() {
    if (panelFont) return;
    static const wchar_t* const kFallbackFaces[] = {L"ＭＳ Ｐゴシック", L"MS PGothic",
                                                    L"IPAPGothic",      L"ＭＳ ゴシック",
                                                    L"MS Gothic",       L"IPAGothic"};
    wchar_t face[LF_FACESIZE] = {};
    char16_t* named = ToWide(LoadText(kStrPanelFontFace));
    if (named) lstrcpynW(face, reinterpret_cast<const wchar_t*>(named), LF_FACESIZE);
    FreeText(named);
    HDC screen = GetDC(nullptr);
    if (!FaceInstalled(screen, face)) {
        for (const wchar_t* fallback : kFallbackFaces) {
            if (FaceInstalled(screen, fallback)) {
                lstrcpynW(face, fallback, LF_FACESIZE);
                break;
            }
        }
    }
    ReleaseDC(nullptr, screen);
    panelFont = CreateFontW(10, 0, 0, 0, FW_DONTCARE, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                            OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DRAFT_QUALITY, 0, face);
}

void ClosePanelFont() {
    if (!panelFont) return;
    DeleteObject(panelFont);
    panelFont = nullptr;
}

HFONT PanelFontHandle() {
    return panelFont;
}

int PanelTextWidth(const char* text932) {
    if (!panelFont || !text932 || !text932[0]) return 0;
    char16_t* text = ToWide(text932);
    if (!text) return 0;
    HDC dc = CreateCompatibleDC(nullptr);
    SIZE size{};
    if (dc) {
        HGDIOBJ old = SelectObject(dc, panelFont);
        GetTextExtentPoint32W(dc, reinterpret_cast<wchar_t*>(text),
                              static_cast<int>(std::char_traits<char16_t>::length(text)), &size);
        SelectObject(dc, old);
        DeleteDC(dc);
    }
    FreeText(text);
    return static_cast<int>(size.cx);
}

void DrawPanelText(Surface& target, Rect r, const char* text932, uint32_t backgroundColorRef) {
    // Only a surface with a DC of its own (the back buffer's, with the font selected).
    HDC surface = static_cast<HDC>(target.device);
    if (!surface || !target.pixels) return;
    char16_t* text = ToWide(text932);
    if (!text) return;
    SetBkColor(surface, backgroundColorRef);
    RECT box{r.left, r.top, r.right, r.bottom};
    DrawTextExW(surface, reinterpret_cast<wchar_t*>(text), -1, &box,
                DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, nullptr);
    FreeText(text);
    // The composition may touch these pixels next.
    GdiFlush();
}
