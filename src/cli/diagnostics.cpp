#include "cli/diagnostics.h"

#include <algorithm>
#include <cstring>

#include "cli/render.h"
#include "playback/playback_control.h"
#include "script/command_analysis.h"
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

// Terminal cells of a character: East Asian wide and full-width ones take two.
int Cells(char32_t c) {
    if (c == u'\t') return 1;
    bool wide = (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) ||
                (c >= 0x3041 && c <= 0x33FF) || (c >= 0x3400 && c <= 0x4DBF) ||
                (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
                (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
                (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
                (c >= 0xFFE0 && c <= 0xFFE6) || c >= 0x10000;
    return wide ? 2 : 1;
}

// The shown line (control characters but the tab as '?') and the caret line under `unit`.
void LineAndCaret(const std::u16string& line, size_t unit, std::string& shown, std::string& caret) {
    std::u16string safe = line;
    for (char16_t& c : safe)
        if ((c < 0x20 && c != u'\t') || c == 0x7F) c = u'?';
    shown = Utf16ToUtf8(safe);
    caret.clear();
    for (size_t i = 0; i < unit && i < safe.size(); ++i) {
        char32_t c = safe[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < safe.size() && safe[i + 1] >= 0xDC00 &&
            safe[i + 1] <= 0xDFFF) {
            c = 0x10000;
            ++i;
        }
        if (c == u'\t') {
            caret += '\t';
        } else {
            caret.append(static_cast<size_t>(Cells(c)), ' ');
        }
    }
    caret += '^';
}

}  // namespace

size_t ColumnOf(const std::u16string& text, size_t unit) {
    size_t column = 1;
    for (size_t i = 0; i < unit && i < text.size(); ++i) {
        bool low = text[i] >= 0xDC00 && text[i] <= 0xDFFF;
        bool afterHigh = i > 0 && text[i - 1] >= 0xD800 && text[i - 1] <= 0xDBFF;
        if (!(low && afterHigh)) ++column;
    }
    return column;
}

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
        w.unit = note.unit;
        w.placed = note.unit != std::u16string::npos && note.unit < d.parsed.size();
        w.text = encoding;
        d.diagnostics.push_back(w);
    }
    if (oneLine && (cut || line.length > line.kept.size())) {
        Diagnostic w;
        w.unit = d.parsed.size();
        w.text = "the command box holds 1023 bytes: the rest of the line is not read";
        d.diagnostics.push_back(w);
    }

    ParseOutcome o = CheckCommand(text);
    d.failed = o.failed;
    d.listing932 = o.listing932;
    CommandAnalysis a;
    AnalyseCommand(box.c_str(), a);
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
        // The box's text has the line's units up to where it ends, so either counts.
        if (x.unit != std::u16string::npos) x.column = ColumnOf(text, x.unit);
    }
    return d;
}

void PrintDiagnostics(std::FILE* err, const std::string* name, uint64_t lineNumber,
                      const CommandDiagnosis& d, bool warnings) {
    for (const Diagnostic& x : d.diagnostics) {
        if (!x.error && !warnings) continue;
        std::string where = (name ? *name + ":" : std::string()) + std::to_string(lineNumber) + ":";
        if (x.column) where += std::to_string(x.column) + ":";
        std::fprintf(err, "%s %s: %s\n", where.c_str(), x.error ? "error" : "warning",
                     x.text.c_str());
        if (!x.placed) continue;
        std::string shown, caret;
        LineAndCaret(d.parsed, x.unit, shown, caret);
        std::fprintf(err, "  %s\n  %s\n", shown.c_str(), caret.c_str());
    }
}
