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

#include "cli/frame_writers.h"

// What a video file holds: a container and a codec, by their names in FFmpeg's libraries.
struct VideoForm {
    const char* codecName;  // as messages name it: "H.264"
    const char* muxer;      // libavformat's muxer: "mp4"
    const char* encoder;    // libavcodec's encoder: "libx264"
    bool carriesAlpha;      // a playback with alpha keeps it
    bool evenSize;          // chroma at half resolution: the picture's sides must be even
};
inline constexpr VideoForm kMp4Video{"H.264", "mp4", "libx264", false, true};
inline constexpr VideoForm kWebmVideo{"VP9", "webm", "libvpx-vp9", true, true};
inline constexpr VideoForm kMovVideo{"ProRes 4444", "mov", "prores_ks", true, false};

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
