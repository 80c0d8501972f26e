// Playback recording: the program's tick order as frames (start tick, ticks, picture), for the
// worked timings of the frame stepper, with pictures checked against the sprite sheet cells
// and the text strips.
#include <gtest/gtest.h>

#include <algorithm>

#include "cli/render.h"
#include "display/panel_compose.h"
#include "display/sprite_sheet.h"
#include "test_player.h"

namespace {

struct Timing {
    uint64_t start, ticks;
    bool operator==(const Timing&) const = default;
};

std::vector<Timing> Timings(const Playback& p) {
    std::vector<Timing> out;
    for (const Frame& f : p.frames) out.push_back({f.startTick, f.ticks});
    return out;
}

Playback Render(const std::string& command, Backdrop backdrop = {}) {
    Playback p;
    ParseOutcome o = RenderCommand(CommandText(command), nullptr, nullptr, p, nullptr, backdrop);
    EXPECT_FALSE(o.failed) << o.error932;
    return p;
}

struct RenderCase {
    const char* command;
    uint64_t totalTicks;
    std::vector<Timing> frames;
};

TEST(Render, FramesFollowTheTickOrderOfThePlayback) {
    const RenderCase cases[] = {
        // Lever 2, 3, then 6 with button A, then the stop's idle picture.
        {"2 3 6+A", 4, {{1, 1}, {2, 1}, {3, 1}, {4, 1}}},
        // The wait's picture is the idle panel, which the stop draws again.
        {"[10]", 12, {{1, 12}}},
        {"..", 4, {{1, 4}}},
        {"[2][3]", 7, {{1, 7}}},
        // Title, button map (no change), levers 2, 3, 6 with button 1, stop.
        {"\"T\" (A1 B2) 236A", 6, {{1, 2}, {3, 1}, {4, 1}, {5, 1}, {6, 1}}},
        {"#FF0000 \"Hi\" 6A _ 2", 3, {{1, 1}, {2, 1}, {3, 1}}},
        // A wait at the end keeps the last picture for its ticks.
        {"6 [5]", 8, {{1, 7}, {8, 1}}},
        {"[600] 236A", 605, {{1, 601}, {602, 1}, {603, 1}, {604, 1}, {605, 1}}},
        // Nothing to play: the idle panel for one tick.
        {"", 1, {{1, 1}}},
    };
    for (const RenderCase& c : cases) {
        SCOPED_TRACE(c.command);
        Playback p = Render(c.command);
        EXPECT_EQ(p.totalTicks, c.totalTicks);
        EXPECT_EQ(Timings(p), c.frames);
        uint64_t sum = 0;
        for (const Frame& f : p.frames) sum += f.ticks;
        EXPECT_EQ(sum, p.totalTicks);
    }
}

TEST(Render, EquivalentCommandsGiveTheSamePictures) {
    const std::vector<std::string> groups[] = {
        {"2 3 6+A", "236A", "2 3 6A"},
        {"[2]", "..", "[ 2 ]"},
        {"A+B", "A + B"},
    };
    for (const auto& group : groups) {
        Playback first = Render(group[0]);
        for (const std::string& other : group) {
            SCOPED_TRACE(other);
            Playback p = Render(other);
            ASSERT_EQ(p.frames.size(), first.frames.size());
            for (size_t i = 0; i < p.frames.size(); ++i) {
                EXPECT_EQ(PictureHash(p.frames[i].pixels), PictureHash(first.frames[i].pixels));
            }
        }
    }
}

// The region `r` of a frame against the same-sized region of the test player's sprite sheet
// at (sx, sy).
bool ShowsCell(const Playback& p, const Frame& f, Rect r, int sx, int sy) {
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if (f.pixels[y * p.width + x] !=
                *PixelAt(testPlayer.panel.sheet.image, sx + x - r.left, sy + y - r.top))
                return false;
    return true;
}

int BlackPixels(const Playback& p, const Frame& f, Rect r) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) n += f.pixels[y * p.width + x] == 0;
    return n;
}

int PixelsOf(const Playback& p, const Frame& f, Rect r, uint32_t pixel) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) n += f.pixels[y * p.width + x] == pixel;
    return n;
}

TEST(Render, PicturesShowLeverButtonsAndHistory) {
    Playback p = Render("2 3 6+A");
    // The cells to compare with: a panel's sheet as the render starts it, every cell drawn.
    StartHeadlessPanel(testPlayer, nullptr, nullptr);
    DrawPendingCells(testPlayer.panel);
    ASSERT_EQ(p.frames.size(), 4u);
    EXPECT_EQ(p.width, 306);
    EXPECT_EQ(p.height, 92);
    const int levers[] = {2, 3, 6, 5};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        Rect lever = CellRect(kLargeLever, levers[i]);
        EXPECT_TRUE(ShowsCell(p, p.frames[i], {10, 15, 58, 63}, lever.left, lever.top));
        Rect button0 = CellRect(i == 2 ? kLargePressedButton : kLargeReleasedButton, 0);
        Rect button1 = CellRect(kLargeReleasedButton, 1);
        // Covered corners (button 0 under 1, 1 under 4) are left out.
        EXPECT_TRUE(ShowsCell(p, p.frames[i], {60, 10, 92, 34}, button0.left, button0.top));
        EXPECT_TRUE(ShowsCell(p, p.frames[i], {80, 34, 112, 58}, button1.left, button1.top));
    }
    // The newest history row of the last frame is the idle row; the one above it shows
    // lever 6 with button 0 pressed.
    Rect small6 = CellRect(kSmallLever, 6);
    Rect pressed0 = CellRect(kSmallPressedButton, 0);
    EXPECT_TRUE(ShowsCell(p, p.frames[3], {200, 60, 210, 70}, small6.left, small6.top));
    EXPECT_TRUE(ShowsCell(p, p.frames[3], {210, 60, 220, 70}, pressed0.left, pressed0.top));
}

