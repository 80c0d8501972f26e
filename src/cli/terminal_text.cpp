#include "cli/terminal_text.h"

#include <cstdarg>
#include <cstdint>
#include <vector>

namespace {

// The length of the UTF-8 sequence at `s[i]` (an encoded surrogate counts), 0 if there is none.
size_t SequenceAt(std::string_view s, size_t i, uint32_t& cp) {
    const auto b = static_cast<uint8_t>(s[i]);
    size_t need = 0;
    uint32_t low = 0;
    if (b < 0x80) return cp = b, 1;
    if (b >= 0xC2 && b <= 0xDF)
        need = 1, cp = b & 0x1Fu, low = 0x80;
    else if (b >= 0xE0 && b <= 0xEF)
        need = 2, cp = b & 0x0Fu, low = 0x800;
    else if (b >= 0xF0 && b <= 0xF4)
        need = 3, cp = b & 0x07u, low = 0x10000;
    else
        return 0;
    if (i + need >= s.size()) return 0;
    for (size_t k = 1; k <= need; ++k) {
        const auto c = static_cast<uint8_t>(s[i + k]);
        if ((c & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (c & 0x3Fu);
    }
    // The lower bound refuses overlong forms: E0 80 80 decodes to 0, below 0x800. F4 90 80 80
    // gives 0x110000, past the last code point.
    return cp >= low && cp <= 0x10FFFF ? need + 1 : 0;
}

// Unicode's direction controls: they reorder what a terminal shows after them, so that a
// name can pass for other text.
bool DirectionControl(uint32_t cp) {
    return cp == 0x061C || cp == 0x200E || cp == 0x200F || (cp >= 0x202A && cp <= 0x202E) ||
           (cp >= 0x2066 && cp <= 0x2069);
}

std::string Shown(std::string_view text, bool keepTabs, bool keepLineBreaks) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        uint32_t cp = 0;
        size_t n = SequenceAt(text, i, cp);
        if (n == 0) {
            out += '?';
            ++i;
            continue;
        }
        const bool control =
            (cp < 0x20 && !(keepLineBreaks && cp == '\n') && !(keepTabs && cp == '\t')) ||
            (cp >= 0x7F && cp <= 0x9F) || DirectionControl(cp);
        const bool surrogate = cp >= 0xD800 && cp <= 0xDFFF;
        if (control || surrogate) {
            out += '?';
        } else {
            out.append(text.substr(i, n));
        }
        i += n;
    }
    return out;
}

}  // namespace

std::string TerminalText(std::string_view text, bool keepTabs) {
    return Shown(text, keepTabs, true);
}

void TerminalPrintf(std::FILE* stream, const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list again, marked;
    va_copy(again, args);
    va_copy(marked, args);
    int n = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    if (n < 0) {
        va_end(again);
        va_end(marked);
        return;
    }
    std::vector<char> text(static_cast<size_t>(n) + 1);
    std::vsnprintf(text.data(), text.size(), format, again);
    va_end(again);
    // The format's own line breaks are kept, those in its arguments shown as '?': formatted
    // again with the format's line breaks as another byte, the two texts differ just there.
    std::string otherFormat = format;
    for (char& c : otherFormat)
        if (c == '\n') c = '\x1E';
    std::vector<char> other(text.size());
    std::vsnprintf(other.data(), other.size(), otherFormat.c_str(), marked);
    va_end(marked);
    std::string out;
    size_t from = 0;
    for (size_t i = 0; i < static_cast<size_t>(n); ++i) {
        if (text[i] != '\n' || other[i] != '\x1E') continue;
        out += Shown(std::string_view(text.data() + from, i - from), false, false) + '\n';
        from = i + 1;
    }
    out += Shown(std::string_view(text.data() + from, static_cast<size_t>(n) - from), false, false);
    std::fputs(out.c_str(), stream);
}
