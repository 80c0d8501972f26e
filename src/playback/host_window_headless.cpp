// The window texts without a window: kept in headlessWindow.
#include "playback/headless.h"
#include "playback/host_window.h"

HeadlessWindow headlessWindow;

void SetMessagePaneText(HostWindow, const char* text932) {
    headlessWindow.messagePane = text932;
}

void SetMainWindowTitle(HostWindow, const char* text932) {
    headlessWindow.title = text932;
}

void SetPlayButtonText(HostWindow, const char* text932) {
    headlessWindow.playButton = text932;
}
