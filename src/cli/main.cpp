// kazanami-cli: checks commands, renders their playback to GIF, animated WebP or PNG frames and
// draws their steps on one sheet, with the program's own parser, frame stepper and panel
// composition.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/builtin_skins.h"
#include "cli/check.h"
#include "cli/command_input.h"
#include "cli/diagnostics.h"
#include "cli/frame_writers.h"
#include "cli/output_file.h"
#include "cli/render.h"
#include "cli/sheet.h"
#include "cli/usage_text.h"
#include "cli/version.h"
#include "skinfile/skin_file.h"
#include "text/text.h"

namespace {

constexpr int kOk = kExitOk;
constexpr int kCommandError = kExitCommandError;
constexpr int kUsageError = kExitUsageOrIo;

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
        } else if (a == "--strict") {
            options.strict = true;
        } else if (a == "--no-warnings") {
            options.warnings = false;
        } else if (a.size() > 1 && a[0] == '-' && a != "-f") {
            return Usage(("unknown option " + a).c_str());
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

// What -o names: the output's form comes from the name alone (a folder also by being one).
enum class OutputForm { kGif, kWebp, kPng, kFolder, kUnknown };

OutputForm FormOf(const std::string& path) {
    if (EndsWith(path, ".gif")) return OutputForm::kGif;
    if (EndsWith(path, ".webp")) return OutputForm::kWebp;
    if (EndsWith(path, ".png")) return OutputForm::kPng;
    struct stat st {};
    if (!path.empty() &&
        (path.back() == '/' || (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))))
        return OutputForm::kFolder;
    return OutputForm::kUnknown;
}

// Opens the skin SKIN names: a built-in skin by its name, else a skin module file. The name
// kept as the program's current skin name is the file's (a built-in skin's is NAME.dll, as its
// DLL beside the program is called). 0, or the exit status after saying why.
int OpenSkin(const std::string& given, SkinFile& skin, std::string& name932) {
    if (given.find('/') == std::string::npos && OpenBuiltinSkin(given, skin)) {
        name932 = To932(CommandText(given + ".dll"));
        return kOk;
    }
    std::string error;
    if (!OpenSkinFile(given.c_str(), skin, error)) {
        if (given.find('/') == std::string::npos && !EndsWith(given, ".dll")) {
            std::fprintf(stderr,
                         "kazanami-cli: %s: no built-in skin of that name (there are %s) and "
                         "no such file\n",
                         given.c_str(), BuiltinSkinNames().c_str());
        } else {
            std::fprintf(stderr, "kazanami-cli: %s: %s\n", given.c_str(), error.c_str());
        }
        return kUsageError;
    }
    if (skin.pe.resourceRva == 0) {
        std::fprintf(stderr, "kazanami-cli: %s: no resources; the built-in icons are used\n",
                     given.c_str());
    }
    size_t slash = given.find_last_of('/');
    name932 = To932(CommandText(slash == std::string::npos ? given : given.substr(slash + 1)));
    return kOk;
}

// The size of what was written: the file, or a folder's frames and timing file.
uint64_t BytesWritten(const std::string& path, OutputForm form, size_t frames) {
    std::error_code e;
    if (form != OutputForm::kFolder) return std::filesystem::file_size(path, e);
    uint64_t bytes = std::filesystem::file_size(path + "/timing.txt", e);
    for (size_t i = 1; i <= frames; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "/frame_%04zu.png", i);
        uintmax_t n = std::filesystem::file_size(path + name, e);
        if (!e) bytes += n;
    }
    return bytes;
}

// The one line that says what was written.
void SayWritten(const std::string& path, size_t frames, uint64_t ticks, uint64_t bytes) {
    uint64_t ms = ticks * kTickMs;
    std::fprintf(
        stderr, "kazanami-cli: wrote %s (%zu frame%s, %llu.%03llu s, %llu bytes)\n", path.c_str(),
        frames, frames == 1 ? "" : "s", static_cast<unsigned long long>(ms / 1000),
        static_cast<unsigned long long>(ms % 1000), static_cast<unsigned long long>(bytes));
}

