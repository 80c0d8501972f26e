/*
 * Takes a playback from command text to its end. ParseCommand fills the script context,
 * StartPlayback needs the cursor this leaves, and OnPlaybackTick steps the list until the final
 * tick. That tick, a failed start and a caller's stop all go through StopPlayback, so the flag,
 * timer, titles and state are reset in one place.
 */
#include "playback/playback_control.h"

#include <cstring>

#include "playback/host_window.h"
#include "playback/playback_timer.h"
#include "text/text.h"
#include "text/text_cut.h"

bool CommandBoxBytes(const char16_t* command, char (&out)[kCommandBoxBytes + 1]) {
    ZeroFill(out, sizeof out);
    if (!command) return true;
    // ASCII is the same in code page 932, byte for byte: most commands need no conversion.
    size_t n = 0;
    while (command[n] && command[n] < 0x80 && n < kCommandBoxBytes - 1) ++n;
    // Only ASCII was met up to the terminator or the limit; what follows the limit would be cut
    // anyway.
    if (!command[n] || n == kCommandBoxBytes - 1) {
        for (size_t i = 0; i < n; ++i) out[i] = static_cast<char>(command[i]);
        return true;
    }
    char* bytes = ToMultiByte(command);
    if (!bytes) return false;
    // No terminator is copied: the zero fill above supplies it.
    std::memcpy(out, bytes, WholeCharacterBytes932(bytes, kCommandBoxBytes - 1));
    FreeText(bytes);
    return true;
}

int ParseCommand(PlaybackContext& playback, HostWindow mainWindow, const char16_t* command) {
    ScriptContext& script = playback.script;
    if (script.busy) return 1;
    // The parser sees what the command box holds, in UTF-16 again.
    char text[kCommandBoxBytes + 1];
    if (!CommandBoxBytes(command, text)) return 1;
    char16_t* wide = ToWide(text);
    if (!wide) return 1;
    int failed = ParseScript(script, wide);
    FreeText(wide);
    SetMessagePaneText(mainWindow, failed ? script.errorText : script.listingText);
    return failed;
}

StartResult StartPlayback(PlaybackContext& playback, HostWindow mainWindow) {
    if (!playback.script.cursor) {
        StopPlayback(playback, mainWindow);
        return kNothingToPlay;
    }
    PlaybackControl& control = playback.control;
    ResetPlaybackState(playback.state);
    SetMainWindowTitle(mainWindow, LoadText(kStrPlayingTitle));
    SetPlayButtonText(mainWindow, LoadText(kStrPlayingButton));
    // The counter skips 0 when it wraps, as 0 stands for no playback started yet.
    control.playing = 1;
    // A new serial first, so that ticks still queued from an earlier playback never count.
    if (++control.serial == 0) control.serial = 1;
    control.timerId = StartPlaybackTimer(mainWindow, control.serial);
    if (control.timerId == 0) {
        // With timerId 0, this leaves the timer alone and only undoes the flag, titles and state.
        StopPlayback(playback, mainWindow);
        return kNoTimer;
    }
    return kStarted;
}

void StopPlayback(PlaybackContext& playback, HostWindow mainWindow) {
    PlaybackControl& control = playback.control;
    control.playing = 0;
    if (control.timerId != 0) {
        StopPlaybackTimer(control.timerId);
        // Cleared so that a second stop does not stop the same timer again.
        control.timerId = 0;
    }
    SetMainWindowTitle(mainWindow, LoadText(kStrIdleTitle));
    SetPlayButtonText(mainWindow, LoadText(kStrIdleButton));
    ResetPlaybackState(playback.state);
}

TickResult OnPlaybackTick(PlaybackContext& playback, HostWindow mainWindow, uint32_t serial) {
    // The serial alone is not enough: a stop keeps it, so a tick queued before the stop still
    // carries the current one.
    if (serial != playback.control.serial || !playback.control.playing) return kTickIdle;
    TickResult result = StepPlayback(playback);
    if (result == kTickFinal) StopPlayback(playback, mainWindow);
    return result;
}

bool PlaybackRunning(const PlaybackContext& playback) {
    return playback.control.playing != 0;
}
