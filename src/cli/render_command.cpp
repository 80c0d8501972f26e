// kazanami-cli render: its options, the playback recorded and written as GIF, animated WebP,
// PNG frames or a video file (or its frames listed), with a progress line on a terminal.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/builtin_skins.h"
#include "cli/check.h"
#include "cli/command_line.h"
#include "cli/frame_writers.h"
#include "cli/notation_input.h"
#include "cli/output_file.h"
#include "cli/render.h"
#include "cli/subcommands.h"
#include "cli/terminal_text.h"
#include "cli/video_writer.h"

namespace {

constexpr int kOk = kExitOk;
constexpr int kCommandError = kExitCommandError;
// Also returned when the output cannot be written, not only for wrong options.
constexpr int kUsageError = kExitUsageOrIo;

// The progress line: only on a terminal, and only once a render has taken more than a second.
struct Progress {
    bool terminal = false;
    bool shown = false;
    // Taken when the program starts, so the second that ProgressDue waits for includes reading the
    // options and the skin.
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};
Progress progress;

// Once it has said yes it goes on doing so without looking at the clock, until `shown` is cleared.
bool ProgressDue() {
    if (!progress.terminal) return false;
    if (progress.shown) return true;
    progress.shown = std::chrono::steady_clock::now() - progress.start > std::chrono::seconds(1);
    return progress.shown;
}

// Passed to RenderCommand as its progress callback. The \r goes back to the start of the line and
// \033[K clears what a longer text left behind.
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
    // Erases the line but leaves `shown` set; code that goes on to print other lines and then more
    // progress has to clear it itself.
    if (progress.shown) std::fprintf(stderr, "\r\033[K");
}

// The size of what was written: the file, or a folder's frames and timing file.
uint64_t BytesWritten(const std::string& path, OutputForm form, size_t frames) {
    std::error_code e;
    if (form != OutputForm::kFolder) return std::filesystem::file_size(path, e);
    uint64_t bytes = std::filesystem::file_size(path + "/timing.txt", e);
    for (size_t i = 1; i <= frames; ++i) {
        char name[32];
        // Must match the names WritePngFrames gives: frame 7 is frame_0007.png, and numbers above
        // 9999 simply get longer. The buffer has room for 7 characters, 20 digits, ".png" and the
        // final zero.
        std::snprintf(name, sizeof name, "/frame_%04zu.png", i);
        uintmax_t n = std::filesystem::file_size(path + name, e);
        // On an error file_size returns the largest uintmax_t instead of throwing, so `n` counts
        // only when `e` is clear.
        if (!e) bytes += n;
    }
    return bytes;
}

// The one line that says what was written.
void SayWritten(const std::string& path, uint64_t frames, uint64_t ticks, TickRate rate,
                uint64_t bytes) {
    // Whole milliseconds, split below into seconds and a three-digit rest: 2048 prints as 2.048 s.
    const uint64_t ms = TickTime(ticks, rate, 1000);
    Say(stderr, "kazanami-cli: wrote %s (%llu frame%s, %llu.%03llu s, %llu bytes)\n", path.c_str(),
        static_cast<unsigned long long>(frames), frames == 1 ? "" : "s",
        static_cast<unsigned long long>(ms / 1000), static_cast<unsigned long long>(ms % 1000),
        static_cast<unsigned long long>(bytes));
}

// The forms of -o, for the messages that list them.
constexpr const char* kRenderForms =
    "NAME.gif, NAME.webp, NAME.mp4, NAME.webm, NAME.mov or a folder NAME/ for PNG frames";

// Null means that the form is no video; RunRender uses that both to refuse --fps and to choose the
// writer.
const VideoForm* VideoFormOf(OutputForm form) {
    if (form == OutputForm::kMp4) return &kMp4Video;
    if (form == OutputForm::kWebm) return &kWebmVideo;
    if (form == OutputForm::kMov) return &kMovVideo;
    return nullptr;
}

// "62.5" or "60".
bool ParseTickRate(const std::string& text, TickRate& rate) {
    // Compared as text, so "60.0" and "62.50" are refused; `rate` is then left as it was.
    if (text == "62.5") {
        rate = kProgramTickRate;
    } else if (text == "60") {
        rate = kVideoTickRate;
    } else {
        return false;
    }
    return true;
}