// A command as the command box would hold it, decoded as chosen. An encoding warning goes to
// stderr, and so does a parse error with its place (`name` null for a command given as an
// argument); false then.
bool ReadCommand(const InputLine& typed, Encoding encoding, const std::string* name,
                 uint64_t lineNumber, std::u16string& text) {
    DecodeNote note;
    text = DecodeLine(typed, encoding, note);
    CommandDiagnosis d = DiagnoseCommand(text, typed, note);
    // Only what concerns reading the command: the analysis's warnings are check's to give.
    std::vector<Diagnostic> said;
    for (const Diagnostic& x : d.diagnostics)
        if (x.error || x.text.rfind("not UTF-8", 0) == 0) said.push_back(x);
    d.diagnostics = said;
    PrintDiagnostics(stderr, name, lineNumber, d, true);
    return !d.failed;
}

bool TypedCommand(const std::string& command, Encoding encoding, std::u16string& text) {
    return ReadCommand(WholeText(command), encoding, nullptr, 1, text);
}

// The words that render and sheet read alike besides their own options: "--" (what follows
// is the COMMAND, whatever it looks like), -q, an unknown option and the one COMMAND.
struct CommandWords {
    bool optionsEnd = false;
    bool quiet = false;
    bool haveCommand = false;
    std::string command;
};

// Takes `a` as one of those words of subcommand `sub`: -1, or the exit status of wrong use.
int TakeCommandWord(const std::string& a, const char* sub, CommandWords& w) {
    if (!w.optionsEnd && a == "--") {
        w.optionsEnd = true;
    } else if (!w.optionsEnd && a == "-q") {
        w.quiet = true;
    } else if (!w.optionsEnd && a.size() > 1 && a[0] == '-') {
        return Usage(("unknown option " + a).c_str());
    } else if (w.haveCommand) {
        return Usage((std::string(sub) + " takes one COMMAND (quote it)").c_str());
    } else {
        w.command = a;
        w.haveCommand = true;
    }
    return -1;
}

int Render(int argc, char** argv) {
    std::string out, skinSpec;
    bool framesOnly = false;
    CommandWords w;
    int scale = 2;
    Encoding encoding = Encoding::kAuto;
    for (int i = 0; i < argc; ++i) {
        std::string a = argv[i];
        if (!w.optionsEnd && (a == "-o" || a == "--skin" || a == "--scale" || a == "--encoding")) {
            if (i + 1 >= argc) return Usage((a + " needs a value").c_str());
            std::string v = argv[++i];
            if (a == "-o") {
                out = v;
            } else if (a == "--skin") {
                if (v == kSkinListWord) return ListBuiltinSkins(stdout);
                skinSpec = v;
            } else if (a == "--encoding") {
                if (!ParseEncodingName(v, encoding))
                    return Usage("--encoding takes utf-8 or cp932");
            } else {
                long n = 0;
                if (!ParseWholeNumber(v, 1, 8, n))
                    return Usage("--scale takes a whole number from 1 to 8");
                scale = static_cast<int>(n);
            }
        } else if (!w.optionsEnd && a == "--frames-only") {
            framesOnly = true;
        } else if (int status = TakeCommandWord(a, "render", w); status >= 0) {
            return status;
        }
    }
    if (!w.haveCommand) return Usage("render needs a COMMAND");
    if (out.empty() && !framesOnly) return Usage("render needs -o OUT (or --frames-only)");
    OutputForm form = framesOnly ? OutputForm::kUnknown : FormOf(out);
    if (!framesOnly && form == OutputForm::kPng) {
        std::fprintf(stderr,
                     "kazanami-cli: %s: render writes an animation, not one picture; -o takes "
                     "NAME.gif, NAME.webp or a folder NAME/ for PNG frames\n",
                     out.c_str());
        return kUsageError;
    }
    if (!framesOnly && form == OutputForm::kUnknown) {
        std::fprintf(stderr,
                     "kazanami-cli: %s: not a form render writes; -o takes NAME.gif, NAME.webp "
                     "or a folder NAME/ for PNG frames\n",
                     out.c_str());
        return kUsageError;
    }

    SkinFile skin;
    const SkinFile* skinUsed = nullptr;
    std::string skinName;
    if (!skinSpec.empty()) {
        if (int status = OpenSkin(skinSpec, skin, skinName)) return status;
        skinUsed = &skin;
    }

    std::u16string text;
    if (!TypedCommand(w.command, encoding, text)) return kCommandError;
    progress.terminal = !w.quiet && isatty(2) != 0;
    Playback playback;
    ParseOutcome o = RenderCommand(text, skinUsed, skinName.c_str(), playback, ShowTicks);
    if (o.failed) return kCommandError;  // said above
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
    size_t frames = playback.frames.size();
    bool ok = false;
    if (form == OutputForm::kGif) {
        ok = WriteGif(out, playback, scale, error, ShowFrames);
        frames = GifTimings(playback).size();
    } else if (form == OutputForm::kWebp) {
        ok = WriteWebp(out, playback, scale, error, ShowFrames);
    } else {
        ok = WritePngFrames(out, playback, scale, error, ShowFrames);
    }
    EndProgress();
    if (!ok) {
        std::fprintf(stderr, "kazanami-cli: %s\n", error.c_str());
        return kUsageError;
    }
    if (!w.quiet) SayWritten(out, frames, playback.totalTicks, BytesWritten(out, form, frames));
    return kOk;
}

