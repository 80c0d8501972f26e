#include "cli/diagnostics.h"

#include <algorithm>
#include <cstring>

#include "cli/render.h"
#include "cli/terminal_text.h"
#include "playback/playback_control.h"
#include "script/caret_line.h"
#include "script/command_analysis.h"
#include "script/notation.h"
#include "text/text.h"
#include "text/utf8.h"

namespace {

// The command as the command box gives it to the parser: its 932 bytes (1023 at most, in
// whole characters) read back into UTF-16. `cut` says whether the box left some of it out.
std::u16string BoxText(const std::u16string& text, bool& cut) {
    char bytes[kCommandBoxBytes + 1];
    std::u16string box;
    cut = false;
    if (!CommandBoxBytes(text.c_str(), bytes)) return box;
    char16_t* wide = ToWide(bytes);
    if (wide) box = wide;
    FreeText(wide);
    if (std::strlen(bytes) == kCommandBoxBytes - 1) {
        char* all = ToMultiByte(text.c_str());
        cut = all && std::strlen(all) > std::strlen(bytes);
        FreeText(all);
    }
    return box;
}

}  // namespace

CommandDiagnosis DiagnoseCommand(const std::u16string& text, const InputLine& line,
                                 const DecodeNote& note) {
    CommandDiagnosis d;
    bool cut = false;
    std::u16string box = BoxText(text, cut);
    d.parsed = box.substr(0, box.find(u'\n'));
    const bool oneLine = d.parsed.size() == box.size();

    std::string encoding = EncodingWarning(line, note);
    if (!encoding.empty()) {
        Diagnostic w;
        w.placed = note.unit != std::u16string::npos && note.unit < d.parsed.size();
        // A bad byte past what the line reads (after a NUL) has no column in it.
        w.unit = w.placed ? note.unit : std::u16string::npos;
        w.text = encoding;
        d.diagnostics.push_back(w);
    }
    // A NUL ends what the box takes sooner than its 1023 bytes: the analysis says so.
    const bool nulEnds = box.size() < text.size() && text[box.size()] == 0;
    if (oneLine && !nulEnds && (cut || line.length > line.kept.size())) {
        Diagnostic w;
        w.unit = d.parsed.size();
        w.text = "the command box holds 1023 bytes: the rest of the line is not read";
        d.diagnostics.push_back(w);
    }

    ParseOutcome o = CheckCommand(text);
    d.failed = o.failed;
    d.listing932 = o.listing932;
    CommandAnalysis a;
    AnalyseCommand(text, box, a);
    if (o.failed) {
        Diagnostic e;
        e.error = true;
        // The analysis reads as the parser reads; should the two ever differ, the message
        // still stands, without a place.
        e.unit = a.failed ? a.errorUnit : d.parsed.size();
        e.placed = a.failed;
        e.text = Utf8From932(o.error932);
        d.diagnostics.push_back(e);
    } else {
        for (const CommandNote& n : a.notes) {
            Diagnostic w;
            w.unit = n.unit;
            w.placed = n.unit <= d.parsed.size();
            w.text = NoteText(n);
            w.noButton = n.kind == kNoteNoLetClause || n.kind == kNoteUnmappedLetter;
            d.diagnostics.push_back(w);
        }
    }
    // Warnings in the order of the text, an error last.
    std::stable_sort(d.diagnostics.begin(), d.diagnostics.end(),
                     [](const Diagnostic& x, const Diagnostic& y) {
                         return x.error != y.error ? y.error : x.unit < y.unit;
                     });
    for (Diagnostic& x : d.diagnostics) {
        d.warnings += x.error ? 0 : 1;
        if (x.unit == std::u16string::npos) continue;
        ShownPlace shown = ShowPlace(text, d.parsed, x.unit);
        x.column = shown.column;
        x.line = std::move(shown.line);
        x.caret = std::move(shown.caret);
    }
    return d;
}

void PrintDiagnostics(std::FILE* err, const std::string* name, uint64_t lineNumber,
                      const CommandDiagnosis& d, bool warnings) {
    for (const Diagnostic& x : d.diagnostics) {
        if (!x.error && !warnings) continue;
        std::string where = (name ? *name + ":" : std::string()) + std::to_string(lineNumber) + ":";
        if (x.column) where += std::to_string(x.column) + ":";
        TerminalPrintf(err, "%s %s: %s\n", where.c_str(), x.error ? "error" : "warning",
                       x.text.c_str());
        if (!x.placed) continue;
        // The line keeps its tabs, over which the caret line has its own.
        std::fprintf(err, "  %s\n  %s\n", TerminalText(x.line, true).c_str(), x.caret.c_str());
    }
}

void NoteLikelyGame(CommandDiagnosis& d) {
    if (d.failed) return;
    bool noButton = false;
    for (const Diagnostic& x : d.diagnostics) noButton = noButton || x.noButton;
    if (!noButton) return;
    const std::string game = GuessNotation(d.parsed);
    if (game.empty()) return;
    Diagnostic w;
    w.text = "this reads as " + game + "'s notation: did you mean --game " + game + "?";
    ShownPlace shown = ShowPlace(d.parsed, d.parsed, 0);
    w.column = shown.column;
    w.line = std::move(shown.line);
    w.caret = std::move(shown.caret);
    d.diagnostics.insert(d.diagnostics.begin(), w);
    ++d.warnings;
}
