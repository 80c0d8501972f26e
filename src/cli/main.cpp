// kazanami-cli: checks commands, renders their playback to GIF, animated WebP or PNG frames and
// draws their steps on one sheet, with the program's own parser, frame stepper and panel
// composition; translates a game's combo notation into commands.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include "cli/check.h"
#include "cli/command_line.h"
#include "cli/notation_input.h"
#include "cli/output_file.h"
#include "cli/subcommands.h"
#include "cli/usage_text.h"
#include "cli/version.h"

namespace {

constexpr int kOk = kExitOk;
constexpr int kUsageError = kExitUsageOrIo;

// Standard input, output and error are open from here on: a closed one is opened on /dev/null,
// so that no file this program opens can take its number (output would land in it). A closed
// standard output is opened read-only, so that writing it fails as it should.
void KeepStandardStreamsApart() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        int opened = open("/dev/null", fd == 2 ? O_WRONLY : O_RDONLY);
        if (opened >= 0 && opened != fd) {
            dup2(opened, fd);
            close(opened);
        }
    }
}

// Everything written to standard output has reached it; else the run failed (exit status 2).
int FinishStandardOutput(int status) {
    errno = 0;
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return status;
    std::fprintf(stderr, "kazanami-cli: cannot write standard output: %s\n",
                 errno ? std::strerror(errno) : "write error");
    return kUsageError;
}

int Run(int argc, char** argv) {
    if (argc < 2) return Usage("missing a subcommand (check, render, sheet, translate or notate)");
    std::string sub = argv[1];
    if (sub == "--help" || sub == "-h" || sub == "help") {
        std::fputs(kUsageText, stdout);
        return kOk;
    }
    if (sub == "--version") {
        std::printf("kazanami-cli %s\n", kKazanamiVersion);
        return kOk;
    }
    if (sub == "check") return RunCheck(argc - 2, argv + 2);
    if (sub == "render") return RunRender(argc - 2, argv + 2);
    if (sub == "sheet") return RunSheet(argc - 2, argv + 2);
    if (sub == "translate") return RunTranslate(argc - 2, argv + 2);
    if (sub == "notate") return RunNotate(argc - 2, argv + 2);
    if (sub == "--games") {
        if (argc > 2) return Usage("--games takes nothing else");
        ListGames(stdout);
        return kOk;
    }
    return Usage(("unknown subcommand " + sub).c_str());
}

}  // namespace

int main(int argc, char** argv) {
    KeepStandardStreamsApart();
    // A file size limit makes writing fail like a full disk, which the writers clean up after,
    // instead of killing the program with a half-written temporary file.
    std::signal(SIGXFSZ, SIG_IGN);
    // Interrupted, the program leaves no temporary file and no folder lock behind.
    RemoveTemporariesOnSignals();
    return FinishStandardOutput(Run(argc, argv));
}