// What kazanami-cli sheet writes, and how.
enum class SheetForm { kPng, kSvg, kNone };

SheetForm SheetFormOf(const std::string& path) {
    if (EndsWith(path, ".png")) return SheetForm::kPng;
    if (EndsWith(path, ".svg")) return SheetForm::kSvg;
    return SheetForm::kNone;
}

struct SheetSettings {
    const SkinFile* skin = nullptr;
    std::string skinName;
    int scale = 2;
    int width = kSheetDefaultWidth;
    bool transparent = false;
    bool names = false;  // --steps writes the skin's button names
};

// What one sheet came to.
struct SheetWritten {
    size_t steps = 0;
    int width = 0, height = 0;  // of the picture, scaled
};

// Records the steps of `text` and, unless `path` is empty, writes its sheet there as `form`;
// with `printSteps` the steps go to standard output. The exit status (a parse error has been
// said by ReadCommand already; a write error is said here).
int MakeSheet(const std::u16string& text, const SheetSettings& s, const std::string& path,
              SheetForm form, bool printSteps, SheetWritten& written) {
    ComboSteps steps;
    ParseOutcome o = RecordSteps(text, s.skin, s.skinName.c_str(), steps);
    if (o.failed) return kCommandError;
    written.steps = steps.steps.size();
    if (printSteps) std::fputs(ComboStepsText(steps, s.names).c_str(), stdout);
    if (path.empty()) return kOk;
    SheetLayout layout = LayOutSheet(steps, s.width / s.scale);
    written.width = layout.width * s.scale;
    written.height = layout.height * s.scale;
    std::string error;
    bool ok = false;
    if (form == SheetForm::kPng) {
        // Refused before anything is drawn.
        ok = SheetPngFits(path, layout.width, layout.height, s.scale, error) &&
             WriteSheetPng(path, DrawComboSheet(layout, s.transparent), s.scale, s.transparent,
                           error);
    } else {
        ok = WriteSheetSvg(path, layout, SheetCellPictures(layout, s.transparent), s.scale,
                           s.transparent, error);
    }
    if (!ok) {
        std::fprintf(stderr, "kazanami-cli: %s\n", error.c_str());
        return kUsageError;
    }
    return kOk;
}

// The line number of a sheet file of a folder (line_0012.png: 12), or 0 for any other name.
uint64_t SheetLineNumber(const std::string& name, const char* extension) {
    const size_t ext = std::strlen(extension);
    if (name.size() < 5 + 1 + ext || name.compare(0, 5, "line_") != 0 ||
        name.compare(name.size() - ext, ext, extension) != 0)
        return 0;
    uint64_t n = 0;
    for (size_t i = 5; i < name.size() - ext; ++i) {
        if (name[i] < '0' || name[i] > '9' || n > UINT64_MAX / 10) return 0;
        n = n * 10 + static_cast<uint64_t>(name[i] - '0');
    }
    return n;
}

