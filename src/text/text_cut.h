#pragma once
// Cutting code page 932 text to a byte budget without splitting a double-byte character.
// Pure function on the caller's bytes; nothing is allocated and nothing can fail.
#include <cstddef>

// True for a byte that starts a double-byte character in code page 932.
inline bool IsLeadByte932(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// The number of bytes of `text` (NUL-terminated) that fit in `maxBytes` in whole characters.
inline size_t WholeCharacterBytes932(const char* text, size_t maxBytes) {
    size_t used = 0;
    while (text[used]) {
        // A lead byte right before the terminator is a broken character of one byte.
        size_t width =
            IsLeadByte932(static_cast<unsigned char>(text[used])) && text[used + 1] ? 2 : 1;
        if (used + width > maxBytes) break;
        used += width;
    }
    return used;
}
