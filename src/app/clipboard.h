#pragma once
// The four commands on the whole text of the command box (control 1001 of the main window),
// whatever is selected. Copy puts the whole text on the clipboard as CF_TEXT (code page 932,
// with CF_LOCALE Japanese) and as CF_UNICODETEXT; paste replaces the whole text. The
// clipboard's blocks belong to it; every failure returns 0 and changes nothing.
#include "text/host.h"

// Focuses the command box and selects all of it. Always 0.
int SelectAll(HostWindow mainWindow);
// 1 when the clipboard received the box's text.
int CopyAll(HostWindow mainWindow);
// 1 when the box received the clipboard's text (CF_UNICODETEXT preferred, else CF_TEXT).
int PasteAll(HostWindow mainWindow);
// Copy all, then, only if that worked, empties the box. 1 when both happened.
int CutAll(HostWindow mainWindow);
