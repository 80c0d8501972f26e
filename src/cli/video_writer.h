#pragma once
// Writing a recorded playback as a video file through FFmpeg's libraries (libavformat,
// libavcodec, libswscale): one video frame per tick (or `framesPerTick` repeats of it) at a
// constant frame rate, each frame's time its number over the exact frame rate, so that no
// frame is dropped or doubled and a playback of N ticks ends at N ticks. Pictures are enlarged
// by pixel replication, padded on the right and bottom (never scaled) where the codec needs
// even sizes, and converted to the codec's pixel form with BT.709 coefficients in limited range,
// as the stream is tagged. The file is written whole or not at all (output_file.h). Failures,
// among them a codec the installed libraries lack, return false with a reason naming the file.
#include <string>
#include <vector>

#include "cli/frame_writers.h"

// What a video file holds: a container and a codec, by their names in FFmpeg's libraries.
struct VideoForm {
    const char* codecName;    // as messages name it: "H.264"
    const char* muxer;        // libavformat's muxer: "mp4"
    const char* encoder;      // libavcodec's encoder: "libx264"
    const char* options;      // the encoder's settings, as libavcodec's options "name=value:..."
    const char* pixels;       // the encoder's pixel format
    const char* alphaPixels;  // the one for a playback with alpha; null: the codec has none
    bool evenSize;            // chroma at half resolution: the picture's sides must be even
};
// H.264 for sharing, quality over size; VP9 in constant quality, its real-time mode looking
// ahead no frames (ten times faster than the good mode on these pictures, for a fifth more
// bytes); ProRes 4444 at its finest quantiser, whose colours come back within one level.
inline constexpr VideoForm kMp4Video{
    .codecName = "H.264",
    .muxer = "mp4",
    .encoder = "libx264",
    .options = "preset=medium:crf=16",
    .pixels = "yuv420p",
    .alphaPixels = nullptr,
    .evenSize = true,
};
inline constexpr VideoForm kWebmVideo{
    .codecName = "VP9",
    .muxer = "webm",
    .encoder = "libvpx-vp9",
    .options = "b=0:crf=18:deadline=realtime:cpu-used=6",
    .pixels = "yuv420p",
    .alphaPixels = "yuva420p",
    .evenSize = true,
};
inline constexpr VideoForm kMovVideo{
    .codecName = "ProRes 4444",
    .muxer = "mov",
    .encoder = "prores_ks",
    .options = "profile=4444:flags=+qscale:global_quality=118",
    .pixels = "yuv444p10le",
    .alphaPixels = "yuva444p10le",
    .evenSize = false,
};

// The most frames a video may have (the encoders count them in 31 bits).
inline constexpr uint64_t kMaxVideoFrames = 0x7FFFFFFF;

// The frame rate of `settings` as a fraction frames / seconds: framesPerTick ticks' worth.
struct FrameRate {
    uint64_t frames;
    uint64_t seconds;
};
FrameRate VideoFrameRate(const OutputSettings& settings);

// The number of video frames of `playback` (its ticks times framesPerTick).
uint64_t VideoFrameCount(const Playback& playback, const OutputSettings& settings);

// Writes `playback` to `path` as `form`. A playback with alpha needs a form that carries it;
// progress is reported every few dozen frames written.
[[nodiscard]] bool WriteVideo(const std::string& path, const VideoForm& form,
                              const Playback& playback, const OutputSettings& settings,
                              std::string& error, WriteProgress progress = nullptr);

// The pieces of WriteVideo, for measuring the encoder alone: the encoder of `form` opened for
// `playback` at `settings` (null with the reason), and each picture of the playback converted
// for it, in order (fewer when memory runs out). The caller frees them (avcodec_free_context,
// av_frame_free).
struct AVCodecContext;
struct AVFrame;
AVCodecContext* OpenVideoEncoder(const VideoForm& form, const Playback& playback,
                                 const OutputSettings& settings, std::string& reason);
std::vector<AVFrame*> VideoPictures(const Playback& playback, const OutputSettings& settings,
                                    const AVCodecContext* encoder);
