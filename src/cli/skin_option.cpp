/*
 * Turns the value of a skin option into an open SkinFile plus the code page 932 file name that
 * goes with it. TakeSkin handles the word while options are read, either listing the built-in
 * skins or storing the value. OpenSkin later resolves the stored value, trying built-in names
 * before the file system.
 */
#include "cli/skin_option.h"

#include <algorithm>
#include <string>

#include "cli/arguments.h"
#include "cli/command_check.h"
#include "cli/render.h"
#include "cli/terminal_text.h"
#include "text/text.h"
#include "text/utf8.h"

namespace {

// The code page 932 bytes of a text, as the program holds a skin's file name.
std::string To932(const std::u16string& text) {
    char* bytes = ToMultiByte(text.c_str());
    std::string out = bytes ? bytes : "";
    FreeText(bytes);
    return out;
}

}  // namespace

int ListBuiltinSkins(std::FILE* out) {
    size_t width = 0;
    for (size_t i = 0; i < BuiltinSkinCount(); ++i)
        width = std::max(width, BuiltinSkinAt(i).name.size());
    for (size_t i = 0; i < BuiltinSkinCount(); ++i) {
        BuiltinSkin b = BuiltinSkinAt(i);
        SkinFile skin;
        std::string family;
        // A skin that does not open is still listed, with an empty family.
        if (OpenBuiltinSkin(b.name, skin)) family = Utf16ToUtf8(ReadSkinDescription(skin).family);
        std::fprintf(out, "%-*s  %s\n", static_cast<int>(width), b.name.c_str(), family.c_str());
    }
    return 0;
}

int OpenSkin(const std::string& given, SkinFile& skin, std::string& name932) {
    // A bare name prefers the built-in skin, so a file of the same name needs a slash, as in
    // "./name".
    if (given.find('/') == std::string::npos && OpenBuiltinSkin(given, skin)) {
        name932 = To932(CommandText(given + ".dll"));
        return kExitOk;
    }
    std::string error;
    if (!OpenSkinFile(given.c_str(), skin, error)) {
        // Only a bare word without .dll could have meant a built-in skin; "a.dll" or "dir/a" gets
        // the file's own error.
        if (given.find('/') == std::string::npos && !EndsWith(given, ".dll")) {
            TerminalPrintf(stderr,
                           "kazanami-cli: %s: no built-in skin of that name (there are %s) and "
                           "no such file\n",
                           given.c_str(), BuiltinSkinNames().c_str());
        } else {
            TerminalPrintf(stderr, "kazanami-cli: %s: %s\n", given.c_str(), error.c_str());
        }
        return kExitUsageOrIo;
    }
    if (skin.pe.resourceRva == 0) {
        TerminalPrintf(stderr, "kazanami-cli: %s: no resources; the built-in icons are used\n",
                       given.c_str());
    }
    // Keeps what follows the last slash: "skins/a.dll" gives "a.dll".
    size_t slash = given.find_last_of('/');
    name932 = To932(CommandText(slash == std::string::npos ? given : given.substr(slash + 1)));
    return kExitOk;
}

int TakeSkin(const std::string& value, std::string& skin) {
    if (value == kSkinListWord) return ListBuiltinSkins(stdout);
    if (value.empty()) return Usage(kSkinNeedsAName);
    skin = value;
    return kGoOn;
}
