// kazanami-cli translate: a line of a game's combo notation, or every line of a file or of
// standard input, translated into commands on standard output, one line each; the notes and
// errors on the error stream.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/command_check.h"
#include "cli/notation_input.h"
#include "cli/option_table.h"
#include "cli/subcommands.h"
#include "cli/terminal_text.h"
#include "text/utf8.h"

namespace {

struct TranslateOptions {
    Encoding encoding = Encoding::kAuto;
    NotationTitle title;  // --title TEXT, --no-title, or the line as the title strip shows it
    bool strict = false;  // a note makes the exit status 1
    bool flushEachLine = false;
    int timing = 0;  // --timing: -1 fastest, 0 default, 1 slowest the game still takes
};

// One line: its command (an empty line where there is none), its status.
int TranslateOne(const GameProfile& profile, const InputLine& line, const std::string* name,
                 uint64_t number, const TranslateOptions& options) {
    const GameProfile timed = ProfileAtTiming(profile, options.timing);
    TranslatedLine t =
        TranslateTyped(timed, line, options.encoding, name, number, true, &options.title);
    std::fputs(TerminalText(Utf16ToUtf8(t.command)).c_str(), stdout);
    std::fputc('\n', stdout);
    if (t.failed) return kExitCommandError;
    // What the game would not take of the translation is said too.
    WindowJudgement judged;
    JudgeNotationWindows(profile, t.line, t.command, judged);
    WindowJudgement warnings;
    for (WindowFinding& f : judged.findings)
        if (f.warning) warnings.findings.push_back(std::move(f));
    warnings.warnings = judged.warnings;
    const size_t refused = SayWindowFindings(warnings, t.line, name, number, true);
    return options.strict && (t.notes || refused) ? kExitCommandError : kExitOk;
}

int TranslateLines(const GameProfile& profile, LineReader& reader, const std::string& name,
                   const TranslateOptions& options) {
    int status = kExitOk;
    InputLine line;
    for (uint64_t number = 1; ReadLine(reader, line); ++number) {
        if (TranslateOne(profile, line, &name, number, options) != kExitOk)
            status = kExitCommandError;
        if (options.flushEachLine) std::fflush(stdout);
        // An output that cannot be written ends the run: nobody reads the rest.
        if (std::ferror(stdout)) return kExitUsageOrIo;
    }
    if (reader.error) {
        TerminalPrintf(stderr, "kazanami-cli: %s: %s\n", name.c_str(), std::strerror(reader.error));
        return kExitUsageOrIo;
    }
    return status;
}

// What translate is told by its words.
struct TranslateArgs : Operands {
    TranslateOptions options;
    GameChoice game;
    std::string file;
    bool listGames = false;
};

const OptionUse<TranslateArgs> kTranslateOptions[] = {
    {Opt("-f"), [](TranslateArgs& a, const std::string& v) { return a.file = v, kGoOn; }},
    {Opt("--game"),
     [](TranslateArgs& a, const std::string& v) { return TakeGame("--game", v, a.game); }},
    {Opt("--profile"),
     [](TranslateArgs& a, const std::string& v) { return TakeGame("--profile", v, a.game); }},
    {Opt("--encoding"),
     [](TranslateArgs& a, const std::string& v) { return TakeEncoding(v, a.options.encoding); }},
    {Opt("--strict"),
     [](TranslateArgs& a, const std::string&) { return a.options.strict = true, kGoOn; }},
    {Opt("--games"),
     [](TranslateArgs& a, const std::string&) { return a.listGames = true, kGoOn; }},
    {Opt("--title"),
     [](TranslateArgs& a, const std::string& v) {
         a.options.title.kind = NotationTitle::Kind::kGiven;
         return Utf8ToUtf16(v, a.options.title.text) ? kGoOn : Usage("--title takes a UTF-8 text");
     }},
    {Opt("--no-title"),
     [](TranslateArgs& a, const std::string&) {
         return a.options.title.kind = NotationTitle::Kind::kNone, kGoOn;
     }},
    {Opt("--timing"),
     [](TranslateArgs& a, const std::string& v) {
         if (v != "fastest" && v != "default" && v != "slowest")
             return Usage("--timing takes fastest, default or slowest");
         a.options.timing = v == "fastest" ? -1 : v == "slowest" ? 1 : 0;
         return kGoOn;
     }},
};

}  // namespace

std::vector<OptionShown> TranslateOptionsShown() {
    return ShownOptions(kTranslateOptions);
}

int RunTranslate(int argc, char** argv) {
    TranslateArgs a;
    a.options.title.fits = TitleStripFits;
    if (int status = ReadArguments("translate", "NOTATION", kTranslateOptions, argc, argv, a);
        status != kGoOn)
        return status;
    TranslateOptions& options = a.options;
    if (a.listGames) {
        if (!a.words.empty() || !a.file.empty() || a.game.chosen)
            return Usage("--games takes nothing else");
        ListGames(stdout);
        return kExitOk;
    }
    if (!a.game.chosen)
        return Usage(
            ("translate needs --game GAME (" + BuiltinProfileNames() + ") or --profile FILE")
                .c_str());
    if (!a.file.empty() && !a.words.empty())
        return Usage("translate takes a NOTATION or -f FILE, not both");
    if (a.file.empty() && a.words.empty()) return Usage("translate needs a NOTATION, -f FILE or -");
    if (a.file.empty() && a.words[0] != "-")
        return TranslateOne(a.game.profile, WholeText(a.words[0]), nullptr, 1, options);
    LineReader reader;
    std::string name;
    if (int status = OpenLines(a.file, reader, name, options.flushEachLine); status != kGoOn)
        return status;
    int status = TranslateLines(a.game.profile, reader, name, options);
    CloseLines(reader);
    return status;
}
