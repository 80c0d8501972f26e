#pragma once
// The panel: the back buffer of the panel control's client size, composed from the sprite
// sheet and a playback state, and presented onto the control in one copy. Set-up makes a
// panel record's back buffer, the panel font and its sprite sheet; tear-down releases them,
// each only if present. Drawing on a missing surface does nothing. Main thread only.
// Faces: panel_win32.cpp (a DIB section, BitBlt) and panel_headless.cpp (heap memory of the
// record's headless size, presents counted); the composition is portable (panel_compose.cpp),
// the text strips go through panel_text.h.
#include <cstdint>
#include <vector>

#include "display/panel_compose.h"
#include "playback/playback_state.h"
#include "text/host.h"

// Makes the back buffer (the panel's background, the client size of `control` measured now,
// once), the panel font (string 1's face, or an installed Japanese Gothic face) and an empty
// white sprite sheet. It does not draw the default skin: SetUpPanel (player.h) calls
// RestoreDefaultSkin right after it, which fills the sheet with FillSheetWithBuiltinCells.
void SetUpDisplay(Panel& panel, HostWindow control);
// Releases the back buffer, the font and the sprite sheet (which unloads a skin module).
void TearDownDisplay(Panel& panel);

// Brings the back buffer up to date with `state`.
void RecomposePanel(Panel& panel, const PlaybackState& state);
// Copies the whole back buffer onto the panel.
void PresentPanel(Panel& panel);
// The main window's paint request: empties both update regions, then presents.
void PaintPanel(Panel& panel, HostWindow mainWindow);
// At every playback start: history mask 0, history lever 5, caption flag and colour 0, the
// title strip to be drawn again; with the history's counts, the newest row counts from 0 again.
void ResetShownState(Panel& panel);
// With the history's counts, one tick more for the newest row, drawn; false when its count
// shows no change (the counts off, or the count at its most).
bool CountHistoryTick(Panel& panel);

// The back buffer's pixels, row after row (0x00RRGGBB).
std::vector<uint32_t> BackBufferPixels(const Panel& panel);
