// The sheet's icons without a platform: the program's own icons compiled into the skin-file
// reader, and skins read as files. A skin module here is a `const SkinFile*` that its opener
// owns and keeps alive while it is in use, so giving it back is the opener's business.
#include <string>

#include "display/cell_icons.h"
#include "display/icon_draw.h"
#include "display/sprite_sheet.h"
#include "skinfile/skin_file.h"

namespace {

bool DrawCell(SpriteSheet& sheet, int kind, int index, const IconPicture& picture) {
    Rect cell = CellRect(kind, index);
    if (!sheet.image.pixels || cell.right == cell.left) return false;
    DrawIconPicture(sheet.image, cell.left, cell.top, cell.right - cell.left, picture);
    return true;
}

}  // namespace

void DrawBuiltinCell(SpriteSheet& sheet, int kind, int index) {
    IconPicture picture;
    std::string error;
    if (LoadBuiltinIcon(static_cast<uint32_t>(BuiltinIconId(kind, index)), IconSize(kind), picture,
                        error))
        DrawCell(sheet, kind, index, picture);
}

int DrawSkinCell(SpriteSheet& sheet, HostModule module, int kind, int index) {
    if (!module || !sheet.image.pixels) return 0;
    IconPicture picture;
    std::string error;
    if (!LoadSkinIcon(*static_cast<const SkinFile*>(module),
                      static_cast<uint32_t>(SkinIconId(kind, index)), IconSize(kind), picture,
                      error))
        return 0;
    return DrawCell(sheet, kind, index, picture) ? 1 : 0;
}

void ReleaseCellIcons(SpriteSheet&) {}

void LoadSkinModuleString(HostModule module, uint32_t id, char (&out)[kSkinStringSize]) {
    if (!module) {
        out[0] = 0;
        return;
    }
    LoadSkinString(*static_cast<const SkinFile*>(module), id, out);
}

void ReleaseSkinModule(HostModule) {}
