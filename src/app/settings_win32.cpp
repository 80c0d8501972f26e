// The settings file through the Windows ini service.
//
// The file's bytes are code page 932 on every system. The ini service reads and writes a file
// without a byte-order mark in the system's ANSI code page, so each value crosses it as the
// ANSI reading of its 932 bytes: the service turns that back into the very same bytes. The
// path itself is UTF-16, so any folder name works.
#include <windows.h>

#include <cstring>

#include "app/main_window.h"
#include "app/settings.h"
#include "app/skins.h"
#include "display/player.h"
#include "text/text.h"

namespace {

constexpr size_t kProgramPathCapacity = 1024;
constexpr int kStartupCapacity = 260;

// The settings path of the running program, or false when none can be formed.
bool SettingsPath(wchar_t (&path)[kSettingsPathCapacity]) {
    path[0] = 0;
    wchar_t program[kProgramPathCapacity] = {};
    HMODULE module = static_cast<HMODULE>(programModule);
    DWORD n = GetModuleFileNameW(module, program, kProgramPathCapacity);
    if (n == 0 || n >= kProgramPathCapacity) return false;
    return SettingsPathFromProgramPath(reinterpret_cast<char16_t*>(program),
                                       reinterpret_cast<char16_t*>(path),
                                       kSettingsPathCapacity) != 0;
}

// The ANSI reading of 932 bytes, or null when it would not give the same bytes back (a
// system code page of several bytes per character other than 932 itself).
wchar_t* AnsiReading(const char* bytes) {
    int units = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, bytes, -1, nullptr, 0);
    if (units <= 0) return nullptr;
    auto* wide = static_cast<wchar_t*>(calloc(static_cast<size_t>(units), sizeof(wchar_t)));
    if (!wide) return nullptr;
    MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, bytes, -1, wide, units);
    char back[kStartupCapacity * 2] = {};
    BOOL lost = FALSE;
    int n = WideCharToMultiByte(CP_ACP, 0, wide, -1, back, sizeof back, nullptr, &lost);
    if (n <= 0 || lost || std::strcmp(back, bytes) != 0) {
        free(wide);
        return nullptr;
    }
    return wide;
}

// Where the window stands when it is neither minimised nor maximised, in screen coordinates:
// a minimised window is parked off-screen, and its place there must not be saved.
RECT NormalWindowRect(HWND window) {
    RECT r = {};
    GetWindowRect(window, &r);
    if (!IsIconic(window) && !IsZoomed(window)) return r;
    WINDOWPLACEMENT placement = {};
    placement.length = sizeof placement;
    if (!GetWindowPlacement(window, &placement)) return r;
    // The normal place is in workspace coordinates: relative to the work area of its monitor,
    // which a taskbar at the top or the left moves away from the monitor's corner.
    r = placement.rcNormalPosition;
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof monitor;
    if (GetMonitorInfoW(MonitorFromRect(&r, MONITOR_DEFAULTTOPRIMARY), &monitor)) {
        OffsetRect(&r, monitor.rcWork.left - monitor.rcMonitor.left,
                   monitor.rcWork.top - monitor.rcMonitor.top);
    }
    return r;
}

}  // namespace

void RestoreSettings(HostWindow mainWindow) {
    HWND window = static_cast<HWND>(mainWindow);
    wchar_t path[kSettingsPathCapacity];
    bool havePath = SettingsPath(path);

    int cx = GetSystemMetrics(SM_CXFULLSCREEN);
    int cy = GetSystemMetrics(SM_CYFULLSCREEN);
    RECT r = {};
    GetWindowRect(window, &r);
    ScreenPoint at = CentredPosition(r.left, r.top, r.right, r.bottom, cx, cy);

    char startup[kStartupCapacity] = {};
    if (havePath) {
        // The service's result is unsigned; the value written was signed.
        at.x = static_cast<int32_t>(GetPrivateProfileIntW(L"WinPos", L"X", at.x, path));
        at.y = static_cast<int32_t>(GetPrivateProfileIntW(L"WinPos", L"Y", at.y, path));
        wchar_t value[kStartupCapacity] = {};
        GetPrivateProfileStringW(L"Plugin", L"Startup", L"", value, kStartupCapacity, path);
        // Back to the file's own bytes, at most 259 of them.
        char bytes[kStartupCapacity * 2] = {};
        int n =
            WideCharToMultiByte(CP_ACP, 0, value, -1, bytes, sizeof bytes - 1, nullptr, nullptr);
        if (n > 0) std::memcpy(startup, bytes, kStartupCapacity - 1);
    }
    if (startup[0]) (void)LoadSkin(startup);
    // A place that no monitor shows any part of (a monitor since unplugged, a value written by
    // hand) would lose the window: it starts centred instead, as without a saved place.
    RECT there = {at.x, at.y, at.x + (r.right - r.left), at.y + (r.bottom - r.top)};
    if (!MonitorFromRect(&there, MONITOR_DEFAULTTONULL)) {
        at = CentredPosition(r.left, r.top, r.right, r.bottom, cx, cy);
    }
    SetWindowPos(window, HWND_TOP, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
}

void SaveSettings(HostWindow mainWindow) {
    wchar_t path[kSettingsPathCapacity];
    if (!SettingsPath(path)) return;
    RECT r = NormalWindowRect(static_cast<HWND>(mainWindow));
    char left[12];
    char top[12];
    IntToDecimal(r.left, left);
    IntToDecimal(r.top, top);
    wchar_t leftText[12] = {};
    wchar_t topText[12] = {};
    for (int i = 0; left[i]; ++i) leftText[i] = static_cast<wchar_t>(left[i]);
    for (int i = 0; top[i]; ++i) topText[i] = static_cast<wchar_t>(top[i]);
    WritePrivateProfileStringW(L"WinPos", L"X", leftText, path);
    WritePrivateProfileStringW(L"WinPos", L"Y", topText, path);
    // A name this system's code page cannot carry unchanged is not stored: the next start
    // then uses the default skin instead of a wrong name.
    wchar_t* name = AnsiReading(ProgramPlayer().panel.skin.currentSkinName);
    WritePrivateProfileStringW(L"Plugin", L"Startup", name ? name : L"", path);
    free(name);
}
