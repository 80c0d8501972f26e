// kazanami-cli notate: a command played through the player and its steps written in a game's
// notation (script/notation.h, NotateStates), on standard output; what the notation leaves
// out (buttons the game has no name for) on the error stream.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/command_check.h"
#include "cli/notation_input.h"
#include "cli/option_table.h"
#include "cli/render.h"
#include "cli/subcommands.h"
#include "cli/terminal_text.h"
#include "display/combo_sheet.h"
#include "display/player.h"
#include "script/notation.h"

namespace {

// The option callbacks fill game and encoding, while the plain words land in the words member that
// comes from Operands.
struct NotateArgs : Operands {
    GameChoice game;
    Encoding encoding = Encoding::kAuto;
};

// The callbacks capture nothing, so all they change is the NotateArgs handed to them. Opt is
// evaluated while compiling, so a misspelt name here stops the build instead of surfacing at run
// time.
const OptionUse<NotateArgs> kNotateOptions[] = {
    {Opt("--game"),
     [](NotateArgs& a, const std::string& v) { return TakeGame("--game", v, a.game); }},
    {Opt("--profile"),
     [](NotateArgs& a, const std::string& v) { return TakeGame("--profile", v, a.game); }},
    {Opt("--encoding"),
     [](NotateArgs& a, const std::string& v) { return TakeEncoding(v, a.encoding); }},
};

}  // namespace

// Built from the same table that RunNotate parses with, so an option added there needs no second
// entry here.
std::vector<OptionShown> NotateOptionsShown() {
    return ShownOptions(kNotateOptions);
}

int RunNotate(int argc, char** argv) {
    NotateArgs a;
    // Any result but kGoOn is already the exit status to end with, so it is returned unchanged.
    if (int status = ReadArguments("notate", "COMMAND", kNotateOptions, argc, argv, a);
        status != kGoOn)
        return status;
    if (!a.game.chosen)
        return Usage("notate needs --game GAME (" + BuiltinProfileNames() + ") or --profile FILE");
    // This refuses both no word and several: an unquoted command of three words arrives as three
    // operands.
    if (a.words.size() != 1) return Usage("notate needs a COMMAND");
    std::u16string text;
    if (!TypedCommand(a.words[0], a.encoding, text)) return kExitCommandError;
    ComboSteps steps;
    // CaptureSteps is handed this player, which is local, so one run's playback carries nothing
    // over into another.
    Player player;
    if (CaptureSteps(player, text, nullptr, "", steps).failed) return kExitCommandError;
    std::vector<HeldState> states;
    for (const ComboStep& s : steps.steps)
        states.push_back(
            HeldState{s.ticks, static_cast<uint8_t>(s.lever), static_cast<uint16_t>(s.buttons)});
    uint16_t unnamed = 0;
    const std::string notation = NotateStates(a.game.profile, states, unnamed);
    // Each set bit among the lowest ten is one button left out of the notation: 0x201 reports
    // buttons 0 and 9.
    for (int n = 0; n < 10; ++n)
        if (unnamed & (1u << n))
            TerminalPrintf(stderr,
                           "kazanami-cli: note: button %d has no name in %s's notation: left out\n",
                           n, a.game.profile.name.c_str());
    std::fputs(TerminalText(notation).c_str(), stdout);
    std::fputc('\n', stdout);
    return kExitOk;
}
