#pragma once
// Small text helpers for tests: UTF-16 and code page 932 bytes shown readably in traces.
#include <string>

#include "text/text.h"

inline std::string ToUtf8(const std::u16string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        char32_t c = s[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < s.size()) {
            c = 0x10000 + ((c - 0xD800) << 10) + (s[++i] - 0xDC00);
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Code page 932 bytes of a UTF-16 text, through the program's own converter.
inline std::string To932(const std::u16string& s) {
    char* m = ToMultiByte(s.c_str());
    std::string out = m ? m : "";
    FreeText(m);
    return out;
}

inline std::u16string From932(const std::string& s) {
    char16_t* w = ToWide(s.c_str());
    std::u16string out = w ? w : u"";
    FreeText(w);
    return out;
}
