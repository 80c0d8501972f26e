#pragma once
// The skins that the headless shells (kazanami-cli, the page) have built in: the very DLLs that
// the program's plugin\ and kazanami-cli's package hold, compiled in byte for byte and read by
// the skin-file reader like any other skin file. The bytes are static; opening one copies them
// into the SkinFile. Listed in the order the shells offer them: the sample skin, then the game
// panels.
#include <cstddef>
#include <string>

#include "skinfile/skin_file.h"

struct BuiltinSkin {
    std::string name;      // the name it is asked for by: "arcade", "sf6"
    std::string fileName;  // its DLL's: "arcade.dll"
    ByteSpan dll;
};

size_t BuiltinSkinCount();
// Skin `i` (below the count).
BuiltinSkin BuiltinSkinAt(size_t i);
// Opens the built-in skin `name` (exactly as listed, without ".dll"); false when there is none.
[[nodiscard]] bool OpenBuiltinSkin(const std::string& name, SkinFile& skin);
// The names, separated by ", ".
std::string BuiltinSkinNames();
