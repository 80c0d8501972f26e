// The script parser: one left-to-right pass over the first line of a command, building the
// event list or writing exactly one message into errorText. Given a trace, it also notes
// there where each thing it read stands; the reading itself is the same either way.
#include <cstring>

#include "script/char_class.h"
#include "script/event_list.h"
#include "script/parse_trace.h"
#include "text/text.h"

namespace {

using Position = const char16_t*;

constexpr int kMaxWaitDigits = 9;
constexpr int kMaxColorDigits = 6;
constexpr uint32_t kWhite = 0x00FFFFFF;

bool IsLineEnd(char16_t ch) {
    return ch == 0 || ch == u'\n';
}

// Writes message `id` into errorText, "%C" standing for `offending` in code page 932.
void WriteMessage(ScriptContext& context, uint32_t id, char16_t offending) {
    const char* format = LoadText(id);
    char* out = context.errorText;
    size_t used = 0;
    const size_t room = kScriptTextSize - 1;
    for (const char* p = format; *p;) {
        if (p[0] == '%' && p[1] == 'C') {
            char bytes[4];
            int n = WideCharTo932(offending, bytes);
            for (int i = 0; i < n && used < room; ++i) out[used++] = bytes[i];
            p += 2;
        } else {
            if (used < room) out[used++] = *p;
            ++p;
        }
    }
    out[used] = 0;
}

size_t UnitOf(const ParseTrace& trace, Position at) {
    return static_cast<size_t>(at - trace.text);
}

// Notes a step when the parse keeps a trace; returns its index (past the room: none).
size_t NoteStep(ScriptContext& context, ParseStepKind kind, Position start, Position end,
                Position inner) {
    ParseTrace* trace = context.trace;
    if (!trace) return 0;
    if (trace->count == trace->capacity) return trace->count;
    trace->steps[trace->count] = {kind, UnitOf(*trace, start), UnitOf(*trace, end),
                                  UnitOf(*trace, inner)};
    return trace->count++;
}

void NoteStepEnd(ScriptContext& context, size_t step, Position end) {
    ParseTrace* trace = context.trace;
    if (trace && step < trace->count) trace->steps[step].end = UnitOf(*trace, end);
}

// Writes message `id`; `at` is the offending character, or the opening one of what is not
// closed.
int Fail(ScriptContext& context, uint32_t id, Position at, char16_t offending = 0) {
    WriteMessage(context, id, offending);
    if (ParseTrace* trace = context.trace) {
        trace->errorId = id;
        trace->errorCharacter = offending;
        trace->errorUnit = UnitOf(*trace, at);
    }
    return 1;
}

// A zeroed event of `kind`, or null when memory runs out.
Event* NewEvent(int32_t kind) {
    auto* event = static_cast<Event*>(scriptAllocate(sizeof(Event)));
    if (!event) return nullptr;
    std::memset(event, 0, sizeof *event);
    event->kind = kind;
    return event;
}

// Appends `event`; 1 (with no message) when it could not be allocated.
int Append(ScriptContext& context, Event* event) {
    if (!event) return 1;
    AppendEvent(context, event);
    return 0;
}

// The value of a run of decimal digits. Each digit counts by its Unicode value, so
// full-width and other decimal digits read as what they show.
uint32_t DecimalValue(Position begin, Position end) {
    uint32_t value = 0;
    for (Position p = begin; p != end; ++p) value = value * 10u + DigitValue(*p);
    return value;
}

// On the opening '"': reads up to the closing '"', keeping escaping backslashes. `text`
// becomes a fresh NUL-terminated copy, or null when the text is empty.
int ReadQuoted(ScriptContext& context, Position& pos, char16_t*& text) {
    text = nullptr;
    const Position open = pos;
    ++pos;
    Position start = pos;
    while (*pos != u'"') {
        if (IsLineEnd(*pos)) return Fail(context, kStrUnterminatedString, open);
        if (*pos == u'\\') {
            ++pos;
            if (IsLineEnd(*pos)) return Fail(context, kStrUnterminatedString, open);
        }
        ++pos;
    }
    size_t units = static_cast<size_t>(pos - start);
    if (units) {
        text = static_cast<char16_t*>(scriptAllocate((units + 1) * sizeof(char16_t)));
        if (!text) return 1;
        std::memcpy(text, start, units * sizeof(char16_t));
        text[units] = 0;
    }
    ++pos;
    return 0;
}

// Wraps an owned text into a new event; frees the text when the event cannot be made.
Event* NewTextEvent(int32_t kind, char16_t* text) {
    Event* event = NewEvent(kind);
    if (!event) {
        scriptRelease(text);
        return nullptr;
    }
    event->text = text;
    return event;
}

int ReadDescription(ScriptContext& context, Position& pos) {
    const Position start = pos;
    char16_t* text;
    if (ReadQuoted(context, pos, text)) return 1;
    if (Append(context, NewTextEvent(Description, text))) return 1;
    NoteStep(context, kStepEvent, start, pos, start);
    return 0;
}

int ReadLetClause(ScriptContext& context, Position& pos) {
    const Position open = pos;
    const size_t clause = NoteStep(context, kStepLetClause, open, open, open);
    ++pos;
    for (;;) {
        while (!IsLetter(*pos)) {
            char16_t ch = *pos;
            if (IsLineEnd(ch)) return Fail(context, kStrLetNotClosed, open);
            if (ch == u')') {  // the top level steps over it
                NoteStepEnd(context, clause, pos);
                return 0;
            }
            if (IsDigit(ch)) return Fail(context, kStrIllegalInLet, pos, ch);
            ++pos;
        }
        const Position letterAt = pos;
        char16_t letter = *pos;
        if (IsLowerCase(letter)) return Fail(context, kStrLowerCaseInLet, pos, letter);
        ++pos;
        while (!IsDigit(*pos)) {
            char16_t ch = *pos;
            if (IsLineEnd(ch)) return Fail(context, kStrLetNotClosed, open);
            if (IsLetter(ch) || ch == u'(') return Fail(context, kStrIllegalInLet, pos, ch);
            ++pos;
        }
        Event* event = NewEvent(Let);
        if (!event) return 1;
        event->letter = letter;
        event->button = static_cast<int16_t>(DigitValue(*pos) & 0xFu);
        const Position digit = pos;
        ++pos;
        AppendEvent(context, event);
        NoteStep(context, kStepEvent, letterAt, pos, digit);
    }
}

int ReadWaitClause(ScriptContext& context, Position& pos) {
    const Position open = pos;
    ++pos;
    while (!IsDigit(*pos)) {
        char16_t ch = *pos;
        if (IsLineEnd(ch)) return Fail(context, kStrWaitNotClosed, open);
        if (ch == u']') {
            ++pos;
            NoteStep(context, kStepNoEvent, open, pos, open);
            return 0;
        }
        if (IsLetter(ch) || ch == u'[') return Fail(context, kStrIllegalInWait, pos, ch);
        ++pos;
    }
    Position digits = pos;
    while (pos - digits < kMaxWaitDigits && IsDigit(*pos)) ++pos;
    if (IsDigit(*pos)) return Fail(context, kStrWaitTooLong, pos);
    uint32_t count = DecimalValue(digits, pos);
    while (!IsLineEnd(*pos) && *pos != u']') {
        char16_t ch = *pos;
        if (IsDigit(ch) || IsLetter(ch) || ch == u'[')
            return Fail(context, kStrIllegalInWait, pos, ch);
        ++pos;
    }
    if (IsLineEnd(*pos)) return Fail(context, kStrWaitNotClosed, open);
    ++pos;
    Event* event = NewEvent(Wait);
    if (!event) return 1;
    event->count = count;
    AppendEvent(context, event);
    NoteStep(context, kStepEvent, open, pos, open);
    return 0;
}

int ReadCaption(ScriptContext& context, Position& pos) {
    const Position hash = pos;
    ++pos;
    uint32_t colorRef = kWhite;
    if (IsHexDigit(*pos)) {
        Position digits = pos;
        while (pos - digits < kMaxColorDigits && IsHexDigit(*pos)) ++pos;
        if (IsHexDigit(*pos)) return Fail(context, kStrColorTooLong, pos);
        uint32_t v = HexValue(digits, pos);
        // The text's bytes RR GG BB become the COLORREF 0x00BBGGRR.
        colorRef = ((v & 0xFFu) << 16) | (v & 0xFF00u) | ((v >> 16) & 0xFFu);
    }
    const Position colourEnd = pos;
    while (*pos == u' ' || *pos == u'\t') ++pos;
    char16_t* text = nullptr;
    if (*pos == u'"' && ReadQuoted(context, pos, text)) return 1;
    Event* event = NewTextEvent(Caption, text);
    if (!event) return 1;
    event->colorRef = colorRef;
    AppendEvent(context, event);
    NoteStep(context, kStepEvent, hash, pos, colourEnd);
    return 0;
}

int ReadEvent(ScriptContext& context, Position& pos) {
    const Position start = pos;
    char16_t ch = *pos;
    switch (ch) {
        case u'#':
            return ReadCaption(context, pos);
        case u'.': {
            while (*pos == u'.') ++pos;
            Event* event = NewEvent(Wait);
            if (!event) return 1;
            event->count = static_cast<uint32_t>(pos - start);
            AppendEvent(context, event);
            NoteStep(context, kStepEvent, start, pos, start);
            return 0;
        }
        case u'[':
            return ReadWaitClause(context, pos);
        case u'_':
            ++pos;
            if (Append(context, NewEvent(CaptionOff))) return 1;
            NoteStep(context, kStepEvent, start, pos, start);
            return 0;
        case u'0':
            ++pos;
            NoteStep(context, kStepNoEvent, start, pos, start);
            return 0;
        default: {
            Event* event = NewEvent(Key);
            if (!event) return 1;
            event->key = ch;
            // Only spaces are looked past: a tab before the '+' leaves the key unjoined.
            Position ahead = pos + 1;
            while (*ahead == u' ') ++ahead;
            event->joined = *ahead == u'+' ? 1u : 0u;
            ++pos;  // the spaces and the '+' are left for the top level
            AppendEvent(context, event);
            NoteStep(context, kStepEvent, start, pos, event->joined ? ahead : start);
            return 0;
        }
    }
}

bool StartsEvent(char16_t ch) {
    return ch == u'.' || ch == u'[' || ch == u'#' || ch == u'_' || IsAlphanumeric(ch);
}

// ParseScript, with or without a trace.
int Parse(ScriptContext& context, const char16_t* text, ParseTrace* trace) {
    context.state = Parsing;
    context.busy = 1;
    context.descriptionSeen = 0;
    context.letSeen = 0;
    context.eventsSeen = 0;
    ClearEvents(context);
    ZeroFill(context.errorText, sizeof context.errorText);
    ZeroFill(context.listingText, sizeof context.listingText);

    static const char16_t kEmpty[] = u"";
    Position pos = text ? text : kEmpty;
    context.trace = trace;
    if (trace) {
        trace->text = pos;
        trace->count = 0;
        trace->errorId = 0;
        trace->errorCharacter = 0;
        trace->errorUnit = 0;
    }
    int failed = 0;
    while (!failed && !IsLineEnd(*pos)) {
        char16_t ch = *pos;
        if (ch == u'"') {
            if (context.descriptionSeen) {
                failed = Fail(context, kStrDuplicatedDescription, pos);
            } else {
                context.descriptionSeen = 1;
                failed = ReadDescription(context, pos);
            }
        } else if (ch == u'(') {
            if (context.letSeen) {
                failed = Fail(context, kStrDuplicatedLet, pos);
            } else {
                context.letSeen = 1;
                failed = context.eventsSeen ? Fail(context, kStrLetAfterEvents, pos)
                                            : ReadLetClause(context, pos);
            }
        } else if (StartsEvent(ch)) {
            context.eventsSeen = 1;
            failed = ReadEvent(context, pos);
        } else {
            NoteStep(context, kStepOver, pos, pos + 1, pos);
            ++pos;
        }
    }
    if (trace) trace->stop = UnitOf(*trace, pos);
    context.trace = nullptr;

    if (failed) {
        ClearEvents(context);
        context.busy = 0;
        context.cursor = context.head;
        context.state = Ready;
        return 1;
    }
    context.cursor = context.head;
    BuildListing(context);
    context.busy = 0;
    context.state = Ready;
    return 0;
}

}  // namespace

int ParseScript(ScriptContext& context, const char16_t* text) {
    return Parse(context, text, nullptr);
}

int ParseScript(ScriptContext& context, const char16_t* text, ParseTrace& trace) {
    return Parse(context, text, &trace);
}