TEST(Render, TextStripsShowTitleAndCaption) {
    const Rect title = kTitleStrip, caption = kCaptionStrip;
    Playback shown = Render("\"Title\" 6");
    EXPECT_GT(BlackPixels(shown, shown.frames[0], title), 0);
    // A title after the first tick's events is not drawn in this playback.
    Playback late = Render("6 \"Title\" 4");
    for (const Frame& f : late.frames) EXPECT_EQ(BlackPixels(late, f, title), 0);

    Playback red = Render("#FF0000 \"Hi\" 6 _ 4");
    EXPECT_GT(BlackPixels(red, red.frames[0], caption), 0);
    EXPECT_GT(PixelsOf(red, red.frames[0], caption, 0xFF0000), 150);
    EXPECT_EQ(PixelsOf(red, red.frames[1], caption, 0xFFFFFF), 1920);  // caption off
    Playback empty = Render("#00FF00 6");
    EXPECT_EQ(PixelsOf(empty, empty.frames[0], caption, 0x00FF00), 1920);
    Playback white = Render("#FFFFFF \"Hi\" 6");
    EXPECT_GT(BlackPixels(white, white.frames[0], caption), 0);
    EXPECT_EQ(PixelsOf(white, white.frames[0], caption, 0xFFFFFF) +
                  BlackPixels(white, white.frames[0], caption),
              1920);
}

// Transparent: the panel's white is gone and every icon, glyph and coloured strip is opaque
// as the program draws it; a key colour lies wherever the transparent panel has nothing.
TEST(Render, TransparentAndKeyedBackdrops) {
    const std::string command = "\"T\" (A1) #FF8000 \"Go\" 2 3 6+A _ 4";
    Playback clear = Render(command, Backdrop{true});
    Playback keyed = Render(command, Backdrop{false, 0x00FF00});
    Playback white = Render(command);  // the program's panel again after the others
    ASSERT_TRUE(clear.alpha);
    EXPECT_FALSE(keyed.alpha);
    ASSERT_EQ(Timings(clear), Timings(white));
    ASSERT_EQ(Timings(keyed), Timings(white));
    for (size_t i = 0; i < white.frames.size(); ++i) {
        SCOPED_TRACE(i);
        const std::vector<uint32_t>& c = clear.frames[i].pixels;
        int shown = 0, none = 0;
        for (size_t k = 0; k < c.size(); ++k) {
            const uint32_t alpha = c[k] >> 24;
            if (alpha == 0xFF) {
                ++shown;
                EXPECT_EQ(c[k] & 0xFFFFFF, white.frames[i].pixels[k]) << k;
                EXPECT_EQ(keyed.frames[i].pixels[k], white.frames[i].pixels[k]) << k;
            } else {
                // The icons' masks are one bit: a pixel is there or not.
                ASSERT_EQ(alpha, 0u) << k;
                ++none;
                EXPECT_EQ(white.frames[i].pixels[k], 0xFFFFFFu) << k;
                EXPECT_EQ(keyed.frames[i].pixels[k], 0x00FF00u) << k;
            }
        }
        EXPECT_GT(shown, 2000);
        EXPECT_GT(none, 10000);
        // Right of the history strip, and the panel's corner, near its foot.
        const size_t foot = static_cast<size_t>(clear.height - 3) * 306;
        EXPECT_EQ(c[300 + foot] >> 24, 0u);
        EXPECT_EQ(c[5 + foot] >> 24, 0u);
        // The corner of the lever's cell, outside its icon's mask.
        EXPECT_EQ(c[kLeverX + kLeverY * 306] >> 24, 0u);
        // The lever's ball, and the title's glyphs.
        EXPECT_EQ(c[(kLeverX + 24) + (kLeverY + 24) * 306] >> 24, 0xFFu);
        EXPECT_GT(PixelsOf(clear, clear.frames[i], kTitleStrip, 0xFF000000u), 10);
    }
    // The caption's strip is opaque in its colour while it is on, and gone after it.
    auto opaqueIn = [&](const Frame& f, Rect r) {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) n += (f.pixels[y * 306 + x] >> 24) == 0xFF;
        return n;
    };
    int most = 0;
    for (const Frame& f : clear.frames) most = std::max(most, opaqueIn(f, kCaptionStrip));
    EXPECT_EQ(most, 1920);
    EXPECT_EQ(opaqueIn(clear.frames.back(), kCaptionStrip), 0);
}

TEST(Render, ParseErrorsAreTheProgramsMessages) {
    Playback p;
    ParseOutcome o = RenderCommand(CommandText("(A1) 6 (B2)"), nullptr, nullptr, p);
    EXPECT_TRUE(o.failed);
    EXPECT_EQ(o.error932, "Duplicated definition of Let clause.");
    EXPECT_TRUE(p.frames.empty());
    ParseOutcome ok = RenderCommand(CommandText("(A1) 6"), nullptr, nullptr, p);
    EXPECT_FALSE(ok.failed);
    EXPECT_EQ(ok.listing932, "A=>1 \r\nKey(6)\r\n");
}

TEST(Render, LongWaitsCostNoTime) {
    Playback p = Render("[999999999][999999999] 6");
    EXPECT_EQ(p.totalTicks, 1999999998ull + 3);
    ASSERT_EQ(p.frames.size(), 3u);
    EXPECT_EQ(p.frames[1].startTick, 1999999998ull + 2);
}

}  // namespace
