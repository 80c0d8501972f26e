#pragma once
// The panel: the back buffer of the panel control's client size, composed from the sprite
// sheet and the playback state, and presented onto the control in one copy. Set-up makes the
// back buffer, the panel font and the sprite sheet; tear-down releases them, each only if
// present. Drawing on a missing surface does nothing.
#include "app/host.h"

void SetUpDisplay(HostWindow panel);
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
