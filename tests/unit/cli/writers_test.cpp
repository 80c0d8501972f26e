// The frame writers: GIF delay rounding and merging, and every format read back with its own
// library and compared pixel for pixel with the recorded panel.
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <png.h>
#include <webp/demux.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "cli/frame_writers.h"
#include "display/panel_compose.h"
#include "display/picture.h"
#include "skin_test_files.h"

namespace {

// A playback of one-pixel pictures starting at the given ticks (only timing matters).
Playback Synthetic(const std::vector<uint64_t>& starts, uint64_t total) {
    // Ticks count from 1 and `total` is the number of the last tick, not one past it. The first
    // entry of `starts` is 1 in these tests, and the entries must rise, or the unsigned
    // subtraction below would wrap.
    Playback p;
    p.width = p.height = 1;
    p.totalTicks = total;
    for (size_t i = 0; i < starts.size(); ++i) {
        Frame f;
        f.startTick = starts[i];
        // A frame runs up to the next start, and the last one through tick `total` itself, hence
        // the + 1. Starts {1, 3} with a total of 4 give two frames of 2 ticks.
        f.ticks = (i + 1 < starts.size() ? starts[i + 1] : total + 1) - starts[i];
        // Neighbouring pictures must differ in colour, because WebpPictures takes equal ones in a
        // row for a single picture. Frame 0 is 0x000000, frame 1 is 0x010203, frame 2 is 0x020406;
        // the top byte stays 0.
        f.pixels = {static_cast<uint32_t>(i * 0x010203)};
        p.frames.push_back(f);
    }
    return p;
}

// An expected GIF timing: the index of the playback's frame, then its start and delay in
// hundredths of a second. It is an aggregate so that the case table can spell timings as {2, 2,
// 3}, and 64 bits wide for the case past 32 bits.
struct Gif {
    size_t frame;
    uint64_t start, delay;
    bool operator==(const Gif& o) const {
        return frame == o.frame && start == o.start && delay == o.delay;
    }
};

// Asks for merging by name, so the expectations do not hang on the default of `shortFrames`. The
// result can be shorter than the playback's frames, which is why `frame` is carried along.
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
        // The ten-frame case: the exact starts 0, 16, 32, 48, 64 ms and so on round to 0, 2, 3, 5,
        // 6, 8, 10, 11, 13, 14 hundredths, with the end at 16. Frame 1 would last from 2 to 3, so
        // frame 2 takes over its start and lasts from 2 to 5. Frames 3, 6 and 8 give way in the
        // same manner.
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
    // A fixed seed and a hand-written generator repeat the same 500 playbacks on every run, so a
    // failing round can be reproduced. The unsigned arithmetic wraps by definition.
    uint32_t seed = 7;
    for (int round = 0; round < 500; ++round) {
        std::vector<uint64_t> starts = {1};
        // From 1 to 40 frames; the single-frame rounds cover a playback with no neighbour to merge
        // with.
        int n = 1 + round % 40;
        for (int i = 1; i < n; ++i) {
            seed = seed * 1103515245u + 12345u;
            // Steps are 1 to 3 ticks in two rounds of three, which forces many merges, and 1 to 90
            // ticks in the third. The high bits are used because the low bits of such a generator
            // repeat after a short period.
            starts.push_back(starts.back() + 1 + (seed >> 16) % (round % 3 ? 3 : 90));
        }
        // The last frame lasts 1 to 4 ticks, so the end is tried both with and without a final
        // picture that is too short by itself.
        uint64_t total = starts.back() + (round % 4);
        Playback p = Synthetic(starts, total);
        std::vector<GifFrameTiming> t = GifTimings(p, {.shortFrames = ShortFrames::Merged});
        // Must stop the test here: `t.back()` below needs at least one timing.
        ASSERT_FALSE(t.empty());
        uint64_t sum = 0;
        for (size_t i = 0; i < t.size(); ++i) {
            EXPECT_GE(t[i].delay, 2u);
            // The delays before a picture add up to its start, so a player that merely sums delays
            // stays on the computed times, with no gap or overlap.
            EXPECT_EQ(t[i].start, sum);
            sum += t[i].delay;
            // Each picture starts within 2 hundredths before its exact time, never later.
            uint64_t exact = (p.frames[t[i].frame].startTick - 1) * 16;
            // Compared in milliseconds; the 5 is the half hundredth that rounding may add. A frame
            // at tick 2 is due at 16 ms and may start at 2 hundredths, since 20 is at most 21.
            EXPECT_LE(t[i].start * 10, exact + 5);
            if (i + 1 < t.size()) {
                // Strictly rising indices: merging may drop pictures but may not repeat or reorder
                // them.
                EXPECT_LT(t[i].frame, t[i + 1].frame);
            }
        }
        // The whole length is rounded once, half up, instead of frame by frame. Four ticks are 64
        // ms, and (64 + 5) / 10 gives 6 hundredths.
        EXPECT_EQ(sum, (total * 16 + 5) / 10);
        EXPECT_EQ(t.back().frame, p.frames.size() - 1);  // the stop's picture is always shown
    }
}

