#include "cli/command_input.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "text/text.h"
#include "text/text_cut.h"
#include "text/utf8.h"

namespace {

// UTF-8 checked one byte at a time, as Utf8ToUtf16 reads it: no overlong forms, no surrogates,
// nothing past U+10FFFF, no cut sequences. Each lead byte gives the range of the byte after it.
struct Utf8Check {
    int need = 0;  // continuation bytes still to come
    uint8_t low = 0x80, high = 0xBF;
    uint64_t start = 0;  // offset of the sequence being read
    uint8_t lead = 0;
};

// Continuation bytes a lead byte asks for and the range of the first of them; -1: not a lead.
int LeadOf(uint8_t b, uint8_t& low, uint8_t& high) {
    low = 0x80, high = 0xBF;
    if (b < 0x80) return 0;
    if (b >= 0xC2 && b <= 0xDF) return 1;
    if (b == 0xE0) return low = 0xA0, 2;
    if (b == 0xED) return high = 0x9F, 2;
    if (b >= 0xE1 && b <= 0xEF) return 2;
    if (b == 0xF0) return low = 0x90, 3;
    if (b >= 0xF1 && b <= 0xF3) return 3;
    if (b == 0xF4) return high = 0x8F, 3;
    return -1;
}

void Fail(InputLine& line, uint64_t at, uint8_t byte) {
    line.validUtf8 = false;
    line.badOffset = at;
    line.badByte = byte;
}

void CheckByte(Utf8Check& c, InputLine& line, uint64_t at, uint8_t b) {
    if (c.need > 0) {
        if (b >= c.low && b <= c.high) {
            --c.need;
            c.low = 0x80, c.high = 0xBF;
            return;
        }
        // The sequence is cut short: it is the fault, and this byte starts afresh.
        Fail(line, c.start, c.lead);
        c.need = 0;
        return;
    }
    int need = LeadOf(b, c.low, c.high);
    if (need < 0) {
        Fail(line, at, b);
        return;
    }
    c.need = need;
    c.start = at;
    c.lead = b;
}

// Adds bytes to the line: kept as far as there is room, all of them checked while the line is
// still valid UTF-8.
void AddBytes(InputLine& line, Utf8Check& check, const char* bytes, size_t n) {
    size_t room = kKeptLineBytes - line.kept.size();
    line.kept.append(bytes, n < room ? n : room);
    for (size_t i = 0; i < n && line.validUtf8; ++i)
        CheckByte(check, line, line.length + i, static_cast<uint8_t>(bytes[i]));
    line.length += n;
}

void EndLine(InputLine& line, Utf8Check& check) {
    if (line.length > 0 && line.length == line.kept.size() && line.kept.back() == '\r') {
        line.kept.pop_back();
        --line.length;
    }
    if (line.validUtf8 && check.need > 0) Fail(line, check.start, check.lead);
}

// UTF-8 to UTF-16 with each invalid sequence (its longest valid beginning, or one byte) as
// U+FFFD. A sequence cut by the end of a kept part (`cut`) is left out, not replaced.
std::u16string DecodeUtf8(const std::string& bytes, bool cut, uint64_t badOffset, size_t& badUnit) {
    std::u16string out;
    out.reserve(bytes.size());
    const size_t n = bytes.size();
    for (size_t i = 0; i < n;) {
        if (i == badOffset) badUnit = out.size();
        auto b = static_cast<uint8_t>(bytes[i]);
        uint8_t low = 0, high = 0;
        int need = LeadOf(b, low, high);
        if (need < 0) {
            out.push_back(u'\uFFFD');
            ++i;
            continue;
        }
        static const uint8_t kLeadBits[4] = {0x7F, 0x1F, 0x0F, 0x07};
        uint32_t cp = b & kLeadBits[need];
        size_t k = 1;
        for (; k <= static_cast<size_t>(need); ++k) {
            if (i + k >= n) break;
            auto c = static_cast<uint8_t>(bytes[i + k]);
            if (c < low || c > high) break;
            cp = (cp << 6) | (c & 0x3Fu);
            low = 0x80, high = 0xBF;
        }
        if (k <= static_cast<size_t>(need)) {
            if (i + k >= n && cut) break;
            out.push_back(u'\uFFFD');
            i += k;
            continue;
        }
        AppendUtf16(out, cp);
        i += k;
    }
    return out;
}

// Code page 932 to UTF-16, NULs kept: the text between them is converted on its own, so a
// lead byte before a NUL (or at the end) is a bad byte by itself and the NUL stays a NUL.
std::u16string Decode932(const std::string& bytes, uint64_t badOffset, size_t& badUnit) {
    std::u16string out;
    for (size_t from = 0; from <= bytes.size();) {
        size_t nul = bytes.find('\0', from);
        if (nul == std::string::npos) nul = bytes.size();
        if (nul > from) {
            char16_t* wide = ToWide(bytes.substr(from, nul - from).c_str());
            if (wide) out += wide;
            FreeText(wide);
        }
        if (nul == bytes.size()) break;
        out.push_back(u'\0');
        from = nul + 1;
    }
    // Each character of code page 932 becomes one unit: count them up to the bad byte.
    size_t unit = 0;
    for (size_t i = 0; i < bytes.size(); ++unit) {
        if (i >= badOffset) {
            badUnit = unit;
            break;
        }
        i += IsLeadByte932(static_cast<unsigned char>(bytes[i])) && i + 1 < bytes.size() &&
                     bytes[i + 1] != 0
                 ? 2
                 : 1;
    }
    return out;
}

}  // namespace

