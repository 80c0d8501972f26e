#pragma once
// Skins and the built-in icons without the platform: a skin DLL read into memory with its icons
// and strings found by the portable resource reader, and the program's own icons (generated
// .ico files compiled in). Icons come out decoded, for the display to draw. A SkinFile owns the
// file's bytes; opening fails with a clear reason for a file that is not a module.
#include <cstdint>
#include <string>
#include <vector>

#include "skinfile/icon_image.h"
#include "skinfile/pe_resources.h"

// An icon image decoded once, by where its bytes are, with the outcome (failures too).
struct DecodedImage {
    const uint8_t* data = nullptr;
    size_t size = 0;
    bool ok = false;
    IconPicture picture;
    std::string error;
};

struct SkinFile {
    std::vector<uint8_t> bytes;
    PeFile pe;
    // Every image decoded so far: an image that many groups or sizes share (a hostile skin can
    // point all 46 cells at one) is decoded only once. Filled by LoadSkinIcon.
    mutable std::vector<DecodedImage> decoded;
};

// Reads and checks `path`; false with a reason such as "not a Windows module (no MZ header)".
[[nodiscard]] bool OpenSkinFile(const char* path, SkinFile& skin, std::string& error);
// The same on bytes already in memory (tests and the fuzzer).
[[nodiscard]] bool OpenSkinBytes(std::vector<uint8_t> bytes, SkinFile& skin, std::string& error);

// Icon group `groupId` at `size` pixels from the skin: the chosen image decoded (once; a
// second request for the same image gets the first outcome).
[[nodiscard]] bool LoadSkinIcon(const SkinFile& skin, uint32_t groupId, int size,
                                IconPicture& picture, std::string& error);
// String `id` as the platform's multibyte string loader gives it: code page 932, at most 255
// bytes in whole characters, zero-filled; the empty text when the skin has no such string.
void LoadSkinString(const SkinFile& skin, uint32_t id, char (&out)[256]);

// What a skin says of itself (strings 32 and 40..46, text/resource_ids.h), as UTF-16: the game
// family it is drawn for and the names of buttons 0..6; empty where it says nothing.
struct SkinDescription {
    std::u16string family;
    std::u16string buttonNames[7];
};
SkinDescription ReadSkinDescription(const SkinFile& skin);

// The program's own icon `id` at `size` pixels, chosen as the platform's icon loader chooses;
// false only if the built-in set lacks it.
[[nodiscard]] bool LoadBuiltinIcon(uint32_t id, int size, IconPicture& picture, std::string& error);

// The built-in icon file of `id` (an .ico image), or an empty span.
ByteSpan BuiltinIconFile(uint32_t id);
