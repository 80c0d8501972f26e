#pragma once
// How long each recorded picture of a playback lasts in an animated GIF, whose delays count
// hundredths of a second: kazanami-cli's GIF writer and the web page's download share it.
// Frame boundaries are rounded from their exact times (so no error adds up), and a frame
// that would last less than 2 hundredths (which browsers would slow down) is merged into the
// next, which keeps its picture and starts earlier; a last frame that short starts earlier
// instead. Pure functions on the caller's values.
#include <cstddef>
#include <cstdint>
#include <vector>

inline constexpr uint64_t kMinGifDelay = 2;
inline constexpr uint64_t kMaxGifDelay = 65535;

// In 64 bits: waits add up to some 2^42 ticks at most, far past 32 bits of hundredths.
struct GifFrameTiming {
    size_t frame;    // index into the recorded pictures
    uint64_t start;  // hundredths of a second
    uint64_t delay;  // hundredths of a second, at least 2; longer than the file's 16-bit field
                     // holds, it is written as repeats (NextGifDelayPart)
};

// `frameStartTicks` holds the tick that drew each recorded picture (ascending, tick 1 first);
// `totalTicks` counts the ticks from the start to the stop, the stop's tick included.
std::vector<GifFrameTiming> GifTimings(const std::vector<uint64_t>& frameStartTicks,
                                       uint64_t totalTicks);

// The next part of a delay longer than the GIF field holds, written as repeated frames: none
// over kMaxGifDelay and none under kMinGifDelay, the parts adding up to the delay. Called with
// what is left until it returns all of it.
uint32_t NextGifDelayPart(uint64_t remaining);
