/*
 * Turns the user's choice of game into a loaded profile, and typed notation into a command,
 * reporting trouble on the error stream. ChooseGame fills a GameChoice from a built-in profile or
 * a file, and ChooseWindows goes through it for the game that judges input windows. TranslateTyped
 * then takes a profile and one typed line through decoding, translation and the printing of notes.
 * Its messages and those of SayWindowFindings share one printer, so they have the same form.
 * Choosing functions return zero to go on, so callers test the result as a condition.
 */
#include "cli/notation_input.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "cli/arguments.h"
#include "cli/command_check.h"
#include "cli/skin_option.h"
#include "cli/terminal_text.h"
#include "display/panel_compose.h"
#include "display/panel_text.h"
#include "script/caret_line.h"
#include "script/notation.h"
#include "text/text.h"
#include "text/utf8.h"

namespace {

// A profile is a page of text; a file far larger is no profile.
constexpr size_t kMostProfileBytes = 1 << 20;

// Reads the whole file at `path` into `text`: 0, or the exit status after saying why.
int ReadProfileFile(const std::string& path, std::string& text) {
    // The text is appended to, so the caller passes an empty string. Every way out after a
    // successful open closes the descriptor.
    int fd = OpenInput(path.c_str());
    if (fd < 0) {
        TerminalPrintf(stderr, "kazanami-cli: %s: %s\n", path.c_str(), std::strerror(errno));
        return kExitUsageOrIo;
    }
    char buffer[65536];
    for (;;) {
        ssize_t got = read(fd, buffer, sizeof buffer);
        // A signal can interrupt a read before any byte arrives; that is no failure, so the read
        // is tried again.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            // The reason is printed before the close, which could itself change errno.
            TerminalPrintf(stderr, "kazanami-cli: %s: %s\n", path.c_str(), std::strerror(errno));
            close(fd);
            return kExitUsageOrIo;
        }
        if (got == 0) break;
        text.append(buffer, static_cast<size_t>(got));
        // The size is checked after each block of up to 65536 bytes, so memory stays bounded even
        // for an endless input. A file of exactly 1048576 bytes still passes.
        if (text.size() > kMostProfileBytes) {
            TerminalPrintf(stderr, "kazanami-cli: %s: more than %zu bytes, which no profile is\n",
                           path.c_str(), kMostProfileBytes);
            close(fd);
            return kExitUsageOrIo;
        }
    }
    close(fd);
    return kExitOk;
}

void PrintAtPlace(const std::string* name, uint64_t lineNumber, size_t column, const char* kind,
                  const std::string& text, const std::u16string& line, size_t unit, bool placed) {
    std::string where = (name ? *name + ":" : std::string()) + std::to_string(lineNumber) + ":";
    if (column) where += std::to_string(column) + ":";
    TerminalPrintf(stderr, "%s %s: %s\n", where.c_str(), kind, text.c_str());
    if (!placed) return;
    // A long line is shown about the place: a note for each of its moves would print it whole
    // again each time.
    ShownPlace shown = ShowPlaceAround(line, line, unit);
    std::fprintf(stderr, "  %s\n  %s\n", TerminalText(shown.line, true).c_str(),
                 TerminalText(shown.caret, true).c_str());
}

}  // namespace

int ChooseGame(const std::string& option, const std::string& value, GameChoice& game) {
    if (game.chosen) return Usage("--game and --profile choose one game: give one of them once");
    if (option == "--game") {
        if (!FindBuiltinProfile(value, game.profile)) {
            TerminalPrintf(stderr, "kazanami-cli: %s: no such game; the games are %s\n",
                           value.c_str(), BuiltinProfileNames().c_str());
            return kExitUsageOrIo;
        }
    } else {
        std::string text;
        if (int status = ReadProfileFile(value, text)) return status;
        ProfileError error;
        if (!ReadGameProfile(text, game.profile, error)) {
            // A line of 0 means the mistake belongs to no single line, so the message names just
            // the file.
            if (error.line) {
                TerminalPrintf(stderr, "kazanami-cli: %s:%zu: error: %s\n", value.c_str(),
                               error.line, error.text.c_str());
            } else {
                TerminalPrintf(stderr, "kazanami-cli: %s: error: %s\n", value.c_str(),
                               error.text.c_str());
            }
            return kExitUsageOrIo;
        }
    }
    // Set only after the profile has loaded, so a failed choice never counts as chosen.
    game.chosen = true;
    return kExitOk;
}

void ListGames(std::FILE* out) {
    for (const BuiltinProfile& b : BuiltinProfiles()) {
        GameProfile p;
        // The list entry supplies the name; the description and source come from the loaded
        // profile, so each one is looked up again by its name.
        if (FindBuiltinProfile(b.name, p))
            std::fprintf(out, "%s\t%s; its notation as on %s\n", b.name, p.about.c_str(),
                         p.source.c_str());
    }
}

