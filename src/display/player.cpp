#include "display/player.h"

#include "display/panel.h"
#include "display/panel_compose.h"
#include "display/sprite_sheet.h"
#include "playback/playback_control.h"
#include "playback/playback_state.h"
#include "playback/text_filter.h"
#include "script/event_list.h"
#include "text/text.h"

void SetUpPanel(HostWindow panel) {
    TearDownDisplay();
    SetTextCodePage();
    LoadDefaultFilterSet(LoadText(kStrFilterSet));
    SetUpDisplay(panel);
    RestoreDefaultSkin();
    shownState = ShownState{};
}

void ShowFirstPanel() {
    ResetPlaybackState();
    RecomposePanel(playbackState);
}

void RedrawPanel() {
    RecomposePanel(playbackState);
    PresentPanel();
}

void PlayCommand(HostWindow mainWindow, const char16_t* command) {
    if (scriptContext.busy) return;
    // The list is rebuilt only while no playback runs.
    if (PlaybackRunning()) StopPlaying(mainWindow);
    if (ParseCommand(mainWindow, command) != 0) return;
    StartResult started = StartPlayback(mainWindow);
    if (started != kNothingToPlay) ResetShownState();
    if (started != kStarted) RedrawPanel();
}

void StopPlaying(HostWindow mainWindow) {
    StopPlayback(mainWindow);
    RedrawPanel();
}

void HandlePlaybackTick(HostWindow mainWindow, uint32_t playback) {
    TickResult tick = OnPlaybackTick(mainWindow, playback);
    // A drawing tick shows its picture; the final tick has stopped and shows the idle one.
    if (tick == kTickDrew || tick == kTickFinal) RedrawPanel();
}

uint64_t PlayToStop(HostWindow mainWindow, AfterTick afterTick, void* context) {
    uint64_t tick = 0;
    while (PlaybackRunning()) {
        // A countdown tick only decrements the wait counter: the run is skipped in one step.
        tick += playbackState.waitCounter;
        playbackState.waitCounter = 0;
        ++tick;
        HandlePlaybackTick(mainWindow, playbackControl.serial);
        if (afterTick) afterTick(tick, context);
    }
    return tick;
}
