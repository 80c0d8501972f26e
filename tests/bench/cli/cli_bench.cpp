// The renderer on "[600] 236A", a 10-second playback (605 ticks): recording it (stepping and
// composing every tick), and writing it as GIF, animated WebP, PNG frames and video. Counters
// give the time per written frame and the size of the output. A video render is measured
// against its encoder alone on the same frames, a long command's PNG frames against FFmpeg's
// PNG encoder on the same frames.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
}

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "cli/frame_writers.h"
#include "cli/render.h"
#include "cli/sheet.h"
#include "cli/video_writer.h"
#include "display/combo_sheet.h"
#include "display/picture.h"
#include "display/player.h"

namespace {

// Every benchmark that calls Recorded() uses this one command, so the recording, GIF, WebP, PNG
// and video figures all refer to the same list of pictures.
const std::string kCommand = "[600] 236A";

// Renders afresh on each call and returns the playback by value. A benchmark that should include
// recording calls it inside its timed loop; one that should leave recording out calls it once
// before the loop.
Playback Recorded() {
    Playback p;
    (void)RenderCommand(CommandText(kCommand), nullptr, nullptr, p);
    return p;
}

// The process id keeps two runs going on at once from writing over each other's output. With id
// 4321 and ".gif" the file is kz_cli_bench_4321.gif in the system's temporary directory.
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
    // The playbacks of the timed loop are gone by now, so one more is recorded, untimed, to fill
    // the counters.
    Playback p = Recorded();
    state.counters["ticks"] = static_cast<double>(p.totalTicks);
    state.counters["frames"] = static_cast<double>(p.frames.size());
}
BENCHMARK(BM_RecordPlayback)->Unit(benchmark::kMillisecond);

using Writer = bool (*)(const std::string&, const Playback&, const OutputSettings&, std::string&);

// Times one writer alone: the recording happens before the loop, and each iteration writes to the
// same path again. The size is taken after the loop, so it is that of one output, not the sum over
// the iterations.
template <Writer Write>
void WriteBench(benchmark::State& state, const char* suffix) {
    Playback p = Recorded();
    const int scale = static_cast<int>(state.range(0));
    std::string path = Temp(suffix);
    std::string error;
    for (auto _ : state) {
        if (!Write(path, p, {.scale = scale}, error)) state.SkipWithError(error.c_str());
    }
    uintmax_t bytes = 0;
    // PNG frames come out as a directory of files, whose sizes are added up; the other writers
    // leave a single file.
    if (std::filesystem::is_directory(path)) {
        for (const auto& e : std::filesystem::directory_iterator(path)) bytes += e.file_size();
    } else {
        bytes = std::filesystem::file_size(path);
    }
    std::filesystem::remove_all(path);
    state.counters["bytes"] = static_cast<double>(bytes);
    // The two flags together give seconds per frame: the frame count is multiplied by the
    // iterations, divided by the elapsed time, then inverted. For 200 frames, 10 iterations and 4
    // seconds that is 2000 / 4 = 500 frames a second, shown as 0.002 s.
    state.counters["per_frame"] = benchmark::Counter(
        static_cast<double>(p.frames.size()),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// A function given as a template argument must match the Writer type exactly, with no conversion
// of parameters, so each writer is wrapped in a function of just that signature.
bool Gif(const std::string& path, const Playback& p, const OutputSettings& s, std::string& e) {
    return WriteGif(path, p, s, e);
}
bool Webp(const std::string& path, const Playback& p, const OutputSettings& s, std::string& e) {
    return WriteWebp(path, p, s, e);
}
bool PngFrames(const std::string& path, const Playback& p, const OutputSettings& s,
               std::string& e) {
    return WritePngFrames(path, p, s, e);
}
void BM_WriteGif(benchmark::State& state) {
    WriteBench<Gif>(state, ".gif");
}
void BM_WriteWebp(benchmark::State& state) {
    WriteBench<Webp>(state, ".webp");
}
void BM_WritePngFrames(benchmark::State& state) {
    WriteBench<PngFrames>(state, "_frames");
}
BENCHMARK(BM_WriteGif)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteWebp)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WritePngFrames)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);

