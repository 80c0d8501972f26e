// The frame writers: GIF delay rounding and merging, and every format read back with its own
// library and compared pixel for pixel with the recorded panel.
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <png.h>
#include <webp/demux.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "cli/frame_writers.h"
#include "display/picture.h"
#include "skin_test_files.h"

namespace {

// A playback of one-pixel pictures starting at the given ticks (only timing matters).
Playback Synthetic(const std::vector<uint64_t>& starts, uint64_t total) {
    Playback p;
    p.width = p.height = 1;
    p.totalTicks = total;
    for (size_t i = 0; i < starts.size(); ++i) {
        Frame f;
        f.startTick = starts[i];
        f.ticks = (i + 1 < starts.size() ? starts[i + 1] : total + 1) - starts[i];
        f.pixels = {static_cast<uint32_t>(i * 0x010203)};
        p.frames.push_back(f);
    }
    return p;
}

struct Gif {
    size_t frame;
    uint64_t start, delay;
    bool operator==(const Gif& o) const {
        return frame == o.frame && start == o.start && delay == o.delay;
    }
};

std::vector<Gif> Timings(const Playback& p) {
    std::vector<Gif> out;
    for (const GifFrameTiming& t : GifTimings(p, {.shortFrames = ShortFrames::Merged}))
        out.push_back({t.frame, t.start, t.delay});
    return out;
}

TEST(GifTimings, RoundCumulativelyAndMergeShortFramesIntoTheNext) {
    struct Case {
        const char* what;
        std::vector<uint64_t> starts;
        uint64_t total;
        std::vector<Gif> gif;
    } cases[] = {
        {"a single tick", {1}, 1, {{0, 0, 2}}},
        // 0, 16, 32, 48 ms and the end at 64: 0, 2, 3, 5 and 6 hundredths. The second picture
        // would last 1 and gives way to the third; the last borrows from the one before.
        {"four 1-tick frames", {1, 2, 3, 4}, 4, {{0, 0, 2}, {2, 2, 2}, {3, 4, 2}}},
        {"ten 1-tick frames",
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
         10,
         {{0, 0, 2}, {2, 2, 3}, {4, 5, 3}, {5, 8, 2}, {7, 10, 3}, {9, 13, 3}}},
        // 999 ticks are 15.984 s: 1598 hundredths, then the 1-tick stop picture.
        {"a 999-tick wait", {1, 1000}, 1000, {{0, 0, 1598}, {1, 1598, 2}}},
        {"a 2-tick frame keeps its own time", {1, 3}, 4, {{0, 0, 3}, {1, 3, 3}}},
        // 3e9 ticks are 4.8e9 hundredths, past 32 bits.
        {"a wait past 32 bits of hundredths",
         {1, 3000000001},
         3000000001,
         {{0, 0, 4800000000}, {1, 4800000000, 2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Timings(Synthetic(c.starts, c.total)), c.gif);
    }
}

TEST(GifTimings, NoDelayUnder20msAndNoDrift) {
    uint32_t seed = 7;
    for (int round = 0; round < 500; ++round) {
        std::vector<uint64_t> starts = {1};
        int n = 1 + round % 40;
        for (int i = 1; i < n; ++i) {
            seed = seed * 1103515245u + 12345u;
            starts.push_back(starts.back() + 1 + (seed >> 16) % (round % 3 ? 3 : 90));
        }
        uint64_t total = starts.back() + (round % 4);
        Playback p = Synthetic(starts, total);
        std::vector<GifFrameTiming> t = GifTimings(p, {.shortFrames = ShortFrames::Merged});
        ASSERT_FALSE(t.empty());
        uint64_t sum = 0;
        for (size_t i = 0; i < t.size(); ++i) {
            EXPECT_GE(t[i].delay, 2u);
            EXPECT_EQ(t[i].start, sum);
            sum += t[i].delay;
            // Each picture starts within 2 hundredths before its exact time, never later.
            uint64_t exact = (p.frames[t[i].frame].startTick - 1) * 16;
            EXPECT_LE(t[i].start * 10, exact + 5);
            if (i + 1 < t.size()) {
                EXPECT_LT(t[i].frame, t[i + 1].frame);
            }
        }
        EXPECT_EQ(sum, (total * 16 + 5) / 10);
        EXPECT_EQ(t.back().frame, p.frames.size() - 1);  // the stop's picture is always shown
    }
}

Playback Recorded(const std::string& command) {
    Playback p;
    EXPECT_FALSE(RenderCommand(CommandText(command), nullptr, nullptr, p).failed);
    return p;
}

std::string TempPath(const std::string& name) {
    return (std::filesystem::temp_directory_path() /
            ("kz_cli_test_" + std::to_string(getpid()) + "_" + name))
        .string();
}

TEST(Writers, GifReadsBackAsTheComposedPanels) {
    Playback p = Recorded("\"T\" (A1 B2) #FF8000 \"Hi\" 236A+B _ 4");
    std::string path = TempPath("a.gif");
    std::string error;
    const int scale = 2;
    ASSERT_TRUE(WriteGif(path, p, {.scale = scale}, error)) << error;
    int code = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &code);
    ASSERT_NE(gif, nullptr);
    ASSERT_EQ(DGifSlurp(gif), GIF_OK);
    const int w = p.width * scale, h = p.height * scale;
    ASSERT_EQ(gif->SWidth, w);
    ASSERT_EQ(gif->SHeight, h);
    std::vector<GifFrameTiming> timings = GifTimings(p);
    ASSERT_EQ(static_cast<size_t>(gif->ImageCount), timings.size());
    std::vector<uint32_t> canvas(static_cast<size_t>(w) * h, 0);
    for (int i = 0; i < gif->ImageCount; ++i) {
        SCOPED_TRACE(i);
        const SavedImage& img = gif->SavedImages[i];
        const ColorMapObject* map =
            img.ImageDesc.ColorMap ? img.ImageDesc.ColorMap : gif->SColorMap;
        for (int y = 0; y < img.ImageDesc.Height; ++y)
            for (int x = 0; x < img.ImageDesc.Width; ++x) {
                GifColorType c = map->Colors[img.RasterBits[y * img.ImageDesc.Width + x]];
                canvas[(img.ImageDesc.Top + y) * w + img.ImageDesc.Left + x] =
                    (static_cast<uint32_t>(c.Red) << 16) | (static_cast<uint32_t>(c.Green) << 8) |
                    c.Blue;
            }
        GraphicsControlBlock gcb;
        ASSERT_EQ(DGifSavedExtensionToGCB(gif, i, &gcb), GIF_OK);
        EXPECT_EQ(static_cast<uint32_t>(gcb.DelayTime), timings[i].delay);
        EXPECT_EQ(canvas,
                  ScalePicture(p.frames[timings[i].frame].pixels, p.width, p.height, scale));
    }
    DGifCloseFile(gif, &code);
    std::filesystem::remove(path);
}

TEST(Writers, GifSpreadsDelaysBeyondTheFieldOverRepeats) {
    Playback p = Synthetic({1, 50001}, 50001);  // 800 s, then one tick
    std::string path = TempPath("long.gif");
    std::string error;
    ASSERT_TRUE(WriteGif(path, p, {.scale = 1}, error)) << error;
    int code = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &code);
    ASSERT_NE(gif, nullptr);
    ASSERT_EQ(DGifSlurp(gif), GIF_OK);
    uint32_t sum = 0;
    for (int i = 0; i < gif->ImageCount; ++i) {
        GraphicsControlBlock gcb;
        ASSERT_EQ(DGifSavedExtensionToGCB(gif, i, &gcb), GIF_OK);
        EXPECT_GE(gcb.DelayTime, 2);
        sum += static_cast<uint32_t>(gcb.DelayTime);
    }
    EXPECT_EQ(gif->ImageCount, 3);
    EXPECT_EQ(sum, 80002u);
    DGifCloseFile(gif, &code);
    std::filesystem::remove(path);
}

TEST(Writers, WebpFramesLastExactlyTheirTicks) {
    Playback p = Recorded("#FF0000 \"Hi\" 6A _ 2 [3] 4");
    std::string path = TempPath("a.webp");
    std::string error;
    const int scale = 3;
    ASSERT_TRUE(WriteWebp(path, p, {.scale = scale}, error)) << error;
    std::string bytes = ReadFileBytes(path);
    WebPData data{reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
    WebPAnimDecoderOptions options;
    ASSERT_TRUE(WebPAnimDecoderOptionsInit(&options));
    options.color_mode = MODE_BGRA;
    WebPAnimDecoder* decoder = WebPAnimDecoderNew(&data, &options);
    ASSERT_NE(decoder, nullptr);
    WebPAnimInfo info;
    ASSERT_TRUE(WebPAnimDecoderGetInfo(decoder, &info));
    EXPECT_EQ(info.canvas_width, static_cast<uint32_t>(p.width * scale));
    EXPECT_EQ(info.canvas_height, static_cast<uint32_t>(p.height * scale));
    ASSERT_EQ(info.frame_count, p.frames.size());
    for (const Frame& f : p.frames) {
        uint8_t* rgba = nullptr;
        int timestamp = 0;
        ASSERT_TRUE(WebPAnimDecoderGetNext(decoder, &rgba, &timestamp));
        // The decoder gives each frame's end time.
        EXPECT_EQ(static_cast<uint64_t>(timestamp), (f.startTick - 1 + f.ticks) * 16);
        std::vector<uint32_t> expected = ScalePicture(f.pixels, p.width, p.height, scale);
        std::vector<uint32_t> got(expected.size());
        for (size_t i = 0; i < got.size(); ++i)
            got[i] = (static_cast<uint32_t>(rgba[4 * i + 2]) << 16) |
                     (static_cast<uint32_t>(rgba[4 * i + 1]) << 8) | rgba[4 * i];
        EXPECT_EQ(got, expected);
    }
    WebPAnimDecoderDelete(decoder);
    std::filesystem::remove(path);
}

// Decoded WebP frames as (picture, end in ms), repeats of one picture taken together.
std::vector<std::pair<uint32_t, uint64_t>> WebpPictures(const std::string& path) {
    std::string bytes = ReadFileBytes(path);
    WebPData data{reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
    WebPAnimDecoderOptions options;
    std::vector<std::pair<uint32_t, uint64_t>> out;
    if (!WebPAnimDecoderOptionsInit(&options)) return out;
    options.color_mode = MODE_BGRA;
    WebPAnimDecoder* decoder = WebPAnimDecoderNew(&data, &options);
    if (!decoder) return out;
    uint8_t* rgba = nullptr;
    int timestamp = 0;
    while (WebPAnimDecoderGetNext(decoder, &rgba, &timestamp)) {
        uint32_t pixel = (static_cast<uint32_t>(rgba[2]) << 16) |
                         (static_cast<uint32_t>(rgba[1]) << 8) | rgba[0];
        if (!out.empty() && out.back().first == pixel) {
            out.back().second = static_cast<uint64_t>(timestamp);
        } else {
            out.emplace_back(pixel, static_cast<uint64_t>(timestamp));
        }
    }
    WebPAnimDecoderDelete(decoder);
    return out;
}

TEST(Writers, WebpFramesLongerThanTheDurationFieldAreRepeated) {
    std::string path = TempPath("long.webp");
    std::string error;
    struct Case {
        const char* what;
        std::vector<uint64_t> starts;
        uint64_t total;
    } cases[] = {
        {"just under 2^24 ms", {1, 1048576}, 1048576},  // the first frame lasts 16777200 ms
        {"2^24 ms and more", {1, 1048578}, 1048578},    // 16777232 ms
        {"over 2^26 ms, between short ones", {1, 2, 4200000, 4200001}, 4200002},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Playback p = Synthetic(c.starts, c.total);
        ASSERT_TRUE(WriteWebp(path, p, {.scale = 1}, error)) << error;
        std::vector<std::pair<uint32_t, uint64_t>> expected;
        for (const Frame& f : p.frames)
            expected.emplace_back(f.pixels[0] & 0xFFFFFF, (f.startTick - 1 + f.ticks) * 16);
        EXPECT_EQ(WebpPictures(path), expected);
    }
    // Past the format's 31-bit timestamps there is no way to store it.
    EXPECT_FALSE(WriteWebp(path, Synthetic({1, 2}, 200000000), {.scale = 1}, error));
    EXPECT_EQ(error, path +
                         ": the playback is too long for an animated WebP (its times are "
                         "31-bit milliseconds)");
    std::filesystem::remove(path);
}

TEST(Writers, PngFramesAndTheirTimingFile) {
    Playback p = Recorded("6 [5] 4");
    std::string folder = TempPath("frames");
    std::string error;
    // What an earlier, longer playback left, beside a file of the user's.
    std::filesystem::create_directories(folder);
    for (const char* name : {"frame_0004.png", "frame_12345.png", "notes.txt", "frame_0009.txt"})
        std::ofstream(folder + "/" + name) << "old";
    ASSERT_TRUE(WritePngFrames(folder, p, {.scale = 1}, error)) << error;
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"frame_0001.png", "frame_0002.png", "frame_0003.png",
                                               "frame_0009.txt", "notes.txt", "timing.txt"}));
    EXPECT_EQ(ReadFileBytes(folder + "/timing.txt"),
              "# file start_tick ticks start_ms duration_ms (one tick is 16 ms)\n"
              "frame_0001.png 1 7 0 112\n"
              "frame_0002.png 8 1 112 16\n"
              "frame_0003.png 9 1 128 16\n");
    for (size_t i = 0; i < p.frames.size(); ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "/frame_%04zu.png", i + 1);
        png_image png{};
        png.version = PNG_IMAGE_VERSION;
        ASSERT_TRUE(png_image_begin_read_from_file(&png, (folder + name).c_str()));
        png.format = PNG_FORMAT_RGB;
        std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(png));
        ASSERT_TRUE(png_image_finish_read(&png, nullptr, rgb.data(), 0, nullptr));
        ASSERT_EQ(png.width, static_cast<uint32_t>(p.width));
        std::vector<uint32_t> got(rgb.size() / 3);
        for (size_t k = 0; k < got.size(); ++k)
            got[k] = (static_cast<uint32_t>(rgb[3 * k]) << 16) |
                     (static_cast<uint32_t>(rgb[3 * k + 1]) << 8) | rgb[3 * k + 2];
        EXPECT_EQ(got, p.frames[i].pixels) << name;
    }
    // A frame that cannot be written: the timing file of the render before is gone too.
    std::filesystem::remove(folder + "/frame_0002.png");
    std::filesystem::create_directory(folder + "/frame_0002.png");
    EXPECT_FALSE(WritePngFrames(folder, p, {.scale = 1}, error));
    EXPECT_EQ(error, folder + "/frame_0002.png: Is a directory");
    EXPECT_FALSE(std::filesystem::exists(folder + "/timing.txt"));
    std::filesystem::remove_all(folder);
    EXPECT_FALSE(WritePngFrames("/proc/no/such/folder", p, {.scale = 1}, error));
    EXPECT_NE(error.find("/proc/no/such/folder"), std::string::npos);
}

}  // namespace
