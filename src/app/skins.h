#pragma once
// Skins: resource-only modules in the plugin\ folder beside the program whose icons fill the
// sprite sheet and whose strings 30 and 31 fill the skin filter set and the skin exemption
// set. A skin is opened as resources only, so none of its code runs. The module handle and
// the current skin name live with the sprite sheet; a skin that cannot be opened leaves the
// default skin (the program's own icons, empty skin sets) in use.
#include <cstddef>

#include "text/host.h"

// Longest skin name in bytes of code page 932 (the current skin name holds 256 bytes).
inline constexpr size_t kMaxSkinNameBytes = 255;

// True for a plain file name: not empty, at most kMaxSkinNameBytes bytes, and, once read as
// code page 932, free of '\', '/' and ':' and neither "." nor "..". Any other name is treated
// as a missing file.
bool IsPlainSkinName(const char* name932);

// Switches to the skin plugin\<name932> (Windows): 1 when it is in use afterwards (also when it
// already was, under exactly these bytes: then nothing is redrawn), 0 when it could not be
// opened, in which case the default skin is restored. The current skin name becomes the file's
// name as the folder spells it, so that the menu ticks it and the settings keep that spelling.
[[nodiscard]] int LoadSkin(const char* name932);
// (RestoreDefaultSkin, in display/player.h, goes back to the program's own icons.)

// --- Platform face -------------------------------------------------------------------------
// The folder of the program's own file followed by `relative` (UTF-16), zero-terminated in
// `out`; returns its length, or 0 with `out` empty when it does not fit `capacity`.
size_t PathBesideProgram(const char16_t* relative, char16_t* out, size_t capacity);
