// kazanami-cli translate: a line of a game's combo notation, or every line of a file or of
// standard input, translated into commands on standard output, one line each; the notes and
// errors on the error stream.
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
#include "text/utf8.h"

namespace {

struct TranslateOptions {
    Encoding encoding = Encoding::kAuto;
    NotationTitle title;  // --title TEXT, --no-title, or the line as the title strip shows it
    bool strict = false;  // a note makes the exit status 1
    bool flushEachLine = false;
};

// One line: its command (an empty line where there is none), its status.
int TranslateOne(const GameProfile& profile, const InputLine& line, const std::string* name,
                 uint64_t number, const TranslateOptions& options) {
    TranslatedLine t =
        TranslateTyped(profile, line, options.encoding, name, number, true, &options.title);
    std::fputs(TerminalText(Utf16ToUtf8(t.command)).c_str(), stdout);
    std::fputc('\n', stdout);
    if (t.failed) return kExitCommandError;
    return options.strict && t.notes ? kExitCommandError : kExitOk;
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
        Say(stderr, "kazanami-cli: %s: %s\n", name.c_str(), std::strerror(reader.error));
        return kExitUsageOrIo;
    }
    return status;
}

}  // namespace

int RunTranslate(int argc, char** argv) {
    TranslateOptions options;
    GameChoice game;
    std::vector<std::string> rest;
    bool listGames = false;
    options.title.fits = TitleStripFits;
    for (int i = 0; i < argc; ++i) {
        std::string a = argv[i];
        const OptionWord o = ReadOptionWord(a);
        if (o.name == "--game" || o.name == "--profile" || o.name == "--encoding" ||
            o.name == "--title") {
            std::string v;
            if (!TakeOptionValue(o, argc, argv, i, v))
                return Usage((o.name + " needs a value").c_str());
            if (o.name == "--title") {
                options.title.kind = NotationTitle::Kind::kGiven;
                if (!Utf8ToUtf16(v, options.title.text)) return Usage("--title takes a UTF-8 text");
            } else if (o.name == "--encoding") {
                if (!ParseEncodingName(v, options.encoding))
                    return Usage("--encoding takes utf-8 or cp932");
            } else if (int status = ChooseGame(o.name, v, game)) {
                return status;
            }
        } else if (o.attached &&
                   (o.name == "--strict" || o.name == "--games" || o.name == "--no-title")) {
            return Usage((o.name + " takes no value").c_str());
        } else if (a == "--no-title") {
            options.title.kind = NotationTitle::Kind::kNone;
        } else if (a == "--strict") {
            options.strict = true;
        } else if (a == "--games") {
            listGames = true;
        } else if (a.size() > 1 && a[0] == '-' && a != "-f") {
            return Usage(("unknown option " + a).c_str());
        } else {
            rest.push_back(a);
        }
    }
    if (listGames) {
        if (!rest.empty() || game.chosen) return Usage("--games takes nothing else");
        ListGames(stdout);
        return kExitOk;
    }
    if (!game.chosen)
        return Usage(
            ("translate needs --game GAME (" + BuiltinProfileNames() + ") or --profile FILE")
                .c_str());
    if (rest.empty()) return Usage("translate needs a NOTATION, -f FILE or -");
    LineReader reader;
    if (rest[0] == "-f") {
        if (rest.size() != 2) return Usage("translate -f needs exactly one FILE");
        const std::string& path = rest[1];
        reader.fd = OpenInput(path.c_str());
        if (reader.fd < 0) {
            Say(stderr, "kazanami-cli: %s: %s\n", path.c_str(), std::strerror(errno));
            return kExitUsageOrIo;
        }
        int status = TranslateLines(game.profile, reader, path, options);
        close(reader.fd);
        return status;
    }
    if (rest.size() != 1) return Usage("translate takes one NOTATION (quote it)");
    if (rest[0] == "-") {
        reader.fd = 0;
        // Whoever feeds a pipe or types may wait for each answer; a file needs no flushing.
        struct stat st {};
        options.flushEachLine = fstat(0, &st) != 0 || !S_ISREG(st.st_mode);
        return TranslateLines(game.profile, reader, "-", options);
    }
    return TranslateOne(game.profile, WholeText(rest[0]), nullptr, 1, options);
}
