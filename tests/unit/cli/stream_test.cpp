// What render gives a video maker and a streamer: pictures that start at the first input, as
// a clip on the game's timeline does, and a transparent picture whose texts and icons read over
// any footage.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli_run.h"
#include "png_pixels.h"

namespace {

using Picture = PngPixels;

// --frames-only's list: the ticks in all, and each frame's start, length and hash.
struct Listed {
    unsigned long long ticks = 0;
    std::vector<std::string> frames;
};
Listed FramesOf(const std::vector<std::string>& args) {
    Listed l;
    CliRun r = Cli(args);
    std::istringstream lines(r.out);
    std::string line;
    std::getline(lines, line);
    size_t at = line.find(" frames, ");
    if (at != std::string::npos) l.ticks = std::strtoull(line.c_str() + at + 9, nullptr, 10);
    while (std::getline(lines, line)) l.frames.push_back(line);
    return l;
}

// A translated combo's first input comes after its title's and Let clause's ticks: with
// --from-first-input the pictures start there (--lead keeps ticks before it), the frames
// after it are the same pictures, and timing.txt says which tick of the playback is tick 1.
TEST(Stream, FromTheFirstInputThePicturesStartThere) {
    const std::string command = "\"2LP > 5MP\" (A1 B2) #FFD040 \"2LP\" 2+A [2] a [4] 5+B b";
    const Listed whole = FramesOf({"render", command, "--frames-only"});
    ASSERT_GT(whole.frames.size(), 3u);
    ASSERT_EQ(whole.frames[1].substr(0, 2), "3 ");  // the first input, at tick 3
    const struct {
        std::vector<std::string> options;
        unsigned long long cut;  // the ticks before tick 1
    } cases[] = {
        {{"--from-first-input"}, 2},
        {{"--from-first-input", "--lead", "1"}, 1},
        {{"--from-first-input", "--lead", "0"}, 2},
        {{"--from-first-input", "--lead", "50"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cut);
        std::vector<std::string> args = {"render", command, "--frames-only"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const Listed cut = FramesOf(args);
        EXPECT_EQ(cut.ticks, whole.ticks - c.cut);
        // The same pictures from the first input on, their ticks counted from the cut.
        const std::string last = whole.frames.back(), lastCut = cut.frames.back();
        EXPECT_EQ(lastCut.substr(lastCut.rfind(' ')), last.substr(last.rfind(' ')));
        if (c.cut == 2) {
            ASSERT_EQ(cut.frames.size(), whole.frames.size() - 1);
            EXPECT_EQ(cut.frames[0].substr(cut.frames[0].rfind(' ')),
                      whole.frames[1].substr(whole.frames[1].rfind(' ')));
            EXPECT_EQ(cut.frames[0].substr(0, 2), "1 ");
        }
    }
    // timing.txt says where the frames start; frame 1 is not the idle panel.
    const std::string folder = Temp("first_input");
    CliRun r = Cli({"render", command, "-o", folder + "/", "--from-first-input", "--scale", "1"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::ifstream timing(folder + "/timing.txt");
    std::string header;
    std::getline(timing, header);
    EXPECT_NE(header.find("; tick 1 is the playback's tick 3)"), std::string::npos) << header;
    const Picture first = ReadPng(folder + "/frame_0001.png");
    const std::string idle = Temp("idle");
    ASSERT_EQ(Cli({"render", "", "-o", idle + "/", "--scale", "1"}).status, 0);
    EXPECT_NE(first.argb, ReadPng(idle + "/frame_0001.png").argb);
    std::filesystem::remove_all(folder);
    std::filesystem::remove_all(idle);
    // Wrong use.
    EXPECT_EQ(Cli({"render", command, "--frames-only", "--lead", "3"}).err,
              "kazanami-cli: --lead is for --from-first-input\nTry 'kazanami-cli --help'.\n");
    EXPECT_EQ(
        Cli({"render", command, "--frames-only", "--from-first-input", "--lead", "-1"}).status, 2);
}

int Luma(uint32_t p) {
    return (static_cast<int>((p >> 16) & 0xFF) * 2126 + static_cast<int>((p >> 8) & 0xFF) * 7152 +
            static_cast<int>(p & 0xFF) * 722) /
           10000;
}

// With --outline every opaque pixel of a transparent picture that borders the background has
// an edge pixel beside it, where the background was, whose colour stands out from its own.
TEST(Stream, AnOutlineEdgesEveryOpaquePixelThatMeetsTheBackground) {
    const std::string command = "\"Go\" (A1 B2) 2 3 6+A a 4+B b";
    const std::string plain = Temp("no_outline"), outlined = Temp("outline");
    ASSERT_EQ(Cli({"render", command, "-o", plain + "/", "--transparent", "--scale", "1"}).status,
              0);
    CliRun r = Cli(
        {"render", command, "-o", outlined + "/", "--transparent", "--outline", "--scale", "1"});
    ASSERT_EQ(r.status, 0) << r.err;
    for (const char* frame : {"/frame_0001.png", "/frame_0003.png", "/frame_0005.png"}) {
        SCOPED_TRACE(frame);
        const Picture before = ReadPng(plain + frame), after = ReadPng(outlined + frame);
        ASSERT_EQ(before.argb.size(), after.argb.size());
        ASSERT_FALSE(before.argb.empty());
        const int w = before.width, h = before.height;
        int edged = 0, without = 0;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const uint32_t p = before.argb[y * w + x];
                if ((p >> 24) != 0xFF) continue;
                EXPECT_EQ(after.argb[y * w + x], p);  // what was shown stays as it was
                bool borders = false, contrasted = false;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                        if ((before.argb[ny * w + nx] >> 24) != 0) continue;
                        // Background beside it: now an opaque edge of black or white.
                        const uint32_t e = after.argb[ny * w + nx];
                        ASSERT_TRUE(e == 0xFFFFFFFF || e == 0xFF000000) << std::hex << e;
                        borders = true;
                        contrasted = contrasted || std::abs(Luma(e) - Luma(p)) >= 96;
                    }
                }
                edged += borders;
                // Among the edge pixels beside it, one stands out from it.
                if (borders && !contrasted) {
                    ++without;
                    ADD_FAILURE() << x << "," << y << " " << std::hex << p;
                }
            }
        }
        EXPECT_GT(edged, 500);
    }
    std::filesystem::remove_all(plain);
    std::filesystem::remove_all(outlined);
    EXPECT_EQ(Cli({"render", command, "-o", Temp("x.gif"), "--outline"}).err,
              "kazanami-cli: --outline is for --transparent pictures, whose background is "
              "nothing\nTry 'kazanami-cli --help'.\n");
}

// A block of a picture, row after row.
std::vector<uint32_t> Block(const Picture& p, int left, int top, int right, int bottom) {
    std::vector<uint32_t> block;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) block.push_back(p.argb[y * p.width + x]);
    return block;
}

