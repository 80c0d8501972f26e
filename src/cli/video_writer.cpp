#include "cli/video_writer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <numeric>
#include <string>
#include <vector>

#include "cli/output_file.h"
#include "display/picture.h"

namespace {

// The libraries' last error message, kept for the reason of a failure instead of being
// printed: their other messages are left unsaid. Encoders log from threads of their own.
std::mutex libraryMessageLock;
std::string libraryMessage;

void KeepLibraryMessage(void* context, int level, const char* format, va_list args) {
    if (level > AV_LOG_ERROR) return;
    char line[512];
    std::vsnprintf(line, sizeof line, format, args);
    std::string text = line;
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    const AVClass* cls = context ? *static_cast<AVClass**>(context) : nullptr;
    const char* from = cls && cls->item_name ? cls->item_name(context) : nullptr;
    std::lock_guard<std::mutex> hold(libraryMessageLock);
    libraryMessage = from ? std::string(from) + ": " + text : text;
}

// The reason of a failed call: the error code's text, with what the library said about it.
std::string AvReason(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    std::string reason = text;
    std::lock_guard<std::mutex> hold(libraryMessageLock);
    if (!libraryMessage.empty()) reason += " (" + libraryMessage + ")";
    libraryMessage.clear();
    return reason;
}

// How often progress is reported, in frames.
constexpr uint64_t kProgressEvery = 64;

// Everything one writing holds; each part released once, whatever happened.
struct VideoOutput {
    OutputFile file;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
    SwsContext* scaler = nullptr;
    AVFrame* picture = nullptr;  // the converted picture of the playback frame being shown
    AVPacket* packet = nullptr;
    bool opened = false;  // format->pb is open

    ~VideoOutput() {
        if (opened) avio_closep(&format->pb);
        avformat_free_context(format);
        avcodec_free_context(&codec);
        sws_freeContext(scaler);
        av_frame_free(&picture);
        av_packet_free(&packet);
        AbandonOutput(file);
    }
};

// Sends `frame` (null: the end) and writes every packet the encoder has ready.
bool Encode(VideoOutput& v, AVFrame* frame, std::string& reason) {
    int code = avcodec_send_frame(v.codec, frame);
    if (code < 0) {
        reason = AvReason(code);
        return false;
    }
    for (;;) {
        code = avcodec_receive_packet(v.codec, v.packet);
        if (code == AVERROR(EAGAIN) || code == AVERROR_EOF) return true;
        if (code < 0) {
            reason = AvReason(code);
            return false;
        }
        // Every frame lasts one frame period; the last one's ends the stream exactly.
        if (v.packet->duration == 0) v.packet->duration = 1;
        av_packet_rescale_ts(v.packet, v.codec->time_base, v.stream->time_base);
        v.packet->stream_index = v.stream->index;
        code = av_interleaved_write_frame(v.format, v.packet);
        if (code < 0) {
            reason = AvReason(code);
            return false;
        }
    }
}

// The picture of one playback frame as the video shows it: enlarged, padded to width x height
// by repeating the last column and row (or with nothing, for a picture with alpha).
std::vector<uint32_t> VideoPixels(const Playback& playback, const Frame& frame, int scale,
                                  int width, int height) {
    const int w = playback.width * scale, h = playback.height * scale;
    std::vector<uint32_t> scaled =
        ScalePicture(frame.pixels, playback.width, playback.height, scale);
    if (!playback.alpha)
        for (uint32_t& p : scaled) p |= 0xFF000000u;
    if (w == width && h == height) return scaled;
    std::vector<uint32_t> padded(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint32_t p = scaled[static_cast<size_t>(std::min(y, h - 1)) * w + std::min(x, w - 1)];
            padded[static_cast<size_t>(y) * width + x] =
                playback.alpha && (x >= w || y >= h) ? 0x00FFFFFFu : p;
        }
    return padded;
}

// The converter of pictures of width x height to `format`: RGB in full range to BT.709
// limited range, as the stream says.
SwsContext* MakeConverter(int width, int height, AVPixelFormat format) {
    SwsContext* scaler = sws_getContext(width, height, AV_PIX_FMT_BGRA, width, height, format,
                                        SWS_POINT | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, nullptr,
                                        nullptr, nullptr);
    if (!scaler) return nullptr;
    const int* bt709 = sws_getCoefficients(SWS_CS_ITU709);
    sws_setColorspaceDetails(scaler, bt709, 1, bt709, 0, 0, 1 << 16, 1 << 16);
    return scaler;
}

// `frame` as the encoder's picture into `picture` (new buffers of the encoder's size and
// format); an error code of the libraries, or 0.
int ConvertPicture(SwsContext* scaler, const AVCodecContext* codec, const Playback& playback,
                   const Frame& frame, int scale, AVFrame* picture) {
    std::vector<uint32_t> pixels = VideoPixels(playback, frame, scale, codec->width, codec->height);
    av_frame_unref(picture);
    picture->format = codec->pix_fmt;
    picture->width = codec->width;
    picture->height = codec->height;
    // ProRes writes each frame's own colour tags into the frame, where readers find them.
    picture->color_range = codec->color_range;
    picture->color_primaries = codec->color_primaries;
    picture->color_trc = codec->color_trc;
    picture->colorspace = codec->colorspace;
    int code = av_frame_get_buffer(picture, 0);
    if (code < 0) return code;
    const uint8_t* source[1] = {reinterpret_cast<const uint8_t*>(pixels.data())};
    const int sourceStride[1] = {codec->width * 4};
    sws_scale(scaler, source, sourceStride, 0, codec->height, picture->data, picture->linesize);
    return 0;
}

// The picture's sides in `form`: scaled, then even where the codec needs it.
void VideoSize(const VideoForm& form, const Playback& playback, int scale, int& width,
               int& height) {
    width = playback.width * scale;
    height = playback.height * scale;
    if (form.evenSize) {
        width += width % 2;
        height += height % 2;
    }
}

// An encoder holds frames in flight: some for each of its threads and those it looks ahead
// at, which at a large scale is most of the program's memory (H.264 at --scale 8 took 800 MB
// with a thread for each core). Both are bounded by the frame's size, so that the encoder's
// frames take about kEncoderBytes whatever the scale; small pictures keep the defaults.
void BoundFramesInFlight(const VideoForm& form, AVCodecContext* codec, AVDictionary*& options) {
    constexpr int64_t kEncoderBytes = 64 << 20;
    const int64_t frameBytes =
        std::max(1, av_image_get_buffer_size(codec->pix_fmt, codec->width, codec->height, 1));
    // What an encoder keeps of one frame in flight: the picture, its padding, its lower
    // resolution copy and its analysis, about four times the picture.
    const int64_t frames = std::clamp<int64_t>(kEncoderBytes / (4 * frameBytes), 2, 64);
    if (frames == 64) return;
    codec->thread_count = static_cast<int>(std::clamp<int64_t>(frames / 4, 1, 16));
    const std::string encoder = form.encoder;
    if (encoder == "libx264")
        av_dict_set_int(&options, "rc-lookahead", std::clamp<int64_t>(frames / 2, 0, 40), 0);
    if (encoder == "libvpx-vp9")
        av_dict_set_int(&options, "lag-in-frames", std::clamp<int64_t>(frames / 2, 0, 25), 0);
}

}  // namespace

