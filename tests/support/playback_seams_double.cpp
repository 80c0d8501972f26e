// A fake clock and fake window texts for the playback core, recording every call: the timer
// never fires by itself (tests deliver ticks), and the window texts are kept in strings.
#include "playback/host_window.h"
#include "playback/playback_timer.h"
#include "playback_doubles.h"

std::vector<std::string> playbackCalls;
bool playbackRecordCalls = true;
uint32_t playbackNextTimerId = 1;
std::string playbackTitle;
std::string playbackButtonText;
std::string playbackPaneText;

void ResetPlaybackDoubles() {
    playbackCalls.clear();
    playbackRecordCalls = true;
    playbackNextTimerId = 1;
    playbackTitle.clear();
    playbackButtonText.clear();
    playbackPaneText.clear();
}

void RecordPlaybackCall(const std::string& call) {
    if (playbackRecordCalls) playbackCalls.push_back(call);
}

uint32_t StartPlaybackTimer(HostWindow, uint32_t playback) {
    RecordPlaybackCall("StartTimer " + std::to_string(playback));
    uint32_t id = playbackNextTimerId;
    if (id) ++playbackNextTimerId;
    return id;
}

void StopPlaybackTimer(uint32_t timerId) {
    RecordPlaybackCall("StopTimer " + std::to_string(timerId));
}

void SetMessagePaneText(HostWindow, const char* text932) {
    playbackPaneText = text932;
    RecordPlaybackCall("Pane " + playbackPaneText);
}

void SetMainWindowTitle(HostWindow, const char* text932) {
    playbackTitle = text932;
    RecordPlaybackCall("Title " + playbackTitle);
}

void SetPlayButtonText(HostWindow, const char* text932) {
    playbackButtonText = text932;
    RecordPlaybackCall("Button " + playbackButtonText);
}
