#pragma once
// How long each recorded picture of a playback lasts in an animated output whose delays count
// whole units (a GIF's hundredths of a second, a WebP's milliseconds). kazanami-cli's writers
// and the web page's download share it. Times come from tick counts by exact rational
// arithmetic at the chosen tick rate, frame boundaries are rounded from those exact times (so
// no error adds up), and no picture lasts less than the output's shortest delay (a GIF's 2
// hundredths, under which browsers slow a frame down). Pure functions on the caller's values.
#include <cstddef>
#include <cstdint>
#include <vector>

inline constexpr uint64_t kMinGifDelay = 2;
inline constexpr uint64_t kMaxGifDelay = 65535;

// The length of one tick as an exact fraction of a second: `seconds` / `per`.
struct TickRate {
    uint64_t seconds;
    uint64_t per;
};
inline constexpr TickRate kProgramTickRate{2, 125};  // the program's 16 ms tick, 62.5 Hz
inline constexpr TickRate kVideoTickRate{1, 60};     // one tick a frame of 60 fps video

// What happens to a picture shorter than the shortest delay.
enum class ShortFrames {
    // Every picture is shown for at least the shortest delay; the time this costs is taken back
    // from the following pictures as soon as they are long enough to give it, so a picture
    // starts late only after a run of short ones, and by no more than that run cost. Short
    // pictures near the end take their time from a longer one before them instead (they start
    // early), so that the plan ends with the playback whenever its pictures fit in its time.
    Shown,
    // The picture gives way to the next one, which keeps its own picture and starts earlier
    // (the smallest file; a one-tick state may never appear).
    Merged,
};

// In 64 bits: waits add up to some 2^42 ticks at most, far past 32 bits of hundredths.
struct GifFrameTiming {
    size_t frame;    // index into the recorded pictures
    uint64_t start;  // output units (hundredths of a second for a GIF)
    uint64_t delay;  // output units, at least the shortest delay; longer than a GIF's 16-bit
                     // field holds, it is written as repeats (NextGifDelayPart)
};

// The time after `ticks` ticks in units of 1/`unitsPerSecond` s, rounded to the nearest.
uint64_t TickTime(uint64_t ticks, TickRate rate, uint64_t unitsPerSecond);

// `frameStartTicks` holds the tick that drew each recorded picture (ascending, tick 1 first);
// `totalTicks` counts the ticks from the start to the stop, the stop's tick included. A Shown
// plan covers exactly the playback's time, rounded to whole units, whenever every picture after
// the first fits in it with its shortest delay; the stop's picture is always shown.
std::vector<GifFrameTiming> FrameTimings(const std::vector<uint64_t>& frameStartTicks,
                                         uint64_t totalTicks, TickRate rate,
                                         uint64_t unitsPerSecond, uint64_t minDelay,
                                         ShortFrames shortFrames);

// A GIF's plan: hundredths of a second, no delay under 2.
std::vector<GifFrameTiming> GifTimings(const std::vector<uint64_t>& frameStartTicks,
                                       uint64_t totalTicks, TickRate rate = kProgramTickRate,
                                       ShortFrames shortFrames = ShortFrames::Shown);

// The next part of a delay longer than the GIF field holds, written as repeated frames: none
// over kMaxGifDelay and none under kMinGifDelay, the parts adding up to the delay. Called with
// what is left until it returns all of it.
uint32_t NextGifDelayPart(uint64_t remaining);
