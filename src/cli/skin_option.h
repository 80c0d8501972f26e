#pragma once
// kazanami-cli's --skin: a built-in skin (skinfile/builtin_skins.h: the shipped DLLs compiled
// in) by its name or a skin module file, and `--skin list` to say which skins are built in.
#include <cstdio>
#include <string>

#include "skinfile/builtin_skins.h"

// What `--skin list` asks for.
inline constexpr char kSkinListWord[] = "list";

// The built-in skins, one a line: the name, then the game family that the skin says it is for.
// Returns the exit status (0).
int ListBuiltinSkins(std::FILE* out);

// What --skin '' is told: an empty word names no skin.
inline constexpr char kSkinNeedsAName[] =
    "--skin takes the name of a built-in skin or a skin file, not an empty word";

// --skin's value at the time it is read: `list` lists the built-in skins and ends the run (0),
// an empty word is wrong use; kGoOn (-1) for the name of a skin, kept in `skin`.
int TakeSkin(const std::string& value, std::string& skin);

// Opens the skin SKIN names: a built-in skin by its name, else a skin module file. The name
// kept as the program's current skin name is the file's (a built-in skin's is NAME.dll, as its
// DLL beside the program is called). 0, or the exit status after saying why.
int OpenSkin(const std::string& given, SkinFile& skin, std::string& name932);
