// The timing of recorded pictures in animated outputs: every state shown for at least the
// shortest delay, the time that costs taken back at once, exact totals at both tick rates.
#include "playback/gif_timing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

struct Planned {
    size_t frame;
    uint64_t start, delay;
    bool operator==(const Planned& o) const {
        return frame == o.frame && start == o.start && delay == o.delay;
    }
};

std::vector<Planned> Plan(const std::vector<GifFrameTiming>& timings) {
    std::vector<Planned> out;
    for (const GifFrameTiming& t : timings) out.push_back({t.frame, t.start, t.delay});
    return out;
}

TEST(TickTime, ExactFractionsRoundedToTheNearestUnit) {
    struct Case {
        uint64_t ticks;
        TickRate rate;
        uint64_t units;
        uint64_t time;
    } cases[] = {
        {1, kProgramTickRate, 1000, 16},
        {1, kProgramTickRate, 100, 2},  // 1.6 hundredths
        {3, kProgramTickRate, 100, 5},  // 4.8
        {1, kVideoTickRate, 1000, 17},  // 16.67 ms
        {2, kVideoTickRate, 1000, 33},  // 33.33 ms
        {3, kVideoTickRate, 100, 5},
        {36000, kVideoTickRate, 1000, 600000},  // ten minutes at 60 Hz
        {600, kProgramTickRate, 1000, 9600},
        // A wait near the script's limit stays exact.
        {4398046511104, kVideoTickRate, 1000, 73300775185067},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ticks);
        EXPECT_EQ(TickTime(c.ticks, c.rate, c.units), c.time);
    }
}

TEST(GifTimings, EveryStateIsShownAndTheDelayIsTakenBackAtOnce) {
    struct Case {
        const char* what;
        std::vector<uint64_t> starts;
        uint64_t total;
        TickRate rate;
        std::vector<Planned> gif;
    } cases[] = {
        {"a single tick", {1}, 1, kProgramTickRate, {{0, 0, 2}}},
        // 0, 16, 32, 48 ms and the end at 64: exact 0, 2, 3, 5 and 6 hundredths. Each picture
        // gets 2; nothing after them can pay the 2 back, so the GIF ends 2 late.
        {"four 1-tick frames",
         {1, 2, 3, 4},
         4,
         kProgramTickRate,
         {{0, 0, 2}, {1, 2, 2}, {2, 4, 2}, {3, 6, 2}}},
        // The quarter circle's down, down-forward and forward, one tick each, then a long hold:
        // the hold starts 1 late and gives it back, the total stays 6.4 s.
        {"one-tick states before a long one",
         {1, 2, 3, 4},
         400,
         kProgramTickRate,
         {{0, 0, 2}, {1, 2, 2}, {2, 4, 2}, {3, 6, 634}}},
        // A late picture is on time again as soon as the one before it was long enough.
        {"late only after the run",
         {1, 2, 3, 30, 31},
         60,
         kProgramTickRate,
         {{0, 0, 2}, {1, 2, 2}, {2, 4, 42}, {3, 46, 2}, {4, 48, 48}}},
        // A long state, then one-tick states up to the end (0, 24, 25.6; the end at 27.2): the
        // long one gives them their 2 each, and the GIF ends on time at 27.
        {"one-tick states at the end",
         {1, 16, 17},
         17,
         kProgramTickRate,
         {{0, 0, 23}, {1, 23, 2}, {2, 25, 2}}},
        {"a 2-tick frame keeps its own time", {1, 3}, 4, kProgramTickRate, {{0, 0, 3}, {1, 3, 3}}},
        {"a wait past 32 bits of hundredths",
         {1, 3000000001},
         3000000001,
         kProgramTickRate,
         {{0, 0, 4800000000}, {1, 4800000000, 2}}},
        // At 60 Hz a tick is 1.67 hundredths: 0, 2 (1.67), 3 (3.33) and the end at 6.67.
        {"60 Hz", {1, 2, 3}, 4, kVideoTickRate, {{0, 0, 2}, {1, 2, 2}, {2, 4, 3}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Plan(GifTimings(c.starts, c.total, c.rate)), c.gif);
    }
}

TEST(GifTimings, MergedShortFramesGiveWayToTheNext) {
    // The smaller GIF: the second picture would last 1 and gives way to the third.
    EXPECT_EQ(Plan(GifTimings({1, 2, 3, 4}, 4, kProgramTickRate, ShortFrames::Merged)),
              (std::vector<Planned>{{0, 0, 2}, {2, 2, 2}, {3, 4, 2}}));
}

TEST(GifTimings, ShownPlansKeepEveryPictureAndEndOnTimeWhenThePicturesFit) {
    for (TickRate rate : {kProgramTickRate, kVideoTickRate}) {
        uint32_t seed = 11;
        for (int round = 0; round < 500; ++round) {
            std::vector<uint64_t> starts = {1};
            int n = 1 + round % 40;
            for (int i = 1; i < n; ++i) {
                seed = seed * 1103515245u + 12345u;
                starts.push_back(starts.back() + 1 + (seed >> 16) % (round % 3 ? 3 : 90));
            }
            const uint64_t total = starts.back() + (round % 4) * 20;
            std::vector<GifFrameTiming> t = GifTimings(starts, total, rate);
            ASSERT_EQ(t.size(), starts.size());
            const uint64_t end = TickTime(total, rate, 100);
            const uint64_t count = t.size();
            const bool fit = end >= count * kMinGifDelay;
            uint64_t sum = 0, cost = 0, lateBefore = 0, ownBefore = 0;
            for (size_t i = 0; i < t.size(); ++i) {
                EXPECT_EQ(t[i].frame, i);
                EXPECT_GE(t[i].delay, kMinGifDelay);
                EXPECT_EQ(t[i].start, sum);
                // Late by no more than the short pictures before cost, and on time again (or
                // early) after a picture long enough to pay back what it was owed; early only
                // as far as the pictures from it to the end need their shortest delays.
                const uint64_t exact = TickTime(starts[i] - 1, rate, 100);
                const uint64_t late = t[i].start > exact ? t[i].start - exact : 0;
                EXPECT_LE(late, cost);
                if (i > 0 && ownBefore >= kMinGifDelay + lateBefore) {
                    EXPECT_LE(t[i].start, exact);
                }
                if (fit) {
                    EXPECT_GE(t[i].start, std::min(exact, end - (count - i) * kMinGifDelay));
                }
                if (i + 1 < t.size()) {
                    ownBefore = TickTime(starts[i + 1] - 1, rate, 100) - exact;
                    if (ownBefore < kMinGifDelay) cost += kMinGifDelay - ownBefore;
                }
                lateBefore = late;
                sum += t[i].delay;
            }
            // On time whenever the pictures fit; else each extra one costs no more than its
            // shortest delay.
            EXPECT_EQ(sum, std::max(end, count * kMinGifDelay));
        }
    }
}

}  // namespace