FrameRate VideoFrameRate(const OutputSettings& settings) {
    // A tick is seconds/per s, so framesPerTick frames in it are per x framesPerTick a
    // `seconds`.
    uint64_t frames = settings.rate.per * static_cast<uint64_t>(settings.framesPerTick);
    uint64_t seconds = settings.rate.seconds;
    const uint64_t common = std::gcd(frames, seconds);
    return {frames / common, seconds / common};
}

uint64_t VideoFrameCount(const Playback& playback, const OutputSettings& settings) {
    return playback.totalTicks * static_cast<uint64_t>(settings.framesPerTick);
}

AVCodecContext* OpenVideoEncoder(const VideoForm& form, const Playback& playback,
                                 const OutputSettings& settings, std::string& reason) {
    int width = 0, height = 0;
    VideoSize(form, playback, settings.scale, width, height);
    const FrameRate rate = VideoFrameRate(settings);
    const AVCodec* encoder = avcodec_find_encoder_by_name(form.encoder);
    AVCodecContext* codec = encoder ? avcodec_alloc_context3(encoder) : nullptr;
    if (!codec) {
        reason = std::string("no ") + form.codecName + " encoder (" + form.encoder + ")";
        return nullptr;
    }
    codec->width = width;
    codec->height = height;
    codec->pix_fmt = av_get_pix_fmt(playback.alpha ? form.alphaPixels : form.pixels);
    codec->time_base = AVRational{static_cast<int>(rate.seconds), static_cast<int>(rate.frames)};
    codec->framerate = AVRational{static_cast<int>(rate.frames), static_cast<int>(rate.seconds)};
    codec->sample_aspect_ratio = AVRational{1, 1};
    codec->color_range = AVCOL_RANGE_MPEG;
    codec->colorspace = AVCOL_SPC_BT709;
    codec->color_primaries = AVCOL_PRI_BT709;
    codec->color_trc = AVCOL_TRC_BT709;
    // A container that keeps the codec's headers once, as MP4 and QuickTime do.
    const AVOutputFormat* container = av_guess_format(form.muxer, nullptr, nullptr);
    if (container && (container->flags & AVFMT_GLOBALHEADER))
        codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    AVDictionary* options = nullptr;
    int code = av_dict_parse_string(&options, form.options, "=", ":", 0);
    if (code >= 0) BoundFramesInFlight(form, codec, options);
    if (code >= 0) code = avcodec_open2(codec, encoder, &options);
    av_dict_free(&options);
    if (code < 0) {
        reason = std::string("cannot start the ") + form.codecName + " encoder (" + form.encoder +
                 "): " + AvReason(code);
        avcodec_free_context(&codec);
    }
    return codec;
}

