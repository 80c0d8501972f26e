// Feeds arbitrary bytes to the skin reader as a module file: every icon the sprite sheet asks
// for at every size it asks for, both skin strings, and the decoded pictures drawn into a
// cell. Any read outside the bytes is caught by the sanitizers; a picture that claims to be
// larger than the icon limit traps.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "display/icon_draw.h"
#include "skinfile/skin_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SkinFile skin;
    std::string error;
    if (!OpenSkinBytes(std::vector<uint8_t>(data, data + size), skin, error)) return 0;
    static uint32_t cell[48 * 48];
    Surface target{cell, 48, 48, 48};
    const uint32_t groups[] = {121, 122, 123, 124, 125, 126, 127, 201, 205, 209, 400, 403, 406};
    for (uint32_t id : groups) {
        for (int side : {16, 32, 48}) {
            IconPicture picture;
            if (!LoadSkinIcon(skin, id, side, picture, error)) continue;
            if (picture.width > kMaxIconSide || picture.height > kMaxIconSide) __builtin_trap();
            if (picture.color.size() != static_cast<size_t>(picture.width) * picture.height)
                __builtin_trap();
            DrawIconPicture(target, 0, 0, side, picture);
        }
    }
    char text[256];
    LoadSkinString(skin, 30, text);
    LoadSkinString(skin, 31, text);
    return 0;
}