// With --counts every tick is a frame, the history rows show their counts to their right and
// nothing else changes; a row's count at the end is the one it showed on its last tick, the
// ticks it lasted.
TEST(Stream, CountsShowTheTicksEachHistoryRowLasted) {
    // Rows of 1 (the Let clause's tick), 4 and 2 ticks, as sheet --steps says.
    const std::string command = "(A1) 6+A .. 5a";
    const std::string plain = Temp("no_counts"), counted = Temp("counts");
    ASSERT_EQ(Cli({"render", command, "-o", plain + "/", "--scale", "1"}).status, 0);
    CliRun r = Cli({"render", command, "-o", counted + "/", "--counts", "--scale", "1"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(FramesOf({"render", command, "--frames-only", "--counts"}).frames.size(), 7u);
    std::vector<Picture> frames, without;
    for (int k = 1; k <= 7; ++k)
        frames.push_back(ReadPng(counted + "/frame_000" + std::to_string(k) + ".png"));
    for (int k = 1; k <= 3; ++k)
        without.push_back(ReadPng(plain + "/frame_000" + std::to_string(k) + ".png"));
    const int plainFrameOfTick[7] = {0, 1, 1, 1, 1, 2, 2};
    const std::vector<uint32_t> one = Block(frames[0], 280, 70, 306, 80);
    EXPECT_NE(std::count(one.begin(), one.end(), 0xFFFFFFFFu), static_cast<long>(one.size()))
        << "a count is drawn";
    for (size_t k = 0; k < frames.size(); ++k) {
        SCOPED_TRACE(k + 1);
        ASSERT_EQ(frames[k].argb.size(), without[0].argb.size());
        EXPECT_EQ(Block(frames[k], 0, 0, 280, 92),
                  Block(without[plainFrameOfTick[k]], 0, 0, 280, 92));
        // The newest count goes up with each tick of its row; a new row starts again at 1.
        if (k > 0 && plainFrameOfTick[k] == plainFrameOfTick[k - 1]) {
            EXPECT_NE(Block(frames[k], 280, 70, 306, 80), Block(frames[k - 1], 280, 70, 306, 80));
        }
        if (k == 1 || k == 5) {
            EXPECT_EQ(Block(frames[k], 280, 70, 306, 80), Block(frames[0], 280, 70, 306, 80));
        }
    }
    // The row of 6+A, one up at the end, shows the count of its last tick, 4 (tick 5).
    EXPECT_EQ(Block(frames[6], 280, 60, 306, 70), Block(frames[4], 280, 70, 306, 80));
    // The neutral row after it lasted 2, as 6+A showed on its second tick.
    EXPECT_EQ(Block(frames[6], 280, 70, 306, 80), Block(frames[2], 280, 70, 306, 80));
    std::filesystem::remove_all(plain);
    std::filesystem::remove_all(counted);
}

}  // namespace
