#include "cli/skin_option.h"

#include <algorithm>
#include <string>

#include "text/utf8.h"

int ListBuiltinSkins(std::FILE* out) {
    size_t width = 0;
    for (size_t i = 0; i < BuiltinSkinCount(); ++i)
        width = std::max(width, BuiltinSkinAt(i).name.size());
    for (size_t i = 0; i < BuiltinSkinCount(); ++i) {
        BuiltinSkin b = BuiltinSkinAt(i);
        SkinFile skin;
        std::string family;
        if (OpenBuiltinSkin(b.name, skin)) family = Utf16ToUtf8(ReadSkinDescription(skin).family);
        std::fprintf(out, "%-*s  %s\n", static_cast<int>(width), b.name.c_str(), family.c_str());
    }
    return 0;
}
