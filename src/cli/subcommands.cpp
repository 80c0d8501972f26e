// The table of kazanami-cli's subcommands, and its own options (subcommands.h).
#include "cli/subcommands.h"

#include <cstdio>
#include <string>

#include "cli/command_check.h"
#include "cli/notation_input.h"
#include "cli/option_table.h"
#include "cli/skin_option.h"
#include "cli/version.h"

namespace {

// Each row pairs a subcommand's name with the function that runs it and the one that lists its
// options; kSubcommands takes its length from this array, so a new row needs no count changed.
const Subcommand kTable[] = {
    {"check", RunCheck, CheckOptionsShown},    {"render", RunRender, RenderOptionsShown},
    {"sheet", RunSheet, SheetOptionsShown},    {"translate", RunTranslate, TranslateOptionsShown},
    {"notate", RunNotate, NotateOptionsShown},
};

// What the words before a subcommand ask for.
struct ProgramArgs : Operands {
    // Borrowed, and null until RunWithoutSubcommand sets it, which must come before ReadArguments
    // because --help passes it straight to fputs.
    const char* help = nullptr;
    bool listGames = false;
    std::string skin;
};

// Each action's result decides what follows: kGoOn lets reading continue, while another value is
// the exit status.
const OptionUse<ProgramArgs> kProgramOptions[] = {
    {Opt("--help"),
     [](ProgramArgs& a, const std::string&) { return std::fputs(a.help, stdout), kExitOk; }},
    {Opt("--version"),
     [](ProgramArgs&, const std::string&) {
         return std::printf("kazanami-cli %s\n", kKazanamiVersion), kExitOk;
     }},
    {Opt("--games"), [](ProgramArgs& a, const std::string&) { return a.listGames = true, kGoOn; }},
    {Opt("--skin"), [](ProgramArgs& a, const std::string& v) { return TakeSkin(v, a.skin); },
     kSkinListWord},
};

}  // namespace

const std::span<const Subcommand> kSubcommands = kTable;

std::vector<OptionShown> ProgramOptionsShown() {
    return ShownOptions(kProgramOptions);
}

int RunWithoutSubcommand(int argc, char** argv, const char* help) {
    const std::string first = argc > 0 ? argv[0] : "";
    bool known = first == "help";
    // Only the first word is tested, against the same rows that ReadArguments uses; with no words
    // it is empty.
    for (const OptionUse<ProgramArgs>& o : kProgramOptions)
        known = known || Names(*o.option, OptionName(first));
    if (!known) return Usage("unknown subcommand " + first);
    ProgramArgs a;
    a.help = help;
    if (first == "help") return std::fputs(help, stdout), kExitOk;
    if (int status = ReadArguments("kazanami-cli", "subcommand", kProgramOptions, argc, argv, a);
        status != kGoOn)
        return status;
    // `--skin list` has already returned above, so a name left here came from `--skin NAME`.
    if (!a.skin.empty()) return Usage("before a subcommand, --skin takes only list");
    // `--games x` has argc 2 and stops here; alone, --games goes on to the list.
    if (argc > 1) return Usage("--games takes nothing else");
    ListGames(stdout);
    return kExitOk;
}