bool BlankLine(const std::string& bytes) {
    for (char c : bytes)
        if (c != ' ' && c != '\t' && c != '\r') return false;
    return true;
}

// sheet -f FILE -o FOLDER/: a sheet for every line that is not blank, named by its line; the
// folder then holds the sheets of this file only.
int SheetsOfFile(const std::string& file, const std::string& folder, SheetForm form,
                 Encoding encoding, const SheetSettings& s, bool quiet) {
    std::error_code made;
    std::filesystem::create_directories(folder, made);
    if (made || !std::filesystem::is_directory(folder, made)) {
        std::fprintf(stderr, "kazanami-cli: %s: %s\n", folder.c_str(),
                     made ? made.message().c_str() : "not a folder");
        return kUsageError;
    }
    LineReader reader;
    reader.fd = OpenInput(file.c_str());
    if (reader.fd < 0) {
        std::fprintf(stderr, "kazanami-cli: %s: %s\n", file.c_str(), std::strerror(errno));
        return kUsageError;
    }
    const char* extension = form == SheetForm::kSvg ? ".svg" : ".png";
    std::string base = folder.back() == '/' ? folder : folder + "/";
    int status = kOk;
    std::vector<uint64_t> madeLines;
    uint64_t bytes = 0;
    InputLine line;
    for (uint64_t number = 1; ReadLine(reader, line); ++number) {
        if (BlankLine(line.kept) && line.length == line.kept.size()) continue;
        std::u16string text;
        if (!ReadCommand(line, encoding, &file, number, text)) {
            status = kCommandError;
            continue;
        }
        char name[48];
        std::snprintf(name, sizeof name, "line_%04llu%s", static_cast<unsigned long long>(number),
                      extension);
        SheetWritten written;
        int one = MakeSheet(text, s, base + name, form, false, written);
        if (one == kUsageError) {
            close(reader.fd);
            return kUsageError;
        }
        if (one != kOk) status = one;
        madeLines.push_back(number);
        std::error_code e;
        bytes += std::filesystem::file_size(base + name, e);
    }
    close(reader.fd);
    if (reader.error) {
        std::fprintf(stderr, "kazanami-cli: %s: %s\n", file.c_str(), std::strerror(reader.error));
        return kUsageError;
    }
    // Sheets of lines an earlier run wrote would be taken for this file's.
    std::error_code listed;
    for (const auto& entry : std::filesystem::directory_iterator(folder, listed)) {
        const std::string name = entry.path().filename().string();
        uint64_t n = SheetLineNumber(name, extension);
        if (n == 0 || std::binary_search(madeLines.begin(), madeLines.end(), n)) continue;
        std::string error;
        if (entry.is_regular_file(listed) && !RemoveIfPresent(entry.path().string(), error)) {
            std::fprintf(stderr, "kazanami-cli: %s\n", error.c_str());
            return kUsageError;
        }
    }
    if (!quiet) {
        std::fprintf(stderr, "kazanami-cli: wrote %zu sheet%s into %s (%llu bytes)\n",
                     madeLines.size(), madeLines.size() == 1 ? "" : "s", folder.c_str(),
                     static_cast<unsigned long long>(bytes));
    }
    return status;
}

