// String table and code page 932 without the platform, for kazanami-cli, the web page and the
// native tests: the table generated from strings.txt, and code page 932 from a table that
// tools/gen_cp932.py writes at build time. It converts exactly as Windows does (the Windows
// tests hold the same cases to MultiByteToWideChar), where C libraries differ: glibc's CP932
// and emscripten's libc, which has no code page 932 at all.
//  - Reading: a lead byte takes the next byte as its trail unless that is NUL or past the end;
//    a pair, or a lead byte alone, that has no character becomes U+30FB.
//  - Writing: one code per UTF-16 unit; a unit with no code (a surrogate too) becomes '?'.
//    A character with two codes gets the one Windows writes (the generator's choice).
// Any other code page converts nothing.
#include <algorithm>
#include <cstring>
#include <string>

#include "text/text.h"

namespace {

struct StringEntry {
    uint32_t id;
    const char16_t* text;
};

const StringEntry kStrings[] = {
#include "string_table.inc"
};

#include "cp932_table.inc"

constexpr char16_t kNoCharacter = 0x30FB;
constexpr char kDefaultCharacter = '?';
constexpr int kTrails = kTrailLast - kTrailFirst + 1;

bool IsLeadByte(uint8_t b) {
    return kSingleByte[b] == 0xFFFF;
}

char16_t DoubleByte(uint8_t lead, uint8_t trail) {
    if (trail < kTrailFirst || trail > kTrailLast) return 0;
    int row = lead < 0xA0 ? lead - 0x81 : lead - 0xE0 + 31;
    return kDoubleByte[row * kTrails + (trail - kTrailFirst)];
}

// Every unit's code (a byte, or lead << 8 | trail); 0 where there is none (U+0000 is 0x00).
struct EncodeMap {
    uint16_t code[65536] = {};
    EncodeMap() {
        for (int b = 0; b < 256; ++b) {
            if (!IsLeadByte(static_cast<uint8_t>(b)))
                code[kSingleByte[b]] = static_cast<uint16_t>(b);
        }
        for (int lead = 0x81; lead <= 0xFC; ++lead) {
            if (!IsLeadByte(static_cast<uint8_t>(lead))) continue;
            for (int trail = kTrailFirst; trail <= kTrailLast; ++trail) {
                char16_t unit = DoubleByte(static_cast<uint8_t>(lead), static_cast<uint8_t>(trail));
                auto c = static_cast<uint16_t>(lead << 8 | trail);
                if (unit && !std::binary_search(std::begin(kDecodeOnly), std::end(kDecodeOnly), c))
                    code[unit] = c;
            }
        }
    }
};

const EncodeMap& Encoder() {
    static const EncodeMap map;
    return map;
}

template <typename Char>
int Deliver(const std::basic_string<Char>& text, Char* dst, int capacity) {
    int n = static_cast<int>(text.size());
    if (capacity == 0) return n;
    if (capacity < n) {
        std::memcpy(dst, text.data(), static_cast<size_t>(capacity) * sizeof(Char));
        return 0;
    }
    std::memcpy(dst, text.data(), static_cast<size_t>(n) * sizeof(Char));
    return n;
}

}  // namespace

int LoadStringEntry(uint32_t id, char16_t* out, int capacity) {
    if (capacity < 1) return 0;
    out[0] = 0;
    for (const auto& entry : kStrings) {
        if (entry.id != id) continue;
        int n = 0;
        while (entry.text[n] && n < capacity - 1) {
            out[n] = entry.text[n];
            ++n;
        }
        out[n] = 0;
        return n;
    }
    return 0;
}

int MultiByteToWide(uint32_t codePage, const char* src, int srcLength, char16_t* dst,
                    int capacity) {
    if (codePage != kProgramCodePage) return 0;
    size_t size = srcLength < 0 ? std::strlen(src) + 1 : static_cast<size_t>(srcLength);
    const auto* bytes = reinterpret_cast<const uint8_t*>(src);
    std::u16string wide;
    wide.reserve(size);
    for (size_t i = 0; i < size; ++i) {
        uint8_t b = bytes[i];
        if (!IsLeadByte(b)) {
            wide += static_cast<char16_t>(kSingleByte[b]);
        } else if (i + 1 < size && bytes[i + 1] != 0) {
            char16_t unit = DoubleByte(b, bytes[++i]);
            wide += unit ? unit : kNoCharacter;
        } else {
            wide += kNoCharacter;
        }
    }
    return Deliver(wide, dst, capacity);
}

int WideToMultiByte(uint32_t codePage, const char16_t* src, int srcLength, char* dst,
                    int capacity) {
    if (codePage != kProgramCodePage) return 0;
    size_t units = 0;
    if (srcLength < 0) {
        while (src[units]) ++units;
        ++units;
    } else {
        units = static_cast<size_t>(srcLength);
    }
    const EncodeMap& map = Encoder();
    std::string bytes;
    bytes.reserve(units * 2);
    for (size_t i = 0; i < units; ++i) {
        char16_t unit = src[i];
        uint16_t code = map.code[unit];
        if (code == 0 && unit != 0) {
            bytes += kDefaultCharacter;
        } else if (code > 0xFF) {
            bytes += static_cast<char>(code >> 8);
            bytes += static_cast<char>(code & 0xFF);
        } else {
            bytes += static_cast<char>(code);
        }
    }
    return Deliver(bytes, dst, capacity);
}
