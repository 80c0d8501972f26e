#pragma once
// Play/stop of one playback (playback.h): parsing a command as the command box holds it,
// starting a playback of the parsed list and stopping it. Each start takes a new playback serial;
// the 16 ms timer only posts kPlaybackTickMessage (wParam = serial) to the main window, whose
// procedure hands it on, so every tick, the stop at the end of the list and every window text run
// on the main thread. Playback never draws: each operation says what happened and the caller brings
// the panel up to date (display/player.h does both). A timer that cannot be made ends the playback
// at once; a parse error shows only in the message pane.
#include <cstdint>

#include "playback/frame_stepper.h"
#include "playback/playback.h"
#include "script/command_writer.h"
#include "text/host.h"

// WM_APP + 1: one playback tick, wParam = the serial of the playback it belongs to.
inline constexpr unsigned kPlaybackTickMessage = 0x8001;

// The command box's capacity: kCommandBytes of code page 932 text and the terminator.
inline constexpr int kCommandBoxBytes = static_cast<int>(kCommandBytes) + 1;

// `command` (UTF-16, null reads as empty) as the command box holds it: code page 932, at most
// 1023 bytes in whole characters, zero-filled to the end of `out`. False when memory runs out.
[[nodiscard]] bool CommandBoxBytes(const char16_t* command, char (&out)[kCommandBoxBytes + 1]);

// Parses `command` (UTF-16, null reads as empty) as the command box gives it to the parser:
// converted to code page 932, cut to 1023 bytes in whole characters and converted back. Shows
// the listing or the error message in the message pane. 0 on success, 1 on failure (also
// when the script context is busy or memory runs out, which show nothing).
[[nodiscard]] int ParseCommand(PlaybackContext& playback, HostWindow mainWindow,
                               const char16_t* command);

enum StartResult : int {
    kNothingToPlay = 0,  // the list is empty: the playback stopped at once
    kNoTimer = 1,        // no timer could be made: the playback stopped at once
    kStarted = 2,        // playing; the first tick comes one period later
};
// Starts playing the parsed list from its first event: state reset, playing titles, timer.
// Unless it returns kNothingToPlay, the panel's shown state is to be reset, and unless it
// returns kStarted, the panel is to be redrawn after the stop.
[[nodiscard]] StartResult StartPlayback(PlaybackContext& playback, HostWindow mainWindow);
// Clears the playing flag, kills the timer, puts the idle titles back and resets the playback
// state; the panel is to be redrawn.
void StopPlayback(PlaybackContext& playback, HostWindow mainWindow);

// One tick of the running playback, for the main window's kPlaybackTickMessage: a tick of an
// earlier playback, or one that arrives after the stop, is kTickIdle. On kTickFinal the
// playback has been stopped.
[[nodiscard]] TickResult OnPlaybackTick(PlaybackContext& playback, HostWindow mainWindow,
                                        uint32_t serial);

// True while a playback runs (the main window stops it before it closes).
bool PlaybackRunning(const PlaybackContext& playback);
