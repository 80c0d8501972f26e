#pragma once
// Skins and the built-in icons without the platform: a skin DLL read into memory and its
// icons and strings 30/31 found by the portable resource reader, and the program's own icons
// (generated .ico files compiled into the renderer). Cells are drawn into a sheet surface the
// caller owns, over what is there (white after a fill), exactly one cell per call. A SkinFile
// owns the file's bytes; opening fails with a clear reason for a file that is not a module.
#include <cstdint>
#include <string>
#include <vector>

#include "cli/icon_image.h"
#include "cli/pe_resources.h"
#include "display/surface.h"

struct SkinFile {
    std::vector<uint8_t> bytes;
    PeFile pe;
};

// Reads and checks `path`; false with a reason such as "not a Windows module (no MZ header)".
[[nodiscard]] bool OpenSkinFile(const char* path, SkinFile& skin, std::string& error);
// The same on bytes already in memory (tests and the fuzzer).
[[nodiscard]] bool OpenSkinBytes(std::vector<uint8_t> bytes, SkinFile& skin, std::string& error);

// Icon group `groupId` at `size` pixels from the skin: the chosen image decoded.
[[nodiscard]] bool LoadSkinIcon(const SkinFile& skin, uint32_t groupId, int size,
                                IconPicture& picture, std::string& error);
// String `id` as the platform's multibyte string loader gives it: code page 932, at most 255
// bytes in whole characters, zero-filled; the empty text when the skin has no such string.
void LoadSkinString(const SkinFile& skin, uint32_t id, char (&out)[256]);

// One cell of the sprite sheet from the skin's icon (SkinIconId of the cell): true when drawn,
// false when the skin has no usable icon for it (the cell is left as it was).
bool DrawSkinIconCell(Surface& sheet, const SkinFile& skin, int kind, int index);
// One cell from the program's own icon (BuiltinIconId of the cell); false only if the
// built-in set lacks it.
bool DrawBuiltinIconCell(Surface& sheet, int kind, int index);

// The built-in icon file of `id` (an .ico image), or an empty span.
ByteSpan BuiltinIconFile(uint32_t id);
