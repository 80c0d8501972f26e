#include "script/command_analysis.h"

#include <algorithm>

#include "script/char_class.h"
#include "script/event_list.h"
#include "text/string_ids.h"
#include "text/utf8.h"

namespace {

constexpr int kMaxWaitDigits = 9;
constexpr int kMaxColorDigits = 6;
constexpr uint32_t kWhite = 0x00FFFFFF;
constexpr int kDrawnButtons = 7;

bool IsLineEnd(char16_t ch) {
    return ch == 0 || ch == u'\n';
}

// The scan, as ParseScript's: the same steps in the same order, each also noting where it is.
struct Scan {
    const char16_t* text;
    size_t pos = 0;
    CommandAnalysis& out;
    // Characters the top level steps over that belong to something: the ')' that closes the
    // Let clause and the '+' a key looked ahead to.
    std::vector<bool> meant;
    bool zeroSaid = false;

    char16_t At() const { return text[pos]; }

    void Mean(size_t unit) {
        if (unit >= meant.size()) meant.resize(unit + 1, false);
        meant[unit] = true;
    }
    bool Meant(size_t unit) const { return unit < meant.size() && meant[unit]; }

    bool Fail(uint32_t id, size_t unit, char16_t character = 0) {
        out.failed = true;
        out.errorId = id;
        out.errorUnit = unit;
        out.errorCharacter = character;
        return false;
    }

    ScannedEvent& Add(int32_t kind, size_t unit) {
        ScannedEvent e{};
        e.kind = kind;
        e.unit = unit;
        out.events.push_back(e);
        return out.events.back();
    }

    void Note(NoteKind kind, size_t unit, uint32_t value = 0, uint32_t digits = 0) {
        out.notes.push_back({kind, unit, text[unit], value, digits});
    }

    // On the opening '"': its text's length, or false on an unterminated text.
    bool ReadQuoted(size_t& units) {
        const size_t open = pos;
        ++pos;
        const size_t start = pos;
        while (At() != u'"') {
            if (IsLineEnd(At())) return Fail(kStrUnterminatedString, open);
            if (At() == u'\\') {
                ++pos;
                if (IsLineEnd(At())) return Fail(kStrUnterminatedString, open);
            }
            ++pos;
        }
        units = pos - start;
        ++pos;
        return true;
    }

    bool ReadDescription() {
        size_t at = pos, units = 0;
        if (!ReadQuoted(units)) return false;
        Add(Description, at).textUnits = units;
        return true;
    }

    bool ReadLetClause() {
        const size_t open = pos;
        ++pos;
        for (;;) {
            while (!IsLetter(At())) {
                char16_t ch = At();
                if (IsLineEnd(ch)) return Fail(kStrLetNotClosed, open);
                if (ch == u')') {
                    Mean(pos);
                    return true;
                }
                if (IsDigit(ch)) return Fail(kStrIllegalInLet, pos, ch);
                ++pos;
            }
            const size_t letterAt = pos;
            char16_t letter = At();
            if (IsLowerCase(letter)) return Fail(kStrLowerCaseInLet, pos, letter);
            ++pos;
            while (!IsDigit(At())) {
                char16_t ch = At();
                if (IsLineEnd(ch)) return Fail(kStrLetNotClosed, open);
                if (IsLetter(ch) || ch == u'(') return Fail(kStrIllegalInLet, pos, ch);
                ++pos;
            }
            ScannedEvent& e = Add(Let, letterAt);
            e.letter = letter;
            e.button = static_cast<int16_t>(DigitValue(At()) & 0xFu);
            if (e.button >= kDrawnButtons) Note(kNoteUndrawnButton, pos, e.button);
            if (letter < u'A' || letter > u'Z') Note(kNoteIgnoredLetLetter, letterAt);
            ++pos;
        }
    }

    bool ReadWaitClause() {
        const size_t open = pos;
        ++pos;
        while (!IsDigit(At())) {
            char16_t ch = At();
            if (IsLineEnd(ch)) return Fail(kStrWaitNotClosed, open);
            if (ch == u']') {
                ++pos;
                return true;
            }
            if (IsLetter(ch) || ch == u'[') return Fail(kStrIllegalInWait, pos, ch);
            ++pos;
        }
        const size_t digits = pos;
        uint32_t count = 0;
        while (pos - digits < kMaxWaitDigits && IsDigit(At())) {
            count = count * 10u + DigitValue(At());
            ++pos;
        }
        if (IsDigit(At())) return Fail(kStrWaitTooLong, pos);
        while (!IsLineEnd(At()) && At() != u']') {
            char16_t ch = At();
            if (IsDigit(ch) || IsLetter(ch) || ch == u'[') return Fail(kStrIllegalInWait, pos, ch);
            ++pos;
        }
        if (IsLineEnd(At())) return Fail(kStrWaitNotClosed, open);
        ++pos;
        Add(Wait, open).count = count;
        // Guides write [4] for the lever held back; here it is a wait of four ticks.
        if (pos - open == 3 && count >= 1 && count <= 9 && At() >= u'1' && At() <= u'9')
            Note(kNoteWaitLikeCharge, open, count);
        return true;
    }