Playback Recorded(const std::string& command, Backdrop backdrop = {}) {
    Playback p;
    // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and cannot be
    // used in a function that returns one. After a failure the caller still gets `p` as it then
    // stands.
    EXPECT_FALSE(
        RenderCommand(CommandText(command), nullptr, nullptr, p, nullptr, backdrop).failed);
    return p;
}

std::string TempPath(const std::string& name) {
    // The process id keeps test processes that run at the same time apart. Within one process the
    // same name gives the same path, so two tests should not share a name.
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
    // Reads all images into `SavedImages`; `ImageCount` and the pixel data used below are filled
    // in by this call.
    ASSERT_EQ(DGifSlurp(gif), GIF_OK);
    const int w = p.width * scale, h = p.height * scale;
    ASSERT_EQ(gif->SWidth, w);
    ASSERT_EQ(gif->SHeight, h);
    // Computed with `shortFrames` at its default, as in the WriteGif call above, so that image i
    // of the file pairs with timings[i].
    std::vector<GifFrameTiming> timings = GifTimings(p);
    ASSERT_EQ(static_cast<size_t>(gif->ImageCount), timings.size());
    // Kept across the images, because an image may cover just a part of the screen and leaves the
    // rest as the ones before it drew it.
    std::vector<uint32_t> canvas(static_cast<size_t>(w) * h, 0);
    for (int i = 0; i < gif->ImageCount; ++i) {
        SCOPED_TRACE(i);
        const SavedImage& img = gif->SavedImages[i];
        // An image's own colour map takes precedence over the file's shared one.
        const ColorMapObject* map =
            img.ImageDesc.ColorMap ? img.ImageDesc.ColorMap : gif->SColorMap;
        for (int y = 0; y < img.ImageDesc.Height; ++y)
            for (int x = 0; x < img.ImageDesc.Width; ++x) {
                // Rows of `RasterBits` are as wide as the image, rows of the canvas as wide as the
                // screen, so the two indices use different widths.
                GifColorType c = map->Colors[img.RasterBits[y * img.ImageDesc.Width + x]];
                canvas[(img.ImageDesc.Top + y) * w + img.ImageDesc.Left + x] =
                    (static_cast<uint32_t>(c.Red) << 16) | (static_cast<uint32_t>(c.Green) << 8) |
                    c.Blue;
            }
        GraphicsControlBlock gcb;
        ASSERT_EQ(DGifSavedExtensionToGCB(gif, i, &gcb), GIF_OK);
        EXPECT_EQ(static_cast<uint32_t>(gcb.DelayTime), timings[i].delay);
        // The picture is looked up through the timing's `frame`, not through i, as merging may
        // have left frames out. Both sides have 0 in the top byte: the canvas is built without
        // alpha, and so are the pixels of a playback with an ordinary background.
        EXPECT_EQ(canvas,
                  ScalePicture(p.frames[timings[i].frame].pixels, p.width, p.height, scale));
    }
    DGifCloseFile(gif, &code);
    std::filesystem::remove(path);
}

TEST(Writers, GifSpreadsDelaysBeyondTheFieldOverRepeats) {
    // The first picture needs 50,000 x 1.6 = 80,000 hundredths, but a GIF delay is a 16-bit field
    // that ends at 65,535.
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
        // Holds for the repeats too: splitting a long delay must not leave a remainder under 20
        // ms.
        EXPECT_GE(gcb.DelayTime, 2);
        sum += static_cast<uint32_t>(gcb.DelayTime);
    }
    // Two images for the long picture and one for the last tick. The end, 80,001.6 hundredths,
    // rounds to 80,002, which leaves the last image a delay of 2.
    EXPECT_EQ(gif->ImageCount, 3);
    EXPECT_EQ(sum, 80002u);
    DGifCloseFile(gif, &code);
    std::filesystem::remove(path);
}

