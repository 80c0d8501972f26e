// kazanami-cli: checks commands and renders their playback to GIF, animated WebP or PNG frames,
// with the program's own parser, frame stepper and panel composition.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "cli/check.h"
#include "cli/command_input.h"
#include "cli/frame_writers.h"
#include "cli/render.h"
#include "skinfile/skin_file.h"
#include "text/text.h"

namespace {

constexpr int kOk = kExitOk;
constexpr int kCommandError = kExitCommandError;
constexpr int kUsageError = kExitUsageOrIo;

const char kHelp[] =
    "Usage:\n"
    "  kazanami-cli check COMMAND        parse one command, print its listing\n"
    "  kazanami-cli check -f FILE        parse every line of FILE (one command a line)\n"
    "  kazanami-cli check -              the same for standard input\n"
    "  kazanami-cli render COMMAND -o OUT [--skin SKIN.dll] [--scale N]\n"
    "  kazanami-cli render COMMAND --frames-only [--skin SKIN.dll]\n"
    "  kazanami-cli --help\n"
    "\n"
    "check prints the listing the program shows for a command, or FILE:LINE: and the\n"
    "program's error message on standard error. Commands are UTF-8 (Shift_JIS lines are\n"
    "accepted too) and are read as the program's command box holds them: code page 932,\n"
    "at most 1023 bytes, first line only.\n"
    "\n"
    "render plays the command tick by tick (16 ms a tick) as the program does and writes\n"
    "each picture that changed, lasting until the next change, the stop's idle picture last:\n"
    "  OUT ending in .gif    an animated GIF. GIF delays are hundredths of a second, so\n"
    "                        frame boundaries are rounded from their exact times (no error\n"
    "                        adds up), and a frame shorter than 20 ms (which browsers would\n"
    "                        slow down) is merged into the next, keeping the later picture.\n"
    "  OUT ending in .webp   an animated WebP, lossless, every frame exactly ticks x 16 ms.\n"
    "  any other OUT         a folder of PNG frames with timing.txt (each frame's file,\n"
    "                        start tick, ticks, start and duration in ms).\n"
    "  --skin SKIN.dll       icons and strings 30/31 from a skin module, read without\n"
    "                        loading it; missing icons fall back to the built-in ones.\n"
    "  --scale N             enlarge N times (1-8) by pixel replication.\n"
    "  --frames-only         write no file: print each frame's start tick, ticks and a\n"
    "                        picture hash.\n"
    "\n"
    "Exit status: 0 ok, 1 a command has an error, 2 usage or input/output error.\n";

// The code page 932 bytes of a text, as the program holds a skin's file name.
std::string To932(const std::u16string& text) {
    char* bytes = ToMultiByte(text.c_str());
    std::string out = bytes ? bytes : "";
    FreeText(bytes);
    return out;
}

int Usage(const char* why) {
    std::fprintf(stderr, "kazanami-cli: %s\nTry 'kazanami-cli --help'.\n", why);
    return kUsageError;
}

// A whole number from `low` to `high` written as plain digits ("2", not " 2", "+2" or "2x").
bool ParseWholeNumber(const std::string& text, long low, long high, long& value) {
    if (text.empty() || text.size() > 9) return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return value >= low && value <= high;
}

// Opens FILE for reading, refusing a folder with its reason; -1 with errno set.
int OpenInput(const char* path) {
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st {};
    if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        close(fd);
        errno = EISDIR;
        return -1;
    }
    return fd;
}

int Check(int argc, char** argv) {
    CheckOptions options;
    std::vector<std::string> rest;
    for (int i = 0; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--encoding") {
            if (i + 1 >= argc) return Usage("--encoding needs a value (utf-8 or cp932)");
            if (!ParseEncodingName(argv[++i], options.encoding))
                return Usage("--encoding takes utf-8 or cp932");
        } else {
            rest.push_back(a);
        }
    }
    if (rest.empty()) return Usage("check needs a COMMAND, -f FILE or -");
    LineReader reader;
    if (rest[0] == "-f") {
        if (rest.size() != 2) return Usage("check -f needs exactly one FILE");
        const std::string& path = rest[1];
        reader.fd = OpenInput(path.c_str());
        if (reader.fd < 0) {
            std::fprintf(stderr, "kazanami-cli: %s: %s\n", path.c_str(), std::strerror(errno));
            return kUsageError;
        }
        int status = CheckLines(reader, path, options, stdout, stderr);
        close(reader.fd);
        if (reader.error) {
            std::fprintf(stderr, "kazanami-cli: %s: %s\n", path.c_str(),
                         std::strerror(reader.error));
            return kUsageError;
        }
        return status;
    }
    if (rest.size() != 1) return Usage("check takes one COMMAND (quote it)");
    if (rest[0] == "-") {
        reader.fd = 0;
        // Whoever feeds a pipe or types may wait for each answer; a file needs no flushing.
        struct stat st {};
        options.flushEachLine = fstat(0, &st) != 0 || !S_ISREG(st.st_mode);
        int status = CheckLines(reader, "-", options, stdout, stderr);
        if (reader.error) {
            std::fprintf(stderr, "kazanami-cli: standard input: %s\n", std::strerror(reader.error));
            return kUsageError;
        }
        return status;
    }
    return CheckText(rest[0], options, stdout, stderr);
}

// The progress line: only on a terminal, and only once a render has taken a moment.
struct Progress {
    bool terminal = false;
    bool shown = false;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};
Progress progress;

bool ProgressDue() {
    if (!progress.terminal) return false;
    if (progress.shown) return true;
    progress.shown =
        std::chrono::steady_clock::now() - progress.start > std::chrono::milliseconds(300);
    return progress.shown;
}

