#pragma once
// host_window.h: the main window's texts that playback writes, in code page 932: the message
// pane, the window's title and the play/stop button. Faces: host_window_win32.cpp (the wide
// window calls after an explicit conversion, so Japanese shows on any system) and
// host_window_headless.cpp (the texts kept in a record, for shells without a window).
#include "text/host.h"

void SetMessagePaneText(HostWindow mainWindow, const char* text932);
void SetMainWindowTitle(HostWindow mainWindow, const char* text932);
void SetPlayButtonText(HostWindow mainWindow, const char* text932);
