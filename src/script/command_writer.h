#pragma once
// Writing command text: the one place that knows how the command language spells what the
// parser reads back (parser.cpp), and the language's limits. Tokens are separated by one
// space; a quoted text escapes '\' and '"' and shows control characters as '?'; a run of
// waits is one or more wait events side by side, which the stepper adds into one count; keys
// of one tick are joined by '+'; the Let clause names each button's letter and panel digit.
// Every producer of command text (the notation reader, the live recorder) writes through it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The command box holds this many bytes of code page 932, and the program plays no more.
inline constexpr size_t kCommandBytes = 1023;
// The most one wait event counts (nine digits).
inline constexpr uint32_t kMaxWaitCount = 999999999;
// The most a run of waits may add up to: the stepper's 32-bit counter below all bits set.
inline constexpr uint64_t kMaxWaitRun = 0xFFFFFFFEu;
// The bytes of a line that the shells read (kazanami-cli's lines, the page's notation line):
// 1023 units of command need at most 3069 bytes of UTF-8; the rest of a longer line is not
// read, and a note says so.
inline constexpr size_t kLineBytesRead = 4096;
// The bytes of a title or caption that the panel shows.
inline constexpr size_t kPanelTextBytes = 255;

// Appends `token` after a space (none at the start); an empty token adds nothing.
template <class String>
void AppendToken(String& out, std::basic_string_view<typename String::value_type> token) {
    if (token.empty()) return;
    if (!out.empty()) out += static_cast<typename String::value_type>(' ');
    out += token;
}

// How a run of waits is spelled: always as "[N]", or with "." and ".." for one and two ticks,
// which are shorter.
enum class WaitSpelling { kBrackets, kDots };

// Appends, after a space each, wait events counting `count` ticks in all (one run: each event
// at most kMaxWaitCount), so that the run lasts count + 1 ticks. Nothing for 0 with dots; "[0]"
// with brackets. A count beyond kMaxWaitRun is cut to it.
template <class String>
void AppendWaits(String& out, uint64_t count, WaitSpelling spelling = WaitSpelling::kBrackets) {
    using Char = typename String::value_type;
    if (count > kMaxWaitRun) count = kMaxWaitRun;
    if (count == 0 && spelling == WaitSpelling::kDots) return;
    do {
        const uint64_t piece = count < kMaxWaitCount ? count : kMaxWaitCount;
        if (!out.empty()) out += static_cast<Char>(' ');
        if (spelling == WaitSpelling::kDots && piece <= 2) {
            out.append(static_cast<size_t>(piece), static_cast<Char>('.'));
        } else {
            Char digits[12];
            size_t k = sizeof digits / sizeof digits[0];
            uint64_t n = piece;
            do {
                digits[--k] = static_cast<Char>('0' + n % 10);
                n /= 10;
            } while (n);
            out += static_cast<Char>('[');
            out.append(digits + k, sizeof digits / sizeof digits[0] - k);
            out += static_cast<Char>(']');
        }
        count -= piece;
    } while (count > 0);
}

// The bytes AppendWaits writes to a text that is not empty (a space before each event).
size_t WaitBytes(uint64_t count, WaitSpelling spelling = WaitSpelling::kBrackets);

// The waits that make a key run's state last `ticks` ticks in all before the next key run: a
// key run lasts one tick and a run of waits one more than its count, so [ticks - 2]; nothing
// for 1 tick (0 is taken as 1).
template <class String>
void AppendHold(String& out, uint64_t ticks) {
    if (ticks >= 2) AppendWaits(out, ticks - 2);
}
size_t HoldBytes(uint64_t ticks);

// Joins `key` to the keys of one tick with '+' (the first key stands alone).
template <class String>
void JoinKey(String& keys, typename String::value_type key) {
    if (!keys.empty()) keys += static_cast<typename String::value_type>('+');
    keys += key;
}

// A letter of the Let clause and the panel's button it stands for.
struct LetEntry {
    char16_t letter = 0;  // 'A'..'Z'
    uint8_t panel = 0;    // 0..9
};

// The Let clause "(A1 B2)" of `count` entries in the order given; empty for none.
template <class String>
String LetClause(const LetEntry* entries, size_t count) {
    using Char = typename String::value_type;
    String out;
    for (size_t i = 0; i < count; ++i) {
        out += static_cast<Char>(out.empty() ? '(' : ' ');
        out += static_cast<Char>(entries[i].letter);
        out += static_cast<Char>('0' + entries[i].panel % 10);
    }
    if (!out.empty()) out += static_cast<Char>(')');
    return out;
}

// `text` as a quoted text of the command: '\' and '"' escaped, control characters as '?', cut
// in whole characters to `room` bytes of code page 932 between the quotes (an escape counts
// its two). `cut` says whether it was.
std::u16string QuotedText(std::u16string_view text, size_t room, bool& cut);
inline std::u16string QuotedText(std::u16string_view text) {
    bool cut = false;
    return QuotedText(text, SIZE_MAX, cut);
}

// The code page 932 bytes of a text (ASCII one each).
size_t CommandBytes932(std::u16string_view text);

// Appends a caption: its colour ("#FFD040", a '#' and six hex digits) and its quoted text.
void AppendCaption(std::u16string& out, std::u16string_view colour, std::u16string_view quoted);

struct Event;

// The command text of a parsed event list (event_list.h), which ParseScript reads back into
// the same list: texts are written as the parser keeps them (escapes and all), the Let
// events as one clause, a joined key with its '+'.
std::u16string WriteCommand(const Event* head);
