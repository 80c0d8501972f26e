#include "playback/playback_control.h"

#include "app/text.h"
#include "display/panel.h"
#include "playback/frame_stepper.h"
#include "playback/host_window.h"
#include "playback/playback_state.h"
#include "playback/playback_timer.h"
#include "script/event_list.h"

uint32_t playing;
uint32_t playbackTimerId;
uint32_t playbackSerial;

namespace {
constexpr uint32_t kPlayingTitle = 21;
constexpr uint32_t kPlayingButton = 22;
constexpr uint32_t kIdleTitle = 23;
constexpr uint32_t kIdleButton = 24;
constexpr size_t kCommandBoxBytes = 1024;  // 1023 bytes of text and the terminator
}  // namespace

void TogglePlayback(HostWindow mainWindow) {
    if (scriptContext.busy) return;
    if (playing) {
        StopPlayback(mainWindow);
        return;
    }
    char command[kCommandBoxBytes + 1];
    ZeroFill(command, sizeof command);
    ReadCommandBox(mainWindow, command, kCommandBoxBytes);
    command[kCommandBoxBytes] = 0;
    char16_t* wide = ToWide(command);
    if (!wide) return;
    int failed = ParseScript(scriptContext, wide);
    FreeText(wide);
    if (failed) {
        SetMessagePaneText(mainWindow, scriptContext.errorText);
        return;
    }
    SetMessagePaneText(mainWindow, scriptContext.listingText);
    StartPlayback(mainWindow);
}

void StartPlayback(HostWindow mainWindow) {
    if (!scriptContext.cursor) {
        StopPlayback(mainWindow);
        return;
    }
    ResetPlaybackState();
    ResetShownState();
    SetMainWindowTitle(mainWindow, LoadText(kPlayingTitle));
    SetPlayButtonText(mainWindow, LoadText(kPlayingButton));
    playing = 1;
    // A new serial first, so that ticks still queued from an earlier playback never count.
    if (++playbackSerial == 0) playbackSerial = 1;
    playbackTimerId = StartPlaybackTimer(mainWindow, playbackSerial);
    if (playbackTimerId == 0) StopPlayback(mainWindow);
}

void StopPlayback(HostWindow mainWindow) {
    playing = 0;
    if (playbackTimerId != 0) {
        StopPlaybackTimer(playbackTimerId);
        playbackTimerId = 0;
    }
    SetMainWindowTitle(mainWindow, LoadText(kIdleTitle));
    SetPlayButtonText(mainWindow, LoadText(kIdleButton));
    ResetPlaybackState();
    RecomposePanel();
    PresentPanel();
}

void OnPlaybackTick(HostWindow mainWindow, uint32_t playback) {
    if (playback != playbackSerial || !playing) return;
    StepPlayback(mainWindow);
}

bool PlaybackRunning() {
    return playing != 0;
}
