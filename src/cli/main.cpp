// kazanami-cli: checks commands and renders their playback to GIF, animated WebP or PNG frames,
// with the program's own parser, frame stepper and panel composition.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "cli/frame_writers.h"
#include "cli/render.h"
#include "cli_usage.h"
#include "skinfile/skin_file.h"
#include "text/text.h"

namespace {

constexpr int kOk = 0;
constexpr int kCommandError = 1;
constexpr int kUsageError = 2;

// The --help text: usage.txt, which the man page and the bash completion come from too.
const char* const kHelp = kUsageText;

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

// The listing with LF line breaks and a final one.
std::string ListingForTerminal(const std::string& listing932, const char* indent) {
    std::string text = Utf8From932(listing932);
    std::string out;
    bool lineStart = true;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        if (lineStart) out += indent;
        out += text[i];
        lineStart = text[i] == '\n';
    }
    if (!out.empty() && !lineStart) out += '\n';
    return out;
}

bool ReadAll(std::FILE* f, std::string& out) {
    char buffer[65536];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.append(buffer, n);
    return std::ferror(f) == 0;
}

int CheckLines(const std::string& name, const std::string& content) {
    size_t start = 0;
    int line = 0;
    int result = kOk;
    if (content.compare(0, 3, "\xEF\xBB\xBF") == 0) start = 3;
    while (start < content.size()) {
        size_t end = content.find('\n', start);
        if (end == std::string::npos) end = content.size();
        std::string text = content.substr(start, end - start);
        if (!text.empty() && text.back() == '\r') text.pop_back();
        ++line;
        ParseOutcome o = CheckCommand(CommandText(text));
        if (o.failed) {
            std::fprintf(stderr, "%s:%d: %s\n", name.c_str(), line,
                         Utf8From932(o.error932).c_str());
            result = kCommandError;
        } else {
            std::printf("%s:%d:\n%s", name.c_str(), line,
                        ListingForTerminal(o.listing932, "  ").c_str());
        }
        start = end + 1;
    }
    return result;
}

int Check(int argc, char** argv) {
    if (argc < 1) return Usage("check needs a COMMAND, -f FILE or -");
    std::string arg = argv[0];
    if (arg == "-f") {
        if (argc != 2) return Usage("check -f needs exactly one FILE");
        std::FILE* f = std::fopen(argv[1], "rb");
        if (!f) {
            std::fprintf(stderr, "kazanami-cli: %s: %s\n", argv[1], std::strerror(errno));
            return kUsageError;
        }
        std::string content;
        bool ok = ReadAll(f, content);
        std::fclose(f);
        if (!ok) {
            std::fprintf(stderr, "kazanami-cli: %s: read error\n", argv[1]);
            return kUsageError;
        }
        return CheckLines(argv[1], content);
    }
    if (argc != 1) return Usage("check takes one COMMAND (quote it)");
    if (arg == "-") {
        std::string content;
        if (!ReadAll(stdin, content)) {
            std::fprintf(stderr, "kazanami-cli: standard input: read error\n");
            return kUsageError;
        }
        return CheckLines("-", content);
    }
    ParseOutcome o = CheckCommand(CommandText(arg));
    if (o.failed) {
        std::fprintf(stderr, "kazanami-cli: %s\n", Utf8From932(o.error932).c_str());
        return kCommandError;
    }
    std::fputs(ListingForTerminal(o.listing932, "").c_str(), stdout);
    return kOk;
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
    for (int i = 0; i < argc; ++i) {
        std::string a = argv[i];
        if (!optionsEnd && a == "--") {
            optionsEnd = true;
        } else if (!optionsEnd && (a == "-o" || a == "--skin" || a == "--scale")) {
            if (i + 1 >= argc) return Usage((a + " needs a value").c_str());
            std::string v = argv[++i];
            if (a == "-o") {
                out = v;
            } else if (a == "--skin") {
                skinPath = v;
            } else {
                char* end = nullptr;
                long n = std::strtol(v.c_str(), &end, 10);
                if (v.empty() || *end || n < 1 || n > 8)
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
        skinName = To932(CommandText(slash == std::string::npos ? skinPath : skinPath.substr(slash + 1)));
    }

    progress.terminal = isatty(2) != 0;
    Playback playback;
    ParseOutcome o =
        RenderCommand(CommandText(command), skinUsed, skinName.c_str(), playback, ShowTicks);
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

}  // namespace

int main(int argc, char** argv) {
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
