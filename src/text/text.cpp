/*
 * Converts text between UTF-16 and the program's code page, and reads string-table entries through
 * those conversions. ToWide, ToMultiByte and WideCharTo932 go through the two wrappers that supply
 * the current code page, which the platform functions then apply. LoadText builds its result in
 * one static buffer, so callers must use or copy it before the next load.
 */
#include "text/text.h"

#include <cstdlib>
#include <cstring>

HostModule programModule = nullptr;
uint32_t textCodePage = 0;

namespace {
char loadBuffer[kLoadBufferSize];

uint32_t CodePage() {
    // The fallback lets SetTextCodePage work at all: LoadText already converts while the code page
    // is still 0. A missing or non-numeric entry leaves 0 and so keeps 932.
    return textCodePage ? textCodePage : kProgramCodePage;
}
}  // namespace

void SetTextCodePage() {
    textCodePage = static_cast<uint32_t>(DecimalToInt(LoadText(kStrTextCodePage)));
}

int MultiByteToWideText(const char* src, int srcLength, char16_t* dst, int capacity) {
    return MultiByteToWide(CodePage(), src, srcLength, dst, capacity);
}

int WideToMultiByteText(const char16_t* src, int srcLength, char* dst, int capacity) {
    return WideToMultiByte(CodePage(), src, srcLength, dst, capacity);
}

const char* LoadText(uint32_t id) {
    ZeroFill(loadBuffer, sizeof loadBuffer);
    char16_t wide[kLoadBufferSize];
    int units = LoadStringEntry(id, wide, kLoadBufferSize);
    // Convert one character at a time so that the cut never splits a double-byte character.
    int used = 0;
    for (int i = 0; i < units; ++i) {
        char bytes[4];
        int n = WideCharTo932(wide[i], bytes);
        // With 290 bytes used, a two-byte character would make 292, over the 291 allowed. Stopping
        // here, not skipping, keeps the text a true prefix.
        if (used + n > kLoadBufferSize - 1) break;
        std::memcpy(loadBuffer + used, bytes, static_cast<size_t>(n));
        used += n;
    }
    return loadBuffer;
}

char16_t* ToWide(const char* text) {
    // The count includes the terminator, so a result below 1 means the conversion failed; it is
    // raised to 1 and the caller gets an empty text, not null.
    int n = MultiByteToWideText(text, -1, nullptr, 0);
    if (n < 1) n = 1;
    auto* out = static_cast<char16_t*>(std::calloc(static_cast<size_t>(n) + 1, sizeof(char16_t)));
    if (!out) return nullptr;
    MultiByteToWideText(text, -1, out, n);
    out[n - 1] = 0;
    return out;
}

char* ToMultiByte(const char16_t* text) {
    int n = WideToMultiByteText(text, -1, nullptr, 0);
    if (n < 1) n = 1;
    auto* out = static_cast<char*>(std::calloc(static_cast<size_t>(n) + 1, 1));
    if (!out) return nullptr;
    WideToMultiByteText(text, -1, out, n);
    out[n - 1] = 0;
    return out;
}

void FreeText(void* text) {
    std::free(text);
}

void ZeroFill(void* buffer, size_t size) {
    if (size) std::memset(buffer, 0, size);
}

size_t WideLength(const char16_t* text) {
    size_t n = 0;
    while (text[n]) ++n;
    return n;
}

int32_t DecimalToInt(const char* text) {
    const char* p = text;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    uint32_t value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) value = value * 10u + static_cast<uint32_t>(*p - '0');
    // Unsigned arithmetic makes overflow wrap: "4294967295" gives -1.
    return static_cast<int32_t>(negative ? 0u - value : value);
}

void IntToDecimal(int32_t value, char (&out)[12]) {
    ZeroFill(out, sizeof out);
    char digits[11];
    int n = 0;
    // Negating as unsigned also covers -2147483648, whose ten digits, sign and terminator fill all
    // 12 bytes.
    uint32_t magnitude =
        value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    // Digits come out lowest first and are reversed below; the loop runs once even for 0, giving
    // "0".
    do {
        digits[n++] = static_cast<char>('0' + magnitude % 10u);
        magnitude /= 10u;
    } while (magnitude);
    int pos = 0;
    if (value < 0) out[pos++] = '-';
    while (n) out[pos++] = digits[--n];
}

int WideCharTo932(char16_t unit, char (&out)[4]) {
    ZeroFill(out, sizeof out);
    int n = WideToMultiByteText(&unit, 1, out, 3);
    // A failed conversion yields '?' too, so the caller gets at least one byte for each unit.
    if (n < 1 || n > 2) {
        out[0] = '?';
        out[1] = 0;
        return 1;
    }
    out[n] = 0;
    return n;
}
