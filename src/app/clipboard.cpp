/*
 * Decides where over-long text is cut.
 */
#include "app/clipboard.h"

size_t KeptUnits(const char16_t* text, size_t units) {
    if (units <= kCommandBoxUnits) return units;
    size_t kept = kCommandBoxUnits;
    char16_t last = text[kept - 1];
    // Past the check above, `units` is at least 4097, so index 4096 can be read.
    char16_t next = text[kept];
    bool partsLineBreak = last == u'\r' && next == u'\n';
    bool partsPair = last >= 0xD800 && last <= 0xDBFF && next >= 0xDC00 && next <= 0xDFFF;
    return partsLineBreak || partsPair ? kept - 1 : kept;
}
