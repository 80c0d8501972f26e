// Video files read back with FFmpeg's own demuxers and decoders: one frame per tick (or per
// repeat) with exact time stamps at both tick rates, every tick's picture in its frame, alpha
// where the form carries it, odd sizes padded, and the failures that leave no file.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "cli/video_writer.h"
#include "cli_run.h"
#include "display/picture.h"

namespace {

struct DecodedFrame {
    int64_t pts = 0;       // in the stream's time base
    int64_t duration = 0;  // the packet's, in the same
    std::vector<uint32_t> argb;
};

struct Decoded {
    bool ok = false;
    std::string codec;
    AVPixelFormat format = AV_PIX_FMT_NONE;
    int width = 0, height = 0;
    AVRational timeBase{0, 1};
    AVRational frameRate{0, 1};
    AVColorPrimaries primaries = AVCOL_PRI_UNSPECIFIED;  // as the container names them
    AVColorTransferCharacteristic transfer = AVCOL_TRC_UNSPECIFIED;
    AVColorSpace matrix = AVCOL_SPC_UNSPECIFIED;
    std::vector<DecodedFrame> frames;
};

// Every frame of the video stream of `path`, converted to 0xAARRGGBB with the BT.709
// limited-range coefficients the writer tags; `decoder` names one (libvpx-vp9 reads VP9's
// alpha), else the stream's own. With `pixels` false only the packets' times are read.
Decoded DecodeVideo(const std::string& path, const char* decoder = nullptr, bool pixels = true) {
    Decoded d;
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) return d;
    if (avformat_find_stream_info(format, nullptr) < 0 || format->nb_streams != 1) {
        avformat_close_input(&format);
        return d;
    }
    AVStream* stream = format->streams[0];
    d.timeBase = stream->time_base;
    d.frameRate = stream->avg_frame_rate;
    d.codec = avcodec_get_name(stream->codecpar->codec_id);
    d.width = stream->codecpar->width;
    d.height = stream->codecpar->height;
    d.primaries = stream->codecpar->color_primaries;
    d.transfer = stream->codecpar->color_trc;
    d.matrix = stream->codecpar->color_space;
    const AVCodec* codec = decoder ? avcodec_find_decoder_by_name(decoder)
                                   : avcodec_find_decoder(stream->codecpar->codec_id);
    AVCodecContext* context = avcodec_alloc_context3(codec);
    avcodec_parameters_to_context(context, stream->codecpar);
    context->thread_count = 1;
    if (avcodec_open2(context, codec, nullptr) < 0) {
        avcodec_free_context(&context);
        avformat_close_input(&format);
        return d;
    }
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    SwsContext* sws = nullptr;
    auto take = [&]() {
        while (avcodec_receive_frame(context, frame) == 0) {
            DecodedFrame f;
            f.pts = frame->best_effort_timestamp;
            f.duration = frame->pkt_duration;
            d.format = static_cast<AVPixelFormat>(frame->format);
            f.argb.resize(static_cast<size_t>(frame->width) * frame->height);
            sws = sws_getCachedContext(sws, frame->width, frame->height, d.format, frame->width,
                                       frame->height, AV_PIX_FMT_BGRA,
                                       SWS_POINT | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, nullptr,
                                       nullptr, nullptr);
            const int* bt709 = sws_getCoefficients(SWS_CS_ITU709);
            sws_setColorspaceDetails(sws, bt709, 0, bt709, 1, 0, 1 << 16, 1 << 16);
            uint8_t* out[1] = {reinterpret_cast<uint8_t*>(f.argb.data())};
            int stride[1] = {frame->width * 4};
            sws_scale(sws, frame->data, frame->linesize, 0, frame->height, out, stride);
            d.frames.push_back(std::move(f));
        }
    };
    while (av_read_frame(format, packet) == 0) {
        if (!pixels) {
            d.frames.push_back({packet->pts, packet->duration, {}});
        } else if (avcodec_send_packet(context, packet) == 0) {
            take();
        }
        av_packet_unref(packet);
    }
    if (pixels) {
        avcodec_send_packet(context, nullptr);
        take();
    } else {
        std::sort(d.frames.begin(), d.frames.end(),
                  [](const DecodedFrame& a, const DecodedFrame& b) { return a.pts < b.pts; });
    }
    d.ok = true;
    sws_freeContext(sws);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&context);
    avformat_close_input(&format);
    return d;
}

