// kazanami-cli render: its options, the playback recorded and written as GIF, animated WebP,
// PNG frames or a video file (or its frames listed), with a progress line on a terminal.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/command_check.h"
#include "cli/notation_input.h"
#include "cli/option_table.h"
#include "cli/output_file.h"
#include "cli/output_forms.h"
#include "cli/render.h"
#include "cli/skin_option.h"
#include "cli/subcommands.h"
#include "cli/terminal_text.h"
#include "display/picture.h"

namespace {

constexpr int kOk = kExitOk;
constexpr int kCommandError = kExitCommandError;
// Covers more than wrong options: render also returns it when the playback has too many video
// frames or when writing the result fails.
constexpr int kUsageError = kExitUsageOrIo;

// The progress line: only on a terminal, and only once a render has taken more than a second.
struct Progress {
    // At most one of terminal and lines is set: RunRender turns lines on only where terminal is
    // off, and -q leaves both off.
    bool terminal = false;
    bool lines = false;  // --progress where standard error is no terminal: a line a second
    bool shown = false;
    // The clock's zero stands for "no line printed yet", which lets LineDue pass the first call.
    std::chrono::steady_clock::time_point last{};
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};
// Global because ShowTicks and ShowFrames are handed out as callbacks whose parameters carry only
// counts.
Progress progress;

// Once true, the answer stays true until a callback in RunRender clears shown, and the clock is
// not read again meanwhile. A render done within a second draws nothing.
bool ProgressDue() {
    if (!progress.terminal) return false;
    if (progress.shown) return true;
    progress.shown = std::chrono::steady_clock::now() - progress.start > std::chrono::seconds(1);
    return progress.shown;
}

// Whether a line is due: the first at once, then one a second.
bool LineDue() {
    if (!progress.lines) return false;
    const auto now = std::chrono::steady_clock::now();
    if (progress.last != std::chrono::steady_clock::time_point{} &&
        now - progress.last < std::chrono::seconds(1))
        return false;
    // Moves only when a line is due, so calls that print nothing do not push the next line further
    // away.
    progress.last = now;
    return true;
}

void ShowTicks(uint64_t ticks) {
    if (LineDue())
        std::fprintf(stderr, "kazanami-cli: playing, tick %llu\n",
                     static_cast<unsigned long long>(ticks));
    // The carriage return goes back to the start of the same line, and the escape at the end
    // clears what a longer earlier text left there.
    if (ProgressDue())
        std::fprintf(stderr, "\rkazanami-cli: playing, tick %llu\033[K",
                     static_cast<unsigned long long>(ticks));
}

void ShowFrames(size_t done, size_t total) {
    if (LineDue()) std::fprintf(stderr, "kazanami-cli: writing frame %zu of %zu\n", done, total);
    if (ProgressDue())
        std::fprintf(stderr, "\rkazanami-cli: writing frame %zu of %zu\033[K", done, total);
}

// Leaves shown as it is, so a second call erases the line again. Code that prints a message and
// then goes on rendering has to clear shown itself.
void EndProgress() {
    if (progress.shown) std::fprintf(stderr, "\r\033[K");
}

// The size of what was written: the file, or a folder's frames and timing file.
uint64_t BytesWritten(const std::string& path, const OutputForm& form, size_t frames) {
    std::error_code e;
    if (!IsFolder(form)) return std::filesystem::file_size(path, e);
    uint64_t bytes = std::filesystem::file_size(path + "/timing.txt", e);
    for (size_t i = 1; i <= frames; ++i) {
        char name[32];
        // Numbers start at 1 and are padded to four digits: frame 7 is frame_0007.png, frame 12345
        // keeps its five digits. The buffer holds the longest case exactly: 7 characters, 20
        // digits, 4 characters and the closing zero make 32.
        std::snprintf(name, sizeof name, "/frame_%04zu.png", i);
        uintmax_t n = std::filesystem::file_size(path + name, e);
        if (!e) bytes += n;
    }
    return bytes;
}

// The one line that says what was written.
void SayWritten(const std::string& path, uint64_t frames, uint64_t ticks, TickRate rate,
                uint64_t bytes) {
    // Whole milliseconds keep the arithmetic in integers. The remainder is padded to three digits,
    // so 5007 ms reads 5.007 s and not 5.7 s.
    const uint64_t ms = TickTime(ticks, rate, 1000);
    TerminalPrintf(stderr, "kazanami-cli: wrote %s (%llu frame%s, %llu.%03llu s, %llu bytes)\n",
                   path.c_str(), static_cast<unsigned long long>(frames), frames == 1 ? "" : "s",
                   static_cast<unsigned long long>(ms / 1000),
                   static_cast<unsigned long long>(ms % 1000),
                   static_cast<unsigned long long>(bytes));
}

// A number written as digits with at most three after a point ("60", "62.5", "125.000"), as
// value / scale: the one form --rate and --fps read.
bool ParseDecimal(const std::string& text, uint64_t& value, uint64_t& scale) {
    value = 0, scale = 1;
    bool point = false, digits = false;
    for (char c : text) {
        if (c == '.' && !point && digits) {
            point = true;
        } else if (c >= '0' && c <= '9' && value < 1'000'000'000 && scale < 1000) {
            // The limits tested above keep value below 10,000,000,000 and scale at 1000 or less,
            // so value * 10 in ParseTickRate stays far inside 64 bits.
            value = value * 10 + static_cast<uint64_t>(c - '0');
            if (point) scale *= 10;
            digits = true;
        } else {
            return false;
        }
    }
    // An empty text has no digit and is refused before back() is reached, which needs a character.
    // The last test refuses "60.".
    return digits && text.back() != '.';
}

// 62.5 or 60, however written.
bool ParseTickRate(const std::string& text, TickRate& rate) {
    uint64_t value = 0, scale = 1;
    if (!ParseDecimal(text, value, scale)) return false;
    // Cross-multiplied so that nothing is rounded: "62.50" is 6250 / 100, and 6250 * 10 equals 625
    // * 100.
    if (value * 10 == 625 * scale) {
        rate = kProgramTickRate;
    } else if (value == 60 * scale) {
        rate = kVideoTickRate;
    } else {
        return false;
    }
    return true;
}

// A frame rate as the number of frames per tick at `rate`: 1 to 8 when it is that multiple
// of the tick rate exactly, else 0.
int FramesPerTick(const std::string& text, TickRate rate) {
    uint64_t value = 0, scale = 1;
    if (!ParseDecimal(text, value, scale)) return 0;
    // value / scale frames a second over per / seconds ticks a second.
    const uint64_t over = value * rate.seconds, under = scale * rate.per;
    // One whole-number division compares the two rates. At 60 ticks a second "120" comes out as 2,
    // while "90" and "30" leave a remainder and give 0.
    if (over == 0 || over % under != 0 || over / under > 8) return 0;
    return static_cast<int>(over / under);
}

// RRGGBB (or #RRGGBB) as a pixel.
bool ParseKeyColour(const std::string& text, uint32_t& pixel) {
    // A single leading # is dropped and the length test applies to what is left, so "#FFF" is
    // refused.
    const std::string digits = !text.empty() && text[0] == '#' ? text.substr(1) : text;
    if (digits.size() != 6) return false;
    pixel = 0;
    for (char c : digits) {
        int d = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                       : -1;
        if (d < 0) return false;
        // Four bits a digit, the first digit highest: "1A2B3C" becomes 0x001A2B3C, with the top
        // byte left zero.
        pixel = pixel << 4 | static_cast<uint32_t>(d);
    }
    return true;
}

bool Rendered(const OutputForm& f) {
    return f.render != nullptr;
}
bool ToStandardOutput(const OutputForm& f) {
    return (f.supports & kToStandardOutput) != 0;
}
// Null counts as a form that supports nothing. RenderForm relies on this with --frames-only, where
// it refuses --fps and --merge-short without a test of its own.
bool Supports(const OutputForm* form, unsigned what) {
    return form && (form->supports & what);
}

// What render is told by its words.
struct RenderArgs : Operands {
    // fps stays text until RenderForm, as its meaning depends on the tick rate. background is kept
    // beside backdrop.color so that RenderForm can tell a colour that was given from the default
    // one.
    std::string out, skin, form, fps, background;
    GameChoice game;
    bool framesOnly = false, quiet = false, progressLines = false, strict = false;
    bool fromFirstInput = false, outline = false, counts = false;
    // Not the same as 0: RenderForm refuses a lead of 0 typed without --from-first-input, while
    // RunRender treats -1 as no lead.
    long lead = -1;      // -1: not given
    long maxFrames = 0;  // 0: an hour's
    OutputSettings settings;
    Backdrop backdrop;
    Encoding encoding = Encoding::kAuto;
};

// A row pairs an option with the function that stores its value in RenderArgs and answers kGoOn,
// or another status where the value is refused. The short ones use the comma operator: the
// assignment happens first, then kGoOn is the value returned. Rows look at one value by itself;
// whether the options fit together is left to RenderForm, which runs once they have all been read.
const OptionUse<RenderArgs> kRenderOptions[] = {
    {Opt("-o"), [](RenderArgs& a, const std::string& v) { return a.out = v, kGoOn; }},
    {Opt("--skin"), [](RenderArgs& a, const std::string& v) { return TakeSkin(v, a.skin); }},
    {Opt("--scale"),
     [](RenderArgs& a, const std::string& v) { return TakeScale(v, a.settings.scale); }},
    {Opt("--encoding"),
     [](RenderArgs& a, const std::string& v) { return TakeEncoding(v, a.encoding); }},
    {Opt("--form"),
     [](RenderArgs& a, const std::string& v) {
         if (!Supports(FormNamed(v), kToStandardOutput))
             return Usage("--form takes " + FormList(ToStandardOutput, &OutputForm::word));
         return a.form = v, kGoOn;
     },
     "gif|webp"},
    {Opt("--rate"),
     [](RenderArgs& a, const std::string& v) {
         if (!ParseTickRate(v, a.settings.rate)) return Usage("--rate takes 62.5 or 60");
         return kGoOn;
     }},
    // Read once the rate is known.
    {Opt("--fps"), [](RenderArgs& a, const std::string& v) { return a.fps = v, kGoOn; }},
    {Opt("--background"),
     [](RenderArgs& a, const std::string& v) {
         if (!ParseKeyColour(v, a.backdrop.color))
             return Usage("--background takes a colour RRGGBB (six hex digits)");
         return a.background = v, kGoOn;
     }},
    {Opt("--game"),
     [](RenderArgs& a, const std::string& v) { return TakeGame("--game", v, a.game); }},
    {Opt("--profile"),
     [](RenderArgs& a, const std::string& v) { return TakeGame("--profile", v, a.game); }},
    {Opt("--frames-only"),
     [](RenderArgs& a, const std::string&) { return a.framesOnly = true, kGoOn; }},
    {Opt("--merge-short"),
     [](RenderArgs& a, const std::string&) {
         return a.settings.shortFrames = ShortFrames::Merged, kGoOn;
     }},
    {Opt("--transparent"),
     [](RenderArgs& a, const std::string&) { return a.backdrop.transparent = true, kGoOn; }},
    {Opt("--strict"), [](RenderArgs& a, const std::string&) { return a.strict = true, kGoOn; }},
    {Opt("--max-frames"),
     [](RenderArgs& a, const std::string& v) {
         if (!ParseWholeNumber(v, 1, 999'999'999, a.maxFrames))
             return Usage("--max-frames takes a whole number from 1 to 999999999");
         return kGoOn;
     }},
    {Opt("--from-first-input"),
     [](RenderArgs& a, const std::string&) { return a.fromFirstInput = true, kGoOn; }},
    {Opt("--lead"),
     [](RenderArgs& a, const std::string& v) {
         if (!ParseWholeNumber(v, 0, 9999, a.lead))
             return Usage("--lead takes a whole number of ticks from 0 to 9999");
         return kGoOn;
     }},
    {Opt("--outline"), [](RenderArgs& a, const std::string&) { return a.outline = true, kGoOn; }},
    {Opt("--counts"), [](RenderArgs& a, const std::string&) { return a.counts = true, kGoOn; }},
    {Opt("--progress"),
     [](RenderArgs& a, const std::string&) { return a.progressLines = true, kGoOn; }},
    {Opt("-q"), [](RenderArgs& a, const std::string&) { return a.quiet = true, kGoOn; }},
};

// The playback from `lead` ticks before `first` on: the frames before it dropped, the one that
// shows then shortened, every tick counted from there.
void StartAt(Playback& playback, uint64_t first, uint64_t lead) {
    // Ticks count from 1, so a start of 1 keeps the whole playback. The comparison also stops the
    // unsigned subtraction from wrapping when the lead reaches back before the beginning: first 5
    // with lead 10 gives 1, first 100 with lead 10 gives 90.
    const uint64_t start = first > lead ? first - lead : 1;
    if (start <= 1 || start > playback.totalTicks) return;
    std::vector<Frame> kept;
    for (Frame& f : playback.frames) {
        // A frame covers startTick up to, but not including, startTick + ticks. With start 90, one
        // that begins at 80 and lasts 10 has its last tick at 89 and is dropped.
        if (f.startTick + f.ticks <= start) continue;
        // With start 90, a frame at 85 lasting 10 loses 5 ticks and begins at 90, which the
        // renumbering below turns into tick 1.
        if (f.startTick < start) {
            f.ticks -= start - f.startTick;
            f.startTick = start;
        }
        f.startTick -= start - 1;
        kept.push_back(std::move(f));
    }
    playback.frames = std::move(kept);
    playback.totalTicks -= start - 1;
    // Keeps, in the old count, the tick that is now tick 1; the shifted frames no longer tell it.
    playback.fromTick = start;
}

// The tick of the first step that moves the lever or presses a button; 0 if none does.
uint64_t FirstInputTick(const ComboSteps& steps) {
    // Lever 5 without a button is the state of no input, so such steps are passed over. The first
    // match is returned, which relies on the steps being in tick order.
    for (const ComboStep& s : steps.steps)
        if (s.lever != 5 || s.buttons != 0) return s.tick;
    return 0;
}

// The most frames a video may have unless --max-frames says: an hour's at its frame rate.
uint64_t HourOfFrames(const OutputSettings& settings) {
    const FrameRate rate = VideoFrameRate(settings);
    // Multiplied before dividing, so a rate of 125 frames in 2 seconds gives 225000 and not 3600
    // times a rounded 62.
    return 3600 * rate.frames / rate.seconds;
}

// "2 h 5 min 3.2 s" of a number of milliseconds.
std::string Duration(uint64_t ms) {
    // Shows two units at most, picked by size: 7503200 ms reads "2 h 5 min", 65000 ms "1 min 5 s"
    // and 3200 ms "3.200 s". What is smaller is cut off, not rounded.
    char text[64];
    const uint64_t h = ms / 3'600'000, min = ms / 60'000 % 60, s = ms / 1000 % 60;
    if (h > 0)
        std::snprintf(text, sizeof text, "%llu h %llu min", static_cast<unsigned long long>(h),
                      static_cast<unsigned long long>(min));
    else if (min > 0)
        std::snprintf(text, sizeof text, "%llu min %llu s", static_cast<unsigned long long>(min),
                      static_cast<unsigned long long>(s));
    else
        std::snprintf(text, sizeof text, "%llu.%03llu s", static_cast<unsigned long long>(s),
                      static_cast<unsigned long long>(ms % 1000));
    return text;
}

// The form render writes: -o's, or standard output's; null for --frames-only. The exit status
// of wrong use where the options do not go with it or with each other, else kGoOn.
int RenderForm(RenderArgs& a, const OutputForm*& form) {
    // The order of the checks matters: the form is settled first, and the later tests rely on it
    // being null for --frames-only and nothing else. Besides checking, this fills in
    // a.settings.framesPerTick.
    form = nullptr;
    if (a.words.empty()) return Usage("render needs a COMMAND");
    // With both --frames-only and -o given, --frames-only wins: form stays null and OUT is not
    // looked at.
    if (a.out.empty() && !a.framesOnly) return Usage("render needs -o OUT (or --frames-only)");
    // -o - writes the animation to standard output, as a GIF unless --form says otherwise.
    const bool toStandardOutput = !a.framesOnly && a.out == "-";
    if (!a.form.empty() && !toStandardOutput)
        return Usage("--form is for -o -; the form of OUT comes from its name");
    if (!a.framesOnly) {
        form = toStandardOutput ? FormNamed(a.form.empty() ? "gif" : a.form) : FormOf(a.out);
        if (toStandardOutput && isatty(1)) {
            TerminalPrintf(stderr,
                           "kazanami-cli: -o - writes %s to standard output, which is a "
                           "terminal; send it into a file or a pipe\n",
                           form->written);
            return kUsageError;
        }
        // Two ways to fail: the name fits no known form, or the form is known but has no render
        // function. The message tells them apart by form being null.
        if (!form || !form->render) {
            TerminalPrintf(
                stderr, "kazanami-cli: %s: %s; -o takes %s\n", a.out.c_str(),
                form ? "render writes an animation, not one picture" : "not a form render writes",
                FormList(Rendered, &OutputForm::listed).c_str());
            return kUsageError;
        }
    }
    if (a.lead >= 0 && !a.fromFirstInput) return Usage("--lead is for --from-first-input");
    if (a.outline && !a.backdrop.transparent)
        return Usage("--outline is for --transparent pictures, whose background is nothing");
    if (a.backdrop.transparent && !a.background.empty())
        return Usage("--transparent and --background exclude each other");
    if (!a.fps.empty()) {
        if (!Supports(form, kFrameRate))
            return Usage(
                "--fps is for video outputs (" +
                FormList([](const OutputForm& f) { return (f.supports & kFrameRate) != 0; },
                         &OutputForm::listed, false, ", ") +
                ")");
        // --rate may be typed after --fps, and the multiple depends on it: 125 is 2 frames a tick
        // at 62.5 but no multiple of 60.
        a.settings.framesPerTick = FramesPerTick(a.fps, a.settings.rate);
        if (a.settings.framesPerTick == 0)
            return Usage(a.settings.rate.per == kVideoTickRate.per
                             ? "--fps takes a multiple of the tick rate 60, up to 8 times it "
                               "(60, 120, ..., 480)"
                             : "--fps takes a multiple of the tick rate 62.5, up to 8 times it "
                               "(62.5, 125, ..., 500)");
    }
    if (a.settings.shortFrames == ShortFrames::Merged && !Supports(form, kMergedShortFrames))
        return Usage("--merge-short is for GIF outputs");
    if (form && form->video && a.backdrop.transparent && !Supports(form, kAlpha)) {
        TerminalPrintf(
            stderr,
            "kazanami-cli: %s: %s video carries no transparency; --transparent needs %s (or give "
            "a key colour with --background RRGGBB)\n",
            a.out.c_str(), form->video->codecName,
            FormList([](const OutputForm& f) { return f.render && (f.supports & kAlpha); },
                     &OutputForm::held, true)
                .c_str());
        return kUsageError;
    }
    // What cannot be written to is refused before the playback, which may take a while.
    if (std::string what = !form || toStandardOutput ? "" : WhatIsThere(a.out, IsFolder(*form));
        !what.empty()) {
        // An empty answer from WhatIsThere lets the run go on. Standard output and --frames-only
        // have no path to ask about and skip the question.
        TerminalPrintf(stderr, "kazanami-cli: %s: %s\n", a.out.c_str(), what.c_str());
        return kUsageError;
    }
    return kGoOn;
}

// --frames-only: each frame's start, ticks and picture hash on standard output.
void ListFrames(const Playback& playback) {
    // Erased first, or the listing would begin on top of the progress line where both streams show
    // on one terminal.
    EndProgress();
    std::printf("# %zu frames, %llu ticks, %dx%d\n", playback.frames.size(),
                static_cast<unsigned long long>(playback.totalTicks), playback.width,
                playback.height);
    for (const Frame& f : playback.frames) {
        // The frames are as RunRender left them after StartAt and OutlinePicture: a cut playback
        // lists from tick 1, and an outline changes the hash.
        std::printf("%llu %llu %016llx\n", static_cast<unsigned long long>(f.startTick),
                    static_cast<unsigned long long>(f.ticks),
                    static_cast<unsigned long long>(PictureHash(f.pixels)));
    }
}

}  // namespace

