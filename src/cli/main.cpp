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

#include "cli/arguments.h"
#include "cli/command_check.h"
#include "cli/output_file.h"
#include "cli/subcommands.h"
#include "cli/usage_text.h"

namespace {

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
    if (argc < 2) {
        std::string names;
        for (size_t i = 0; i < kSubcommands.size(); ++i)
            names += (i == 0                         ? ""
                      : i + 1 == kSubcommands.size() ? " or "
                                                     : ", ") +
                     std::string(kSubcommands[i].name);
        return Usage("missing a subcommand (" + names + ")");
    }
    for (const Subcommand& s : kSubcommands)
        if (std::strcmp(argv[1], s.name) == 0) return s.run(argc - 2, argv + 2);
    return RunWithoutSubcommand(argc - 1, argv + 1, kUsageText);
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