// The frames of an animated WebP, as 0xAARRGGBB pixels with the time each ends at.
struct WebpFrame {
    std::vector<uint32_t> argb;
    uint64_t end;
};
std::vector<WebpFrame> WebpFrames(const std::string& path, uint32_t& width, uint32_t& height) {
    std::string bytes = ReadFileBytes(path);
    // `data` points into `bytes` without copying, and the decoder reads from it while it decodes,
    // so `bytes` has to outlive the decoder.
    WebPData data{reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
    WebPAnimDecoderOptions options;
    std::vector<WebpFrame> out;
    // On this and the next failure the result is empty and `width` and `height` are left
    // untouched, so callers set them to 0 first.
    if (!WebPAnimDecoderOptionsInit(&options)) return out;
    // Bytes in the order B, G, R, A read as 0xAARRGGBB in a little-endian uint32_t, which allows
    // the plain memcpy below.
    options.color_mode = MODE_BGRA;
    WebPAnimDecoder* decoder = WebPAnimDecoderNew(&data, &options);
    if (!decoder) return out;
    WebPAnimInfo info;
    WebPAnimDecoderGetInfo(decoder, &info);
    width = info.canvas_width;
    height = info.canvas_height;
    uint8_t* bgra = nullptr;
    int timestamp = 0;
    // Hands out the whole canvas with earlier frames already blended in. The loop also ends on a
    // decoding error, so a damaged file shows as too few frames and callers must check the count.
    while (WebPAnimDecoderGetNext(decoder, &bgra, &timestamp)) {
        WebpFrame f{std::vector<uint32_t>(static_cast<size_t>(width) * height),
                    static_cast<uint64_t>(timestamp)};
        // The buffer belongs to the decoder and is overwritten by the next call, so the pixels are
        // copied out now.
        std::memcpy(f.argb.data(), bgra, f.argb.size() * 4);
        out.push_back(std::move(f));
    }
    WebPAnimDecoderDelete(decoder);
    return out;
}

TEST(Writers, WebpFramesLastExactlyTheirTicksAtEitherRate) {
    const struct {
        TickRate rate;
        std::vector<uint64_t> ends;  // each frame's end in ms, rounded from the exact time
    } cases[] = {
        // Pictures of 1, 5, 1 and 1 ticks.
        {kProgramTickRate, {16, 96, 112, 128}},
        // Ticks of 1/60 s: 16.67, 100, 116.67 and 133.33 ms.
        {kVideoTickRate, {17, 100, 117, 133}},
    };
    Playback p = Recorded("#FF0000 \"Hi\" 6A _ 2 [3] 4");
    std::string path = TempPath("a.webp");
    std::string error;
    const int scale = 3;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate.per);
        // A file stores durations, not end times. At 60 ticks a second the ends 17, 100, 117 and
        // 133 mean durations of 17, 83, 17 and 16 ms: differences of rounded times, which keep the
        // error from adding up.
        ASSERT_TRUE(WriteWebp(path, p, {.scale = scale, .rate = c.rate}, error)) << error;
        uint32_t width = 0, height = 0;
        std::vector<WebpFrame> frames = WebpFrames(path, width, height);
        EXPECT_EQ(width, static_cast<uint32_t>(p.width * scale));
        EXPECT_EQ(height, static_cast<uint32_t>(p.height * scale));
        ASSERT_EQ(frames.size(), p.frames.size());
        for (size_t i = 0; i < frames.size(); ++i) {
            SCOPED_TRACE(i);
            // The decoder gives each frame's end time.
            EXPECT_EQ(frames[i].end, c.ends[i]);
            std::vector<uint32_t> expected =
                ScalePicture(p.frames[i].pixels, p.width, p.height, scale);
            // The recorded pixels have 0 in the alpha byte, while the decoder reports an opaque
            // picture as 0xFF.
            for (uint32_t& e : expected) e |= 0xFF000000u;
            EXPECT_EQ(frames[i].argb, expected);
        }
    }
    std::filesystem::remove(path);
}

