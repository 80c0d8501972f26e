#pragma once
// The settings file beside the program: where the main window stood and which skin was in
// use. RestoreSettings reads it once at window initialisation and SaveSettings writes it
// once at close, both through the platform's ini service; nothing is kept in memory. A
// missing file, section or key gives its default; a failed write is lost without a message.
#include <cstddef>
#include <cstdint>

#include "text/host.h"

// Longest settings path, terminator included, in UTF-16 code units.
inline constexpr size_t kSettingsPathCapacity = 260;

// The settings path of a program path: the extension replaced by "ini" and A..Z of the base
// name lower-cased (the directory and every other character keep their form). Writes a
// zero-terminated result to `out` and returns its length in units; returns 0 with `out`
// empty when the file name has no extension, or when the result and its terminator would
// not fit `capacity` or kSettingsPathCapacity units.
size_t SettingsPathFromProgramPath(const char16_t* programPath, char16_t* out, size_t capacity);

struct ScreenPoint {
    int32_t x;
    int32_t y;
};

// The default window position: ((left + screenWidth - right) / 2, (top + screenHeight -
// bottom) / 2) in signed 32-bit arithmetic (wrapping), the quotient truncated toward zero.
ScreenPoint CentredPosition(int32_t left, int32_t top, int32_t right, int32_t bottom,
                            int32_t screenWidth, int32_t screenHeight);

// Loads the startup skin (when one is named) and moves the hidden main window to its saved
// place, or centres it in the full-screen client area when none is saved or no monitor shows
// any part of the saved place.
void RestoreSettings(HostWindow mainWindow);
// Writes the left and top of the main window's normal place (where it stands when neither
// minimised nor maximised) and the current skin name.
void SaveSettings(HostWindow mainWindow);
