#include "playback/gif_timing.h"

#include <algorithm>

uint64_t TickTime(uint64_t ticks, TickRate rate, uint64_t unitsPerSecond) {
    // ticks < 2^43, seconds <= 2 and units <= 1000 keep the product far inside 64 bits. Ties
    // round up, though no rate in use makes one.
    const uint64_t scaled = ticks * rate.seconds * unitsPerSecond;
    // Adds half a divisor to round to nearest: 1 tick at 60 per second in hundredths gives (200 +
    // 60) / 120 = 2. Times are converted from the playback's start, not summed from rounded
    // delays, so rounding errors do not build up.
    return (2 * scaled + rate.per) / (2 * rate.per);
}

namespace {

std::vector<GifFrameTiming> MergedTimings(const std::vector<uint64_t>& starts, uint64_t end,
                                          TickRate rate, uint64_t units, uint64_t minDelay) {
    std::vector<GifFrameTiming> kept;
    for (size_t i = 0; i < starts.size(); ++i) {
        uint64_t start = TickTime(starts[i] - 1, rate, units);
        // The kept entry holds its start and only changes its picture, so of several pictures
        // within minDelay the last one is shown.
        if (!kept.empty() && start - kept.back().start < minDelay) {
            // Too short: the next picture takes over its time.
            kept.back().frame = i;
        } else {
            kept.push_back({i, start, 0});
        }
    }
    // The last picture has no successor to absorb it. With minDelay 2, end 10 and a last start of
    // 9, a previous start of 5 can spare the time and the last moves to 8; a previous start of 7
    // cannot, so that entry takes over the last picture and runs from 7 to 10.
    while (kept.size() > 1 && end - kept.back().start < minDelay) {
        GifFrameTiming& previous = kept[kept.size() - 2];
        if (end - minDelay - previous.start >= minDelay) {
            kept.back().start = end - minDelay;
        } else {
            previous.frame = kept.back().frame;
            kept.pop_back();
        }
    }
    return kept;
}

std::vector<GifFrameTiming> ShownTimings(const std::vector<uint64_t>& starts, uint64_t end,
                                         TickRate rate, uint64_t units, uint64_t minDelay) {
    // The latest start of each picture that leaves it and every one after it their shortest
    // delay before the end (0 where they cannot all fit).
    std::vector<uint64_t> latest(starts.size());
    uint64_t room = end;
    for (size_t i = starts.size(); i-- > 0;) {
        room = room >= minDelay ? room - minDelay : 0;
        latest[i] = room;
    }
    std::vector<GifFrameTiming> shown;
    shown.reserve(starts.size());
    for (size_t i = 0; i < starts.size(); ++i) {
        uint64_t start = TickTime(starts[i] - 1, rate, units);
        // Early only as far as the pictures up to the end need, taking the time from a longer
        // one before; late only while the pictures before still owe time, on time again once
        // one of them was long enough to pay it back. Where the pictures cannot all fit before
        // the end, each keeps its shortest delay and the plan ends late by what they lack.
        if (!shown.empty())
            start = std::max(std::min(start, latest[i]), shown.back().start + minDelay);
        shown.push_back({i, start, 0});
    }
    return shown;
}

}  // namespace

std::vector<GifFrameTiming> FrameTimings(const std::vector<uint64_t>& frameStartTicks,
                                         uint64_t totalTicks, TickRate rate,
                                         uint64_t unitsPerSecond, uint64_t minDelay,
                                         ShortFrames shortFrames) {
    const uint64_t end = TickTime(totalTicks, rate, unitsPerSecond);
    std::vector<GifFrameTiming> plan =
        shortFrames == ShortFrames::Merged
            ? MergedTimings(frameStartTicks, end, rate, unitsPerSecond, minDelay)
            : ShownTimings(frameStartTicks, end, rate, unitsPerSecond, minDelay);
    for (size_t i = 0; i < plan.size(); ++i) {
        uint64_t next = i + 1 < plan.size() ? plan[i + 1].start : end;
        plan[i].delay = next > plan[i].start ? next - plan[i].start : 0;
    }
    if (!plan.empty() && plan.back().delay < minDelay) plan.back().delay = minDelay;
    return plan;
}

std::vector<GifFrameTiming> GifTimings(const std::vector<uint64_t>& frameStartTicks,
                                       uint64_t totalTicks, TickRate rate,
                                       ShortFrames shortFrames) {
    return FrameTimings(frameStartTicks, totalTicks, rate, 100, kMinGifDelay, shortFrames);
}

uint32_t NextGifDelayPart(uint64_t remaining) {
    uint64_t part = std::min(remaining, kMaxGifDelay);
    // Leaves enough for the next part to be a valid delay. If the limits were 65535 and 2, a
    // remaining 65536 would give 65533 and leave 3 instead of 1.
    if (remaining - part > 0 && remaining - part < kMinGifDelay) part -= kMinGifDelay;
    return static_cast<uint32_t>(part);
}