    bool ReadCaption() {
        const size_t hash = pos;
        ++pos;
        uint32_t colorRef = kWhite;
        const size_t digits = pos;
        if (IsHexDigit(At())) {
            while (pos - digits < kMaxColorDigits && IsHexDigit(At())) ++pos;
            if (IsHexDigit(At())) return Fail(kStrColorTooLong, pos);
            uint32_t v = HexValue(text + digits, text + pos);
            colorRef = ((v & 0xFFu) << 16) | (v & 0xFF00u) | ((v >> 16) & 0xFFu);
            if (pos - digits < kMaxColorDigits)
                Note(kNoteShortColour, hash, v, static_cast<uint32_t>(pos - digits));
        }
        // Letters straight after the colour (or after the '#') are keys, not more colour.
        if (IsAlphanumeric(At())) Note(pos == digits ? kNoteNoColour : kNoteColourEnds, pos);
        while (At() == u' ' || At() == u'\t') ++pos;
        size_t units = 0;
        if (At() == u'"' && !ReadQuoted(units)) return false;
        ScannedEvent& e = Add(Caption, hash);
        e.colorRef = colorRef;
        e.textUnits = units;
        return true;
    }

    bool ReadEvent() {
        char16_t ch = At();
        switch (ch) {
            case u'#':
                return ReadCaption();
            case u'.': {
                size_t start = pos;
                while (At() == u'.') ++pos;
                Add(Wait, start).count = static_cast<uint32_t>(pos - start);
                return true;
            }
            case u'[':
                return ReadWaitClause();
            case u'_':
                Add(CaptionOff, pos);
                ++pos;
                return true;
            case u'0':
                if (!zeroSaid) Note(kNoteLeverZero, pos);
                zeroSaid = true;
                ++pos;
                return true;
            default: {
                ScannedEvent& e = Add(Key, pos);
                e.key = ch;
                size_t ahead = pos + 1;
                while (text[ahead] == u' ') ++ahead;
                e.joined = text[ahead] == u'+' ? 1u : 0u;
                if (e.joined) Mean(ahead);
                bool ascii = (ch >= u'0' && ch <= u'9') || (ch >= u'A' && ch <= u'Z') ||
                             (ch >= u'a' && ch <= u'z');
                if (!ascii) Note(kNoteIgnoredKey, pos);
                ++pos;
                return true;
            }
        }
    }

    static bool StartsEvent(char16_t ch) {
        return ch == u'.' || ch == u'[' || ch == u'#' || ch == u'_' || IsAlphanumeric(ch);
    }

    void Run() {
        bool descriptionSeen = false, letSeen = false, eventsSeen = false;
        std::vector<char16_t> skippedKinds;
        bool ok = true;
        while (ok && !IsLineEnd(At())) {
            char16_t ch = At();
            if (ch == u'"') {
                if (descriptionSeen) {
                    ok = Fail(kStrDuplicatedDescription, pos);
                } else {
                    descriptionSeen = true;
                    ok = ReadDescription();
                }
            } else if (ch == u'(') {
                if (letSeen) {
                    ok = Fail(kStrDuplicatedLet, pos);
                } else {
                    letSeen = true;
                    ok = eventsSeen ? Fail(kStrLetAfterEvents, pos) : ReadLetClause();
                }
            } else if (StartsEvent(ch)) {
                eventsSeen = true;
                ok = ReadEvent();
            } else {
                // Spaces and tabs separate; anything else stepped over is said once a kind.
                bool quiet = ch == u' ' || ch == u'\t' || ch == u'\r' || Meant(pos);
                if (!quiet &&
                    std::find(skippedKinds.begin(), skippedKinds.end(), ch) == skippedKinds.end()) {
                    skippedKinds.push_back(ch);
                    Note(kNoteSkipped, pos);
                }
                ++pos;
            }
        }
        if (!ok) return;
        if (At() == u'\n') {
            for (size_t p = pos + 1; text[p]; ++p) {
                char16_t c = text[p];
                if (c != u' ' && c != u'\t' && c != u'\r' && c != u'\n') {
                    Note(kNoteLaterLines, pos);
                    break;
                }
            }
        }
        NotePlayback(letSeen);
    }

