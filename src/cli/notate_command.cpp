// kazanami-cli notate: a command played through the player and its steps written in a game's
// notation (script/notation.h, NotateStates), on standard output; what the notation leaves
// out (buttons the game has no name for) on the error stream.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/check.h"
#include "cli/command_line.h"
#include "cli/notation_input.h"
#include "cli/render.h"
#include "cli/subcommands.h"
#include "cli/terminal_text.h"
#include "display/combo_sheet.h"
#include "script/notation.h"
#include "text/utf8.h"

// Arguments are read to the end first, then a game and exactly one command are required, and only
// then is anything played. Standard output is written last, so a run that fails earlier leaves it
// empty.
int RunNotate(int argc, char** argv) {
    GameChoice game;
    Encoding encoding = Encoding::kAuto;
    std::vector<std::string> rest;
    for (int i = 0; i < argc; ++i) {
        std::string a = argv[i];
        const OptionWord o = ReadOptionWord(a);
        if (o.name == "--game" || o.name == "--profile" || o.name == "--encoding") {
            std::string v;
            if (!TakeOptionValue(o, argc, argv, i, v))
                return Usage((o.name + " needs a value").c_str());
            if (o.name == "--encoding") {
                if (!ParseEncodingName(v, encoding))
                    return Usage("--encoding takes utf-8 or cp932");
            } else if (int status = ChooseGame(o.name, v, game)) {
                // Zero means the game was taken and the loop goes on to the next argument. A
                // second --game or --profile comes back non-zero, because ChooseGame refuses once
                // game.chosen is set.
                return status;
            }
        } else if (a.size() > 1 && a[0] == '-') {
            // A lone "-" is one character long, so it passes this test and counts as a command
            // word.
            return Usage(("unknown option " + a).c_str());
        } else {
            rest.push_back(a);
        }
    }
    if (!game.chosen)
        return Usage(
            ("notate needs --game GAME (" + BuiltinProfileNames() + ") or --profile FILE").c_str());
    if (rest.size() != 1) return Usage("notate takes one COMMAND (quote it)");
    std::u16string text;
    if (!TypedCommand(rest[0], encoding, text)) return kExitCommandError;
    ComboSteps steps;
    if (RecordSteps(text, nullptr, "", steps).failed) return kExitCommandError;
    std::vector<HeldState> states;
    // The casts keep the low 8 bits of the lever and the low 16 of the buttons, so both values
    // have to fit those widths.
    for (const ComboStep& s : steps.steps)
        states.push_back(
            HeldState{s.ticks, static_cast<uint8_t>(s.lever), static_cast<uint16_t>(s.buttons)});
    uint16_t unnamed = 0;
    const std::string notation = NotateStates(game.profile, states, unnamed);
    // Button n is bit n: an unnamed of 0x5 gives notes for buttons 0 and 2. The notes leave the
    // exit status at kExitOk.
    for (int n = 0; n < 10; ++n)
        if (unnamed & (1u << n))
            Say(stderr, "kazanami-cli: note: button %d has no name in %s's notation: left out\n", n,
                game.profile.name.c_str());
    std::fputs(TerminalText(notation).c_str(), stdout);
    std::fputc('\n', stdout);
    return kExitOk;
}
