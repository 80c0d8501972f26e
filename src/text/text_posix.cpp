// String table and code pages for the native build: the table generated from strings.txt, and
// glibc's iconv under the code page's Windows name (CP932: the same mapping as Windows for
// every character the program's texts use). An unconvertible character becomes '?' (to the
// code page) or U+30FB (from it), as on Windows; a code page iconv does not know converts
// nothing.
#include <errno.h>
#include <iconv.h>

#include <cstdio>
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

// The converters of the code page last asked for, one pair per thread.
struct Converters {
    uint32_t codePage = 0;
    iconv_t toWide = reinterpret_cast<iconv_t>(-1);
    iconv_t toMulti = reinterpret_cast<iconv_t>(-1);
    ~Converters() { Close(); }
    void Close() {
        if (toWide != reinterpret_cast<iconv_t>(-1)) iconv_close(toWide);
        if (toMulti != reinterpret_cast<iconv_t>(-1)) iconv_close(toMulti);
        toWide = toMulti = reinterpret_cast<iconv_t>(-1);
    }
};

iconv_t Converter(uint32_t codePage, bool toWide) {
    thread_local Converters converters;
    if (converters.codePage != codePage) {
        converters.Close();
        char name[16];
        std::snprintf(name, sizeof name, "CP%u", static_cast<unsigned>(codePage));
        converters.toWide = iconv_open("UTF-16LE", name);
        converters.toMulti = iconv_open(name, "UTF-16LE");
        converters.codePage = codePage;
    }
    iconv_t cd = toWide ? converters.toWide : converters.toMulti;
    if (cd != reinterpret_cast<iconv_t>(-1)) iconv(cd, nullptr, nullptr, nullptr, nullptr);
    return cd;
}

// Converts `size` bytes from `in`, substituting `fallback` (with the width of one source
// unit `unit`) for every sequence that cannot be converted.
std::string Convert(uint32_t codePage, bool toWide, const char* in, size_t size,
                    const char* fallback, size_t fallbackSize, size_t unit) {
    std::string out;
    iconv_t cd = Converter(codePage, toWide);
    if (cd == reinterpret_cast<iconv_t>(-1)) return out;
    char buffer[256];
    char* src = const_cast<char*>(in);
    size_t left = size;
    while (left) {
        char* dst = buffer;
        size_t room = sizeof buffer;
        size_t r = iconv(cd, &src, &left, &dst, &room);
        out.append(buffer, static_cast<size_t>(dst - buffer));
        if (r == static_cast<size_t>(-1) && errno != E2BIG) {
            out.append(fallback, fallbackSize);
            size_t skip = unit < left ? unit : left;
            src += skip;
            left -= skip;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    return out;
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
    size_t size = srcLength < 0 ? std::strlen(src) + 1 : static_cast<size_t>(srcLength);
    // A lead byte with a bad or missing trail byte: iconv reports it; skip one byte.
    static const char kMiddleDot[2] = {'\xFB', '\x30'};
    std::string bytes = Convert(codePage, true, src, size, kMiddleDot, 2, 1);
    std::u16string wide(bytes.size() / 2, u'\0');
    std::memcpy(wide.data(), bytes.data(), wide.size() * 2);
    return Deliver(wide, dst, capacity);
}

int WideToMultiByte(uint32_t codePage, const char16_t* src, int srcLength, char* dst,
                    int capacity) {
    size_t units = 0;
    if (srcLength < 0) {
        while (src[units]) ++units;
        ++units;
    } else {
        units = static_cast<size_t>(srcLength);
    }
    std::string bytes =
        Convert(codePage, false, reinterpret_cast<const char*>(src), units * 2, "?", 1, 2);
    return Deliver(bytes, dst, capacity);
}
