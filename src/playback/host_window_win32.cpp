// The main window's texts through the wide window calls, converted explicitly between code
// page 932 and UTF-16 so that the system's ANSI code page plays no part.
#include <windows.h>

#include <cstdlib>
#include <cstring>

#include "app/text.h"
#include "playback/host_window.h"
#include "playback/text_cut.h"

namespace {

constexpr int kCommandBoxId = 1001;
constexpr int kPlayButtonId = 1003;
constexpr int kMessagePaneId = 1004;

void SetText(HWND window, const char* text932) {
    if (!window) return;
    char16_t* wide = ToWide(text932);
    if (!wide) return;
    SetWindowTextW(window, reinterpret_cast<const wchar_t*>(wide));
    FreeText(wide);
}

}  // namespace

void ReadCommandBox(HostWindow mainWindow, char* out, size_t capacity) {
    if (capacity == 0) return;
    ZeroFill(out, capacity);
    HWND box = GetDlgItem(static_cast<HWND>(mainWindow), kCommandBoxId);
    if (!box) return;
    // The whole text first: how many units make 1023 bytes is known only after conversion.
    int units = GetWindowTextLengthW(box);
    if (units <= 0) return;
    auto* wide =
        static_cast<wchar_t*>(std::calloc(static_cast<size_t>(units) + 1, sizeof(wchar_t)));
    if (!wide) return;
    GetWindowTextW(box, wide, units + 1);
    char* bytes = ToMultiByte(reinterpret_cast<const char16_t*>(wide));
    std::free(wide);
    if (!bytes) return;
    std::memcpy(out, bytes, WholeCharacterBytes932(bytes, capacity - 1));
    FreeText(bytes);
}

void SetMessagePaneText(HostWindow mainWindow, const char* text932) {
    SetText(GetDlgItem(static_cast<HWND>(mainWindow), kMessagePaneId), text932);
}

void SetMainWindowTitle(HostWindow mainWindow, const char* text932) {
    SetText(static_cast<HWND>(mainWindow), text932);
}

void SetPlayButtonText(HostWindow mainWindow, const char* text932) {
    SetText(GetDlgItem(static_cast<HWND>(mainWindow), kPlayButtonId), text932);
}
