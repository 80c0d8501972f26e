#pragma once
// Small text helpers for tests: UTF-16 and code page 932 bytes shown readably in traces.
#include <string>

#include "text/text.h"
#include "text/utf8.h"

inline std::string ToUtf8(const std::u16string& s) {
    return Utf16ToUtf8(s);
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