// A frame rate written as digits with at most three after a point, as the number of frames
// per tick at `rate`: 1 to 8 when it is that multiple of the tick rate exactly, else 0.
int FramesPerTick(const std::string& text, TickRate rate) {
    // The number is kept as the exact fraction value / scale, so the test for a multiple has no
    // rounding: "187.5" becomes 1875 / 10.
    uint64_t value = 0, scale = 1;
    bool point = false, digits = false;
    for (char c : text) {
        if (c == '.' && !point) {
            point = true;
        } else if (c >= '0' && c <= '9' && value < 1'000'000'000 && scale < 1000) {
            value = value * 10 + static_cast<uint64_t>(c - '0');
            if (point) scale *= 10;
            digits = true;
        } else {
            return 0;
        }
    }
    // Without a digit the first test is already true, so back() is not reached on an empty text.
    // "60." is refused, ".5" is read as a number.
    if (!digits || text.back() == '.') return 0;
    // value / scale frames a second over per / seconds ticks a second.
    const uint64_t over = value * rate.seconds, under = scale * rate.per;
    // Zero needs its own test, since 0 % under is 0. At 62.5 ticks a second, 187.5 gives 3, 500
    // gives 8, 562.5 would be 9 and is refused, and 60 is no multiple.
    if (over == 0 || over % under != 0 || over / under > 8) return 0;
    return static_cast<int>(over / under);
}

// RRGGBB (or #RRGGBB) as a pixel.
bool ParseKeyColour(const std::string& text, uint32_t& pixel) {
    const std::string digits = !text.empty() && text[0] == '#' ? text.substr(1) : text;
    if (digits.size() != 6) return false;
    // Cleared before the digits are checked, so after a false return `pixel` may hold part of a
    // colour and must not be used.
    pixel = 0;
    for (char c : digits) {
        int d = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                       : -1;
        if (d < 0) return false;
        // Six digits fill the low 24 bits and the top byte stays 0: "FF8000" gives 0x00FF8000.
        pixel = pixel << 4 | static_cast<uint32_t>(d);
    }
    return true;
}

}  // namespace