Playback Recorded(const std::string& command, Backdrop backdrop = {}) {
    Playback p;
    EXPECT_FALSE(
        RenderCommand(CommandText(command), nullptr, nullptr, p, nullptr, backdrop).failed);
    return p;
}

// The largest difference of one channel (alpha included where `alpha`) between two pictures.
int Distance(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, bool alpha) {
    int most = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        for (int shift = 0; shift < (alpha ? 32 : 24); shift += 8)
            most = std::max(most, std::abs(static_cast<int>((a[i] >> shift) & 0xFF) -
                                           static_cast<int>((b[i] >> shift) & 0xFF)));
    return most;
}

// The sum of the channels' differences, to find which picture a lossy frame is closest to.
uint64_t Difference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    uint64_t sum = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        for (int shift = 0; shift < 24; shift += 8)
            sum += static_cast<uint64_t>(std::abs(static_cast<int>((a[i] >> shift) & 0xFF) -
                                                  static_cast<int>((b[i] >> shift) & 0xFF)));
    return sum;
}

std::vector<uint32_t> Opaque(std::vector<uint32_t> pixels) {
    for (uint32_t& p : pixels) p |= 0xFF000000u;
    return pixels;
}

// The frame of the playback that tick `tick` shows.
size_t FrameAt(const Playback& p, uint64_t tick) {
    size_t i = 0;
    while (i + 1 < p.frames.size() && p.frames[i + 1].startTick <= tick) ++i;
    return i;
}

struct VideoCase {
    const char* name;
    const VideoForm* form;
    TickRate rate;
    int framesPerTick;
    int scale;
    // How far a decoded frame may be from its picture, lossy as the codec is: the mean and the
    // largest difference of a channel.
    double mean;
    int most;
};

// The title, the caption, one-tick levers, a held button and a wait: every kind of change.
const char kCommand[] = "\"T\" (A1) #FF8000 \"Go\" 2 3 6+A . _ a 4";

TEST(Video, EveryTickIsOneFrameAtItsExactTime) {
    const VideoCase cases[] = {
        {"a.mp4", &kMp4Video, kProgramTickRate, 1, 2, 1.0, 255},
        {"b.mp4", &kMp4Video, kVideoTickRate, 1, 1, 2.0, 255},
        {"c.mp4", &kMp4Video, kVideoTickRate, 2, 1, 2.0, 255},
        {"a.webm", &kWebmVideo, kProgramTickRate, 1, 2, 1.0, 255},
        {"b.webm", &kWebmVideo, kVideoTickRate, 2, 1, 2.0, 255},
        // ProRes is near lossless: one level at most.
        {"a.mov", &kMovVideo, kProgramTickRate, 1, 2, 1.0, 1},
        {"b.mov", &kMovVideo, kVideoTickRate, 3, 1, 1.0, 1},
    };
    const Playback p = Recorded(kCommand);
    std::vector<std::vector<uint32_t>> pictures[3];
    for (int scale : {1, 2})
        for (const Frame& f : p.frames)
            pictures[scale].push_back(Opaque(ScalePicture(f.pixels, p.width, p.height, scale)));
    for (const VideoCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Temp(c.name);
        OutputSettings settings;
        settings.scale = c.scale;
        settings.rate = c.rate;
        settings.framesPerTick = c.framesPerTick;
        std::string error;
        ASSERT_TRUE(WriteVideo(path, *c.form, p, settings, error)) << error;
        Decoded d = DecodeVideo(path);
        ASSERT_TRUE(d.ok);
        EXPECT_EQ(d.width, p.width * c.scale);
        EXPECT_EQ(d.height, p.height * c.scale);
        const uint64_t k = static_cast<uint64_t>(c.framesPerTick);
        // The frame rate is k ticks a tick's length: per x k / seconds.
        EXPECT_EQ(av_cmp_q(d.frameRate, AVRational{static_cast<int>(c.rate.per * k),
                                                   static_cast<int>(c.rate.seconds)}),
                  0);
        ASSERT_EQ(d.frames.size(), p.totalTicks * k);
        for (size_t n = 0; n < d.frames.size(); ++n) {
            SCOPED_TRACE(n);
            const DecodedFrame& f = d.frames[n];
            // n frame periods, rounded to the container's time base only where it is coarser
            // (WebM's milliseconds).
            const AVRational period{static_cast<int>(c.rate.seconds),
                                    static_cast<int>(c.rate.per * k)};
            const int64_t exact = av_rescale_q(static_cast<int64_t>(n), period, d.timeBase);
            EXPECT_EQ(f.pts, exact);
            // Each lasts until the next one starts, the last one to the playback's end, where
            // the container's time base holds a frame period (WebM's milliseconds hold 16 ms
            // but not 1/60 s, and it stores no duration but its default one).
            const bool whole = (static_cast<int64_t>(period.num) * d.timeBase.den) %
                                   (static_cast<int64_t>(period.den) * d.timeBase.num) ==
                               0;
            if (whole) {
                EXPECT_EQ(f.pts + f.duration,
                          av_rescale_q(static_cast<int64_t>(n + 1), period, d.timeBase));
            }
            // The tick's own picture, nearer to it than to any other of the playback.
            const size_t want = FrameAt(p, n / k + 1);
            std::vector<uint64_t> differences;
            for (const std::vector<uint32_t>& candidate : pictures[c.scale])
                differences.push_back(Difference(f.argb, candidate));
            EXPECT_EQ(
                std::min_element(differences.begin(), differences.end()) - differences.begin(),
                static_cast<ptrdiff_t>(want));
            EXPECT_LE(static_cast<double>(differences[want]) / (3.0 * f.argb.size()), c.mean);
            EXPECT_LE(Distance(f.argb, pictures[c.scale][want], true), c.most);
        }
        std::filesystem::remove(path);
    }
}