bool WriteVideo(const std::string& path, const VideoForm& form, const Playback& playback,
                const OutputSettings& settings, std::string& error, WriteProgress progress) {
    if (playback.alpha && !form.alphaPixels) {
        error = path + ": " + form.codecName + " video carries no transparency";
        return false;
    }
    const uint64_t total = VideoFrameCount(playback, settings);
    if (total > kMaxVideoFrames) {
        error = path + ": the playback is too long for a video (" + std::to_string(total) +
                " frames; at most " + std::to_string(kMaxVideoFrames) + ")";
        return false;
    }
    if (!avcodec_find_encoder_by_name(form.encoder)) {
        error = path + ": the installed FFmpeg libraries have no " + form.codecName + " encoder (" +
                form.encoder + ")";
        return false;
    }

    av_log_set_callback(KeepLibraryMessage);
    (void)AvReason(0);  // no message of an earlier writing
    VideoOutput v;
    if (!OpenOutput(path, v.file, error)) return false;
    auto fail = [&](const std::string& reason) {
        error = path + ": " + reason;
        return false;
    };
    // The muxer writes the temporary file by its name (an MP4 reads it back to put its index
    // first); the file stays ours to rename or remove.
    const std::string url = "file:" + v.file.temporary;
    int code = avformat_alloc_output_context2(&v.format, nullptr, form.muxer, url.c_str());
    if (code < 0 || !v.format)
        return fail("no " + std::string(form.muxer) + " muxer: " + AvReason(code));

    v.packet = av_packet_alloc();
    v.picture = av_frame_alloc();
    if (!v.packet || !v.picture) return fail("out of memory");
    std::string reason;
    v.codec = OpenVideoEncoder(form, playback, settings, reason);
    if (!v.codec) return fail(reason);

    v.stream = avformat_new_stream(v.format, nullptr);
    if (!v.stream) return fail("out of memory");
    // The stream counts whole frame periods: 1/frames of `seconds` seconds.
    v.stream->time_base = v.codec->time_base;
    v.stream->avg_frame_rate = v.codec->framerate;
    v.stream->r_frame_rate = v.codec->framerate;
    code = avcodec_parameters_from_context(v.stream->codecpar, v.codec);
    if (code < 0) return fail(AvReason(code));

    code = avio_open(&v.format->pb, url.c_str(), AVIO_FLAG_WRITE);
    if (code < 0) return fail(AvReason(code));
    v.opened = true;
    AVDictionary* muxing = nullptr;
    if (std::strcmp(form.muxer, "mp4") == 0) av_dict_set(&muxing, "movflags", "+faststart", 0);
    code = avformat_write_header(v.format, &muxing);
    av_dict_free(&muxing);
    if (code < 0) return fail(AvReason(code));

    v.scaler = MakeConverter(v.codec->width, v.codec->height, v.codec->pix_fmt);
    if (!v.scaler) return fail("cannot convert the pictures for the encoder");

    uint64_t next = 0;  // video frame number
    for (const Frame& f : playback.frames) {
        // Converted once, sent once per frame of its ticks.
        code = ConvertPicture(v.scaler, v.codec, playback, f, settings.scale, v.picture);
        if (code < 0) return fail(AvReason(code));
        const uint64_t end =
            (f.startTick - 1 + f.ticks) * static_cast<uint64_t>(settings.framesPerTick);
        for (; next < end; ++next) {
            AVFrame* shown = av_frame_clone(v.picture);
            if (!shown) return fail("out of memory");
            shown->pts = static_cast<int64_t>(next);
            bool ok = Encode(v, shown, reason);
            av_frame_free(&shown);
            if (!ok) return fail(reason);
            if (progress && (next + 1) % kProgressEvery == 0) progress(next + 1, total);
        }
    }
    if (!Encode(v, nullptr, reason)) return fail(reason);
    code = av_write_trailer(v.format);
    if (code < 0) return fail(AvReason(code));
    v.opened = false;
    code = avio_closep(&v.format->pb);
    if (code < 0) return fail(AvReason(code));
    if (progress) progress(total, total);
    return CommitOutput(v.file, error);
}

std::vector<AVFrame*> VideoPictures(const Playback& playback, const OutputSettings& settings,
                                    const AVCodecContext* encoder) {
    std::vector<AVFrame*> pictures;
    SwsContext* scaler = MakeConverter(encoder->width, encoder->height, encoder->pix_fmt);
    for (size_t i = 0; scaler && i < playback.frames.size(); ++i) {
        AVFrame* picture = av_frame_alloc();
        if (!picture || ConvertPicture(scaler, encoder, playback, playback.frames[i],
                                       settings.scale, picture) < 0) {
            av_frame_free(&picture);
            break;
        }
        pictures.push_back(picture);
    }
    sws_freeContext(scaler);
    return pictures;
}
