/*
 * Finds a skin by exact, case-sensitive name in the table from builtin_skins.inc and passes its
 * icon and string arrays to OpenSkinIconFiles.
 */
#include "cli/builtin_skins.h"

#include <cstddef>

namespace {

struct BuiltinSkin {
    const char* name;
    const SkinIconFile* icons;
    size_t iconCount;
    const SkinString* strings;
    size_t stringCount;
};

#include "builtin_skins.inc"

}  // namespace

bool OpenBuiltinSkin(const std::string& name, SkinFile& skin) {
    for (const BuiltinSkin& b : kBuiltinSkins) {
        if (name != b.name) continue;
        OpenSkinIconFiles(std::vector<SkinIconFile>(b.icons, b.icons + b.iconCount),
                          std::vector<SkinString>(b.strings, b.strings + b.stringCount), skin);
        return true;
    }
    // No entry matched, so `skin` is left as the caller passed it.
    return false;
}

std::string BuiltinSkinNames() {
    std::string names;
    for (const BuiltinSkin& b : kBuiltinSkins) {
        if (!names.empty()) names += ", ";
        names += b.name;
    }
    return names;
}