// A GIF's pictures as a browser shows them: each drawn on the canvas (its transparent index
// leaving the canvas as it is), then disposed of as its control block says.
std::vector<std::vector<uint32_t>> GifCanvases(const std::string& path, int& width, int& height) {
    // Stays empty when the file cannot be opened or read; `width` and `height` are then not set.
    std::vector<std::vector<uint32_t>> shown;
    int code = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &code);
    if (!gif) return shown;
    if (DGifSlurp(gif) != GIF_OK) {
        DGifCloseFile(gif, &code);
        return shown;
    }
    width = gif->SWidth;
    height = gif->SHeight;
    std::vector<uint32_t> canvas(static_cast<size_t>(width) * height, 0);  // nothing
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& img = gif->SavedImages[i];
        const GifImageDesc& d = img.ImageDesc;
        const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
        GraphicsControlBlock gcb;
        DGifSavedExtensionToGCB(gif, i, &gcb);
        for (int y = 0; y < d.Height; ++y)
            for (int x = 0; x < d.Width; ++x) {
                const int index = img.RasterBits[y * d.Width + x];
                // Compared as int: giflib gives -1 for an image without a transparent index, which
                // no index from 0 to 255 equals.
                if (index == gcb.TransparentColor) continue;
                const GifColorType c = map->Colors[index];
                // Drawn pixels get full alpha, so that drawn black, 0xFF000000, differs from a
                // canvas pixel where nothing was drawn, 0.
                canvas[(d.Top + y) * width + d.Left + x] =
                    0xFF000000u | (static_cast<uint32_t>(c.Red) << 16) |
                    (static_cast<uint32_t>(c.Green) << 8) | c.Blue;
            }
        // Copied before the disposal, which takes effect after the picture's time is over; the
        // other way round the picture would be missing from its own copy.
        shown.push_back(canvas);
        // Clears the image's own rectangle and nothing outside it. Under the other modes this loop
        // leaves the canvas as drawn.
        if (gcb.DisposalMode == DISPOSE_BACKGROUND)
            for (int y = 0; y < d.Height; ++y)
                std::fill_n(canvas.begin() + (d.Top + y) * width + d.Left, d.Width, 0u);
    }
    DGifCloseFile(gif, &code);
    return shown;
}

std::vector<uint32_t> ReadPngRgba(const std::string& path, uint32_t& width) {
    png_image png{};
    // libpng's simplified interface checks this field, so it has to be set before the read begins.
    png.version = PNG_IMAGE_VERSION;
    std::vector<uint32_t> argb;
    if (!png_image_begin_read_from_file(&png, path.c_str())) return argb;
    // Set between the two calls: the first has read the header, the second converts to this
    // format. PNG_IMAGE_SIZE below depends on it too and counts bytes, 4 to a pixel.
    png.format = PNG_FORMAT_BGRA;
    argb.resize(PNG_IMAGE_SIZE(png) / 4);
    // An unreadable picture comes back empty, though `width` is still set from the header.
    if (!png_image_finish_read(&png, nullptr, argb.data(), 0, nullptr)) argb.clear();
    width = png.width;
    return argb;
}

// What a transparent output holds of a pixel: nothing, or the pixel itself.
uint32_t Kept(uint32_t argb, bool oneBit) {
    // GIF has one bit of alpha: 0x7FFF8000 becomes 0, while 0x80FF8000 becomes 0xFFFF8000. With
    // full alpha a pixel stays as it is unless its alpha is 0; then its colour is dropped as well,
    // since it cannot be seen and need not match.
    const uint32_t alpha = argb >> 24;
    if (oneBit) return alpha < 0x80 ? 0 : argb | 0xFF000000u;
    return alpha == 0 ? 0 : argb;
}

std::vector<uint32_t> KeptPixels(std::vector<uint32_t> pixels, bool oneBit) {
    for (uint32_t& p : pixels) p = Kept(p, oneBit);
    return pixels;
}

