// The GIF plan of recorded pictures: the rectangle that changed (all of a picture with alpha),
// the palette (the pictures' own colours, the cube past 256, the transparent entry), and long
// delays as repeats.
#include "playback/gif_plan.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

constexpr uint32_t kRed = 0xFFFF0000u, kBlue = 0xFF0000FFu, kClear = 0x00000000u;

GifPlan PlanOf(const std::vector<std::vector<uint32_t>>& pictures,
               const std::vector<uint64_t>& delays, int width, int height, bool alpha) {
    std::vector<GifFrameTiming> timings;
    uint64_t start = 0;
    for (size_t i = 0; i < delays.size(); ++i) {
        timings.push_back({i, start, delays[i]});
        start += delays[i];
    }
    GifPlanner planner = StartGifPlan(timings, width, height, alpha);
    for (const auto& p : pictures) AddGifPicture(planner, p.data());
    return FinishGifPlan(planner);
}

bool SameRect(GifRect a, GifRect b) {
    return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
}

TEST(GifPlan, StoresWhatChangedOverWhatIsShownUnlessThereIsAlpha) {
    // 3x2 pictures: the second changes one pixel, the third none.
    const std::vector<uint32_t> a = {kRed, kRed, kRed, kRed, kRed, kRed};
    std::vector<uint32_t> b = a;
    b[5] = kBlue;
    const GifPlan opaque = PlanOf({a, b, b}, {3, 4, 5}, 3, 2, false);
    ASSERT_EQ(opaque.frames.size(), 3u);
    EXPECT_TRUE(SameRect(opaque.frames[0].rect, {0, 0, 3, 2}));
    EXPECT_TRUE(SameRect(opaque.frames[1].rect, {2, 1, 1, 1}));
    EXPECT_TRUE(SameRect(opaque.frames[2].rect, {0, 0, 1, 1}));
    EXPECT_FALSE(opaque.clearsEachFrame);
    EXPECT_EQ(opaque.palette.transparent, -1);
    EXPECT_EQ(opaque.palette.colors, (std::vector<uint32_t>{0xFF0000u, 0x0000FFu}));
    EXPECT_EQ(GifIndex(opaque.palette, kBlue), 1);

    // With alpha: every picture whole on a cleared canvas, clear pixels the last index.
    std::vector<uint32_t> c = b;
    c[0] = kClear;
    const GifPlan clear = PlanOf({a, c}, {3, 4}, 3, 2, true);
    ASSERT_EQ(clear.frames.size(), 2u);
    EXPECT_TRUE(SameRect(clear.frames[1].rect, {0, 0, 3, 2}));
    EXPECT_TRUE(clear.clearsEachFrame);
    EXPECT_EQ(clear.palette.colors.size(), 3u);
    EXPECT_EQ(clear.palette.transparent, 2);
    EXPECT_EQ(GifIndex(clear.palette, kClear), 2);
    EXPECT_EQ(GifIndex(clear.palette, 0x7FFF0000u), 2);  // under half is clear
    EXPECT_EQ(GifIndex(clear.palette, 0x80FF0000u), 0);
}

TEST(GifPlan, PastTheirRoomColoursGoToTheCube) {
    for (bool alpha : {false, true}) {
        SCOPED_TRACE(alpha);
        // 256 colours fit without alpha; with alpha the transparent entry takes one place.
        std::vector<uint32_t> colours;
        for (uint32_t i = 0; i < 256; ++i) colours.push_back(0xFF000000u | i);
        const GifPlan plan = PlanOf({colours}, {2}, 256, 1, alpha);
        EXPECT_EQ(plan.palette.cube, alpha);
        EXPECT_EQ(plan.palette.colors.size(), alpha ? 253u : 256u);
        // A cube colour is the nearest of its 6x7x6 levels.
        if (alpha) {
            EXPECT_EQ(GifIndex(plan.palette, 0xFFFFFFFFu), 5 * 42 + 6 * 6 + 5);
        }
    }
}

TEST(GifPlan, ALongDelayIsItsPictureThenRepeats) {
    const std::vector<uint32_t> a = {kRed, kBlue};
    const GifPlan plan = PlanOf({a}, {65535 + 65535 + 1}, 2, 1, false);
    ASSERT_EQ(plan.frames.size(), 3u);
    uint64_t sum = 0;
    for (const GifPlanFrame& f : plan.frames) {
        EXPECT_EQ(f.picture, 0u);
        EXPECT_GE(f.delay, kMinGifDelay);
        sum += f.delay;
    }
    EXPECT_EQ(sum, 65535u + 65535u + 1u);
    EXPECT_FALSE(plan.frames[0].repeat);
    EXPECT_TRUE(plan.frames[1].repeat && plan.frames[2].repeat);
    EXPECT_TRUE(SameRect(plan.frames[1].rect, {0, 0, 1, 1}));
    EXPECT_TRUE(SameRect(PlanOf({a}, {65535 + 2}, 2, 1, true).frames[1].rect, {0, 0, 2, 1}));
}

}  // namespace
