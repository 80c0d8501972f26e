// A fake clock and fake window texts for the playback core: the timer never fires by itself
// (tests deliver ticks), and the window texts are kept in strings.
#include <cstring>

#include "playback/host_window.h"
#include "playback/playback_timer.h"
#include "playback/text_cut.h"
#include "playback_doubles.h"

uint32_t StartPlaybackTimer(HostWindow, uint32_t playback) {
    RecordPlaybackCall("StartTimer " + std::to_string(playback));
    uint32_t id = playbackNextTimerId;
    if (id) ++playbackNextTimerId;
    return id;
}

void StopPlaybackTimer(uint32_t timerId) {
    RecordPlaybackCall("StopTimer " + std::to_string(timerId));
}

void ReadCommandBox(HostWindow, char* out, size_t capacity) {
    RecordPlaybackCall("ReadBox " + std::to_string(capacity));
    std::memset(out, 0, capacity);
    std::memcpy(out, playbackCommandBox.c_str(),
                WholeCharacterBytes932(playbackCommandBox.c_str(), capacity - 1));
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