void ShowTicks(uint64_t ticks) {
    if (ProgressDue())
        std::fprintf(stderr, "\rkazanami-cli: playing, tick %llu\033[K",
                     static_cast<unsigned long long>(ticks));
}

void ShowFrames(size_t done, size_t total) {
    if (ProgressDue())
        std::fprintf(stderr, "\rkazanami-cli: writing frame %zu of %zu\033[K", done, total);
}

void EndProgress() {
    if (progress.shown) std::fprintf(stderr, "\r\033[K");
}

bool EndsWith(const std::string& s, const char* suffix) {
    size_t n = std::strlen(suffix);
    if (s.size() < n) return false;
    for (size_t i = 0; i < n; ++i) {
        char c = s[s.size() - n + i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != suffix[i]) return false;
    }
    return true;
}

int Render(int argc, char** argv) {
    std::string command, out, skinPath;
    bool haveCommand = false, framesOnly = false, optionsEnd = false;
    int scale = 1;
    Encoding encoding = Encoding::kAuto;
    for (int i = 0; i < argc; ++i) {
        std::string a = argv[i];
        if (!optionsEnd && a == "--") {
            optionsEnd = true;
        } else if (!optionsEnd &&
                   (a == "-o" || a == "--skin" || a == "--scale" || a == "--encoding")) {
            if (i + 1 >= argc) return Usage((a + " needs a value").c_str());
            std::string v = argv[++i];
            if (a == "-o") {
                out = v;
            } else if (a == "--skin") {
                skinPath = v;
            } else if (a == "--encoding") {
                if (!ParseEncodingName(v, encoding))
                    return Usage("--encoding takes utf-8 or cp932");
            } else {
                long n = 0;
                if (!ParseWholeNumber(v, 1, 8, n))
                    return Usage("--scale takes a whole number from 1 to 8");
                scale = static_cast<int>(n);
            }
        } else if (!optionsEnd && a == "--frames-only") {
            framesOnly = true;
        } else if (!optionsEnd && a.size() > 1 && a[0] == '-' && a[1] == '-') {
            return Usage(("unknown option " + a).c_str());
        } else if (!haveCommand) {
            command = a;
            haveCommand = true;
        } else {
            return Usage("render takes one COMMAND (quote it)");
        }
    }
    if (!haveCommand) return Usage("render needs a COMMAND");
    if (out.empty() && !framesOnly) return Usage("render needs -o OUT (or --frames-only)");

    SkinFile skin;
    const SkinFile* skinUsed = nullptr;
    std::string skinName;
    if (!skinPath.empty()) {
        std::string error;
        if (!OpenSkinFile(skinPath.c_str(), skin, error)) {
            std::fprintf(stderr, "kazanami-cli: %s: %s\n", skinPath.c_str(), error.c_str());
            return kUsageError;
        }
        if (skin.pe.resourceRva == 0) {
            std::fprintf(stderr, "kazanami-cli: %s: no resources; the built-in icons are used\n",
                         skinPath.c_str());
        }
        skinUsed = &skin;
        size_t slash = skinPath.find_last_of('/');
        skinName =
            To932(CommandText(slash == std::string::npos ? skinPath : skinPath.substr(slash + 1)));
    }

    InputLine typed = WholeText(command);
    DecodeNote note;
    std::u16string text = DecodeLine(typed, encoding, note);
    std::string warning = EncodingWarning(typed, note);
    if (!warning.empty()) {
        std::fprintf(stderr, "1:%zu: warning: %s\n", ColumnOf(text, note.unit), warning.c_str());
    }

    progress.terminal = isatty(2) != 0;
    Playback playback;
    ParseOutcome o = RenderCommand(text, skinUsed, skinName.c_str(), playback, ShowTicks);
    if (o.failed) {
        EndProgress();
        std::fprintf(stderr, "kazanami-cli: %s\n", Utf8From932(o.error932).c_str());
        return kCommandError;
    }
    if (framesOnly) {
        EndProgress();
        std::printf("# %zu frames, %llu ticks, %dx%d\n", playback.frames.size(),
                    static_cast<unsigned long long>(playback.totalTicks), playback.width,
                    playback.height);
        for (const Frame& f : playback.frames) {
            std::printf("%llu %llu %016llx\n", static_cast<unsigned long long>(f.startTick),
                        static_cast<unsigned long long>(f.ticks),
                        static_cast<unsigned long long>(PictureHash(f.pixels)));
        }
        return kOk;
    }
    std::string error;
    bool ok = EndsWith(out, ".gif")    ? WriteGif(out, playback, scale, error, ShowFrames)
              : EndsWith(out, ".webp") ? WriteWebp(out, playback, scale, error, ShowFrames)
                                       : WritePngFrames(out, playback, scale, error, ShowFrames);
    EndProgress();
    if (!ok) {
        std::fprintf(stderr, "kazanami-cli: %s\n", error.c_str());
        return kUsageError;
    }
    return kOk;
}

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
    if (argc < 2) return Usage("missing a subcommand (check or render)");
    std::string sub = argv[1];
    if (sub == "--help" || sub == "-h" || sub == "help") {
        std::fputs(kHelp, stdout);
        return kOk;
    }
    if (sub == "check") return Check(argc - 2, argv + 2);
    if (sub == "render") return Render(argc - 2, argv + 2);
    return Usage(("unknown subcommand " + sub).c_str());
}

}  // namespace

int main(int argc, char** argv) {
    KeepStandardStreamsApart();
    // A file size limit makes writing fail like a full disk, which the writers clean up after,
    // instead of killing the program with a half-written temporary file.
    std::signal(SIGXFSZ, SIG_IGN);
    return FinishStandardOutput(Run(argc, argv));
}