// A transparent playback in each form: nothing where the panel's background was, every icon
// pixel opaque, each picture on a canvas of its own (a pixel that turns transparent does not
// keep the picture before), and the lossless forms' pixels the playback's.
TEST(Writers, TransparentOutputsKeepEachPixelsAlpha) {
    // The caption goes off after two pictures: its strip turns transparent.
    Playback p = Recorded("\"T\" (A1) #FF8000 \"Go\" 2 3 6+A _ 4", Backdrop{true});
    ASSERT_TRUE(p.alpha);
    const int scale = 2;
    std::vector<std::vector<uint32_t>> pictures;
    for (const Frame& f : p.frames)
        pictures.push_back(ScalePicture(f.pixels, p.width, p.height, scale));
    std::string error;

    const std::string gif = TempPath("clear.gif");
    ASSERT_TRUE(WriteGif(gif, p, {.scale = scale}, error)) << error;
    int width = 0, height = 0;
    std::vector<std::vector<uint32_t>> canvases = GifCanvases(gif, width, height);
    // One image for each frame, so no picture of this playback is merged away and index i means
    // the same in `canvases` and `pictures`.
    ASSERT_EQ(canvases.size(), p.frames.size());
    for (size_t i = 0; i < canvases.size(); ++i)
        EXPECT_EQ(canvases[i], KeptPixels(pictures[i], true)) << "GIF picture " << i;

    const std::string webp = TempPath("clear.webp");
    ASSERT_TRUE(WriteWebp(webp, p, {.scale = scale}, error)) << error;
    uint32_t w = 0, h = 0;
    // Both sides go through KeptPixels below, so the colour an encoder leaves under a fully
    // transparent pixel does not count.
    std::vector<WebpFrame> frames = WebpFrames(webp, w, h);
    ASSERT_EQ(frames.size(), p.frames.size());
    for (size_t i = 0; i < frames.size(); ++i)
        EXPECT_EQ(KeptPixels(frames[i].argb, false), KeptPixels(pictures[i], false))
            << "WebP frame " << i;

    const std::string folder = TempPath("clear");
    ASSERT_TRUE(WritePngFrames(folder, p, {.scale = scale}, error)) << error;
    for (size_t i = 0; i < p.frames.size(); ++i) {
        char name[32];
        // File names count from 1 and are padded to four digits: i = 0 gives /frame_0001.png.
        std::snprintf(name, sizeof name, "/frame_%04zu.png", i + 1);
        uint32_t pngWidth = 0;
        std::vector<uint32_t> png = ReadPngRgba(folder + name, pngWidth);
        EXPECT_EQ(pngWidth, static_cast<uint32_t>(p.width * scale));
        EXPECT_EQ(KeptPixels(png, false), KeptPixels(pictures[i], false)) << name;
    }
    // The background is there in no form, and the lever's ball in every one.
    const size_t corner = static_cast<size_t>(width) * height - 1;
    // The offset of 24 is in unscaled pixels, so it is multiplied along with the lever's position:
    // at scale 2 the point lies 48 pixels in from (kLeverX, kLeverY) scaled. The index serves the
    // GIF and the WebP alike, as both have the same width.
    const size_t ball =
        static_cast<size_t>((kLeverY + 24) * scale) * width + (kLeverX + 24) * scale;
    EXPECT_EQ(canvases[0][corner], 0u);
    // Alpha alone is tested here, because the frame comes straight from the decoder and may hold a
    // colour under alpha 0.
    EXPECT_EQ(frames[0].argb[corner] >> 24, 0u);
    EXPECT_EQ(canvases[0][ball] >> 24, 0xFFu);
    EXPECT_EQ(frames[0].argb[ball] >> 24, 0xFFu);
    std::filesystem::remove(gif);
    std::filesystem::remove(webp);
    std::filesystem::remove_all(folder);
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
        // The pictures are one pixel in size, so the first three bytes are the whole picture. They
        // come as blue, green, red; alpha is left out, as the expected values have none.
        uint32_t pixel = (static_cast<uint32_t>(rgba[2]) << 16) |
                         (static_cast<uint32_t>(rgba[1]) << 8) | rgba[0];
        if (!out.empty() && out.back().first == pixel) {
            // A repeat just moves the picture's end on, so a long frame compares the same however
            // many pieces it was written in.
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
        // An animated WebP stores a frame's duration in 24 bits, at most 16,777,215 ms. The cases
        // fall on either side: 1,048,575 ticks of 16 ms fit, 1,048,577 do not, and the long frame
        // of the third case, 4,199,998 ticks or 67,199,968 ms, needs several repeats.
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
        // End times follow from the 1-based start: a frame from tick 1 that lasts 1,048,575 ticks
        // ends at (1 - 1 + 1,048,575) x 16 = 16,777,200 ms.
        std::vector<std::pair<uint32_t, uint64_t>> expected;
        for (const Frame& f : p.frames)
            expected.emplace_back(f.pixels[0] & 0xFFFFFF, (f.startTick - 1 + f.ticks) * 16);
        EXPECT_EQ(WebpPictures(path), expected);
    }
    // Past the format's 31-bit timestamps there is no way to store it.
    EXPECT_FALSE(WriteWebp(path, Synthetic({1, 2}, 200000000), {.scale = 1}, error));
    // 200,000,000 ticks are 3,200,000,000 ms, more than the 2,147,483,647 that 31 bits hold.
    EXPECT_EQ(error, path +
                         ": the playback is too long for an animated WebP (its times are "
                         "31-bit milliseconds)");
    std::filesystem::remove(path);
}

