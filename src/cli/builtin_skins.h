#pragma once
// The sample skins built into kazanami-cli, by name (`arcade`): the icon files and strings that
// their DLLs are built from (skins/<name>/), compiled in by tools/embed_skins.py, so a skin
// reads as its DLL does, pixel for pixel. The data is static; a SkinFile opened here only
// points at it.
#include <string>

#include "skinfile/skin_file.h"

// Opens the built-in skin `name`; false when there is none of that name.
[[nodiscard]] bool OpenBuiltinSkin(const std::string& name, SkinFile& skin);
// The built-in skins' names, separated by ", ".
std::string BuiltinSkinNames();
