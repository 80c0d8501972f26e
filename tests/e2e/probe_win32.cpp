// kzprobe.exe: reads the running program's window from outside, for the end-to-end tests.
// It only looks (window texts, rectangles); every action goes through the X display as a
// user's would.
//   kzprobe state            one line per field: title, box, pane, button, rect, client, panel,
//                            the command box's first visible line
//   kzprobe wait TITLE MS [READY]  waits until a top-level window with that exact title
//                                  exists; creates the file READY once it is watching
//   kzprobe menu MS          waits until a popup menu is open
//   kzprobe fit EXE          makes EXE's main window (hidden) from its template in this prefix
//                            and checks that the label's and the button's texts fit their
//                            controls and that the dialog's and the panel's fonts have a glyph
//                            for every character of the program's Japanese texts
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

std::string Utf8(const std::wstring& w) {
    if (w.empty()) return {};
    int n = WideCharToMultiByte(CP_UTF8, 0, w.c_str(), static_cast<int>(w.size()), nullptr, 0,
                                nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.c_str(), static_cast<int>(w.size()), out.data(), n, nullptr,
                        nullptr);
    return out;
}

std::wstring Wide(const char* s) {
    int n = MultiByteToWideChar(CP_UTF8, 0, s, -1, nullptr, 0);
    std::wstring out(static_cast<size_t>(n > 0 ? n - 1 : 0), L'\0');
    if (n > 1) MultiByteToWideChar(CP_UTF8, 0, s, -1, out.data(), n);
    return out;
}

// WM_GETTEXT explicitly: GetWindowText of another process's window reads only its caption.
std::wstring TextOf(HWND w) {
    if (!w) return {};
    DWORD_PTR n = 0;
    if (!SendMessageTimeoutW(w, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &n)) return {};
    std::wstring out(static_cast<size_t>(n) + 1, L'\0');
    DWORD_PTR got = 0;
    SendMessageTimeoutW(w, WM_GETTEXT, n + 1, reinterpret_cast<LPARAM>(out.data()),
                        SMTO_ABORTIFHUNG, 2000, &got);
    out.resize(static_cast<size_t>(got));
    return out;
}

// Escapes CR, LF and backslash so that each field stays on one line.
std::string OneLine(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\\')
            out += "\\\\";
        else
            out += c;
    }
    return out;
}

