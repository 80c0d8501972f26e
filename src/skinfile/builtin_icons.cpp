// The program's own icons, drawn at build time by tools/gen_icons.py and compiled in as their
// icon files (icon_<id>.ico).
#include <cstddef>
#include <cstdint>
#include <string>

#include "skinfile/skin_file.h"

namespace {
struct EmbeddedFile {
    const char* name;
    const unsigned char* bytes;
    size_t size;
};
#include "builtin_icons.inc"
}  // namespace

ByteSpan BuiltinIconFile(uint32_t id) {
    const std::string name = "icon_" + std::to_string(id) + ".ico";
    for (const EmbeddedFile& icon : kBuiltinIcons) {
        if (name == icon.name) return ByteSpan{icon.bytes, icon.size};
    }
    return ByteSpan{};
}
