#include "playback/gif_timing.h"

#include <algorithm>

namespace {

constexpr uint64_t kTickMs = 16;

uint64_t Hundredths(uint64_t ticks) {
    // 16 ms per tick in hundredths, to the nearest (16 t / 10 never ends in .5).
    return (ticks * kTickMs + 5) / 10;
}

}  // namespace

std::vector<GifFrameTiming> GifTimings(const std::vector<uint64_t>& frameStartTicks,
                                       uint64_t totalTicks) {
    std::vector<GifFrameTiming> kept;
    for (size_t i = 0; i < frameStartTicks.size(); ++i) {
        uint64_t start = Hundredths(frameStartTicks[i] - 1);
        if (!kept.empty() && start - kept.back().start < kMinGifDelay) {
            // Too short: the next picture takes over its time.
            kept.back().frame = i;
        } else {
            kept.push_back({i, start, 0});
        }
    }
    const uint64_t end = Hundredths(totalTicks);
    while (kept.size() > 1 && end - kept.back().start < kMinGifDelay) {
        GifFrameTiming& previous = kept[kept.size() - 2];
        if (end - kMinGifDelay - previous.start >= kMinGifDelay) {
            kept.back().start = end - kMinGifDelay;
        } else {
            previous.frame = kept.back().frame;
            kept.pop_back();
        }
    }
    for (size_t i = 0; i < kept.size(); ++i) {
        uint64_t next = i + 1 < kept.size() ? kept[i + 1].start : end;
        kept[i].delay = next - kept[i].start;
    }
    if (!kept.empty() && kept.back().delay < kMinGifDelay) kept.back().delay = kMinGifDelay;
    return kept;
}

uint32_t NextGifDelayPart(uint64_t remaining) {
    uint64_t part = std::min(remaining, kMaxGifDelay);
    if (remaining - part > 0 && remaining - part < kMinGifDelay) part -= kMinGifDelay;
    return static_cast<uint32_t>(part);
}