// Under --transparent the forms that carry alpha keep it: nothing where the panel's background
// was, every icon pixel opaque. ProRes keeps alpha exactly; VP9 keeps it as lossy video.
// Every form names its colours, BT.709, so that an editor does not guess them.
TEST(Video, EveryFormNamesItsColoursAsBt709) {
    const Playback p = Recorded(kCommand);
    for (const VideoForm* form : {&kMp4Video, &kWebmVideo, &kMovVideo}) {
        SCOPED_TRACE(form->muxer);
        const std::string path = Temp(std::string("colours.") + form->muxer);
        std::string error;
        ASSERT_TRUE(WriteVideo(path, *form, p, OutputSettings{}, error)) << error;
        Decoded d = DecodeVideo(path, nullptr, false);
        ASSERT_TRUE(d.ok);
        EXPECT_EQ(d.primaries, AVCOL_PRI_BT709);
        EXPECT_EQ(d.transfer, AVCOL_TRC_BT709);
        EXPECT_EQ(d.matrix, AVCOL_SPC_BT709);
        std::filesystem::remove(path);
    }
}

TEST(Video, TransparentFormsCarryAlpha) {
    const Playback p = Recorded(kCommand, Backdrop{true});
    ASSERT_TRUE(p.alpha);
    const struct {
        const char* name;
        const VideoForm* form;
        const char* decoder;  // one that reads the alpha
        int alphaTolerance;
        bool nearLossless;  // the opaque pixels' colours within one level
    } cases[] = {
        {"t.mov", &kMovVideo, nullptr, 0, true},
        {"t.webm", &kWebmVideo, "libvpx-vp9", 32, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Temp(c.name);
        std::string error;
        ASSERT_TRUE(WriteVideo(path, *c.form, p, {.scale = 1}, error)) << error;
        Decoded d = DecodeVideo(path, c.decoder);
        ASSERT_TRUE(d.ok);
        EXPECT_TRUE(av_pix_fmt_desc_get(d.format)->flags & AV_PIX_FMT_FLAG_ALPHA);
        ASSERT_EQ(d.frames.size(), p.totalTicks);
        for (size_t n = 0; n < d.frames.size(); ++n) {
            SCOPED_TRACE(n);
            const std::vector<uint32_t>& want = p.frames[FrameAt(p, n + 1)].pixels;
            const std::vector<uint32_t>& got = d.frames[n].argb;
            int alphaOff = 0, colourOff = 0;
            for (size_t k = 0; k < want.size(); ++k) {
                const int a = static_cast<int>(want[k] >> 24);
                alphaOff = std::max(alphaOff, std::abs(a - static_cast<int>(got[k] >> 24)));
                if (a == 0xFF && c.nearLossless)
                    colourOff = std::max(colourOff, Distance({want[k]}, {got[k]}, false));
            }
            EXPECT_LE(alphaOff, c.alphaTolerance);
            EXPECT_LE(colourOff, 1);
        }
        std::filesystem::remove(path);
    }
    // H.264 has no alpha: refused before anything is written.
    const std::string mp4 = Temp("t.mp4");
    std::string error;
    EXPECT_FALSE(WriteVideo(mp4, kMp4Video, p, {}, error));
    EXPECT_EQ(error, mp4 + ": H.264 video carries no transparency");
    EXPECT_FALSE(std::filesystem::exists(mp4));
}

// Ten minutes at 60 ticks a second: 36,000 frames, the last ending at 600 s exactly. A render
// that long shows its progress on a terminal, and clears it before the line of what it wrote.
TEST(Video, TenMinutesAt60HzEndAtFrame36000) {
    const std::string path = Temp("ten.mp4");
    // libx264's own leak at the end of a long video is not the program's (x264_leak.supp); it
    // is kept out of both runs.
    setenv("LSAN_OPTIONS",
           "print_suppressions=0:suppressions=" KZ_SOURCE_DIR "/tests/unit/cli/x264_leak.supp", 1);
    // The wait's 35,998 ticks, the first tick and the stop's.
    CliRun r =
        OnTerminal({"render", "[35998]", "--rate", "60", "--scale", "1", "-o", path}, 2, 120000);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("\rkazanami-cli: writing frame 35968 of 36000\033[K"), std::string::npos);
    const std::string last = "\r\033[Kkazanami-cli: wrote " + path + " (36000 frames, 600.000 s, ";
    ASSERT_NE(r.err.rfind(last), std::string::npos) << r.err.substr(r.err.size() - 200);
    EXPECT_EQ(r.err.substr(r.err.rfind(last) + last.size()),
              std::to_string(std::filesystem::file_size(path)) + " bytes)\r\n");
    Decoded d = DecodeVideo(path, nullptr, false);
    ASSERT_TRUE(d.ok);
    ASSERT_EQ(d.frames.size(), 36000u);
    EXPECT_EQ(av_cmp_q(d.frameRate, AVRational{60, 1}), 0);
    const DecodedFrame& end = d.frames.back();
    EXPECT_EQ(av_rescale_q(end.pts, d.timeBase, AVRational{1, 60}), 35999);
    EXPECT_EQ(av_rescale_q(end.pts + end.duration, d.timeBase, AVRational{1, 1000000}), 600000000);
    // With -q nothing at all, however long it takes (of a command with a step: one without is
    // warned of, -q or not).
    CliRun quiet = OnTerminal(
        {"render", "6 [9998]", "--rate", "60", "--scale", "1", "-o", path, "-q"}, 2, 120000);
    unsetenv("LSAN_OPTIONS");
    EXPECT_EQ(quiet.status, 0);
    EXPECT_EQ(quiet.err, "");
    std::filesystem::remove(path);
}

