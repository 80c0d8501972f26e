#pragma once
// The icons of the sprite sheet's cells: the program's own and a skin module's, drawn into
// a sheet (sprite_sheet.h) at their cells, and a skin module's strings. The sheet calls
// them; a missing sheet makes every drawing do nothing. Faces: cell_icons_win32.cpp
// (LoadImageW + DrawIconEx, the program's icons kept until the sheet is released,
// LoadStringW, FreeLibrary) and cell_icons_headless.cpp (skin files and the built-in icons
// read by the skin-file reader, the module being a const SkinFile* that its opener owns).
#include <cstdint>

#include "display/sprite_sheet.h"
#include "text/host.h"

// Draws the program's own icon of the cell at the kind's size, with its mask, into the cell
// (white, or the fill of FillSheetPendingOver). A face may copy the picture from a cell of the
// same kind and icon that builtinCells marks instead (the seven buttons share one released and
// one pressed icon).
void DrawBuiltinCell(SpriteSheet& sheet, int kind, int index);
// The same from a skin module with the skin's id: 1 when drawn, 0 when the module has no
// such icon (the cell is left as it was).
[[nodiscard]] int DrawSkinCell(SpriteSheet& sheet, HostModule module, int kind, int index);
// Gives back what the face keeps for drawing the program's icons; the sheet calls it as it is
// released, before its memory goes.
void ReleaseCellIcons(SpriteSheet& sheet);
// String `id` of a skin module as code page 932 in at most 255 bytes, cut in whole
// characters; empty when the skin has none.
void LoadSkinModuleString(HostModule module, uint32_t id, char (&out)[kSkinStringSize]);
// Gives a skin module back (the loader's unload); null does nothing.
void ReleaseSkinModule(HostModule module);