// A video at scale 2, one frame a tick (605 frames), as kazanami-cli render writes it: the
// playback recorded, each picture enlarged and converted once, every frame encoded, muxed and
// written whole.
void BM_RenderVideo(benchmark::State& state, const VideoForm* form) {
    const OutputSettings settings{.scale = 2};
    // The muxer's name doubles as the file's extension.
    const std::string path = Temp(std::string(".") + form->muxer);
    std::string error;
    for (auto _ : state) {
        // Recorded inside the loop on purpose: this benchmark measures the whole render, where
        // WriteBench measures the writing only.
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
    // This encoder serves only to convert the pictures to what it takes, and to report a failure
    // to open before any timing starts. The pictures outlive it.
    AVCodecContext* first = OpenVideoEncoder(*form, p, settings, reason);
    if (!first) {
        state.SkipWithError(reason.c_str());
        return;
    }
    std::vector<AVFrame*> pictures = VideoPictures(p, settings, first);
    avcodec_free_context(&first);
    AVPacket* packet = av_packet_alloc();
    uint64_t bytes = 0;
    // Takes packets until the encoder has none ready, either because it wants more input or
    // because it has been flushed to its end. Unreferencing releases the data, so one packet
    // serves the whole benchmark.
    auto drain = [&](AVCodecContext* codec) {
        while (avcodec_receive_packet(codec, packet) == 0) {
            bytes += static_cast<uint64_t>(packet->size);
            av_packet_unref(packet);
        }
    };
    for (auto _ : state) {
        bytes = 0;
        // A flushed encoder takes no more frames, so each iteration opens its own, and the opening
        // counts in the time.
        AVCodecContext* codec = OpenVideoEncoder(*form, p, settings, reason);
        int64_t next = 0;
        for (size_t i = 0; codec && i < p.frames.size(); ++i) {
            // A picture is sent once for every tick it stays up. Pictures lasting 3 ticks and 1
            // tick go out with pts 0, 1, 2 and then 3.
            for (uint64_t t = 0; t < p.frames[i].ticks; ++t) {
                // The clone shares the pixels by reference but has its own pts. The encoder may
                // still hold earlier references to the same picture, so the timestamp must not be
                // set on the picture itself.
                AVFrame* frame = av_frame_clone(pictures[i]);
                frame->pts = next++;
                avcodec_send_frame(codec, frame);
                av_frame_free(&frame);
                // Packets are taken after every frame, because an encoder whose output is left
                // waiting may refuse the next one.
                drain(codec);
            }
        }
        if (codec) {
            // A null frame tells the encoder that the input is over, so that it gives out the
            // frames it still holds back; without it their bytes would be missing.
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

// A long command's PNG frames at scale 8 (some 250 frames of 2448x736), as kazanami-cli
// render writes them, against FFmpeg's PNG encoder given the same frames as RGB pictures with
// its own settings and threads: the time of the frames written and of the encoder alone, and
// their bytes.
Playback LongPlayback() {
    // The length is tested before each append. The opening has 19 characters and the repeated
    // piece 48, so after 20 pieces the text is 979 long, still under 980, and a 21st brings it to
    // 1027.
    std::string c = "(A1 B2 C3 D4 E5 F6)";
    while (c.size() < 980) c += " 2 3 6+A [3] a 6 2 3+B [2] b 4 1 2+C [5] c 2+D d";
    Playback p;
    (void)RenderCommand(CommandText(c), nullptr, nullptr, p);
    return p;
}

void BM_LongPngFrames(benchmark::State& state) {
    const Playback p = LongPlayback();
    const std::string path = Temp("_long_frames");
    std::string error;
    for (auto _ : state) {
        if (!WritePngFrames(path, p, {.scale = 8}, error)) state.SkipWithError(error.c_str());
    }
    uintmax_t bytes = 0;
    // Only the PNG files count, to compare with the encoder's packets in BM_LongPngFramesFfmpeg.
    for (const auto& e : std::filesystem::directory_iterator(path))
        if (e.path().extension() == ".png") bytes += e.file_size();
    std::filesystem::remove_all(path);
    state.counters["frames"] = static_cast<double>(p.frames.size());
    state.counters["bytes"] = static_cast<double>(bytes);
}
// Wall-clock time, because the CPU time of the benchmark's own thread would leave out work done on
// other threads, such as those of FFmpeg's encoder in the counterpart.
BENCHMARK(BM_LongPngFrames)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LongPngFramesFfmpeg(benchmark::State& state) {
    const Playback p = LongPlayback();
    const int scale = 8, width = p.width * scale, height = p.height * scale;
    const AVCodec* png = avcodec_find_encoder(AV_CODEC_ID_PNG);
    std::vector<AVFrame*> pictures;
    for (const Frame& f : p.frames) {
        AVFrame* frame = av_frame_alloc();
        // Format, width and height must be set before av_frame_get_buffer, which works out the
        // buffer's size from them.
        frame->format = AV_PIX_FMT_RGB24;
        frame->width = width;
        frame->height = height;
        (void)av_frame_get_buffer(frame, 0);
        const std::vector<uint32_t> big = ScalePicture(f.pixels, p.width, p.height, scale);
        for (int y = 0; y < height; ++y) {
            // Rows may be padded for alignment, so a row starts at a multiple of linesize, not of
            // 3 * width.
            uint8_t* row = frame->data[0] + static_cast<ptrdiff_t>(y) * frame->linesize[0];
            for (int x = 0; x < width; ++x) {
                const uint32_t c = big[static_cast<size_t>(y) * width + x];
                // Red, green and blue are taken from the high to the low byte and the top byte is
                // dropped: 0x00FF8040 becomes FF 80 40.
                row[3 * x] = static_cast<uint8_t>(c >> 16);
                row[3 * x + 1] = static_cast<uint8_t>(c >> 8);
                row[3 * x + 2] = static_cast<uint8_t>(c);
            }
        }
        pictures.push_back(frame);
    }
    AVPacket* packet = av_packet_alloc();
    uint64_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        AVCodecContext* codec = avcodec_alloc_context3(png);
        codec->width = width;
        codec->height = height;
        codec->pix_fmt = AV_PIX_FMT_RGB24;
        // The encoder needs a time base to open; pts then counts sixtieths of a second.
        codec->time_base = AVRational{1, 60};
        codec->thread_count = 0;  // as many as the machine has, as the ffmpeg program does
        if (avcodec_open2(codec, png, nullptr) < 0) {
            state.SkipWithError("FFmpeg's PNG encoder does not open");
            break;
        }
        auto drain = [&] {
            while (avcodec_receive_packet(codec, packet) == 0) {
                bytes += static_cast<uint64_t>(packet->size);
                av_packet_unref(packet);
            }
        };
        int64_t pts = 0;
        for (AVFrame* picture : pictures) {
            // Each picture is sent once a pass, whatever its ticks, so its pts can be set in place
            // without a clone.
            picture->pts = pts++;
            avcodec_send_frame(codec, picture);
            drain();
        }
        // With several threads packets lag behind the frames sent, and the flush brings out the
        // rest.
        avcodec_send_frame(codec, nullptr);
        drain();
        avcodec_free_context(&codec);
    }
    av_packet_free(&packet);
    for (AVFrame*& picture : pictures) av_frame_free(&picture);
    state.counters["frames"] = static_cast<double>(p.frames.size());
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_LongPngFramesFfmpeg)->Unit(benchmark::kMillisecond)->UseRealTime();

// The long command's sheet as kazanami-cli sheet --scale 8 writes its PNG, against FFmpeg's
// PNG encoder given the same picture as RGB.
SheetPicture LongSheet() {
    // The same text as in LongPlayback, written out again; a change to one must be made in the
    // other for the two to describe the same command.
    std::string c = "(A1 B2 C3 D4 E5 F6)";
    while (c.size() < 980) c += " 2 3 6+A [3] a 6 2 3+B [2] b 4 1 2+C [5] c 2+D d";
    ComboSteps steps;
    Player player;
    (void)CaptureSteps(player, CommandText(c), nullptr, "", steps);
    // The layout works in unscaled pixels, so the default width is divided by the 8 that the
    // benchmarks below enlarge by.
    return DrawComboSheet(player.panel, LayOutSheet(steps, kSheetDefaultWidth / 8), false);
}

void BM_LongSheetPng(benchmark::State& state) {
    const SheetPicture sheet = LongSheet();
    std::vector<uint8_t> bytes;
    std::string error;
    for (auto _ : state) {
        if (!EncodeSheetPng(sheet, 8, false, bytes, error)) state.SkipWithError(error.c_str());
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
    // At scale 8 each sheet pixel becomes 8 x 8 = 64 pixels of the PNG.
    state.counters["pixels"] = static_cast<double>(sheet.argb.size()) * 64;
}
BENCHMARK(BM_LongSheetPng)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LongSheetPngFfmpeg(benchmark::State& state) {
    const SheetPicture sheet = LongSheet();
    const int scale = 8, width = sheet.width * scale, height = sheet.height * scale;
    // Enlarging and the conversion to RGB are done before the loop, so only FFmpeg's encoder is
    // timed. EncodeSheetPng is handed the small sheet and the scale instead.
    const std::vector<uint32_t> big = ScalePicture(sheet.argb, sheet.width, sheet.height, scale);
    AVFrame* frame = av_frame_alloc();
    frame->format = AV_PIX_FMT_RGB24;
    frame->width = width;
    frame->height = height;
    (void)av_frame_get_buffer(frame, 0);
    for (int y = 0; y < height; ++y) {
        uint8_t* row = frame->data[0] + static_cast<ptrdiff_t>(y) * frame->linesize[0];
        for (int x = 0; x < width; ++x) {
            const uint32_t c = big[static_cast<size_t>(y) * width + x];
            row[3 * x] = static_cast<uint8_t>(c >> 16);
            row[3 * x + 1] = static_cast<uint8_t>(c >> 8);
            row[3 * x + 2] = static_cast<uint8_t>(c);
        }
    }
    const AVCodec* png = avcodec_find_encoder(AV_CODEC_ID_PNG);
    AVPacket* packet = av_packet_alloc();
    uint64_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        // The thread count stays at its default here: with a single picture, threads that each
        // take a whole frame would have nothing to share.
        AVCodecContext* codec = avcodec_alloc_context3(png);
        codec->width = width;
        codec->height = height;
        codec->pix_fmt = AV_PIX_FMT_RGB24;
        codec->time_base = AVRational{1, 60};
        if (avcodec_open2(codec, png, nullptr) < 0) {
            state.SkipWithError("FFmpeg's PNG encoder does not open");
            break;
        }
        avcodec_send_frame(codec, frame);
        // Flushed right after the only frame, so the loop below reads to the end of the output.
        avcodec_send_frame(codec, nullptr);
        while (avcodec_receive_packet(codec, packet) == 0) {
            bytes += static_cast<uint64_t>(packet->size);
            av_packet_unref(packet);
        }
        avcodec_free_context(&codec);
    }
    av_packet_free(&packet);
    av_frame_free(&frame);
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_LongSheetPngFfmpeg)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
