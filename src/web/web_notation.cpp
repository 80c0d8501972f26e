#include "web/web_notation.h"

#include <algorithm>

#include "display/panel_compose.h"
#include "script/caret_line.h"
#include "script/command_writer.h"
#include "script/game_profile.h"
#include "script/input_windows.h"
#include "script/notation.h"

namespace {

constexpr size_t kLineBytes = kLineBytesRead;
constexpr size_t kPlacedNotes = kNotesShownPerLine;

bool IsLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// The units of `line` whose UTF-8 is at most kLineBytes bytes, whole characters.
size_t KeptUnits(const std::u16string& line) {
    size_t bytes = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        const char16_t c = line[i];
        const bool pair =
            c >= 0xD800 && c <= 0xDBFF && i + 1 < line.size() && IsLowSurrogate(line[i + 1]);
        const size_t size = pair ? 4 : c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
        if (bytes + size > kLineBytes) return i;
        bytes += size;
        if (pair) ++i;
    }
    return line.size();
}

// A place of `line` with its caret, a long line shown about the place as kazanami-cli shows
// it.
ListingWarning Placed(const std::u16string& line, size_t unit, size_t column, std::string text) {
    ListingWarning w;
    w.column = column;
    w.text = std::move(text);
    ShownPlace shown = ShowPlaceAround(line, line, unit);
    w.line = std::move(shown.line);
    w.caret = std::move(shown.caret);
    return w;
}

}  // namespace

const std::vector<WebGame>& WebGames() {
    static const std::vector<WebGame> games = [] {
        std::vector<WebGame> all;
        for (const BuiltinProfile& b : BuiltinProfiles()) {
            GameProfile p;
            if (!FindBuiltinProfile(b.name, p)) continue;
            // Starts as ten spaces, so a panel position that no button fills stays a space; a
            // button past position 9 or with a letter outside ASCII is left out.
            std::string letters(10, ' ');
            for (const ProfileButton& button : p.buttons)
                if (button.panel < letters.size() && button.letter < 0x80)
                    letters[button.panel] = static_cast<char>(button.letter);
            all.push_back(WebGame{p.name, p.about, p.skin, letters});
        }
        return all;
    }();
    return games;
}

void TranslateForPage(const std::string& game, const std::u16string& notation,
                      WebTranslation& out) {
    out = WebTranslation{};
    GameProfile profile;
    if (!FindBuiltinProfile(game, profile)) return;
    out.known = true;
    const size_t end = std::min(notation.find(u'\n'), notation.size());
    const size_t kept = KeptUnits(notation.substr(0, end));
    const std::u16string line = notation.substr(0, kept);
    NotationTranslation t;
    // The title as the page's title strip shows it whole, measured with its glyph atlas.
    NotationTitle title;
    title.fits = [](std::u16string_view text, void*) { return TitleStripShowsWhole(text); };
    TranslateNotation(profile, line + notation.substr(end), t, title);
    if (t.failed) {
        out.failed = true;
        out.error = Placed(line, t.errorUnit, t.errorColumn, t.errorText);
        return;
    }
    out.command = std::move(t.command);
    // The first notes are placed, every one counted.
    const auto note = [&](size_t unit, size_t column, std::string text) {
        ++out.noteCount;
        if (out.notes.size() < kPlacedNotes)
            out.notes.push_back(Placed(line, unit, column, std::move(text)));
    };
    for (const NotationNote& n : t.notes) note(n.unit, n.column, n.text);
    // What the game would not take of the translation, as kazanami-cli translate warns of it.
    WindowJudgement judged;
    JudgeNotationWindows(profile, line, out.command, judged);
    for (const WindowFinding& f : judged.findings)
        if (f.warning) note(f.unit, ColumnOf(line, f.unit), "warning: " + f.text);
    if (kept < end)
        note(kept, ColumnOf(line, kept),
             "the line is longer than " + std::to_string(kLineBytes) +
                 " bytes: the rest of it is not read");
}