// Reads all the words first and only then checks the options against each other, so their order
// does not matter. The skin and the command text follow, then the playback, and the output is
// written last. Each early return gives the exit status.
int RunRender(int argc, char** argv) {
    std::string out, skinSpec, formName, fpsText, backgroundText;
    GameChoice game;
    bool framesOnly = false;
    CommandWords w;
    OutputSettings settings;
    Backdrop backdrop;
    Encoding encoding = Encoding::kAuto;
    for (int i = 0; i < argc; ++i) {
        std::string a = argv[i];
        // Once w.optionsEnd is set, a word is not split into name and value; none of the option
        // branches take it and it goes to TakeCommandWord as it stands.
        const OptionWord o = w.optionsEnd ? OptionWord{a, false, ""} : ReadOptionWord(a);
        const std::string& name = o.name;
        if (!w.optionsEnd &&
            (name == "-o" || name == "--skin" || name == "--scale" || name == "--encoding" ||
             name == "--form" || name == "--rate" || name == "--fps" || name == "--background" ||
             name == "--game" || name == "--profile")) {
            std::string v;
            if (!TakeOptionValue(o, argc, argv, i, v))
                return Usage((name + " needs a value").c_str());
            if (name == "--game" || name == "--profile") {
                // Zero means that the choice was accepted and the loop goes on.
                if (int status = ChooseGame(name, v, game)) return status;
            } else if (name == "-o") {
                out = v;
            } else if (name == "--skin") {
                // Ends the run at once: the words after it are not read, and no COMMAND is needed.
                if (v == kSkinListWord) return ListBuiltinSkins(stdout);
                if (v.empty()) return Usage(kSkinNeedsAName);
                skinSpec = v;
            } else if (name == "--form") {
                if (v != "gif" && v != "webp") return Usage("--form takes gif or webp");
                formName = v;
            } else if (name == "--encoding") {
                if (!ParseEncodingName(v, encoding))
                    return Usage("--encoding takes utf-8 or cp932");
            } else if (name == "--rate") {
                if (!ParseTickRate(v, settings.rate)) return Usage("--rate takes 62.5 or 60");
            } else if (name == "--fps") {
                fpsText = v;  // read once the rate is known
            } else if (name == "--background") {
                if (!ParseKeyColour(v, backdrop.color))
                    return Usage("--background takes a colour RRGGBB (six hex digits)");
                // Kept only to show that --background was given; backdrop.color cannot tell, as it
                // starts out white.
                backgroundText = v;
            } else {
                // This branch takes --scale only because it is the one name left from the list
                // above. A new option with a value needs its own branch before it, or its value
                // will be read as a scale.
                long n = 0;
                if (!ParseWholeNumber(v, 1, 8, n))
                    return Usage("--scale takes a whole number from 1 to 8");
                settings.scale = static_cast<int>(n);
            }
        } else if (!w.optionsEnd && o.attached &&
                   (name == "--frames-only" || name == "--merge-short" ||
                    name == "--transparent")) {
            // Catches a form such as "--merge-short=1", which the exact comparisons below would
            // let through to TakeCommandWord.
            return Usage((name + " takes no value").c_str());
        } else if (!w.optionsEnd && a == "--frames-only") {
            framesOnly = true;
        } else if (!w.optionsEnd && a == "--merge-short") {
            settings.shortFrames = ShortFrames::Merged;
        } else if (!w.optionsEnd && a == "--transparent") {
            backdrop.transparent = true;
        } else if (int status = TakeCommandWord(a, "render", w); status >= 0) {
            // Here zero ends the run too, unlike with ChooseGame above; only a negative status
            // means that the word was taken and reading goes on.
            return status;
        }
    }
    if (!w.haveCommand) return Usage("render needs a COMMAND");
    if (out.empty() && !framesOnly) return Usage("render needs -o OUT (or --frames-only)");
    // -o - writes the animation to standard output, as a GIF unless --form says WebP.
    const bool toStandardOutput = !framesOnly && out == "-";
    if (!formName.empty() && !toStandardOutput)
        return Usage("--form is for -o -; the form of OUT comes from its name");
    // --frames-only comes first, so an -o given with it is not used. Its kUnknown also makes the
    // checks below refuse --fps and --merge-short, which need a video and a GIF.
    OutputForm form = framesOnly ? OutputForm::kUnknown
                      : toStandardOutput
                          ? (formName == "webp" ? OutputForm::kWebp : OutputForm::kGif)
                          : FormOf(out);
    // Refused because the bytes of a picture file would garble the terminal.
    if (toStandardOutput && isatty(1)) {
        Say(stderr,
            "kazanami-cli: -o - writes %s to standard output, which is a terminal; send it into "
            "a file or a pipe\n",
            form == OutputForm::kWebp ? "a WebP" : "a GIF");
        return kUsageError;
    }
    // A single PNG is a known form but not an animation, so it gets its own reason ahead of the
    // general message.
    if (!framesOnly && form == OutputForm::kPng) {
        Say(stderr, "kazanami-cli: %s: render writes an animation, not one picture; -o takes %s\n",
            out.c_str(), kRenderForms);
        return kUsageError;
    }
    if (!framesOnly && form == OutputForm::kUnknown) {
        Say(stderr, "kazanami-cli: %s: not a form render writes; -o takes %s\n", out.c_str(),
            kRenderForms);
        return kUsageError;
    }
    const VideoForm* video = VideoFormOf(form);
    if (backdrop.transparent && !backgroundText.empty())
        return Usage("--transparent and --background exclude each other");
    if (!fpsText.empty()) {
        if (!video) return Usage("--fps is for video outputs (NAME.mp4, NAME.webm, NAME.mov)");
        // Worked out after the loop, so "--fps 120 --rate 60" gives 2 frames per tick in either
        // order. At 62.5 the same 120 is refused, while 125 gives 2.
        settings.framesPerTick = FramesPerTick(fpsText, settings.rate);
        if (settings.framesPerTick == 0)
            return Usage(settings.rate.per == kVideoTickRate.per
                             ? "--fps takes a multiple of the tick rate 60, up to 8 times it "
                               "(60, 120, ..., 480)"
                             : "--fps takes a multiple of the tick rate 62.5, up to 8 times it "
                               "(62.5, 125, ..., 500)");
    }
    if (settings.shortFrames == ShortFrames::Merged && form != OutputForm::kGif)
        return Usage("--merge-short is for GIF outputs");
    // Needs the container's row, not just the form: whether a video can carry alpha is told by its
    // alphaPixels.
    if (video && backdrop.transparent && !video->alphaPixels) {
        Say(stderr,
            "kazanami-cli: %s: %s video carries no transparency; --transparent needs "
            "NAME.webm, NAME.mov, NAME.gif, NAME.webp or PNG frames (or give a key colour with "
            "--background RRGGBB)\n",
            out.c_str(), video->codecName);
        return kUsageError;
    }
    // What cannot be written to is refused before the playback, which may take a while.
    if (std::string what =
            framesOnly || toStandardOutput ? "" : WhatIsThere(out, form == OutputForm::kFolder);
        !what.empty()) {
        Say(stderr, "kazanami-cli: %s: %s\n", out.c_str(), what.c_str());
        return kUsageError;
    }

    SkinFile skin;
    // Points to `skin` or stays null for the program's own icons, so `skin` has to live until
    // RenderCommand returns.
    const SkinFile* skinUsed = nullptr;
    std::string skinName;
    if (!skinSpec.empty()) {
        // A skin named with --skin takes the place of the chosen game's; GameSkin is asked only
        // when none was named.
        if (int status = OpenSkin(skinSpec, skin, skinName)) return status;
        skinUsed = &skin;
    } else {
        GameSkin(game, skin, skinName, skinUsed);
    }

    std::u16string text;
    // The profile is passed on only when a game was chosen; null tells TypedCommand that there is
    // none.
    if (!TypedCommand(w.command, encoding, text, game.chosen ? &game.profile : nullptr, w.strict,
                      w.quiet))
        return kCommandError;
    // Set only now, so no progress line can appear before the playback. It is drawn on standard
    // error, hence the test of descriptor 2 and not 1.
    progress.terminal = !w.quiet && isatty(2) != 0;
    Playback playback;
    // With --transparent the command is played twice, so the tick shown by ShowTicks starts over
    // halfway.
    ParseOutcome o = RenderCommand(text, skinUsed, skinName.c_str(), playback, ShowTicks, backdrop);
    if (o.failed) return kCommandError;  // said above
    if (framesOnly) {
        // Standard output may be the same terminal, so the progress line is erased before the list
        // is printed.
        EndProgress();
        std::printf("# %zu frames, %llu ticks, %dx%d\n", playback.frames.size(),
                    static_cast<unsigned long long>(playback.totalTicks), playback.width,
                    playback.height);
        // One line per frame: its first tick, its length in ticks and its picture's hash as 16 hex
        // digits, so two runs can be compared as text.
        for (const Frame& f : playback.frames) {
            std::printf("%llu %llu %016llx\n", static_cast<unsigned long long>(f.startTick),
                        static_cast<unsigned long long>(f.ticks),
                        static_cast<unsigned long long>(PictureHash(f.pixels)));
        }
        return kOk;
    }
    std::string error;
    // The count for the closing message. PNG frames keep it; the GIF and WebP writers get its
    // address and a video replaces it, as their number of pictures can differ from the frames
    // recorded.
    size_t frames = playback.frames.size();
    bool ok = false;
    if (toStandardOutput) {
        // Stands where a path would in error messages and in the closing line.
        const char* name = "standard output";
        // The whole animation is encoded here before a byte goes out, so a failed encoding leaves
        // standard output empty.
        std::vector<uint8_t> bytes;
        if (form == OutputForm::kGif) {
            ok = EncodeGif(name, playback, settings, bytes, error, ShowFrames, &frames);
        } else {
            ok = EncodeWebp(name, playback, settings, bytes, error, ShowFrames, &frames);
        }
        // Skipped after a failed encoding, so `error` keeps the encoder's reason.
        ok = ok && WriteStandardOutput(bytes.data(), bytes.size(), error);
        EndProgress();
        if (!ok) {
            Say(stderr, "kazanami-cli: %s\n", error.c_str());
            return kUsageError;
        }
        // SayWritten prints to standard error, so the line does not mix with the animation on
        // standard output.
        if (!w.quiet) SayWritten(name, frames, playback.totalTicks, settings.rate, bytes.size());
        return kOk;
    }
    if (video) {
        ok = WriteVideo(out, *video, playback, settings, error, ShowFrames);
        // Counted from the playback and the settings, as WriteVideo does not report a number.
        frames = static_cast<size_t>(VideoFrameCount(playback, settings));
    } else if (form == OutputForm::kGif) {
        ok = WriteGif(out, playback, settings, error, ShowFrames, &frames);
    } else if (form == OutputForm::kWebp) {
        ok = WriteWebp(out, playback, settings, error, ShowFrames, &frames);
    } else {
        ok = WritePngFrames(out, playback, settings, error, ShowFrames, [&](const std::string& f) {
            if (w.quiet) return;
            EndProgress();
            // Without this the next EndProgress would clear a line that no longer holds progress.
            // The start time stays, so the line comes back with the next frame written.
            progress.shown = false;
            SayWaiting(f);
        });
    }
    // Comes before both the error and the closing line, so that neither is printed onto what is
    // left of the progress line.
    EndProgress();
    if (!ok) {
        Say(stderr, "kazanami-cli: %s\n", error.c_str());
        return kUsageError;
    }
    if (!w.quiet)
        SayWritten(out, frames, playback.totalTicks, settings.rate,
                   BytesWritten(out, form, frames));
    return kOk;
}
