// ReadGameProfile on the largest profile kazanami-cli lets in (1 MiB) of group lines: every
// name is checked against those before it. Target: under 1 s.
#include <benchmark/benchmark.h>

#include <string>

#include "script/game_profile.h"

namespace {

void ReadLargeProfile(benchmark::State& state) {
    std::string text = "name big\nnotation numpad\nbutton LP 1 A\nbutton MP 2 B\n";
    for (int i = 0; text.size() < (1u << 20) - 32; ++i)
        text += "group g" + std::to_string(i) + " LP+MP\n";
    GameProfile profile;
    ProfileError error;
    for (auto _ : state) {
        if (!ReadGameProfile(text, profile, error)) {
            state.SkipWithError(error.text.c_str());
            return;
        }
        benchmark::DoNotOptimize(profile.groups.data());
    }
    state.counters["groups"] = static_cast<double>(profile.groups.size());
}
BENCHMARK(ReadLargeProfile)->Unit(benchmark::kMillisecond);

}  // namespace
