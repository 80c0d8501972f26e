#pragma once
// The panel: the back buffer of the panel control's client size, composed from the sprite
// sheet and a playback state, and presented onto the control in one copy. Set-up makes the
// back buffer, the panel font and the sprite sheet; tear-down releases them, each only if
// present. Drawing on a missing surface does nothing. Main thread only.
// Faces: panel_win32.cpp (a DIB section, BitBlt) and panel_headless.cpp (heap
// memory of headlessPanel's size, presents counted); the composition is portable
// (panel_compose.cpp), the text strips go through panel_text.h.
#include <cstdint>
#include <vector>

#include "playback/playback_state.h"
#include "text/host.h"

// Makes the back buffer (white, the panel's client size measured now, once), the panel font
// (string 1's face, or an installed Japanese Gothic face) and an empty white sprite sheet.
// It does not draw the default skin: SetUpPanel (player.h) calls RestoreDefaultSkin right
// after it, which fills the sheet with FillSheetWithBuiltinCells.
void SetUpDisplay(HostWindow panel);
// Releases the back buffer, the font and the sprite sheet (which unloads a skin module).
void TearDownDisplay();

// Brings the back buffer up to date with `state`.
void RecomposePanel(const PlaybackState& state);
// Copies the whole back buffer onto the panel.
void PresentPanel();
// The main window's paint request: empties both update regions, then presents.
void PaintPanel(HostWindow mainWindow);
// At every playback start: history mask 0, history lever 5, caption flag and colour 0, the
// title strip to be drawn again.
void ResetShownState();

// The headless face's panel: its size (what the program's dialog gets with the project's
// fonts, 306x92: the template's font with MS Gothic's geometry) and how often it was presented
// and painted.
struct HeadlessPanel {
    int width = 306;
    int height = 92;
    uint64_t presents = 0;
    uint64_t paints = 0;
};
extern HeadlessPanel headlessPanel;
// A shell without a window starts here: the panel at the program's size (306x92), set up
// (SetUpPanel), with the skin file `skin` active under `name932` (null: the default skin),
// and its first composition.
void StartHeadlessPanel(HostModule skin, const char* name932);
// The back buffer's pixels, row after row (0x00RRGGBB).
std::vector<uint32_t> BackBufferPixels();
