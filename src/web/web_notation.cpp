#include "web/web_notation.h"

#include "script/caret_line.h"
#include "script/game_profile.h"
#include "script/input_windows.h"
#include "script/notation.h"

namespace {

ListingWarning Placed(const std::u16string& line, size_t unit, size_t column, std::string text) {
    ListingWarning w;
    w.column = column;
    w.text = std::move(text);
    ShownPlace shown = ShowPlace(line, line, unit);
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
    const std::u16string line = notation.substr(0, notation.find(u'\n'));
    NotationTranslation t;
    TranslateNotation(profile, notation, t);
    if (t.failed) {
        out.failed = true;
        out.error = Placed(line, t.errorUnit, t.errorColumn, t.errorText);
        return;
    }
    out.command = std::move(t.command);
    for (const NotationNote& n : t.notes)
        out.notes.push_back(Placed(line, n.unit, n.column, n.text));
    // What the game would not take of the translation, as kazanami-cli translate warns of it.
    WindowJudgement judged;
    JudgeNotationWindows(profile, line, out.command, judged);
    for (const WindowFinding& f : judged.findings)
        if (f.warning)
            out.notes.push_back(Placed(line, f.unit, ColumnOf(line, f.unit), "warning: " + f.text));
}