bool ParseEncodingName(const std::string& name, Encoding& encoding) {
    if (name == "utf-8" || name == "utf8" || name == "UTF-8") {
        encoding = Encoding::kUtf8;
    } else if (name == "cp932" || name == "CP932") {
        encoding = Encoding::kCp932;
    } else {
        return false;
    }
    return true;
}

bool ReadLine(LineReader& r, InputLine& line) {
    line.kept.clear();
    line.length = 0;
    line.validUtf8 = true;
    line.badOffset = 0;
    line.badByte = 0;
    Utf8Check check;
    bool any = false;
    for (;;) {
        if (r.at == r.end) {
            if (r.ended) break;
            ssize_t got = read(r.fd, r.buffer, sizeof r.buffer);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) {
                if (got < 0) r.error = errno;
                r.ended = true;
                break;
            }
            const auto n = static_cast<size_t>(got);
            r.at = 0;
            r.end = n;
            if (r.skipBom) {
                r.skipBom = false;
                if (n >= 3 && std::memcmp(r.buffer, "\xEF\xBB\xBF", 3) == 0) r.at = 3;
                if (r.at == r.end) continue;
            }
        }
        any = true;
        const char* from = r.buffer + r.at;
        const auto* lineBreak = static_cast<const char*>(std::memchr(from, '\n', r.end - r.at));
        size_t n = lineBreak ? static_cast<size_t>(lineBreak - from) : r.end - r.at;
        AddBytes(line, check, from, n);
        r.at += n;
        if (lineBreak) {
            ++r.at;
            EndLine(line, check);
            return true;
        }
    }
    if (!any) return false;
    EndLine(line, check);
    return true;
}

InputLine WholeText(const std::string& text) {
    InputLine line;
    Utf8Check check;
    AddBytes(line, check, text.data(), text.size());
    if (line.validUtf8 && check.need > 0) Fail(line, check.start, check.lead);
    return line;
}

std::u16string DecodeLine(const InputLine& line, Encoding encoding, DecodeNote& note) {
    note = DecodeNote{};
    const bool cut = line.length > line.kept.size();
    // Beyond the kept bytes a bad byte lands nowhere in the text.
    size_t badUnit = std::u16string::npos;
    std::u16string text;
    if (encoding == Encoding::kCp932 || (encoding == Encoding::kAuto && !line.validUtf8)) {
        text = Decode932(line.kept, line.badOffset, badUnit);
        note.readAs932 = encoding == Encoding::kAuto;
    } else {
        text = DecodeUtf8(line.kept, cut, line.validUtf8 ? UINT64_MAX : line.badOffset, badUnit);
        note.replacedBytes = !line.validUtf8;
    }
    note.unit = badUnit;
    return text;
}

std::string EncodingWarning(const InputLine& line, const DecodeNote& note) {
    char text[160];
    if (note.readAs932) {
        std::snprintf(text, sizeof text,
                      "not UTF-8 (byte 0x%02X), so the line is read as code page 932 "
                      "(--encoding utf-8 or cp932 chooses)",
                      line.badByte);
    } else if (note.replacedBytes) {
        std::snprintf(text, sizeof text, "not UTF-8 (byte 0x%02X), read as U+FFFD", line.badByte);
    } else {
        return std::string();
    }
    return text;
}
