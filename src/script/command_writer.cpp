/*
 * Writes an event list back as command text and measures command pieces in code page 932 bytes.
 * The measuring functions let a length be known without building the text, while the quoting
 * function cuts a text to a byte budget. The writer walks the list once, carrying two things
 * between events: whether the last key awaits its partner, and the Let clause built so far.
 */
#include "script/command_writer.h"

#include <algorithm>

#include "script/event_list.h"
#include "text/text.h"

namespace {

size_t Digits(uint64_t n) {
    size_t digits = 1;
    for (; n >= 10; n /= 10) ++digits;
    return digits;
}

// Code page 932 bytes of one unit: 1 for ASCII, else what the conversion makes of it.
size_t UnitBytes932(char16_t c) {
    if (c < 0x80) return 1;
    char bytes[4];
    return static_cast<size_t>(WideCharTo932(c, bytes));
}

}  // namespace

size_t WaitBytes(uint64_t count, WaitSpelling spelling) {
    if (count > kMaxWaitRun) count = kMaxWaitRun;
    // Without dots a count of zero still runs the loop once and costs 4 bytes: one for the piece,
    // two brackets and the digit 0.
    if (count == 0 && spelling == WaitSpelling::kDots) return 0;
    size_t bytes = 0;
    do {
        const uint64_t piece = std::min<uint64_t>(count, kMaxWaitCount);
        // Each piece costs one byte beyond its own spelling. With dots, a piece of 2 costs 1 + 2 =
        // 3 bytes; a piece of 12 costs 1 + 2 + 2 = 5 in either spelling.
        bytes += 1 + (spelling == WaitSpelling::kDots && piece <= 2 ? piece : 2 + Digits(piece));
        count -= piece;
    } while (count > 0);
    return bytes;
}

size_t HoldBytes(uint64_t ticks) {
    // Two ticks of a hold cost no wait, so 14 ticks are measured as a wait of 12. The test also
    // keeps the unsigned subtraction from wrapping.
    return ticks >= 2 ? WaitBytes(ticks - 2) : 0;
}

size_t CommandBytes932(std::u16string_view text) {
    size_t n = 0;
    for (char16_t c : text) n += UnitBytes932(c);
    return n;
}

// `room` limits the bytes between the quotes, backslashes included; the quotes themselves are
// extra. Writing stops at the first character that does not fit, even if a shorter one follows.
// With a room of 3, the text a"b keeps a and \" (1 + 2 bytes), then drops b and sets `cut`.
std::u16string QuotedText(std::u16string_view text, size_t room, bool& cut) {
    std::u16string out;
    out.reserve(std::min(text.size(), room) + 2);
    out += u'"';
    size_t used = 0;
    cut = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        // Most text is ASCII that needs no escape: one byte each.
        if (c >= 0x20 && c < 0x7F && c != u'\\' && c != u'"') {
            if (used == room) {
                cut = true;
                break;
            }
            out += c;
            ++used;
            continue;
        }
        // A control character, line breaks included, is replaced before it is measured, so it
        // costs one byte.
        if (c < 0x20 || c == 0x7F) c = u'?';
        const bool escaped = c == u'\\' || c == u'"';
        // A surrogate pair goes whole or not at all.
        const bool pair = c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() &&
                          text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
        const size_t bytes = escaped ? 2 : UnitBytes932(c) + (pair ? UnitBytes932(text[i + 1]) : 0);
        if (used + bytes > room) {
            cut = true;
            break;
        }
        if (escaped) out += u'\\';
        out += c;
        if (pair) out += text[++i];
        used += bytes;
    }
    out += u'"';
    return out;
}

void AppendCaption(std::u16string& out, std::u16string_view colour, std::u16string_view quoted) {
    AppendToken(out, colour);
    AppendToken(out, quoted);
}

std::u16string WriteCommand(const Event* head) {
    std::u16string out;
    std::u16string let;
    size_t letAt = 0;
    bool joinedBefore = false;  // the last key written has its '+' and takes the next key
    auto quoted = [](const char16_t* text) {
        std::u16string q = u"\"";
        if (text) q += text;
        return q + u'"';
    };
    for (const Event* e = head; e; e = e->next) {
        // A key after a joined one is appended directly, giving A+B with nothing between. An event
        // of another kind clears the flag, so a later key starts its own token.
        const bool joins = joinedBefore && e->kind == Key;
        joinedBefore = false;
        switch (e->kind) {
            case Description:
                AppendToken(out, quoted(e->text));
                break;
            case Let: {
                // One clause where the first Let event stands: the parser reads them all from
                // one, so they follow each other.
                if (let.empty()) {
                    AppendToken(out, std::u16string_view(u"("));
                    // The position is taken after the append, so whatever was put before the '('
                    // is kept when the clause is rewritten.
                    letAt = out.size() - 1;
                    let = u"(";
                } else {
                    let += u' ';
                }
                let += e->letter;
                let += static_cast<char16_t>(u'0' + (e->button % 10));
                // Everything from the '(' on is replaced by the longer clause: (A0) becomes (A0
                // B1). This holds only while Let events are consecutive, as text written between
                // them would be overwritten.
                out.replace(letAt, std::u16string::npos, let + u')');
                break;
            }
            case Wait:
                AppendWaits(out, e->count);
                break;
            case Key: {
                std::u16string key(1, e->key);
                if (e->joined) key += u'+';
                if (joins) {
                    out += key;
                } else {
                    AppendToken(out, key);
                }
                joinedBefore = e->joined != 0;
                break;
            }
            case Caption: {
                // COLORREF 0x00BBGGRR is written #RRGGBB.
                static const char16_t kHex[] = u"0123456789ABCDEF";
                const uint32_t c = e->colorRef;
                // For example 0x00332211 becomes 0x112233 and is written #112233. All six digits
                // are written, leading zeros too, because a shorter colour is read right-aligned.
                const uint32_t rgb = ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
                std::u16string colour = u"#";
                for (int shift = 20; shift >= 0; shift -= 4) colour += kHex[(rgb >> shift) & 0xFu];
                AppendCaption(out, colour, quoted(e->text));
                break;
            }
            case CaptionOff:
                AppendToken(out, std::u16string_view(u"_"));
                break;
            default:
                break;
        }
    }
    return out;
}
