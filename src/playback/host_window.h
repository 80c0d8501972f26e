#pragma once
// host_window.h: the main window's texts that playback reads and writes, in code page 932.
// The face converts to and from UTF-16 and uses the wide window calls, so Japanese shows on
// any system. Face: host_window_win32.cpp; tests link a double. A missing control reads as
// the empty text and ignores writes.
#include <cstddef>

#include "app/host.h"

// The command box (control 1001) as at most `capacity` - 1 bytes of 932 text, cut in whole
// characters, zero-terminated.
void ReadCommandBox(HostWindow mainWindow, char* out, size_t capacity);
// The message pane (control 1004), the window's title, the play/stop button (control 1003).
void SetMessagePaneText(HostWindow mainWindow, const char* text932);
void SetMainWindowTitle(HostWindow mainWindow, const char* text932);
void SetPlayButtonText(HostWindow mainWindow, const char* text932);
