#pragma once
// The player: playback control and the panel together, for every shell. Each operation leaves
// the panel as the user is to see it: a start resets what the panel last showed, a tick that
// applied events recomposes and presents it, a stop redraws it idle. The shells call these
// and nothing of playback control directly; everything runs on the shell's main thread.
#include <cstdint>
#include <vector>

#include "text/host.h"

// Start-up of the panel, in two halves around the shell's choice of skin: the text code page,
// the default filter set (string 30), the display on `panel` with the default skin and a shown
// state as at the program's start; then the reset playback state and its first composition.
// A second set-up (a shell that plays many commands) releases the first one.
void SetUpPanel(HostWindow panel);
void ShowFirstPanel();

// Plays `command` (UTF-16, the command box's text; null reads as empty): cut and parsed as the
// command box gives it, the listing or the message shown, and, when it parsed, a playback
// started. A running playback is stopped first; while a parse runs nothing happens.
void PlayCommand(HostWindow mainWindow, const char16_t* command);
// Stops the running playback and shows the idle panel.
void StopPlaying(HostWindow mainWindow);
// The main window's tick message: one tick of the playback with serial `playback`.
void HandlePlaybackTick(HostWindow mainWindow, uint32_t playback);

// Recomposes the panel from the playback state and presents it (after a skin change).
void RedrawPanel();

// For shells that tick the playback themselves (the headless timer), without a clock: plays
// the playback that PlayCommand started through to its stop. A run of countdown ticks draws
// nothing, so it passes at once; every other tick goes through HandlePlaybackTick and is then
// reported to `afterTick` (if given) with its number (1: the first tick) and `context`; the
// last one reported is the stop's. Returns the stop's tick, 0 when nothing was playing.
using AfterTick = void (*)(uint64_t tick, void* context);
uint64_t PlayToStop(HostWindow mainWindow, AfterTick afterTick, void* context);

// --- Headless face (player_headless.cpp) ----------------------------------------------------
// A playback recorded without a clock: each picture that changed becomes a frame, which lasts
// until the next one; the last (the stop's idle picture) lasts to the stop.
struct RecordedFrame {
    uint64_t startTick = 0;  // the tick that drew it; tick 1 is the first tick of the playback
    uint64_t ticks = 0;      // how long it stays
    std::vector<uint32_t> pixels;  // 0x00RRGGBB, the back buffer's size; empty unless kept
};
struct PanelRecording {
    uint64_t totalTicks = 0;  // ticks from the start to the stop, the stop's tick included
    std::vector<RecordedFrame> frames;
};
// Called every 2^20 ticks or so of a long recording with the ticks played so far.
using RecordProgress = void (*)(uint64_t ticks);
// Plays the playback that PlayCommand started through to its stop (PlayToStop), recording the
// back buffer after every tick that presented it; a picture like the one before is no new
// frame. `keepPixels` keeps each frame's pixels; without it only the ticks are recorded. With
// nothing playing (no events) the recording is one frame of one tick, the idle panel.
PanelRecording RecordToStop(HostWindow mainWindow, bool keepPixels,
                            RecordProgress progress = nullptr);
