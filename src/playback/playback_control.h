#pragma once
// Play/stop: toggling parses the command box and starts a playback, or stops the running one.
// Each start takes a new playback serial; the 16 ms timer only posts kPlaybackTickMessage
// (wParam = serial) to the main window, whose procedure calls OnPlaybackTick, so every tick,
// the stop at the end of the list and every window text run on the main thread. A timer that
// cannot be made ends the playback at once; a parse error shows only in the message pane.
#include <cstdint>

#include "app/host.h"

// WM_APP + 1: one playback tick, wParam = the serial of the playback it belongs to.
inline constexpr unsigned kPlaybackTickMessage = 0x8001;

extern uint32_t playing;          // 1 from the start of a playback to its stop
extern uint32_t playbackTimerId;  // 0 when no timer runs
extern uint32_t playbackSerial;   // the latest playback; 0 before the first start

// The play/stop button (1003) and command 40010: stops a running playback, or reads and
// parses the command box and plays it.
void TogglePlayback(HostWindow mainWindow);
void StartPlayback(HostWindow mainWindow);
void StopPlayback(HostWindow mainWindow);

// The main window's handling of kPlaybackTickMessage: one step of the running playback;
// a tick of an earlier playback, or one that arrives after the stop, is dropped.
void OnPlaybackTick(HostWindow mainWindow, uint32_t playback);

// True while a playback runs (the main window stops it before it closes).
bool PlaybackRunning();
