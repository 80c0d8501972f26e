/*
 * Serves skin DLLs compiled in as a static table, by position for listing and by name for opening,
 * with names derived from the table's file names so that a listed name is also one that opens.
 */
#include "skinfile/builtin_skins.h"

#include <cstring>
#include <vector>

namespace {
struct EmbeddedFile {
    const char* name;
    const unsigned char* bytes;
    size_t size;
};
#include "builtin_skins.inc"

constexpr size_t kCount = sizeof kBuiltinSkins / sizeof *kBuiltinSkins;
}  // namespace

size_t BuiltinSkinCount() {
    return kCount;
}

BuiltinSkin BuiltinSkinAt(size_t i) {
    const EmbeddedFile& f = kBuiltinSkins[i];
    const std::string file = f.name;
    // The cut is four characters, "arcade.dll" giving "arcade", so a table name has to end in
    // ".dll".
    return {file.substr(0, file.size() - std::strlen(".dll")), file, {f.bytes, f.size}};
}

bool OpenBuiltinSkin(const std::string& name, SkinFile& skin) {
    for (const EmbeddedFile& f : kBuiltinSkins) {
        if (name + ".dll" != f.name) continue;
        std::string error;
        // The build made these files; a skin that did not open would fail its tests.
        return OpenSkinBytes(std::vector<uint8_t>(f.bytes, f.bytes + f.size), skin, error);
    }
    return false;
}

std::string BuiltinSkinNames() {
    std::string names;
    for (size_t i = 0; i < kCount; ++i) {
        if (!names.empty()) names += ", ";
        names += BuiltinSkinAt(i).name;
    }
    return names;
}