// A picture of odd sides gets a column and a row more in 4:2:0 video, repeating its edge;
// ProRes 4444 keeps the size as it is.
TEST(Video, OddSizesArePaddedNotScaled) {
    Playback p;
    p.width = 5;
    p.height = 3;
    p.totalTicks = 2;
    Frame f;
    f.startTick = 1;
    f.ticks = 2;
    f.pixels = {0x000000, 0xFFFFFF, 0x000000, 0xFFFFFF, 0x0000FF,  //
                0xFFFFFF, 0x000000, 0xFFFFFF, 0x000000, 0x0000FF,  //
                0x000000, 0xFFFFFF, 0x000000, 0xFFFFFF, 0x0000FF};
    p.frames.push_back(f);
    const struct {
        const char* name;
        const VideoForm* form;
        int width, height;
    } cases[] = {
        {"odd.mp4", &kMp4Video, 6, 4},
        {"odd.webm", &kWebmVideo, 6, 4},
        {"odd.mov", &kMovVideo, 5, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Temp(c.name);
        std::string error;
        ASSERT_TRUE(WriteVideo(path, *c.form, p, {.scale = 1}, error)) << error;
        Decoded d = DecodeVideo(path);
        ASSERT_TRUE(d.ok);
        EXPECT_EQ(d.width, c.width);
        EXPECT_EQ(d.height, c.height);
        EXPECT_EQ(d.frames.size(), 2u);
        std::filesystem::remove(path);
    }
    // At scale 3 the sides are 15 and 9: padded to 16 and 10, never stretched.
    const std::string path = Temp("odd3.mov");
    std::string error;
    ASSERT_TRUE(WriteVideo(path, kMovVideo, p, {.scale = 3}, error)) << error;
    Decoded d = DecodeVideo(path);
    ASSERT_EQ(d.frames.size(), 2u);
    EXPECT_EQ(d.width, 15);
    EXPECT_LE(Distance(d.frames[0].argb, Opaque(ScalePicture(f.pixels, 5, 3, 3)), false), 1);
    std::filesystem::remove(path);
    const std::string even = Temp("odd3.webm");
    ASSERT_TRUE(WriteVideo(even, kWebmVideo, p, {.scale = 3}, error)) << error;
    d = DecodeVideo(even);
    EXPECT_EQ(d.width, 16);
    EXPECT_EQ(d.height, 10);
    std::filesystem::remove(even);
}

// The names of the files in `folder`.
std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// An encoder the installed libraries lack, a muxer they lack, a write that fails: a reason
// naming the file, and the file of an earlier render left as it was, with nothing beside it.
TEST(Video, FailuresLeaveNoFile) {
    const std::string folder = Temp("failing");
    std::filesystem::create_directories(folder);
    const Playback p = Recorded("236A");
    const VideoForm noEncoder{"H.266", "mp4", "no-such-encoder", "", "yuv420p", nullptr, true};
    VideoForm noMuxer = kMp4Video;
    noMuxer.muxer = "no-such-muxer";
    std::string error;
    const std::string target = folder + "/a.mp4";
    EXPECT_FALSE(WriteVideo(target, noEncoder, p, {}, error));
    EXPECT_EQ(error, target +
                         ": the installed FFmpeg libraries have no H.266 encoder "
                         "(no-such-encoder)");
    EXPECT_FALSE(WriteVideo(target, noMuxer, p, {}, error));
    EXPECT_EQ(error.find(target + ": no no-such-muxer muxer: "), 0u) << error;
    EXPECT_EQ(Names(folder), std::vector<std::string>{});
    // Longer than a video holds.
    Playback endless = p;
    endless.totalTicks = kMaxVideoFrames;
    EXPECT_FALSE(WriteVideo(target, kMp4Video, endless, {.framesPerTick = 2}, error));
    EXPECT_EQ(error, target +
                         ": the playback is too long for a video (4294967294 frames; at most "
                         "2147483647)");

    // A file size limit: the old file stays, nothing half-written beside it.
    for (const char* name : {"old.mp4", "old.webm", "old.mov"}) {
        SCOPED_TRACE(name);
        const std::string old = folder + "/" + name;
        std::ofstream(old) << "old";
        const std::string script = "ulimit -f 8; " + Quote(KZ_CLI_PROGRAM) +
                                   " render 236A --scale 8 -o " + Quote(old) + " 2>" +
                                   Quote(folder + "/err");
        EXPECT_NE(std::system(("sh -c " + Quote(script)).c_str()), 0);
        const std::string said = ReadFileBytes(folder + "/err");
        std::filesystem::remove(folder + "/err");
        EXPECT_NE(said.find("kazanami-cli: " + old + ": "), std::string::npos) << said;
        EXPECT_NE(said.find("File too large"), std::string::npos) << said;
        EXPECT_EQ(ReadFileBytes(old), "old");
    }
    EXPECT_EQ(Names(folder), (std::vector<std::string>{"old.mov", "old.mp4", "old.webm"}));
    std::filesystem::remove_all(folder);
}

}  // namespace