bool TitleStripFits(std::u16string_view title, void*) {
    // The font has to be open before the title is measured with it.
    OpenPanelFont();
    return TitleStripShowsWhole(title);
}

TranslatedLine TranslateTyped(const GameProfile& profile, const InputLine& typed, Encoding encoding,
                              const std::string* name, uint64_t lineNumber, bool notes,
                              const NotationTitle* title) {
    DecodeNote decoded;
    const std::u16string text = DecodeLine(typed, encoding, decoded);
    // Without a newline, find gives npos and the whole text is taken; the length check further
    // down relies on first and text then being equal in size.
    const std::u16string first = text.substr(0, text.find(u'\n'));
    TranslatedLine out;
    const std::string warning = EncodingWarning(typed, decoded);
    if (!warning.empty()) {
        // A decoding problem past the first line has no place in the line shown, so it is reported
        // without column or caret.
        const bool placed = decoded.unit < first.size();
        PrintAtPlace(name, lineNumber, placed ? ColumnOf(first, decoded.unit) : 0, "warning",
                     warning, first, decoded.unit, placed);
    }
    NotationTitle measured;
    measured.fits = TitleStripFits;
    NotationTranslation t;
    TranslateNotation(profile, text, t, title ? *title : measured);
    if (t.failed) {
        // On an error the notes are neither printed nor counted, and command and line stay empty:
        // the caller must look at failed first.
        PrintAtPlace(name, lineNumber, t.errorColumn, "error", t.errorText, first, t.errorUnit,
                     true);
        out.failed = true;
        return out;
    }
    // The full number is kept whether or not notes are printed or cut short, so a caller can judge
    // by it in a silent run.
    out.notes = t.notes.size();
    if (notes) {
        // The first notes of a line are shown, the rest counted in one.
        const size_t shown = std::min(t.notes.size(), kNotesShownPerLine);
        for (size_t i = 0; i < shown; ++i) {
            const NotationNote& n = t.notes[i];
            // A note may point just past the last character, hence <= here where the decoding
            // warning uses <.
            PrintAtPlace(name, lineNumber, n.column, "note", n.text, first, n.unit,
                         n.unit <= first.size());
        }
        if (t.notes.size() > shown)
            PrintAtPlace(
                name, lineNumber, 0, "note",
                std::to_string(t.notes.size() - shown) + " more notes on this line are not shown",
                first, 0, false);
    }
    // Beyond the bytes a line keeps nothing is read: that is said too.
    if (typed.length > typed.kept.size() && first.size() == text.size()) {
        ++out.notes;
        if (notes)
            PrintAtPlace(name, lineNumber, ColumnOf(first, first.size()), "note",
                         "the line is longer than " + std::to_string(kKeptLineBytes) +
                             " bytes: the rest of it is not read",
                         first, first.size(), true);
    }
    out.command = std::move(t.command);
    out.line = first;
    return out;
}

// On success used points at the caller's skin, which therefore has to outlive it.
void GameSkin(const GameChoice& game, SkinFile& skin, std::string& name932, const SkinFile*& used) {
    used = nullptr;
    // Only a built-in skin: a profile's word never opens a file.
    if (!game.chosen || !OpenBuiltinSkin(game.profile.skin, skin)) return;
    if (OpenSkin(game.profile.skin, skin, name932) == kExitOk) used = &skin;
}

int ChooseWindows(const std::string& value, GameChoice& windows) {
    GameProfile builtin;
    const bool named = FindBuiltinProfile(value, builtin);
    // A word with neither a slash nor a dot is taken for a mistyped game and answered with the
    // list. So "tekkn" is an unknown game, while "mine.txt" or "./mine" is opened as a profile.
    if (!named && value.find_first_of("/.") == std::string::npos) {
        TerminalPrintf(stderr, "kazanami-cli: %s: no such game; the games are %s\n", value.c_str(),
                       BuiltinProfileNames().c_str());
        return kExitUsageOrIo;
    }
    if (int status = ChooseGame(named ? "--game" : "--profile", value, windows)) return status;
    // The choice is already marked as chosen here, so the caller must go by the returned status
    // and not by that flag.
    if (!windows.profile.windows.given) {
        TerminalPrintf(stderr, "kazanami-cli: %s: the profile gives no window lines\n",
                       value.c_str());
        return kExitUsageOrIo;
    }
    return kExitOk;
}

size_t SayWindowFindings(const WindowJudgement& judgement, const std::u16string& line,
                         const std::string* name, uint64_t lineNumber, bool print) {
    if (print)
        for (const WindowFinding& f : judgement.findings) {
            // A finding at or past the end of the line is reported at column 1 without the line
            // and caret. The returned count is the same when print is false.
            const bool placed = f.unit < line.size();
            PrintAtPlace(name, lineNumber, placed ? ColumnOf(line, f.unit) : 1,
                         f.warning ? "warning" : "note", f.text, line, f.unit, placed);
        }
    return judgement.warnings;
}