int Sheet(int argc, char** argv) {
    std::string out, skinSpec, file, formName;
    bool printSteps = false;
    CommandWords w;
    SheetSettings settings;
    Encoding encoding = Encoding::kAuto;
    for (int i = 0; i < argc; ++i) {
        std::string a = argv[i];
        if (!w.optionsEnd && (a == "-o" || a == "-f" || a == "--skin" || a == "--scale" ||
                              a == "--width" || a == "--encoding" || a == "--form")) {
            if (i + 1 >= argc) return Usage((a + " needs a value").c_str());
            std::string v = argv[++i];
            long n = 0;
            if (a == "-o") {
                out = v;
            } else if (a == "-f") {
                file = v;
            } else if (a == "--skin") {
                if (v == kSkinListWord) return ListBuiltinSkins(stdout);
                skinSpec = v;
            } else if (a == "--form") {
                if (v != "png" && v != "svg") return Usage("--form takes png or svg");
                formName = v;
            } else if (a == "--encoding") {
                if (!ParseEncodingName(v, encoding))
                    return Usage("--encoding takes utf-8 or cp932");
            } else if (a == "--scale") {
                if (!ParseWholeNumber(v, 1, 8, n))
                    return Usage("--scale takes a whole number from 1 to 8");
                settings.scale = static_cast<int>(n);
            } else {
                if (!ParseWholeNumber(v, 100, 100000, n))
                    return Usage("--width takes a whole number of pixels from 100 to 100000");
                settings.width = static_cast<int>(n);
            }
        } else if (!w.optionsEnd && a == "--steps") {
            printSteps = true;
        } else if (!w.optionsEnd && a == "--transparent") {
            settings.transparent = true;
        } else if (!w.optionsEnd && a == "--names") {
            settings.names = true;
        } else if (int status = TakeCommandWord(a, "sheet", w); status >= 0) {
            return status;
        }
    }
    const bool fromFile = !file.empty();
    if (fromFile && w.haveCommand) return Usage("sheet takes a COMMAND or -f FILE, not both");
    if (!fromFile && !w.haveCommand) return Usage("sheet needs a COMMAND or -f FILE");
    if (fromFile && printSteps) return Usage("--steps takes one COMMAND, not -f FILE");
    if (settings.names && !printSteps) return Usage("--names is for --steps");
    if (!fromFile && !formName.empty())
        return Usage("--form is for -f FILE; the form of OUT comes from its name");
    if (out.empty() && !printSteps)
        return Usage(fromFile ? "sheet -f needs -o FOLDER/" : "sheet needs -o OUT (or --steps)");
    SheetForm form = SheetForm::kNone;
    if (fromFile) {
        form = formName == "svg" ? SheetForm::kSvg : SheetForm::kPng;
        if (FormOf(out) != OutputForm::kFolder) {
            std::fprintf(stderr,
                         "kazanami-cli: %s: sheet -f writes a sheet a line into a folder; -o "
                         "takes a folder NAME/\n",
                         out.c_str());
            return kUsageError;
        }
    } else if (!out.empty()) {
        form = SheetFormOf(out);
        if (form == SheetForm::kNone) {
            std::fprintf(stderr,
                         "kazanami-cli: %s: not a form sheet writes; -o takes NAME.png or "
                         "NAME.svg\n",
                         out.c_str());
            return kUsageError;
        }
    }

    SkinFile skin;
    if (!skinSpec.empty()) {
        if (int status = OpenSkin(skinSpec, skin, settings.skinName)) return status;
        settings.skin = &skin;
    }
    if (fromFile) return SheetsOfFile(file, out, form, encoding, settings, w.quiet);

    std::u16string text;
    if (!TypedCommand(w.command, encoding, text)) return kCommandError;
    SheetWritten written;
    int status = MakeSheet(text, settings, out, form, printSteps, written);
    if (status != kOk || out.empty() || w.quiet) return status;
    std::error_code e;
    std::fprintf(stderr, "kazanami-cli: wrote %s (%zu step%s, %dx%d, %llu bytes)\n", out.c_str(),
                 written.steps, written.steps == 1 ? "" : "s", written.width, written.height,
                 static_cast<unsigned long long>(std::filesystem::file_size(out, e)));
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
    if (argc < 2) return Usage("missing a subcommand (check, render or sheet)");
    std::string sub = argv[1];
    if (sub == "--help" || sub == "-h" || sub == "help") {
        std::fputs(kUsageText, stdout);
        return kOk;
    }
    if (sub == "--version") {
        std::printf("kazanami-cli %s\n", kKazanamiVersion);
        return kOk;
    }
    if (sub == "check") return Check(argc - 2, argv + 2);
    if (sub == "render") return Render(argc - 2, argv + 2);
    if (sub == "sheet") return Sheet(argc - 2, argv + 2);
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
