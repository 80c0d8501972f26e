// The renderer on "[600] 236A", a 10-second playback (605 ticks): recording it (stepping and
// composing every tick), and writing it as GIF, animated WebP and PNG frames. Counters give
// the time per written frame and the size of the output.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "cli/frame_writers.h"
#include "cli/render.h"

namespace {

const std::string kCommand = "[600] 236A";

Playback Recorded() {
    Playback p;
    (void)RenderCommand(CommandText(kCommand), nullptr, nullptr, p);
    return p;
}

std::string Temp(const std::string& name) {
    return (std::filesystem::temp_directory_path() /
            ("kz_cli_bench_" + std::to_string(getpid()) + name))
        .string();
}

void BM_RecordPlayback(benchmark::State& state) {
    for (auto _ : state) {
        Playback p = Recorded();
        benchmark::DoNotOptimize(p.frames.data());
    }
    Playback p = Recorded();
    state.counters["ticks"] = static_cast<double>(p.totalTicks);
    state.counters["frames"] = static_cast<double>(p.frames.size());
}
BENCHMARK(BM_RecordPlayback)->Unit(benchmark::kMillisecond);

template <bool (*Write)(const std::string&, const Playback&, const OutputSettings&, std::string&,
                        WriteProgress)>
void WriteBench(benchmark::State& state, const char* suffix) {
    Playback p = Recorded();
    const int scale = static_cast<int>(state.range(0));
    std::string path = Temp(suffix);
    std::string error;
    for (auto _ : state) {
        if (!Write(path, p, {.scale = scale}, error, nullptr)) state.SkipWithError(error.c_str());
    }
    uintmax_t bytes = 0;
    if (std::filesystem::is_directory(path)) {
        for (const auto& e : std::filesystem::directory_iterator(path)) bytes += e.file_size();
    } else {
        bytes = std::filesystem::file_size(path);
    }
    std::filesystem::remove_all(path);
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["per_frame"] = benchmark::Counter(
        static_cast<double>(p.frames.size()),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_WriteGif(benchmark::State& state) {
    WriteBench<WriteGif>(state, ".gif");
}
void BM_WriteWebp(benchmark::State& state) {
    WriteBench<WriteWebp>(state, ".webp");
}
void BM_WritePngFrames(benchmark::State& state) {
    WriteBench<WritePngFrames>(state, "_frames");
}
BENCHMARK(BM_WriteGif)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteWebp)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WritePngFrames)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);

}  // namespace
