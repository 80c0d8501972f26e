#include "display/surface.h"

#include <gtest/gtest.h>

#include "display/picture.h"

#include <vector>

namespace {

// A w x h surface whose pixel (x, y) holds y * 100 + x, so every copy shows where it read.
struct Numbered {
    // Starts as 0xDEAD throughout. The constructor numbers only the w pixels of each row, so the
    // padding up to the stride keeps that mark.
    std::vector<uint32_t> memory;
    // Points into memory. A copied Numbered gets its own memory but a surface that still refers to
    // the original's pixels, so PixelAt on a copy would read the original.
    Surface s;
    Numbered(int w, int h, int stride) : memory(static_cast<size_t>(stride) * h, 0xDEAD) {
        s = {memory.data(), w, h, stride};
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) *PixelAt(s, x, y) = static_cast<uint32_t>(y * 100 + x);
    }
    // Reads its own memory, so that a copy keeps the picture of the moment it was made.
    uint32_t At(int x, int y) const { return memory[static_cast<size_t>(y) * s.stride + x]; }
};

TEST(ColorRef, RedInTheLowByteBecomesTheHighByteOfThePixel) {
    EXPECT_EQ(PixelFromColorRef(0x000000FF), 0x00FF0000u);
    EXPECT_EQ(PixelFromColorRef(0x0000FF00), 0x0000FF00u);
    EXPECT_EQ(PixelFromColorRef(0x00FF0000), 0x000000FFu);
    // The outer bytes change places and green stays: red 0x56, green 0x34 and blue 0x12 become
    // 0x563412.
    EXPECT_EQ(PixelFromColorRef(0x00123456), 0x00563412u);
    EXPECT_EQ(PixelFromColorRef(0x00FFFFFF), 0x00FFFFFFu);
}

