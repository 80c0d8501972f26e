// The frame stepper's work per tick and a whole playback. Drawing is a counting double, so
// the figures are the core's own cost; the panel's composition has its own benchmark.
#include <benchmark/benchmark.h>

#include <string>

#include "app/text.h"
#include "playback/frame_stepper.h"
#include "playback/playback_control.h"
#include "playback/playback_state.h"
#include "playback/text_filter.h"
#include "playback_doubles.h"
#include "script/event_list.h"

namespace {

HostWindow const kMainWindow = reinterpret_cast<HostWindow>(0x1234);

void Prepare() {
    playbackRecordCalls = false;
    LoadDefaultFilterSet(LoadText(30));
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
    if (ParseScript(scriptContext, command.c_str()) != 0) {
        state.SkipWithError("command does not parse");
        return;
    }
    playing = 1;
    ResetPlaybackState();
    for (auto _ : state) {
        if (!scriptContext.cursor) {
            scriptContext.cursor = scriptContext.head;
            ResetPlaybackState();
        }
        StepPlayback(kMainWindow);
        benchmark::DoNotOptimize(playbackState);
    }
    playing = 0;
    ClearEvents(scriptContext);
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

// Toggle with a long command in the box: read, parse, start, then every tick to the stop.
void BM_WholePlayback(benchmark::State& state) {
    Prepare();
    std::u16string body = u"2 3 6+A [2] 4 1 2+B .. ";
    std::u16string command = u"\"Kazanami\" (A1 B2) ";
    while (command.size() + body.size() < 1000) command += body;
    char* bytes = ToMultiByte(command.c_str());
    playbackCommandBox = bytes;
    FreeText(bytes);
    int64_t ticks = 0;
    for (auto _ : state) {
        TogglePlayback(kMainWindow);
        uint32_t playback = playbackSerial;
        while (playing) {
            OnPlaybackTick(kMainWindow, playback);
            ++ticks;
        }
    }
    ClearEvents(scriptContext);
    state.counters["ticks_per_playback"] =
        static_cast<double>(ticks) / static_cast<double>(state.iterations());
}

}  // namespace

BENCHMARK(BM_SteppingTickKeys);
BENCHMARK(BM_SteppingTickTypical);
BENCHMARK(BM_SteppingTickCaptionEveryTick);
BENCHMARK(BM_WholePlayback)->Unit(benchmark::kMicrosecond);
