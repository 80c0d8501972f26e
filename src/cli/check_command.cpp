// kazanami-cli check: its options, and commands from an argument, a file or standard input.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cli/check.h"
#include "cli/command_line.h"
#include "cli/notation_input.h"
#include "cli/subcommands.h"
#include "cli/terminal_text.h"

namespace {

// Failing to open or read the input shares status 2 with wrong usage, apart from the 1 of a
// command that did not parse.
constexpr int kUsageError = kExitUsageOrIo;

}  // namespace

// Sorts the words into options and `rest` first, and only then picks the input from `rest`, so
// options may stand before or after the operands.
int RunCheck(int argc, char** argv) {
    CheckOptions options;
    // `options` comes to hold pointers into these two, so they must live until the last CheckLines
    // or CheckText call returns.
    GameChoice game, windows;
    bool windowsChosen = false;
    std::vector<std::string> rest;
    for (int i = 0; i < argc; ++i) {
        std::string a = argv[i];
        const OptionWord o = ReadOptionWord(a);
        if (o.name == "--game" || o.name == "--profile") {
            std::string v;
            if (!TakeOptionValue(o, argc, argv, i, v))
                return Usage((o.name + " needs a value").c_str());
            // Zero means the choice was made; any other status ends the run as it is.
            if (int status = ChooseGame(o.name, v, game)) return status;
            options.game = &game.profile;
        } else if (o.name == "--windows" || o.name == "--rate") {
            std::string v;
            if (!TakeOptionValue(o, argc, argv, i, v))
                return Usage((o.name + " needs a value").c_str());
            if (o.name == "--rate") {
                // Game frames are taken 60 a second, one a tick; no other rate is measured.
                if (v != "60") return Usage("--rate takes 60: a tick counts as a game's frame");
            } else {
                if (windowsChosen) return Usage("--windows chooses one game: give it once");
                if (int status = ChooseWindows(v, windows)) return status;
                windowsChosen = true;
            }
        } else if (o.name == "--encoding") {
            std::string v;
            if (!TakeOptionValue(o, argc, argv, i, v))
                return Usage("--encoding needs a value (utf-8 or cp932)");
            if (!ParseEncodingName(v, options.encoding))
                return Usage("--encoding takes utf-8 or cp932");
        } else if (o.attached && (o.name == "--strict" || o.name == "--no-warnings")) {
            // Caught here because a flag with a value attached no longer equals the bare word
            // below and would be reported as an unknown option.
            return Usage((o.name + " takes no value").c_str());
        } else if (a == "--strict") {
            options.strict = true;
        } else if (a == "--no-warnings") {
            options.warnings = false;
        } else if (a.size() > 1 && a[0] == '-' && a != "-f") {
            // A lone "-" and "-f" get past this test into `rest`. Any other word that starts with
            // '-' is refused, so a COMMAND cannot start with one.
            return Usage(("unknown option " + a).c_str());
        } else {
            rest.push_back(a);
        }
    }
    // Settled after the loop so that the order of --game and --windows does not matter: --windows
    // wins, else the game's own windows serve if its profile gives them.
    if (windowsChosen) {
        options.windows = &windows.profile;
    } else if (options.game && game.profile.windows.given) {
        options.windows = &game.profile;
    }
    if (rest.empty()) return Usage("check needs a COMMAND, -f FILE or -");
    LineReader reader;
    // "-f" is kept in `rest` as a plain word, so it must be the first operand: `-f FILE` gives two
    // entries, while `COMMAND -f FILE` gives three and fails the count further down.
    if (rest[0] == "-f") {
        if (rest.size() != 2) return Usage("check -f needs exactly one FILE");
        const std::string& path = rest[1];
        reader.fd = OpenInput(path.c_str());
        if (reader.fd < 0) {
            Say(stderr, "kazanami-cli: %s: %s\n", path.c_str(), std::strerror(errno));
            return kUsageError;
        }
        int status = CheckLines(reader, path, options, stdout, stderr);
        close(reader.fd);
        // ReadLine returns false for a read error just as for the end of input, so the error has
        // to replace whatever status the lines before it gave.
        if (reader.error) {
            Say(stderr, "kazanami-cli: %s: %s\n", path.c_str(), std::strerror(reader.error));
            return kUsageError;
        }
        return status;
    }
    if (rest.size() != 1) return Usage("check takes one COMMAND (quote it)");
    if (rest[0] == "-") {
        // Standard input was not opened here, so this branch does not close it.
        reader.fd = 0;
        // Whoever feeds a pipe or types may wait for each answer; a file needs no flushing.
        struct stat st {};
        // A failed fstat counts as a pipe: flushing without need only costs time, while not
        // flushing could leave the other side waiting.
        options.flushEachLine = fstat(0, &st) != 0 || !S_ISREG(st.st_mode);
        int status = CheckLines(reader, "-", options, stdout, stderr);
        if (reader.error) {
            Say(stderr, "kazanami-cli: standard input: %s\n", std::strerror(reader.error));
            return kUsageError;
        }
        return status;
    }
    return CheckText(rest[0], options, stdout, stderr);
}
