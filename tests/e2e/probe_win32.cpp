// kzprobe.exe: reads the running program's window from outside, for the end-to-end tests.
// It only looks (window texts, rectangles); every action goes through the X display as a
// user's would.
//   kzprobe state            one line per field: title, box, pane, button, rect, client, panel
//   kzprobe wait TITLE MS [READY]  waits until a top-level window with that exact title
//                                  exists; creates the file READY once it is watching
//   kzprobe menu MS          waits until a popup menu is open
#include <windows.h>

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
    fwprintf(stderr, L"usage: kzprobe state | wait TITLE MS | menu MS | chars HEX...\n");
    return 2;
}