TEST(Writers, PngFramesAndTheirTimingFile) {
    Playback p = Recorded("6 [5] 4");
    std::string folder = TempPath("frames");
    std::string error;
    const std::string header = "# file start_tick ticks start_ms duration_ms (one tick is 16 ms)\n";
    // What an earlier, longer render left and listed, beside files of the user's.
    std::filesystem::create_directories(folder);
    std::string earlier = header;
    // Five old frames against the three of the new render: 1 to 3 have to be replaced, and 4 and 5
    // removed because the old timing.txt lists them. The user's files are not in that list and
    // must survive, even where their names look alike.
    for (int i = 1; i <= 5; ++i) {
        const std::string name = "frame_000" + std::to_string(i) + ".png";
        std::ofstream(folder + "/" + name) << "old";
        earlier += name + " 1 1 0 16\n";
    }
    std::ofstream(folder + "/timing.txt") << earlier;
    for (const char* name : {"frame_12345.png", "notes.txt", "frame_0009.txt"})
        std::ofstream(folder + "/" + name) << "the user's";
    ASSERT_TRUE(WritePngFrames(folder, p, {.scale = 1}, error)) << error;
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    // The order of a directory_iterator is unspecified, so the names are sorted before they are
    // compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"frame_0001.png", "frame_0002.png", "frame_0003.png",
                                               "frame_0009.txt", "frame_12345.png", "notes.txt",
                                               "timing.txt"}));
    const std::string timing = header +
                               "frame_0001.png 1 7 0 112\n"
                               "frame_0002.png 8 1 112 16\n"
                               "frame_0003.png 9 1 128 16\n";
    EXPECT_EQ(ReadFileBytes(folder + "/timing.txt"), timing);
    // At 60 ticks a second the milliseconds are rounded from the exact times, so that they
    // add up to the playback's 150 ms.
    const std::string at60 = TempPath("frames60");
    ASSERT_TRUE(WritePngFrames(at60, p, {.scale = 1, .rate = kVideoTickRate}, error)) << error;
    // The times 116.67, 133.33 and 150 ms round to 117, 133 and 150. The durations are their
    // differences, 117, 16 and 17, so two frames of one tick may differ by a millisecond.
    EXPECT_EQ(ReadFileBytes(at60 + "/timing.txt"),
              "# file start_tick ticks start_ms duration_ms (one tick is 1/60 s)\n"
              "frame_0001.png 1 7 0 117\n"
              "frame_0002.png 8 1 117 16\n"
              "frame_0003.png 9 1 133 17\n");
    // A timing.txt of the other rate is still the program's: a render replaces it.
    ASSERT_TRUE(WritePngFrames(at60, p, {.scale = 1}, error)) << error;
    EXPECT_EQ(ReadFileBytes(at60 + "/timing.txt"), timing);
    std::filesystem::remove_all(at60);
    for (size_t i = 0; i < p.frames.size(); ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "/frame_%04zu.png", i + 1);
        png_image png{};
        png.version = PNG_IMAGE_VERSION;
        ASSERT_TRUE(png_image_begin_read_from_file(&png, (folder + name).c_str()));
        // Without alpha, three bytes to a pixel, so that the values put together below compare
        // directly with recorded pixels whose top byte is 0.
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
    // A name that something else holds now: refused, and the render before stays whole.
    const std::string first = ReadFileBytes(folder + "/frame_0001.png");
    // The folder takes the place of the second file, so a writer that noticed it midway would
    // already have replaced the first.
    std::filesystem::remove(folder + "/frame_0002.png");
    std::filesystem::create_directory(folder + "/frame_0002.png");
    // Another command than before, so that a rewritten frame_0001.png or timing.txt would show in
    // the comparisons below.
    EXPECT_FALSE(WritePngFrames(folder, Recorded("4 [5] 6"), {.scale = 1}, error));
    EXPECT_EQ(error, folder +
                         "/frame_0002.png: is a folder, not a file; move it away, or write into "
                         "another folder");
    EXPECT_EQ(ReadFileBytes(folder + "/timing.txt"), timing);
    EXPECT_EQ(ReadFileBytes(folder + "/frame_0001.png"), first);
    std::filesystem::remove_all(folder);
    // No folder can be made under /proc, not even by root, so this fails whatever rights the tests
    // run with.
    EXPECT_FALSE(WritePngFrames("/proc/no/such/folder", p, {.scale = 1}, error));
    EXPECT_NE(error.find("/proc/no/such/folder"), std::string::npos);
}

}  // namespace
