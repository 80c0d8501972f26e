// The playback's platform faces for the renderer: a timer that the renderer's simulated clock
// stands in for, and window texts kept in cliHost.
#include "cli/cli_faces.h"
#include "playback/host_window.h"
#include "playback/playback_timer.h"
#include "playback/text_cut.h"

uint32_t StartPlaybackTimer(HostWindow, uint32_t) {
    cliHost.timerRunning = 1;
    return 1;
}

void StopPlaybackTimer(uint32_t) {
    cliHost.timerRunning = 0;
}

void ReadCommandBox(HostWindow, char* out, size_t capacity) {
    if (capacity == 0) return;
    size_t n = WholeCharacterBytes932(cliHost.command932.c_str(), capacity - 1);
    cliHost.command932.copy(out, n);
    out[n] = 0;
}

void SetMessagePaneText(HostWindow, const char* text932) {
    cliHost.messagePane = text932;
}
void SetMainWindowTitle(HostWindow, const char* text932) {
    cliHost.title = text932;
}
void SetPlayButtonText(HostWindow, const char* text932) {
    cliHost.playButton = text932;
}
