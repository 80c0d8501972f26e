// Character-type flags from Windows.
#include <windows.h>

#include "script/char_class.h"

uint32_t CharTypeFlags(char16_t unit) {
    WORD type = 0;
    wchar_t ch = static_cast<wchar_t>(unit);
    // The length of 1 means `ch` needs no terminator.
    if (!GetStringTypeW(CT_CTYPE1, &ch, 1, &type)) return 0;
    return type;
}
