/*
 * Turns a command into a parsed event list and runs its playback, joining the parser, the playback
 * state, the timer and the window texts. ParseCommand works on scriptContext, and StartPlayback
 * begins only if that has a cursor. OnPlaybackTick then steps the state; a failed start and the
 * final tick both end in StopPlayback.
 */
#include "playback/playback_control.h"

#include <cstring>

#include "playback/host_window.h"
#include "playback/playback_state.h"
#include "playback/playback_timer.h"
#include "script/event_list.h"
#include "text/text.h"
#include "text/text_cut.h"

PlaybackControl playbackControl;

bool CommandBoxBytes(const char16_t* command, char (&out)[kCommandBoxBytes + 1]) {
    ZeroFill(out, sizeof out);
    if (!command) return true;
    // ASCII is the same in code page 932, byte for byte: most commands need no conversion.
    size_t n = 0;
    while (command[n] && command[n] < 0x80 && n < kCommandBoxBytes - 1) ++n;
    // The scan also halts at a unit of 0x80 or above, and only then is the conversion needed.
    // After 1023 ASCII units the box is full, so whatever follows would be cut anyway.
    if (!command[n] || n == kCommandBoxBytes - 1) {
        for (size_t i = 0; i < n; ++i) out[i] = static_cast<char>(command[i]);
        return true;
    }
    char* bytes = ToMultiByte(command);
    if (!bytes) return false;
    std::memcpy(out, bytes, WholeCharacterBytes932(bytes, kCommandBoxBytes - 1));
    FreeText(bytes);
    return true;
}

int ParseCommand(HostWindow mainWindow, const char16_t* command) {
    if (scriptContext.busy) return 1;
    // The parser sees what the command box holds, in UTF-16 again.
    char text[kCommandBoxBytes + 1];
    if (!CommandBoxBytes(command, text)) return 1;
    char16_t* wide = ToWide(text);
    if (!wide) return 1;
    int failed = ParseScript(scriptContext, wide);
    FreeText(wide);
    SetMessagePaneText(mainWindow, failed ? scriptContext.errorText : scriptContext.listingText);
    return failed;
}

StartResult StartPlayback(HostWindow mainWindow) {
    if (!scriptContext.cursor) {
        StopPlayback(mainWindow);
        return kNothingToPlay;
    }
    ResetPlaybackState();
    SetMainWindowTitle(mainWindow, LoadText(kStrPlayingTitle));
    SetPlayButtonText(mainWindow, LoadText(kStrPlayingButton));
    playbackControl.playing = 1;
    // A new serial first, so that ticks still queued from an earlier playback never count.
    if (++playbackControl.serial == 0) playbackControl.serial = 1;
    playbackControl.timerId = StartPlaybackTimer(mainWindow, playbackControl.serial);
    if (playbackControl.timerId == 0) {
        StopPlayback(mainWindow);
        return kNoTimer;
    }
    return kStarted;
}

// May run with nothing playing: a zero timerId skips the kill. The serial stays unchanged, so the
// cleared flag is what turns away a tick still queued.
void StopPlayback(HostWindow mainWindow) {
    playbackControl.playing = 0;
    if (playbackControl.timerId != 0) {
        StopPlaybackTimer(playbackControl.timerId);
        playbackControl.timerId = 0;
    }
    SetMainWindowTitle(mainWindow, LoadText(kStrIdleTitle));
    SetPlayButtonText(mainWindow, LoadText(kStrIdleButton));
    ResetPlaybackState();
}

TickResult OnPlaybackTick(HostWindow mainWindow, uint32_t playback) {
    if (playback != playbackControl.serial || !playbackControl.playing) return kTickIdle;
    TickResult result = StepPlayback();
    // The stop resets playbackState, so the caller learns of the final tick from the result alone.
    if (result == kTickFinal) StopPlayback(mainWindow);
    return result;
}

bool PlaybackRunning() {
    return playbackControl.playing != 0;
}