    // Notes that need the events in playback order: buttons held, letters mapped, the title.
    void NotePlayback(bool letSeen) {
        int16_t map[26] = {};
        bool mapped[26] = {};
        bool told[26] = {};
        uint32_t held = 0;
        // The first tick handles the captions in front and then one event (or one run).
        bool firstTick = true;
        for (const ScannedEvent& e : out.events) {
            if (e.kind == Description && !firstTick) Note(kNoteLateTitle, e.unit);
            if (e.kind != Caption && e.kind != CaptionOff) firstTick = false;
            if (e.kind == Let && e.letter >= u'A' && e.letter <= u'Z') {
                map[e.letter - u'A'] = e.button;
                mapped[e.letter - u'A'] = true;
            }
            if (e.kind != Key) continue;
            bool upper = e.key >= u'A' && e.key <= u'Z';
            bool lower = e.key >= u'a' && e.key <= u'z';
            if (!upper && !lower) continue;
            int index = upper ? e.key - u'A' : e.key - u'a';
            const uint32_t button = static_cast<uint32_t>(map[index]);
            if (letSeen && !mapped[index] && !told[index]) {
                told[index] = true;
                Note(kNoteUnmappedLetter, e.unit, button);
            }
            if (upper) {
                held |= 1u << button;
            } else {
                if (!(held & (1u << button))) Note(kNoteReleaseNotHeld, e.unit, button);
                held &= ~(1u << button);
            }
        }
    }
};

std::string Quoted(char16_t c) {
    return "'" + Utf16ToUtf8(std::u16string(1, c)) + "'";
}

std::string Hex6(uint32_t v) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string out = "#";
    for (int shift = 20; shift >= 0; shift -= 4) out += kDigits[(v >> shift) & 0xF];
    return out;
}

}  // namespace

void AnalyseCommand(const char16_t* text, CommandAnalysis& analysis) {
    analysis = CommandAnalysis{};
    static const char16_t kEmpty[] = u"";
    Scan scan{text ? text : kEmpty, 0, analysis, {}};
    scan.Run();
    if (analysis.failed) {
        analysis.events.clear();
        analysis.notes.clear();
        return;
    }
    std::stable_sort(analysis.notes.begin(), analysis.notes.end(),
                     [](const CommandNote& a, const CommandNote& b) { return a.unit < b.unit; });
}

std::string NoteText(const CommandNote& n) {
    const std::string c = Quoted(n.character);
    const std::string button = "button " + std::to_string(n.value);
    switch (n.kind) {
        case kNoteReleaseNotHeld:
            return c + " releases " + button + ", which is not held here";
        case kNoteUnmappedLetter:
            return c + " has no button in the Let clause, so it " +
                   (n.character >= u'a' ? "releases" : "presses") + " button 0";
        case kNoteUndrawnButton:
            return button + " is not drawn on the panel, which shows buttons 0 to 6";
        case kNoteIgnoredLetLetter:
            return c + " is not a letter from A to Z, so it maps no button";
        case kNoteSkipped:
            return c + " means nothing here and is skipped";
        case kNoteNoColour:
            return "'#' takes a colour of hex digits, but " + c +
                   " is none: the caption is white and " + c + " is read as a key";
        case kNoteColourEnds:
            return "the caption's colour ends before " + c + ", which is read as a key";
        case kNoteShortColour: {
            return "a colour of " + std::to_string(n.digits) + " digit" +
                   (n.digits == 1 ? "" : "s") + " is read as " + Hex6(n.value) +
                   " (colours are RRGGBB)";
        }
        case kNoteLeverZero:
            return "'0' is no lever direction and does nothing (5 is neutral)";
        case kNoteWaitLikeCharge:
            return "[" + std::to_string(n.value) + "] is a wait of " + std::to_string(n.value) +
                   " tick" + (n.value == 1 ? "" : "s") + ", not the lever held at " +
                   std::to_string(n.value) + ": a charge is written " + std::to_string(n.value) +
                   " [45] (the lever, then the ticks it is held)";
        case kNoteIgnoredKey:
            return c + " is outside ASCII and does nothing as a key";
        case kNoteLateTitle:
            return "this title never shows: the title strip is drawn once, at the end of the "
                   "first tick, which does not reach it; write the title first";
        case kNoteLaterLines:
            return "only the first line of a command is read";
    }
    return std::string();
}
