#include "script/notation.h"

#include <algorithm>
#include <cstdint>

#include "script/caret_line.h"
#include "script/notation_items.h"

void TranslateNotation(const GameProfile& profile, std::u16string_view line,
                       NotationTranslation& out, const NotationTitle& title) {
    out = NotationTranslation{};
    const size_t lineEnd = line.find(u'\n');
    std::u16string_view first = line.substr(0, lineEnd);
    bool blank = true;
    for (char16_t c : first)
        blank = blank && (c == u' ' || c == u'\t' || c == u'\r' || c == 0x3000);
    if (blank) return;

    notation::Reading reading{profile, first, out};
    reading.title = &title;
    if (lineEnd != std::u16string_view::npos && lineEnd + 1 < line.size())
        reading.Note(lineEnd, "only the first line is read");
    const bool ok = notation::ReadItems(reading) && notation::PlayItems(reading);
    out.skipped = reading.skipped;
    const std::u16string text(first);
    if (!ok) {
        out.command.clear();
        out.notes.clear();
        out.errorColumn = ColumnOf(text, out.errorUnit);
        return;
    }
    // In the order of the line, each said once: repeats play the same text again.
    std::stable_sort(out.notes.begin(), out.notes.end(),
                     [](const NotationNote& a, const NotationNote& b) { return a.unit < b.unit; });
    std::vector<NotationNote> once;
    once.reserve(out.notes.size());
    for (NotationNote& n : out.notes) {
        bool seen = false;
        for (size_t i = once.size(); i-- > 0 && once[i].unit == n.unit;)
            seen = seen || once[i].text == n.text;
        if (!seen) once.push_back(std::move(n));
    }
    out.notes = std::move(once);
    // The notes are in the order of the line: their columns are counted in one pass.
    size_t unit = 0, column = 1;
    for (NotationNote& n : out.notes) {
        column = ColumnFrom(text, unit, column, n.unit);
        unit = n.unit;
        n.column = column;
    }
}

std::string GuessNotation(std::u16string_view line) {
    line = line.substr(0, line.find(u'\n'));
    // A command's own quoted text or caption: no notation to guess.
    if (line.find_first_of(u"\"#") != std::u16string_view::npos) return std::string();
    // Only what a command of Kazanami's own would not have: a separator, a prefix's '.', or a
    // name of two letters or more (HP). 236A and 6+A are commands as much as notation.
    bool notationLike = line.find_first_of(u">,~.") != std::u16string_view::npos;
    for (size_t i = 0; !notationLike && i + 1 < line.size(); ++i) {
        const auto letter = [](char16_t c) {
            return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
        };
        notationLike = letter(line[i]) && letter(line[i + 1]);
    }
    if (!notationLike) return std::string();
    // A wait of two digits or more, [100], is the command's own; [4] may be a charge.
    for (size_t i = 0; i + 2 < line.size(); ++i)
        if (line[i] == u'[' && line[i + 1] >= u'0' && line[i + 1] <= u'9' && line[i + 2] >= u'0' &&
            line[i + 2] <= u'9')
            return std::string();
    std::string best;
    size_t bestNotes = SIZE_MAX;
    for (const BuiltinProfile& b : BuiltinProfiles()) {
        if (std::string_view(b.name) == "numbered") continue;
        GameProfile profile;
        if (!FindBuiltinProfile(b.name, profile)) continue;
        NotationTranslation t;
        TranslateNotation(profile, line, t);
        if (t.failed || t.command.empty() || t.skipped) continue;
        if (t.notes.size() < bestNotes) {
            bestNotes = t.notes.size();
            best = b.name;
        }
    }
    return best;
}
