/*
 * Runs the reading and playing stages over one shared Reading, which puts command, notes and error
 * straight into the caller's record. Afterwards the notes are sorted, stripped of repeats and
 * given columns; a failed line keeps only its error.
 */
#include "script/notation.h"

#include <algorithm>

#include "script/caret_line.h"
#include "script/notation_items.h"

void TranslateNotation(const GameProfile& profile, std::u16string_view line,
                       NotationTranslation& out) {
    out = NotationTranslation{};
    const size_t lineEnd = line.find(u'\n');
    std::u16string_view first = line.substr(0, lineEnd);
    bool blank = true;
    for (char16_t c : first)
        blank = blank && (c == u' ' || c == u'\t' || c == u'\r' || c == 0x3000);
    if (blank) return;

    notation::Reading reading{profile, first, out};
    // A line break that ends the text leaves nothing unread, so "5P\n" gets no note.
    if (lineEnd != std::u16string_view::npos && lineEnd + 1 < line.size())
        reading.Note(lineEnd, "only the first line is read");
    const bool ok = notation::ReadItems(reading) && notation::PlayItems(reading);
    const std::u16string text(first);
    // Playing can add notes before it fails, so they are dropped here.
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
        // Sorting put equal units side by side, so the backward scan stops at the first different
        // unit: for units 4, 4, 9 only the second note is compared.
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
