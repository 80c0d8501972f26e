#pragma once
// The skins kazanami-cli has built in (skinfile/builtin_skins.h: the shipped DLLs compiled in),
// as its --skin option offers them: by name, and `--skin list` to say which there are.
#include <cstdio>

#include "skinfile/builtin_skins.h"

// What `--skin list` asks for.
inline constexpr char kSkinListWord[] = "list";

// The built-in skins, one a line: the name, then the game family that the skin says it is for.
// Returns the exit status (0).
int ListBuiltinSkins(std::FILE* out);