HWND FindMain() {
    HWND found = nullptr;
    EnumWindows(
        [](HWND w, LPARAM p) -> BOOL {
            wchar_t cls[64];
            GetClassNameW(w, cls, 64);
            if (wcscmp(cls, L"#32770") == 0 && GetDlgItem(w, 1001) && GetDlgItem(w, 1000)) {
                *reinterpret_cast<HWND*>(p) = w;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

void Print(const char* key, const std::string& value) {
    std::string line = std::string(key) + "=" + OneLine(value) + "\n";
    DWORD written;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), line.data(), static_cast<DWORD>(line.size()),
              &written, nullptr);
}

std::string RectText(const RECT& r) {
    char b[80];
    snprintf(b, sizeof b, "%ld %ld %ld %ld", r.left, r.top, r.right, r.bottom);
    return b;
}

INT_PTR CALLBACK QuietDialog(HWND, UINT, WPARAM, LPARAM) {
    return FALSE;
}

// The characters of `text` that `dc`'s font has no glyph for (they would show as boxes).
std::wstring MissingGlyphs(HDC dc, const std::wstring& text) {
    std::wstring missing;
    for (wchar_t c : text) {
        WORD glyph = 0;
        if (c > 0x20 &&
            (GetGlyphIndicesW(dc, &c, 1, &glyph, GGI_MARK_NONEXISTING_GLYPHS) != 1 ||
             glyph == 0xFFFF) &&
            missing.find(c) == std::wstring::npos)
            missing += c;
    }
    return missing;
}

std::wstring FaceOf(HDC dc) {
    wchar_t face[LF_FACESIZE] = {};
    GetTextFaceW(dc, LF_FACESIZE, face);
    return face;
}

int CheckFit(const wchar_t* exe) {
    HMODULE program =
        LoadLibraryExW(exe, nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!program) {
        fwprintf(stderr, L"kzprobe: cannot open %ls (error %lu)\n", exe, GetLastError());
        return 2;
    }
    HWND dialog = CreateDialogParamW(program, MAKEINTRESOURCEW(101), nullptr, QuietDialog, 0);
    if (!dialog) {
        fwprintf(stderr, L"kzprobe: no dialog 101 in %ls (error %lu)\n", exe, GetLastError());
        return 2;
    }
    int failures = 0;
    HDC dc = GetDC(dialog);
    HGDIOBJ old =
        SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(dialog, WM_GETFONT, 0, 0)));
    // The texts the controls are made with, in the font they draw them with.
    for (int id : {1002, 1003}) {
        HWND control = GetDlgItem(dialog, id);
        std::wstring text = TextOf(control);
        SIZE extent{};
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
        RECT client{};
        GetClientRect(control, &client);
        bool fits = extent.cx <= client.right && extent.cy <= client.bottom;
        char line[200];
        snprintf(line, sizeof line, "%s %ldx%ld in %ldx%ld (%s)", Utf8(text).c_str(), extent.cx,
                 extent.cy, client.right, client.bottom, Utf8(FaceOf(dc)).c_str());
        Print(fits ? "fits" : "clipped", line);
        if (!fits) ++failures;
    }
    // Every Japanese text of the program (the label, the string table's messages and menu
    // items; string 30 is the display filter, never shown), in the dialog's font and in the
    // panel font as the program asks for it (string 1's face, 10 pixels).
    std::wstring japanese = TextOf(GetDlgItem(dialog, 1002));
    for (UINT id = 2; id < 64; ++id) {
        wchar_t buffer[512] = {};
        int n = LoadStringW(program, id, buffer, 512);
        std::wstring text(buffer, static_cast<size_t>(n > 0 ? n : 0));
        bool shownJapanese = id != 30 && std::any_of(text.begin(), text.end(),
                                                     [](wchar_t c) { return c >= 0x3000; });
        if (!shownJapanese) continue;
        japanese += text;
    }
    wchar_t panelFace[LF_FACESIZE] = {};
    LoadStringW(program, 1, panelFace, LF_FACESIZE);
    HFONT panelFont =
        CreateFontW(10, 0, 0, 0, FW_DONTCARE, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                    OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DRAFT_QUALITY, 0, panelFace);
    for (HGDIOBJ font : {reinterpret_cast<HGDIOBJ>(SendMessageW(dialog, WM_GETFONT, 0, 0)),
                         static_cast<HGDIOBJ>(panelFont)}) {
        SelectObject(dc, font);
        std::wstring missing = MissingGlyphs(dc, japanese);
        Print(missing.empty() ? "glyphs" : "no glyphs",
              Utf8(FaceOf(dc) + L": " + (missing.empty() ? japanese : missing)));
        if (!missing.empty()) ++failures;
    }
    SelectObject(dc, old);
    DeleteObject(panelFont);
    ReleaseDC(dialog, dc);
    DestroyWindow(dialog);
    return failures ? 1 : 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    (void)Wide;
    std::wstring cmd = argc > 1 ? argv[1] : L"";
    if (cmd == L"wait" && argc > 3) {
        DWORD limit = static_cast<DWORD>(_wtoi(argv[3]));
        // The caller may ask to be told, through a file, that the watch has begun.
        if (argc > 4) {
            HANDLE ready =
                CreateFileW(argv[4], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
            if (ready != INVALID_HANDLE_VALUE) CloseHandle(ready);
        }
        DWORD start = GetTickCount();
        for (;;) {
            HWND w = FindMain();
            if (w && TextOf(w) == argv[2]) return 0;
            if (GetTickCount() - start > limit) return 1;
            Sleep(5);
        }
    }
    if (cmd == L"chars" && argc > 2) {
        // Posts each UTF-16 unit (given in hex) to the command box as WM_CHAR, as the keyboard
        // would deliver typed text: no remapping of keys, so nothing can be dropped.
        HWND w = FindMain();
        if (!w) return 1;
        HWND box = GetDlgItem(w, 1001);
        for (int i = 2; i < argc; ++i) {
            auto unit = static_cast<WPARAM>(wcstoul(argv[i], nullptr, 16));
            if (!PostMessageW(box, WM_CHAR, unit, 1)) return 1;
        }
        return 0;
    }
    if (cmd == L"menu" && argc > 2) {
        // Waits until a popup menu is open on the screen.
        DWORD limit = static_cast<DWORD>(_wtoi(argv[2]));
        DWORD start = GetTickCount();
        for (;;) {
            HWND menu = FindWindowW(L"#32768", nullptr);
            if (menu && IsWindowVisible(menu)) return 0;
            if (GetTickCount() - start > limit) return 1;
            Sleep(5);
        }
    }
    if (cmd == L"state") {
        HWND w = FindMain();
        if (!w) return 1;
        Print("title", Utf8(TextOf(w)));
        Print("box", Utf8(TextOf(GetDlgItem(w, 1001))));
        Print("pane", Utf8(TextOf(GetDlgItem(w, 1004))));
        Print("button", Utf8(TextOf(GetDlgItem(w, 1003))));
        Print("label", Utf8(TextOf(GetDlgItem(w, 1002))));
        RECT r;
        GetWindowRect(w, &r);
        Print("rect", RectText(r));
        HWND panel = GetDlgItem(w, 1000);
        GetClientRect(panel, &r);
        Print("panelclient", RectText(r));
        POINT origin{0, 0};
        ClientToScreen(panel, &origin);
        char b[40];
        snprintf(b, sizeof b, "%ld %ld", origin.x, origin.y);
        Print("panelorigin", b);
        Print("visible", IsWindowVisible(w) ? "1" : "0");
        // The command box's first visible line (how far it has scrolled).
        DWORD_PTR firstLine = 0;
        SendMessageTimeoutW(GetDlgItem(w, 1001), EM_GETFIRSTVISIBLELINE, 0, 0, SMTO_ABORTIFHUNG,
                            2000, &firstLine);
        Print("boxfirstline", std::to_string(firstLine));
        // Screen rectangles of the command box, the play button and the message pane.
        for (int id : {1001, 1003, 1004}) {
            char key[16];
            snprintf(key, sizeof key, "rect%d", id);
            GetWindowRect(GetDlgItem(w, id), &r);
            Print(key, RectText(r));
        }
        wchar_t focusClass[32] = L"";
        HWND focus = nullptr;
        GUITHREADINFO gui{};
        gui.cbSize = sizeof gui;
        if (GetGUIThreadInfo(GetWindowThreadProcessId(w, nullptr), &gui)) focus = gui.hwndFocus;
        Print("focus", focus ? std::to_string(GetDlgCtrlID(focus)) : "");
        (void)focusClass;
        // The caption's close button: the rightmost caption button inside the fixed frame.
        GetWindowRect(w, &r);
        int frameX = GetSystemMetrics(SM_CXFIXEDFRAME), frameY = GetSystemMetrics(SM_CYFIXEDFRAME);
        int sizeX = GetSystemMetrics(SM_CXSIZE), sizeY = GetSystemMetrics(SM_CYSIZE);
        snprintf(b, sizeof b, "%ld %ld", r.right - frameX - sizeX / 2 - 1,
                 r.top + frameY + sizeY / 2);
        Print("closebutton", b);
        return 0;
    }
    if (cmd == L"fit" && argc > 2) return CheckFit(argv[2]);
    fwprintf(stderr, L"usage: kzprobe state | wait TITLE MS | menu MS | chars HEX... | fit EXE\n");
    return 2;
}
