#pragma once
// The player: one playback and the panel it is shown on, as one record that every shell
// drives through these functions and nothing of playback control directly. Each operation
// leaves the panel as the user is to see it: a start resets what the panel last showed, a
// tick that applied events recomposes and presents it, a stop redraws it idle. A player is
// zero at start (value-initialised) and owns its parsed list, its panel's memory and its skin
// module until it goes; the Windows program has one, kazanami-cli and the page as many as they
// play at once. Everything runs on the shell's main thread.
#include <cstdint>
#include <string>
#include <vector>

#include "display/panel.h"
#include "display/panel_compose.h"
#include "playback/headless.h"  // HeadlessWindow, the window texts of a shell without one
#include "playback/playback.h"
#include "playback/playback_control.h"  // kPlaybackTickMessage, for the shells' main windows
#include "text/host.h"

struct Player {
    PlaybackContext playback;
    Panel panel;

    Player() = default;
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;
    ~Player() { TearDownDisplay(panel); }
};

// Start-up of the panel, in two halves around the shell's choice of skin: the text code page,
// the default filter set (string 30), the display on the panel control `control` with the
// default skin and a shown state as at the program's start; then the reset playback state and
// its first composition. A second set-up (a shell that plays many commands) releases the
// first one.
void SetUpPanel(Player& player, HostWindow control);
void ShowFirstPanel(Player& player);

// Plays `command` (UTF-16, the command box's text; null reads as empty): cut and parsed as the
// command box gives it, the listing or the message shown in `mainWindow`'s message pane, and,
// when it parsed, a playback started. A running playback is stopped first; while a parse runs
// nothing happens.
void PlayCommand(Player& player, HostWindow mainWindow, const char16_t* command);
// Stops the running playback and shows the idle panel.
void StopPlaying(Player& player, HostWindow mainWindow);
// The main window's tick message: one tick of the playback with serial `playback`.
void HandlePlaybackTick(Player& player, HostWindow mainWindow, uint32_t playback);
// True from a playback's start to its stop.
bool Playing(const Player& player);
// True while the player's parser runs (a command cannot be played then).
bool ParseRunning(const Player& player);

// Parses `command` as PlayCommand does, without playing it: the listing or the message shown
// in `mainWindow`'s message pane, the list kept until the next parse. 0 on success, 1 on
// failure (the message in the script context's errorText).
[[nodiscard]] int ParsePlayerCommand(Player& player, HostWindow mainWindow,
                                     const char16_t* command);

// Recomposes the panel from the playback state and presents it (after a skin change).
void RedrawPanel(Player& player);

// Skins, with the playback's filter sets: the opened `module` in use under `name932` (the
// player owns it from here on), or the program's own icons again (sprite_sheet.h).
void ActivateSkin(Player& player, HostModule module, const char* name932);
void RestoreDefaultSkin(Player& player);

// The text that the parser reads of `command` (null reads as empty): the command box's 1023
// bytes of code page 932, its first line.
std::u16string PlayedLine(const char16_t* command);

// For shells that tick the playback themselves (the headless timer), on their own clock:
// delivers up to `ticks` ticks of the running playback, as its timer would. A run of
// countdown ticks draws nothing, so it passes at once. Returns the number delivered before the
// playback stopped (the stop's tick included).
uint64_t DeliverTicks(Player& player, HostWindow mainWindow, uint64_t ticks);
// The same without a clock: plays the playback that PlayCommand started through to its stop.
// Every tick that is no countdown goes through HandlePlaybackTick and is then reported to
// `afterTick` (if given) with its number (1: the first tick) and `context`; the last one
// reported is the stop's. Returns the stop's tick, 0 when nothing was playing.
using AfterTick = void (*)(uint64_t tick, void* context);
uint64_t PlayToStop(Player& player, HostWindow mainWindow, AfterTick afterTick, void* context);

// Live input shown on the panel while no playback runs, one tick of it: the lever (1..9) and
// the buttons held (bit n: button n), drawn when they change, and the tick counted for the
// newest history row with the history's counts; ShowIdleState puts the idle panel back.
void ShowLiveState(Player& player, uint32_t lever, uint32_t buttons);
void ShowIdleState(Player& player);

// --- Headless face (player_headless.cpp) ----------------------------------------------------
// A shell without a window starts here: the panel at the program's size (306x92), set up
// (SetUpPanel), with the skin file `skin` active under `name932` (null: the default skin),
// and its first composition.
void StartHeadlessPanel(Player& player, HostModule skin, const char* name932);

// A playback's frames captured without a clock: each picture that changed becomes a frame,
// which lasts until the next one; the last (the stop's idle picture) lasts to the stop.
struct CapturedFrame {
    uint64_t startTick = 0;  // the tick that drew it; tick 1 is the first tick of the playback
    uint64_t ticks = 0;      // how long it stays
    std::vector<uint32_t> pixels;  // 0x00RRGGBB, the back buffer's size; empty unless kept
};
struct PanelCapture {
    uint64_t totalTicks = 0;  // ticks from the start to the stop, the stop's tick included
    std::vector<CapturedFrame> frames;
};
// Called every 2^20 ticks or so of a long capture with the ticks played so far.
using CaptureProgress = void (*)(uint64_t ticks);
// Plays the playback that PlayCommand started through to its stop (PlayToStop), capturing the
// back buffer after every tick that presented it; a picture like the one before is no new
// frame. `keepPixels` keeps each frame's pixels; without it only the ticks are captured. With
// nothing playing (no events) the capture is one frame of one tick, the idle panel.
PanelCapture CaptureToStop(Player& player, HostWindow mainWindow, bool keepPixels,
                           CaptureProgress progress = nullptr);
