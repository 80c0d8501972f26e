// The program's own icons, drawn at build time by tools/gen_icons.py and compiled in.
#include <cstddef>
#include <cstdint>

#include "skinfile/skin_file.h"

namespace {
struct BuiltinIcon {
    uint32_t id;
    size_t size;
    const unsigned char* bytes;
};
#include "builtin_icons.inc"
}  // namespace

ByteSpan BuiltinIconFile(uint32_t id) {
    for (const BuiltinIcon& icon : kBuiltinIcons) {
        if (icon.id == id) return ByteSpan{icon.bytes, icon.size};
    }
    return ByteSpan{};
}
