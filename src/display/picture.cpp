#include "display/picture.h"

#include <algorithm>
#include <cstddef>

std::vector<uint32_t> ScalePicture(const std::vector<uint32_t>& pixels, int width, int height,
                                   int scale) {
    if (scale == 1) return pixels;
    const size_t w = static_cast<size_t>(width) * scale;
    std::vector<uint32_t> out(w * height * scale);
    for (int y = 0; y < height; ++y) {
        uint32_t* row = out.data() + static_cast<size_t>(y) * scale * w;
        for (int x = 0; x < width; ++x)
            std::fill_n(row + static_cast<size_t>(x) * scale, scale,
                        pixels[static_cast<size_t>(y) * width + x]);
        // The first output row of this group is complete by now, so the other scale - 1 rows are
        // copied from it.
        for (int k = 1; k < scale; ++k) std::copy_n(row, w, row + k * w);
    }
    return out;
}

void OpaqueBytes(const uint32_t* pixels, size_t count, int channels, uint8_t* out) {
    for (size_t i = 0; i < count; ++i) {
        // Shifting, not copying memory, gives R, G, B on either byte order.
        const uint32_t p = pixels[i];
        *out++ = static_cast<uint8_t>(p >> 16);
        *out++ = static_cast<uint8_t>(p >> 8);
        *out++ = static_cast<uint8_t>(p);
        if (channels == 4) *out++ = 0xFF;
    }
}

uint32_t UnblendPixel(uint32_t overWhite, uint32_t overBlack) {
    int spread = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        int d = static_cast<int>((overWhite >> shift) & 0xFF) -
                static_cast<int>((overBlack >> shift) & 0xFF);
        // The widest gap wins; starting at 0 keeps alpha within 0..255 even if a channel is darker
        // over white.
        spread = std::max(spread, d);
    }
    const uint32_t a = static_cast<uint32_t>(255 - spread);
    // Returning here also keeps the division below from dividing by zero.
    if (a == 0) return 0x00FFFFFFu;  // white where alpha is not read
    uint32_t argb = a << 24;
    for (int shift = 0; shift < 24; shift += 8) {
        // Undoes the blend, rounded: 64 at alpha 128 gives 16384 / 128 = 128. The cap below stops
        // a spill into the next channel.
        uint32_t c = ((overBlack >> shift) & 0xFF) * 255 + a / 2;
        argb |= std::min<uint32_t>(c / a, 255) << shift;
    }
    return argb;
}

namespace {

// Rec. 709 luma of a pixel's colour, 0 to 255.
int Luma(uint32_t argb) {
    const int r = static_cast<int>((argb >> 16) & 0xFF), g = static_cast<int>((argb >> 8) & 0xFF),
              b = static_cast<int>(argb & 0xFF);
    return (r * 2126 + g * 7152 + b * 722) / 10000;
}

}  // namespace

void OutlinePicture(std::vector<uint32_t>& argb, int width, int height) {
    if (width <= 0 || height <= 0 || argb.size() < static_cast<size_t>(width) * height) return;
    const std::vector<uint32_t> before = argb;
    const auto index = [&](int x, int y) { return static_cast<size_t>(y) * width + x; };
    const auto inside = [&](int x, int y) { return x >= 0 && y >= 0 && x < width && y < height; };
    const auto shown = [&](size_t i) { return (before[i] >> 24) >= 0x80; };
    const auto clear = [&](size_t i) { return (before[i] >> 24) == 0; };
    // The colour that stands out from a pixel: white from the dark, black from the light.
    const auto against = [](uint32_t p) { return Luma(p) < 128 ? 0xFFFFFFFFu : 0xFF000000u; };
    // Each transparent pixel beside something shown takes what stands out from its shown
    // neighbours on average.
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (!clear(index(x, y))) continue;
            int seen = 0, luma = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if ((dx || dy) && inside(x + dx, y + dy) && shown(index(x + dx, y + dy))) {
                        ++seen;
                        luma += Luma(before[index(x + dx, y + dy)]);
                    }
            if (seen) argb[index(x, y)] = luma < 128 * seen ? 0xFFFFFFFFu : 0xFF000000u;
        }
    }
    // Where a shown pixel's edge pixels all took the other colour (a light pixel among dark
    // ones), one of them turns to stand out from it, unless that leaves another without.
    const auto standsOut = [&](int x, int y, int skipX, int skipY) {
        const uint32_t want = against(before[index(x, y)]);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int nx = x + dx, ny = y + dy;
                if (!(dx || dy) || !inside(nx, ny) || (nx == skipX && ny == skipY)) continue;
                if (clear(index(nx, ny)) && argb[index(nx, ny)] == want) return true;
            }
        return false;
    };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (!shown(index(x, y)) || standsOut(x, y, -1, -1)) continue;
            const uint32_t want = against(before[index(x, y)]);
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int ex = x + dx, ey = y + dy;
                    if (!(dx || dy) || !inside(ex, ey) || !clear(index(ex, ey))) continue;
                    // Safe when no other shown pixel beside it needs its colour as it is.
                    bool safe = true;
                    for (int qy = ey - 1; qy <= ey + 1 && safe; ++qy)
                        for (int qx = ex - 1; qx <= ex + 1 && safe; ++qx)
                            if (inside(qx, qy) && !(qx == x && qy == y) && shown(index(qx, qy)) &&
                                against(before[index(qx, qy)]) != want &&
                                !standsOut(qx, qy, ex, ey))
                                safe = false;
                    if (!safe) continue;
                    argb[index(ex, ey)] = want;
                    dx = dy = 2;  // done with this pixel
                }
            }
        }
    }
}
