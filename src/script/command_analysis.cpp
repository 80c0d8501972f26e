#include "script/command_analysis.h"

#include <algorithm>

#include "script/char_class.h"
#include "script/event_list.h"
#include "script/parse_trace.h"
#include "text/text.h"
#include "text/utf8.h"

namespace {

constexpr int kDrawnButtons = 7;

// The notes, from what the parser read and where (its trace) and the events it made.
struct Notes {
    const char16_t* text;
    CommandAnalysis& out;
    // Characters the top level steps over that belong to something: the ')' that closes the
    // Let clause and the '+' a key looked ahead to.
    std::vector<bool> meant;

    void Mean(size_t unit) {
        if (unit >= meant.size()) meant.resize(unit + 1, false);
        meant[unit] = true;
    }
    bool Meant(size_t unit) const { return unit < meant.size() && meant[unit]; }

    void Note(NoteKind kind, size_t unit, uint32_t value = 0, uint32_t digits = 0) {
        out.notes.push_back({kind, unit, text[unit], value, digits});
    }

    // Notes on one event where it stands.
    void OnEvent(const ParseStep& step, const ScannedEvent& e) {
        switch (e.kind) {
            case Let:
                if (e.button >= kDrawnButtons) Note(kNoteUndrawnButton, step.inner, e.button);
                if (e.letter < u'A' || e.letter > u'Z') Note(kNoteIgnoredLetLetter, step.start);
                break;
            case Wait: {
                // Guides write [4] for the lever held back; here it is a wait of four ticks.
                const char16_t next = text[step.end];
                if (text[step.start] == u'[' && step.end - step.start == 3 && e.count >= 1 &&
                    e.count <= 9 && next >= u'1' && next <= u'9')
                    Note(kNoteWaitLikeCharge, step.start, e.count);
                break;
            }
            case Caption: {
                const size_t digits = step.inner - step.start - 1;
                if (digits > 0 && digits < 6) {
                    // The colour's value as written, RRGGBB, back from the COLORREF.
                    const uint32_t c = e.colorRef;
                    const uint32_t v = ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
                    Note(kNoteShortColour, step.start, v, static_cast<uint32_t>(digits));
                }
                // Letters straight after the colour (or after the '#') are keys, not more
                // colour.
                if (IsAlphanumeric(text[step.inner]))
                    Note(digits ? kNoteColourEnds : kNoteNoColour, step.inner);
                break;
            }
            case Key: {
                if (e.joined) Mean(step.inner);
                const char16_t ch = e.key;
                bool ascii = (ch >= u'0' && ch <= u'9') || (ch >= u'A' && ch <= u'Z') ||
                             (ch >= u'a' && ch <= u'z');
                if (!ascii) Note(kNoteIgnoredKey, step.start);
                break;
            }
            default:
                break;
        }
    }

    // Events with their places, and the notes on what was read, in the order of the text.
    void Read(const ParseTrace& trace, const Event* event) {
        bool letSeen = false, zeroSaid = false;
        std::vector<char16_t> skippedKinds;
        for (size_t i = 0; i < trace.count; ++i) {
            const ParseStep& step = trace.steps[i];
            switch (step.kind) {
                case kStepEvent: {
                    if (!event) break;
                    ScannedEvent e{};
                    e.kind = event->kind;
                    e.unit = step.start;
                    e.key = event->key;
                    e.joined = event->joined;
                    e.letter = event->letter;
                    e.button = event->button;
                    e.count = event->count;
                    e.colorRef = event->colorRef;
                    e.textUnits = event->text ? WideLength(event->text) : 0;
                    out.events.push_back(e);
                    OnEvent(step, e);
                    event = event->next;
                    break;
                }
                case kStepLetClause:
                    letSeen = true;
                    Mean(step.end);
                    break;
                case kStepNoEvent:
                    if (text[step.start] == u'0' && !zeroSaid) {
                        Note(kNoteLeverZero, step.start);
                        zeroSaid = true;
                    }
                    break;
                case kStepOver: {
                    // Spaces and tabs separate; anything else stepped over is said once a kind.
                    const char16_t ch = text[step.start];
                    bool quiet = ch == u' ' || ch == u'\t' || ch == u'\r' || Meant(step.start);
                    if (!quiet && std::find(skippedKinds.begin(), skippedKinds.end(), ch) ==
                                      skippedKinds.end()) {
                        skippedKinds.push_back(ch);
                        Note(kNoteSkipped, step.start);
                    }
                    break;
                }
            }
        }
        if (text[trace.stop] == u'\n') {
            for (size_t p = trace.stop + 1; text[p]; ++p) {
                char16_t c = text[p];
                if (c != u' ' && c != u'\t' && c != u'\r' && c != u'\n') {
                    Note(kNoteLaterLines, trace.stop);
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
            // Said once a letter, at its first use, whichever case that is.
            if (!mapped[index] && !told[index]) {
                told[index] = true;
                Note(letSeen ? kNoteUnmappedLetter : kNoteNoLetClause, e.unit, button);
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

// The analysis of `text`; `stop` becomes where the parser stopped reading.
void Analyse(const char16_t* text, CommandAnalysis& analysis, size_t& stop) {
    analysis = CommandAnalysis{};
    static const char16_t kEmpty[] = u"";
    if (!text) text = kEmpty;
    // The parser's own reading, on a context of our own: every step starts at a unit of its
    // own, so one step per unit is room enough.
    std::vector<ParseStep> steps(WideLength(text) + 1);
    ParseTrace trace;
    trace.steps = steps.data();
    trace.capacity = steps.size();
    ScriptContext context{};
    context.state = Ready;
    const int failed = ParseScript(context, text, trace);
    stop = trace.stop;
    if (failed) {
        analysis.failed = true;
        analysis.errorId = trace.errorId;
        analysis.errorCharacter = trace.errorCharacter;
        analysis.errorUnit = trace.errorUnit;
        return;
    }
    Notes notes{text, analysis, {}};
    notes.Read(trace, context.head);
    ClearEvents(context);
    std::stable_sort(analysis.notes.begin(), analysis.notes.end(),
                     [](const CommandNote& a, const CommandNote& b) { return a.unit < b.unit; });
}

}  // namespace

void AnalyseCommand(const char16_t* text, CommandAnalysis& analysis) {
    size_t stop = 0;
    Analyse(text, analysis, stop);
}

void AnalyseCommand(const std::u16string& typed, const std::u16string& read,
                    CommandAnalysis& analysis) {
    size_t stop = 0;
    Analyse(read.c_str(), analysis, stop);
    if (analysis.failed) return;
    // The parser stopped at a NUL of `read`, or read all of it where one of `typed` follows.
    const bool nul = stop < read.size() ? read[stop] == 0 : stop < typed.size() && typed[stop] == 0;
    // Nothing is read past it, so its note is the last.
    if (nul) analysis.notes.push_back({kNoteNulEnds, stop, 0, 0, 0});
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
        case kNoteNoLetClause:
            return Utf16ToUtf8(std::u16string(1, n.character)) + " is given no button: it " +
                   (n.character >= u'a' ? "releases " : "presses ") + button;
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
        case kNoteNulEnds:
            return "a NUL character ends the command here; the rest is not read";
    }
    return std::string();
}
