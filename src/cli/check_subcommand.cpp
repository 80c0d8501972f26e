// kazanami-cli check: its options, and commands from an argument, a file or standard input.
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

namespace {

constexpr int kUsageError = kExitUsageOrIo;

// What check is told by its words.
struct CheckArgs : Operands {
    CheckOptions options;
    GameChoice game;
    GameChoice windows;  // --windows: the game whose input windows judge
    // Empty stands for no -f; RunCheck decides by this between the file and the words.
    std::string file;
};

// Turns the exit status of ChooseWindows into what the option table expects: kGoOn for success, 2
// for anything else. A second --windows is refused instead of replacing the first.
int TakeWindows(CheckArgs& a, const std::string& v) {
    if (a.windows.chosen) return Usage("--windows chooses one game: give it once");
    return ChooseWindows(v, a.windows) == kExitOk ? kGoOn : kUsageError;
}

// Each entry pairs an option with the function that stores its value in CheckArgs and returns
// kGoOn, or a status that ends the run. RunCheck and CheckOptionsShown both use this table, so an
// option added here is parsed and shown alike. In the short lambdas the comma operator assigns
// first, then yields kGoOn.
const OptionUse<CheckArgs> kCheckOptions[] = {
    {Opt("-f"), [](CheckArgs& a, const std::string& v) { return a.file = v, kGoOn; }},
    {Opt("--game"),
     [](CheckArgs& a, const std::string& v) { return TakeGame("--game", v, a.game); }},
    {Opt("--profile"),
     [](CheckArgs& a, const std::string& v) { return TakeGame("--profile", v, a.game); }},
    {Opt("--encoding"),
     [](CheckArgs& a, const std::string& v) { return TakeEncoding(v, a.options.encoding); }},
    {Opt("--strict"),
     [](CheckArgs& a, const std::string&) { return a.options.strict = true, kGoOn; }},
    {Opt("--no-warnings"),
     [](CheckArgs& a, const std::string&) { return a.options.warnings = false, kGoOn; }},
    {Opt("--windows"), TakeWindows},
    // Game frames are taken 60 a second, one a tick; no other rate is judged.
    {Opt("--rate"),
     [](CheckArgs&, const std::string& v) {
         // Compared as text and stored nowhere: "60" changes nothing, and even "60.0" is refused.
         return v == "60" ? kGoOn : Usage("--rate takes 60: a tick counts as a game's frame");
     },
     "60"},
};

}  // namespace

std::vector<OptionShown> CheckOptionsShown() {
    return ShownOptions(kCheckOptions);
}

int RunCheck(int argc, char** argv) {
    CheckArgs a;
    if (int status = ReadArguments("check", "COMMAND", kCheckOptions, argc, argv, a);
        status != kGoOn)
        return status;
    CheckOptions& options = a.options;
    // These pointers lead into `a`, which therefore has to stay in place until the checking is
    // done.
    if (a.game.chosen) options.game = &a.game.profile;
    // An explicit --windows goes before the windows of the --game profile; with neither,
    // options.windows stays null and no playback is judged.
    if (a.windows.chosen) {
        options.windows = &a.windows.profile;
    } else if (options.game && options.game->windows.given) {
        options.windows = options.game;
    }
    if (!a.file.empty() && !a.words.empty())
        return Usage("check takes a COMMAND or -f FILE, not both");
    if (a.file.empty() && a.words.empty()) return Usage("check needs a COMMAND, -f FILE or -");
    // The two tests above make words[0] valid here: with no file there is at least one word.
    if (a.file.empty() && a.words[0] != "-") return CheckText(a.words[0], options, stdout, stderr);
    LineReader reader;
    std::string name;
    // An empty a.file now means the word was "-", so the lines come from standard input.
    if (int status = OpenLines(a.file, reader, name, options.flushEachLine); status != kGoOn)
        return status;
    int status = CheckLines(reader, name, options, stdout, stderr);
    CloseLines(reader);
    // CheckLines ends the same way at a read error as at the end of input, so the error overrides
    // its status.
    if (reader.error) {
        TerminalPrintf(stderr, "kazanami-cli: %s: %s\n",
                       a.file.empty() ? "standard input" : name.c_str(),
                       std::strerror(reader.error));
        return kUsageError;
    }
    return status;
}
