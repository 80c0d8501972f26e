#pragma once
// Writing a recorded playback: an animated GIF (giflib), an animated WebP (libwebp, lossless,
// each frame exactly its ticks at the tick rate, rounded to milliseconds from exact times), or
// a folder of PNG frames (libpng) with timing.txt giving each frame's start tick and duration.
// Pictures are enlarged `scale` times by pixel replication; a playback with alpha gives a GIF
// with a transparent index (alpha under half is transparent) and WebP and PNG with alpha.
// Every file is written whole or not at all (output_file.h, output_folder.h): a failure leaves
// an earlier file of the same name as it was. The writers own nothing after they return;
// failures return false with a reason naming the file. Each writer of a GIF or WebP sets
// `pictures` (if given) to the number of pictures the file holds: a frame longer than the
// format's duration field is stored as repeats of its picture.
#include <cstdint>
#include <string>
#include <vector>

#include "cli/output_folder.h"
#include "cli/render.h"
#include "playback/gif_timing.h"

// How a recorded playback becomes an output.
struct OutputSettings {
    int scale = 2;                                 // pixel replication, 1 to 8
    TickRate rate = kProgramTickRate;              // the length of a tick
    ShortFrames shortFrames = ShortFrames::Shown;  // GIF: pictures under 2 hundredths
    int framesPerTick = 1;                         // video: each tick's picture repeated
};

// The GIF timing of a recorded playback (playback/gif_timing.h).
std::vector<GifFrameTiming> GifTimings(const Playback& playback,
                                       const OutputSettings& settings = {});

// Called after each frame written, with the number done and the number in all.
using WriteProgress = void (*)(size_t done, size_t total);

[[nodiscard]] bool WriteGif(const std::string& path, const Playback& playback,
                            const OutputSettings& settings, std::string& error,
                            WriteProgress progress = nullptr, size_t* pictures = nullptr);
// A frame longer than WebP's 24-bit duration (2^24 ms, 4.7 hours) is stored as repeats of its
// picture; the whole playback must stay within the format's 31-bit timestamps (24.8 days).
[[nodiscard]] bool WriteWebp(const std::string& path, const Playback& playback,
                             const OutputSettings& settings, std::string& error,
                             WriteProgress progress = nullptr, size_t* pictures = nullptr);
// The bytes of the GIF or WebP file above, for standard output; `name` names it in a failure's
// reason.
[[nodiscard]] bool EncodeGif(const std::string& name, const Playback& playback,
                             const OutputSettings& settings, std::vector<uint8_t>& bytes,
                             std::string& error, WriteProgress progress = nullptr,
                             size_t* pictures = nullptr);
[[nodiscard]] bool EncodeWebp(const std::string& name, const Playback& playback,
                              const OutputSettings& settings, std::vector<uint8_t>& bytes,
                              std::string& error, WriteProgress progress = nullptr,
                              size_t* pictures = nullptr);
// Writes folder/frame_0001.png ... and folder/timing.txt, making the folder (and its parents)
// if needed, as an output folder (output_folder.h) whose manifest is timing.txt: the frame
// files an earlier render listed there are replaced or removed, no other file is touched, and
// a failure leaves the folder as it was. `waiting` is told if another run holds the folder.
[[nodiscard]] bool WritePngFrames(const std::string& folder, const Playback& playback,
                                  const OutputSettings& settings, std::string& error,
                                  WriteProgress progress = nullptr,
                                  const FolderWait& waiting = nullptr,
                                  const FolderReclaimed& reclaimed = nullptr);

// The length of a tick as timing.txt and --help say it: "16 ms", "1/60 s".
std::string TickLengthText(TickRate rate);
