#pragma once
// The panel: the back buffer of the panel control's client size, composed from the sprite
// sheet and the playback state, and presented onto the control in one copy. Set-up makes the
// back buffer, the panel font and the sprite sheet; tear-down releases them, each only if
// present. Drawing on a missing surface does nothing. Main thread only.
// Faces: panel_win32.cpp; the portable composition is in panel_compose.cpp.
#include "app/host.h"

// Makes the back buffer (white, the panel's client size measured now, once), the panel font
// (string 1's face, or an installed Japanese Gothic face) and an empty white sprite sheet.
// It does not draw the default skin: the window's initialisation calls RestoreDefaultSkin
// right after it, which fills the sheet with FillSheetWithBuiltinCells.
void SetUpDisplay(HostWindow panel);
// Releases the back buffer, the font and the sprite sheet (which unloads a skin module).
void TearDownDisplay();

// Brings the back buffer up to date with the playback state.
void RecomposePanel();
// Copies the whole back buffer onto the panel.
void PresentPanel();
// The main window's paint request: empties both update regions, then presents.
void PaintPanel(HostWindow mainWindow);
// At every playback start: history mask 0, history lever 5, caption flag and colour 0, the
// title strip to be drawn again.
void ResetShownState();