// The history scroll copies a block onto itself; both directions must read the whole
// source before writing.
TEST(CopyPixels, OverlappingCopiesReadTheSourceFirst) {
    struct Case {
        const char* name;
        int x, y;
        Rect from;
    };
    // Each direction needs its own order. Moving down, for instance, row 1 goes to row 2, so
    // copying from the top would overwrite row 2 before it was read; moving up has the opposite
    // need.
    const Case cases[] = {
        {"one row up", 1, 1, {1, 2, 7, 6}},
        {"one row down", 1, 2, {1, 1, 7, 5}},
        {"left", 0, 1, {1, 1, 7, 5}},
        {"right and down", 2, 3, {1, 1, 6, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The stride of 9 leaves one padding pixel after each row of 8, at index 8, for the check
        // at the end.
        Numbered a(8, 7, 9);
        const Numbered before = a;
        CopyPixels(a.s, c.x, c.y, a.s, c.from);
        for (int y = 0; y < 7; ++y) {
            for (int x = 0; x < 8; ++x) {
                // Maps a target pixel back to its source. In "one row up", target (1,1) reads (1 -
                // 1 + 1, 1 - 1 + 2) = (1,2).
                int sx = x - c.x + c.from.left, sy = y - c.y + c.from.top;
                bool inside = x >= c.x && y >= c.y && sx < c.from.right && sy < c.from.bottom;
                ASSERT_EQ(a.At(x, y), inside ? before.At(sx, sy) : before.At(x, y))
                    << x << "," << y;
            }
        }
        // The padding beyond each row's width is never written.
        for (int y = 0; y < 7; ++y) EXPECT_EQ(a.memory[static_cast<size_t>(y) * 9 + 8], 0xDEADu);
    }
}

TEST(CopyPixels, ClipsToBothSurfaces) {
    Numbered src(6, 6, 6);
    struct Case {
        const char* name;
        int x, y;
        Rect from;
        int dx0, dy0, dx1, dy1;
    };  // written target area
    // Cutting the source also moves the target. In "source before its origin" one column and two
    // rows are missing, so the copy to (1,1) starts at (2,3), and the remaining 2 x 2 pixels end
    // at (4,5).
    const Case cases[] = {
        {"target cut right and bottom", 3, 2, {0, 0, 4, 4}, 3, 2, 5, 5},  // target is 5x5
        {"target cut left and top", -2, -1, {0, 0, 4, 4}, 0, 0, 2, 3},
        {"source cut", 0, 0, {4, 4, 9, 9}, 0, 0, 2, 2},
        {"source before its origin", 1, 1, {-1, -2, 2, 2}, 2, 3, 4, 5},
        {"nothing left", 5, 0, {0, 0, 3, 3}, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The background 7 is no pixel value of the 6 x 6 source, whose columns end at 5, so an
        // untouched pixel cannot pass for a copied one.
        std::vector<uint32_t> memory(25, 7);
        Surface target{memory.data(), 5, 5, 5};
        CopyPixels(target, c.x, c.y, src.s, c.from);
        for (int y = 0; y < 5; ++y) {
            for (int x = 0; x < 5; ++x) {
                bool written = x >= c.dx0 && x < c.dx1 && y >= c.dy0 && y < c.dy1;
                uint32_t expected =
                    written ? src.At(x - c.x + c.from.left, y - c.y + c.from.top) : 7u;
                ASSERT_EQ(*PixelAt(target, x, y), expected) << x << "," << y;
            }
        }
    }
}

TEST(FillPixels, ClipsAndSkipsAMissingSurface) {
    std::vector<uint32_t> memory(16, 0);
    Surface s{memory.data(), 4, 4, 4};
    // Clipped to the 4 x 4 surface this leaves columns 0 to 3 of rows 2 and 3.
    FillPixels(s, {-3, 2, 9, 9}, 5);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(*PixelAt(s, x, y), y >= 2 ? 5u : 0u);
    // Has a null pixel pointer and no size. Filling it, reading from it and writing to it must
    // each do nothing, and pixel (0,0) of s keeps its 0.
    Surface missing{};
    FillPixels(missing, {0, 0, 4, 4}, 5);
    CopyPixels(s, 0, 0, missing, {0, 0, 4, 4});
    CopyPixels(missing, 0, 0, s, {0, 0, 4, 4});
    EXPECT_EQ(*PixelAt(s, 0, 0), 0u);
}

TEST(Picture, ScaleReplicatesPixels) {
    std::vector<uint32_t> two = {1, 2, 3, 4};
    // Each pixel becomes a 2 x 2 block, so the row 1 2 turns into 1 1 2 2 and appears twice before
    // the next row.
    EXPECT_EQ(ScalePicture(two, 2, 2, 2),
              (std::vector<uint32_t>{1, 1, 2, 2, 1, 1, 2, 2, 3, 3, 4, 4, 3, 3, 4, 4}));
    EXPECT_EQ(ScalePicture(two, 2, 2, 1), two);
}

// The top byte (a sheet's alpha, or nothing) never reaches the bytes: they are opaque.
TEST(Picture, OpaqueBytesAreRedGreenBlueInOrder) {
    // The last pixel has only its top byte set and must come out as plain black, with 0xFF as its
    // fourth byte when there are four channels.
    const std::vector<uint32_t> pixels = {0x00123456, 0xAAFF0080, 0x01000000};
    const struct {
        int channels;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {3, {0x12, 0x34, 0x56, 0xFF, 0x00, 0x80, 0x00, 0x00, 0x00}},
        {4, {0x12, 0x34, 0x56, 0xFF, 0xFF, 0x00, 0x80, 0xFF, 0x00, 0x00, 0x00, 0xFF}},
    };
    for (const auto& c : cases) {
        // The prefill 0x77 occurs in neither expected result, so a byte left unwritten shows up as
        // a difference.
        std::vector<uint8_t> out(pixels.size() * c.channels, 0x77);
        OpaqueBytes(pixels.data(), pixels.size(), c.channels, out.data());
        EXPECT_EQ(out, c.bytes) << c.channels << " channels";
    }
}

// The edge of a transparent picture: transparent pixels beside a visible one take the colour
// that stands out from it; what is not beside anything visible stays transparent.
TEST(Picture, OutlineEdgesWhatATransparentPictureShows) {
    constexpr uint32_t kClear = 0x00FFFFFF, kBlack = 0xFF000000, kWhite = 0xFFFFFFFF;
    const struct {
        const char* what;
        uint32_t middle;  // the one pixel shown, at (1, 1) of a 4 x 3 picture
        uint32_t edge;    // what its neighbours become
    } cases[] = {
        {"black text gets a white edge", 0xFF101010, kWhite},
        {"white gets a black edge", 0xFFF0F0F0, kBlack},
        {"a light colour gets black", 0xFFFFD040, kBlack},
        {"a dark colour gets white", 0xFF2040A0, kWhite},
        {"half transparent counts as shown", 0x80000000, kWhite},
        {"fainter than half does not", 0x7F000000, kClear},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint32_t> p(12, kClear);
        p[1 * 4 + 1] = c.middle;
        OutlinePicture(p, 4, 3);
        EXPECT_EQ(p[1 * 4 + 1], c.middle);
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 4; ++x) {
                if (x == 1 && y == 1) continue;
                EXPECT_EQ(p[y * 4 + x], x <= 2 ? c.edge : kClear) << x << "," << y;
            }
        }
    }
    // At the picture's own edges nothing is read outside it; opaque pixels are kept as they
    // are. Both edge pixels stand out from the black one on average, so one turns black for
    // the grey: each shown pixel has an edge that stands out from it.
    std::vector<uint32_t> corner = {kBlack, kClear, kClear, 0xFF808080};
    OutlinePicture(corner, 2, 2);
    EXPECT_EQ(corner, (std::vector<uint32_t>{kBlack, kBlack, kWhite, 0xFF808080}));
}

}  // namespace
