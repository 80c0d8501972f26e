#include "app/skins.h"

#include <cstring>

#include "text/text.h"

bool IsPlainSkinName(const char* name932) {
    size_t bytes = std::strlen(name932);
    if (bytes == 0 || bytes > kMaxSkinNameBytes) return false;
    // Judge the name as it will reach the file system: in 932 the byte 0x5C is also the
    // second byte of many characters (such as U+30BD), which are no separators.
    char16_t* wide = ToWide(name932);
    if (!wide) return false;
    bool plain = wide[0] != 0;
    for (size_t i = 0; plain && wide[i]; ++i) {
        char16_t u = wide[i];
        if (u == u'\\' || u == u'/' || u == u':') plain = false;
    }
    // "." and ".." name folders, never a file in plugin\.
    if ((wide[0] == u'.' && wide[1] == 0) || (wide[0] == u'.' && wide[1] == u'.' && wide[2] == 0))
        plain = false;
    FreeText(wide);
    return plain;
}
