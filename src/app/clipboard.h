#pragma once
// The four commands on the whole text of the command box (control 1001 of the main window),
// whatever is selected. Copy puts the whole text on the clipboard as CF_TEXT (code page 932,
// with CF_LOCALE Japanese) and as CF_UNICODETEXT; paste replaces the whole text. The
// clipboard's blocks belong to it; every failure returns 0 and changes nothing.
#include <cstddef>

#include "text/host.h"

// The most the command box holds, in UTF-16 code units. Only the first 1023 bytes of its first
// line are ever played; the limit keeps the edit control responsive, as it wraps a long run of
// text in time that grows with the square of its length.
inline constexpr size_t kCommandBoxUnits = 4096;

// How many of the `units` code units of `text` the command box keeps: all of them up to
// kCommandBoxUnits, else that many, one less where the cut would part a CR from its LF or a
// surrogate pair.
size_t KeptUnits(const char16_t* text, size_t units);

// Focuses the command box and selects all of it. Always 0.
int SelectAll(HostWindow mainWindow);
// 1 when the clipboard received the box's text.
int CopyAll(HostWindow mainWindow);
// 1 when the box received the clipboard's text (CF_UNICODETEXT preferred, else CF_TEXT): at
// most kCommandBoxUnits of it, and when it had more, the message pane says how much was kept.
int PasteAll(HostWindow mainWindow);
// Copy all, then, only if that worked, empties the box. 1 when both happened.
int CutAll(HostWindow mainWindow);
