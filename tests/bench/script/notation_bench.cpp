// TranslateNotation on lines of 1,000 characters. Target: at most 50 us a translation.
//  - a guide's line with hit counts, whiffs, waits, delays and charges, whose command fits
//    once its title and captions are left out;
//  - a dense combo (a move every six characters), read and played whole before it is found
//    too long for one command;
//  - a Tekken combo of the same length, also too long for one command;
//  - lines as the wikis write them, with tags, mechanics, commentary and figures, read whole
//    word by word (each word tried as a tag, a mechanic and a move).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "script/game_profile.h"
#include "script/notation.h"

namespace {

// The piece as many times as it fits whole, then spaces up to 1,000 characters.
std::u16string Line(const std::u16string& piece) {
    std::u16string line;
    while (line.size() + piece.size() <= 1000) line += piece;
    line.resize(1000, u' ');
    return line;
}

void Translate(benchmark::State& state, const char* profileName, const std::u16string& piece,
               bool fits) {
    GameProfile profile;
    if (!FindBuiltinProfile(profileName, profile)) {
        state.SkipWithError("no such profile");
        return;
    }
    const std::u16string line = Line(piece);
    NotationTranslation t;
    TranslateNotation(profile, line, t);
    if (t.failed == fits) {
        state.SkipWithError(fits ? t.errorText.c_str() : "the line was meant not to fit");
        return;
    }
    for (auto _ : state) {
        TranslateNotation(profile, line, t);
        benchmark::DoNotOptimize(t.command.data());
    }
    state.counters["command_units"] = static_cast<double>(t.command.size());
    state.counters["notes"] = static_cast<double>(t.notes.size());
}

// The least of the repetitions too: on a machine shared with other work it is the figure
// that says what the code costs.
double Least(const std::vector<double>& v) {
    return *std::min_element(v.begin(), v.end());
}

void GuideLine(benchmark::State& state) {
    Translate(state, "sf6",
              u"j.HP (2 hits), W40 cr.MK (1 hit) xx dl.20f qcf+HP (whiff), [4]45f 6HP (3 hits), ",
              true);
}
BENCHMARK(GuideLine)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Least);

void DenseComboTooLong(benchmark::State& state) {
    Translate(state, "sf6", u"5LP > 2MP xx 236HP, ", false);
}
BENCHMARK(DenseComboTooLong)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Least);

void TekkenComboTooLong(benchmark::State& state) {
    Translate(state, "tekken", u"df+1, 2 (2 hits), W60 f,F+2 ws4 (whiff), 1:2, ", false);
}
BENCHMARK(TekkenComboTooLong)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Least);

void WikiLine(benchmark::State& state) {
    Translate(state, "sf6",
              u"PC 2MK xx DR 5HP (Corner carry, 3120) Starter > 5MP * 2 T! [2LP > 5LP] x1~3, ",
              false);
}
BENCHMARK(WikiLine)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Least);

void WikiTekkenLine(benchmark::State& state) {
    Translate(state, "tekken8", u"[42] CH df+1,2 FC.df+1 ff+4 f,n,df#2 1<2 W! (x2) ", false);
}
BENCHMARK(WikiTekkenLine)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Least);

}  // namespace
