// Judging an attempt: a reference of `n` inputs (every tick a lever step or a press or a
// release, as a command box of 1023 bytes holds about 500) against an attempt with each input
// a few ticks off, some missed and some extra. The page judges once an attempt ends.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "playback/input_match.h"

namespace {

HeldTimeline Busy(size_t states, uint32_t seed) {
    std::mt19937 random(seed);
    HeldTimeline t;
    uint64_t tick = 1;
    for (size_t i = 0; i < states; ++i) {
        t.runs.push_back(
            {tick, 1 + static_cast<uint32_t>(random() % 9), static_cast<uint32_t>(random() % 128)});
        tick += 1 + random() % 3;
    }
    t.end = tick;
    return t;
}

void JudgeAttempt(benchmark::State& state) {
    const size_t states = static_cast<size_t>(state.range(0));
    const std::vector<TimedInput> reference = InputsOf(Busy(states, 1), true);
    // The attempt: the reference's timeline with every run moved by up to 2 ticks.
    HeldTimeline attempt = Busy(states, 1);
    std::mt19937 random(2);
    uint64_t last = 0;
    for (HeldRun& run : attempt.runs) {
        run.tick = std::max<uint64_t>(last + 1, run.tick + random() % 5);
        last = run.tick;
    }
    attempt.end = last + 1;
    const std::vector<TimedInput> attempted = InputsOf(attempt, false);
    const std::vector<InputSlack> slack(reference.size(), InputSlack{4, 2});
    for (auto _ : state) benchmark::DoNotOptimize(MatchInputs(reference, slack, attempted));
    state.counters["inputs"] = static_cast<double>(reference.size());
}
BENCHMARK(JudgeAttempt)->Arg(50)->Arg(250)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
