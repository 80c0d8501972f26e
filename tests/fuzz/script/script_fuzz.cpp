// Feeds arbitrary bytes to the parser as UTF-16 code units (at most 1023, as the command box
// delivers them) and traps when the context is left in a state no reader may see, when the
// command analysis reads the line otherwise than the parser (another outcome, other events),
// or when a warning's column and its caret line disagree: the line shown must have one
// character for each character typed, and the caret must stand under the one the column
// counts to, as the shells show the line the command box made of it.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "script/caret_line.h"
#include "script/command_analysis.h"
#include "script/event_list.h"
#include "text/text.h"
#include "text/utf8.h"

namespace {

ScriptContext context;

bool Terminated(const char (&text)[kScriptTextSize]) {
    return std::memchr(text, 0, kScriptTextSize) != nullptr;
}

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

bool IsHigh(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLow(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// The characters of a UTF-8 line, one code point each.
std::u32string CodePoints(const std::string& utf8) {
    std::u16string units;
    Check(Utf8ToUtf16(utf8, units));
    std::u32string out;
    for (size_t i = 0; i < units.size(); ++i) {
        if (IsHigh(units[i]) && i + 1 < units.size() && IsLow(units[i + 1])) {
            out += 0x10000 + ((char32_t(units[i]) - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        } else {
            out += units[i];
        }
    }
    return out;
}

// The place of a note as a shell shows it, held to what the line typed and read say.
void CheckPlace(const std::u16string& typed, const std::u16string& read, const CommandNote& n) {
    Check(n.unit <= read.size());
    ShownPlace shown = ShowPlace(typed, read, n.unit);
    const std::u32string chars = CodePoints(shown.line);
    // One character shown for each character typed, none of them a control character.
    size_t typedChars = 0;
    for (size_t i = 0; i < read.size(); ++i)
        if (!(i > 0 && IsLow(typed[i]) && IsHigh(typed[i - 1]))) ++typedChars;
    Check(chars.size() == typedChars);
    for (char32_t c : chars) Check(c == U'\t' || (c >= 0x20 && c != 0x7F));
    // The column names the character shown at the note's unit.
    Check(shown.column >= 1 && shown.column - 1 <= chars.size());
    const char16_t at = n.unit < read.size() ? read[n.unit] : 0;
    if (at > 0x20 && at < 0x7F) Check(chars[shown.column - 1] == at);
    // The caret: tabs and spaces, then '^', covering exactly the characters before the
    // column: a tab under each tab, one space under each ASCII character, at most two under
    // any other.
    Check(!shown.caret.empty() && shown.caret.back() == '^');
    const std::string under = shown.caret.substr(0, shown.caret.size() - 1);
    size_t cursor = 0;
    for (size_t k = 0; k + 1 < shown.column;) {
        size_t ascii = 0, others = 0;
        for (; k + 1 < shown.column && chars[k] != U'\t'; ++k) ++(chars[k] < 0x80 ? ascii : others);
        size_t spaces = 0;
        while (cursor < under.size() && under[cursor] == ' ') ++spaces, ++cursor;
        Check(spaces >= ascii && spaces <= ascii + 2 * others);
        if (k + 1 < shown.column) {
            Check(cursor < under.size() && under[cursor] == '\t');
            ++cursor;
            ++k;
        }
    }
    Check(cursor == under.size());
}

// Each place costs a pass over the line: a long line full of notes has a few of them
// checked, spread over it, the last always.
bool Sampled(size_t index, size_t count) {
    const size_t stride = count / 4 + 1;
    return index % stride == 0 || index + 1 == count;
}

// The analysis as the shells use it: of the line the command box makes of what was typed.
void CheckWarnings(const std::u16string& typed) {
    char* bytes = ToMultiByte(typed.c_str());
    char16_t* wide = bytes ? ToWide(bytes) : nullptr;
    FreeText(bytes);
    if (!wide) return;
    const std::u16string box = wide;
    FreeText(wide);
    // The box keeps units: the shells count a place on either text.
    Check(box.size() == std::u16string(typed.c_str()).size());
    const std::u16string read = box.substr(0, box.find(u'\n'));

    CommandAnalysis plain, shell;
    AnalyseCommand(box.c_str(), plain);
    AnalyseCommand(typed, box, shell);
    Check(plain.failed == shell.failed);
    // The same warnings, and one more where a NUL ended the box's first line.
    const bool nulEnds = read.size() == box.size() && box.size() < typed.size();
    Check(shell.notes.size() == plain.notes.size() + (nulEnds && !shell.failed ? 1 : 0));
    size_t last = 0;
    for (size_t i = 0; i < shell.notes.size(); ++i) {
        const CommandNote& n = shell.notes[i];
        Check(n.unit >= last);
        last = n.unit;
        Check(!NoteText(n).empty());
        if (Sampled(i, shell.notes.size())) CheckPlace(typed, read, n);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static char16_t line[1024];
    size_t units = size / 2;
    if (units > 1023) units = 1023;
    std::memcpy(line, data, units * 2);
    line[units] = 0;

    int result = ParseScript(context, line);
    CommandAnalysis analysis;
    AnalyseCommand(line, analysis);
    Check(analysis.failed == (result != 0));

    Check(result == 0 || result == 1);
    Check(Terminated(context.errorText) && Terminated(context.listingText));
    Check(context.errorText[0] == 0 || context.listingText[0] == 0);
    Check(context.busy == 0 && context.state == Ready);
    if (result) {
        Check(context.head == nullptr && context.cursor == nullptr);
        Check(context.listingText[0] == 0);
    } else {
        Check(context.cursor == context.head);
        Check(context.errorText[0] == 0);
        size_t events = 0;
        for (const Event* e = context.head; e; e = e->next) {
            Check(e->kind >= Description && e->kind <= CaptionOff);
            Check(events < analysis.events.size());
            const ScannedEvent& s = analysis.events[events];
            Check(s.kind == e->kind && s.key == e->key && s.joined == e->joined &&
                  s.letter == e->letter && s.button == e->button && s.count == e->count &&
                  s.colorRef == e->colorRef && s.unit < units + 1);
            Check(++events <= units);  // acyclic, and never more events than code units
        }
        Check(events == analysis.events.size());
        for (const CommandNote& n : analysis.notes) Check(n.unit <= units);
        // Typed as it is and shown as itself, the places agree too.
        const std::u16string typed(line);
        const std::u16string read = typed.substr(0, typed.find(u'\n'));
        for (size_t i = 0; i < analysis.notes.size(); ++i)
            if (Sampled(i, analysis.notes.size())) CheckPlace(typed, read, analysis.notes[i]);
    }
    CheckWarnings(std::u16string(line, units));
    return 0;
}
