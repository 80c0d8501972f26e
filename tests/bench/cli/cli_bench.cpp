// The renderer on "[600] 236A", a 10-second playback (605 ticks): recording it (stepping and
// composing every tick), and writing it as GIF, animated WebP, PNG frames and video. Counters
// give the time per written frame and the size of the output. A video render is measured
// against its encoder alone on the same frames.
extern "C" {
#include <libavcodec/avcodec.h>
}

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "cli/frame_writers.h"
#include "cli/render.h"
#include "cli/video_writer.h"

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

// A video at scale 2, one frame a tick (605 frames), as kazanami-cli render writes it: the
// playback recorded, each picture enlarged and converted once, every frame encoded, muxed and
// written whole.
void BM_RenderVideo(benchmark::State& state, const VideoForm* form) {
    const OutputSettings settings{.scale = 2};
    const std::string path = Temp(std::string(".") + form->muxer);
    std::string error;
    for (auto _ : state) {
        Playback p = Recorded();
        if (!WriteVideo(path, *form, p, settings, error)) state.SkipWithError(error.c_str());
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
    std::filesystem::remove(path);
}

// The same frames given to the same encoder with the same settings, nothing else: the
// pictures converted beforehand, the packets dropped. The render's time over this one is the
// renderer's own overhead.
void BM_EncoderAlone(benchmark::State& state, const VideoForm* form) {
    const OutputSettings settings{.scale = 2};
    const Playback p = Recorded();
    std::string reason;
    AVCodecContext* first = OpenVideoEncoder(*form, p, settings, reason);
    if (!first) {
        state.SkipWithError(reason.c_str());
        return;
    }
    std::vector<AVFrame*> pictures = VideoPictures(p, settings, first);
    avcodec_free_context(&first);
    AVPacket* packet = av_packet_alloc();
    uint64_t bytes = 0;
    auto drain = [&](AVCodecContext* codec) {
        while (avcodec_receive_packet(codec, packet) == 0) {
            bytes += static_cast<uint64_t>(packet->size);
            av_packet_unref(packet);
        }
    };
    for (auto _ : state) {
        bytes = 0;
        AVCodecContext* codec = OpenVideoEncoder(*form, p, settings, reason);
        int64_t next = 0;
        for (size_t i = 0; codec && i < p.frames.size(); ++i) {
            for (uint64_t t = 0; t < p.frames[i].ticks; ++t) {
                AVFrame* frame = av_frame_clone(pictures[i]);
                frame->pts = next++;
                avcodec_send_frame(codec, frame);
                av_frame_free(&frame);
                drain(codec);
            }
        }
        if (codec) {
            avcodec_send_frame(codec, nullptr);
            drain(codec);
        }
        avcodec_free_context(&codec);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    av_packet_free(&packet);
    for (AVFrame*& picture : pictures) av_frame_free(&picture);
}
BENCHMARK_CAPTURE(BM_RenderVideo, webm, &kWebmVideo)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EncoderAlone, webm, &kWebmVideo)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderVideo, mp4, &kMp4Video)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EncoderAlone, mp4, &kMp4Video)->Unit(benchmark::kMillisecond);

}  // namespace