std::vector<OptionShown> RenderOptionsShown() {
    // Built from the table that RunRender reads its arguments with, so a row added there is listed
    // as well.
    return ShownOptions(kRenderOptions);
}

// Options, form, skin and notation are dealt with before anything is played, because the command
// is then run twice, once for its steps and once for its pictures. The playback is cut and
// outlined before it is listed, counted or written, so these see the final frames.
int RunRender(int argc, char** argv) {
    RenderArgs a;
    if (int status = ReadArguments("render", "COMMAND", kRenderOptions, argc, argv, a);
        status != kGoOn)
        return status;
    const OutputForm* form = nullptr;
    if (int status = RenderForm(a, form); status != kGoOn) return status;

    SkinFile skin;
    // Null means no skin. The skin object is declared at this level because the pointer is used up
    // to the call of RenderCommand.
    const SkinFile* skinUsed = nullptr;
    std::string skinName;
    if (!a.skin.empty()) {
        if (int status = OpenSkin(a.skin, skin, skinName)) return status;
        skinUsed = &skin;
    } else {
        GameSkin(a.game, skin, skinName, skinUsed);
    }

    std::u16string text;
    size_t notes = 0;
    if (!TypedCommand(a.words[0], a.encoding, text, a.game.chosen ? &a.game.profile : nullptr,
                      &notes, a.quiet))
        return kCommandError;
    // Standard error is the stream asked about, since progress goes there; standard output may be
    // carrying the animation itself.
    progress.terminal = !a.quiet && isatty(2) != 0;
    progress.lines = !a.quiet && a.progressLines && !progress.terminal;
    // The steps a sheet would show: the first input's tick, and whether there is anything to
    // draw. A playback without a step is still written, with a warning.
    ComboSteps steps;
    {
        Player player;
        if (CaptureSteps(player, text, skinUsed, skinName.c_str(), steps).failed)
            return kCommandError;
    }
    // 0 covers two cases, no --from-first-input and no input found. In both the playback stays
    // uncut.
    const uint64_t firstInput = a.fromFirstInput ? FirstInputTick(steps) : 0;
    const bool nothing = steps.steps.empty();
    if (nothing) SayNothingToDraw(nullptr, 1);
    // --strict changes the exit status, not the work: the output is still written, and this value
    // is returned at the end.
    const int done = a.strict && (nothing || notes > 0) ? kCommandError : kOk;
    Playback playback;
    ParseOutcome o =
        RenderCommand(text, skinUsed, skinName.c_str(), playback, ShowTicks, a.backdrop, a.counts);
    if (o.failed) return kCommandError;  // said above
    // The -1 of an absent --lead has to become 0 before the cast, which would otherwise make it a
    // huge lead, and StartAt would cut nothing.
    if (firstInput) StartAt(playback, firstInput, a.lead < 0 ? 0 : static_cast<uint64_t>(a.lead));
    // Comes after the cut, so that no work goes into frames that are dropped.
    if (a.outline)
        for (Frame& f : playback.frames) OutlinePicture(f.pixels, playback.width, playback.height);
    if (!form) {
        ListFrames(playback);
        return done;
    }
    // A video's work is its frames: a playback of days is refused before any is written.
    if (form->video) {
        const uint64_t frames = VideoFrameCount(playback, a.settings);
        // A maxFrames of 0 can only mean that the option is absent, as its row takes nothing below
        // 1.
        const uint64_t most =
            a.maxFrames ? static_cast<uint64_t>(a.maxFrames) : HourOfFrames(a.settings);
        if (frames > most) {
            EndProgress();
            const std::string limit =
                a.maxFrames ? "the " + std::to_string(most) + " that --max-frames allows"
                            : "an hour's (--max-frames N allows more)";
            TerminalPrintf(
                stderr,
                "kazanami-cli: %s: the playback lasts %s, %llu video frames, more than %s\n",
                a.out.c_str(),
                Duration(TickTime(playback.totalTicks, a.settings.rate, 1000)).c_str(),
                static_cast<unsigned long long>(frames), limit.c_str());
            return kUsageError;
        }
    }

    std::vector<uint8_t> bytes;
    const bool toStandardOutput = a.out == "-";
    // For standard output the renderer gets a buffer to fill, and path is a name for people to
    // read, which SayWritten prints at the end.
    WriteRequest request{.path = toStandardOutput ? "standard output" : a.out,
                         .bytes = toStandardOutput ? &bytes : nullptr,
                         .playback = &playback,
                         .settings = a.settings,
                         .progress = ShowFrames,
                         .waiting =
                             [&a](const std::string& f) {
                                 // The progress line is erased so that the message starts on an
                                 // empty line. Clearing shown records that it is gone: EndProgress
                                 // sends no further erase until ShowFrames draws the line again.
                                 if (a.quiet) return;
                                 EndProgress();
                                 progress.shown = false;
                                 SayWaiting(f);
                             },
                         .reclaimed =
                             [&a](const std::string& f, const std::vector<std::string>& names) {
                                 if (a.quiet) return;
                                 EndProgress();
                                 progress.shown = false;
                                 SayReclaimed(f, names);
                             }};
    std::string error;
    // Starts as the playback's count and is passed to render. What it holds afterwards is the
    // number SayWritten reports and BytesWritten walks through.
    size_t frames = playback.frames.size();
    bool ok = form->render(request, *form, frames, error);
    // Sent after the render has succeeded, so a failed one puts none of the collected bytes on
    // standard output.
    if (ok && toStandardOutput) ok = WriteStandardOutput(bytes.data(), bytes.size(), error);
    EndProgress();
    if (!ok) {
        TerminalPrintf(stderr, "kazanami-cli: %s\n", error.c_str());
        return kUsageError;
    }
    if (!a.quiet)
        SayWritten(request.path, frames, playback.totalTicks, a.settings.rate,
                   toStandardOutput ? bytes.size() : BytesWritten(a.out, *form, frames));
    return done;
}
