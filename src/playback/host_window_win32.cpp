// The main window's texts through the wide window calls, converted explicitly from code page
// 932 to UTF-16 so that the system's ANSI code page plays no part. A missing control ignores
// the text.
#include <windows.h>

#include "playback/host_window.h"
#include "text/resource_ids.h"
#include "text/text.h"

namespace {

void SetText(HWND window, const char* text932) {
    if (!window) return;
    char16_t* wide = ToWide(text932);
    if (!wide) return;
    SetWindowTextW(window, reinterpret_cast<const wchar_t*>(wide));
    FreeText(wide);
}

}  // namespace

void SetMessagePaneText(HostWindow mainWindow, const char* text932) {
    SetText(GetDlgItem(static_cast<HWND>(mainWindow), KZ_CONTROL_MESSAGE_PANE), text932);
}

void SetMainWindowTitle(HostWindow mainWindow, const char* text932) {
    SetText(static_cast<HWND>(mainWindow), text932);
}

void SetPlayButtonText(HostWindow mainWindow, const char* text932) {
    SetText(GetDlgItem(static_cast<HWND>(mainWindow), KZ_CONTROL_PLAY_BUTTON), text932);
}
