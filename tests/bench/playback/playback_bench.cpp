// The frame stepper's work per tick and a whole playback, on the headless timer and window
// texts: the figures are the core's own cost; the panel's composition has its own benchmark.
#include <benchmark/benchmark.h>

#include <string>

#include "playback/frame_stepper.h"
#include "playback/headless.h"
#include "playback/playback.h"
#include "playback/playback_control.h"
#include "playback/playback_state.h"
#include "playback/text_filter.h"
#include "script/event_list.h"
#include "text/text.h"

namespace {

PlaybackContext testPlayback;

HeadlessWindow window;
HostWindow const kMainWindow = &window;

void Prepare() {
    LoadDefaultFilterSet(testPlayback.filters, LoadText(kStrFilterSet));
}

enum class Mix { Keys, Typical, CaptionEveryTick };

// A command of the kind users write: a title, a Let clause, lever motions with buttons, a
// caption on and off; repeated to fill most of the command box.
// The worst case sets a caption text (filter, conversion to 932, cut) in every tick.
std::u16string TypicalCommand(Mix mix) {
    std::u16string body = u"2 3 6+A 6 2 3+B 4 1 2 3 6+C c a b 8 6A+B ";
    if (mix == Mix::Typical) body += u"#FF0000 \"\u6CE2\u52D5\" 6+A+B _ ";
    if (mix == Mix::CaptionEveryTick) body = u"#FF0000 \"\u6CE2\u52D5 Go\" 6 #00FF00 \"\u30BD\" 2 ";
    std::u16string command = mix == Mix::Keys ? u"(A1 B2 C3) " : u"\"Kazanami\" (A1 B2 C3) ";
    while (command.size() + body.size() < 1000) command += body;
    return command;
}

// Steps through the list again and again; a restart (cursor back to the head and a reset)
// happens once per playback and is counted in.
void SteppingTicks(benchmark::State& state, Mix mix) {
    Prepare();
    std::u16string command = TypicalCommand(mix);
    if (ParseScript(testPlayback.script, command.c_str()) != 0) {
        state.SkipWithError("command does not parse");
        return;
    }
    testPlayback.control.playing = 1;
    ResetPlaybackState(testPlayback.state);
    for (auto _ : state) {
        if (!testPlayback.script.cursor) {
            testPlayback.script.cursor = testPlayback.script.head;
            ResetPlaybackState(testPlayback.state);
        }
        benchmark::DoNotOptimize(StepPlayback(testPlayback));
        benchmark::DoNotOptimize(testPlayback.state);
    }
    testPlayback.control.playing = 0;
    ClearEvents(testPlayback.script);
    state.counters["ticks"] = static_cast<double>(state.iterations());
}

void BM_SteppingTickKeys(benchmark::State& state) {
    SteppingTicks(state, Mix::Keys);
}
void BM_SteppingTickTypical(benchmark::State& state) {
    SteppingTicks(state, Mix::Typical);
}
void BM_SteppingTickCaptionEveryTick(benchmark::State& state) {
    SteppingTicks(state, Mix::CaptionEveryTick);
}

// Play a long command: cut, parse, start, then every tick to the stop.
void BM_WholePlayback(benchmark::State& state) {
    Prepare();
    std::u16string body = u"2 3 6+A [2] 4 1 2+B .. ";
    std::u16string command = u"\"Kazanami\" (A1 B2) ";
    while (command.size() + body.size() < 1000) command += body;
    int64_t ticks = 0;
    for (auto _ : state) {
        if (ParseCommand(testPlayback, kMainWindow, command.c_str()) != 0 ||
            StartPlayback(testPlayback, kMainWindow) != kStarted) {
            state.SkipWithError("command does not play");
            return;
        }
        uint32_t playback = testPlayback.control.serial;
        while (testPlayback.control.playing) {
            benchmark::DoNotOptimize(OnPlaybackTick(testPlayback, kMainWindow, playback));
            ++ticks;
        }
    }
    ClearEvents(testPlayback.script);
    state.counters["ticks_per_playback"] =
        static_cast<double>(ticks) / static_cast<double>(state.iterations());
}

}  // namespace

BENCHMARK(BM_SteppingTickKeys);
BENCHMARK(BM_SteppingTickTypical);
BENCHMARK(BM_SteppingTickCaptionEveryTick);
BENCHMARK(BM_WholePlayback)->Unit(benchmark::kMicrosecond);
