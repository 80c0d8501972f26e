/*
 * Builds a GIF's palette and frame list from pictures supplied one at a time. StartGifPlan keeps
 * the timings, each AddGifPicture appends a rectangle that is paired with a timing by position,
 * and FinishGifPlan joins the two into frames. GifIndex should be used only with the finished
 * plan's palette, because a late colour can replace the whole palette with the cube and the
 * transparent entry is added last.
 */
#include "playback/gif_plan.h"

#include <algorithm>

namespace {

bool Clear(uint32_t pixel) {
    return (pixel >> 24) < 0x80;
}

// The colours of the rectangle not yet in the palette; past the palette's room, the cube.
void AddColors(GifPalette& p, bool alpha, const uint32_t* pixels, int width, GifRect r) {
    // With alpha one of the 256 entries is held back for the transparent colour that FinishGifPlan
    // appends.
    const size_t room = alpha ? 255 : 256;
    for (int y = r.top; y < r.top + r.height; ++y) {
        for (int x = r.left; x < r.left + r.width; ++x) {
            if (p.cube) return;
            uint32_t c = pixels[static_cast<size_t>(y) * width + x];
            if (alpha && Clear(c)) continue;
            // Alpha is dropped, so 0x80112233 and 0xFF112233 share one entry.
            c &= 0x00FFFFFFu;
            if (p.index.count(c)) continue;
            // Reached only by a new colour that no longer fits. The cube's 6 * 7 * 6 = 252 entries
            // fit either limit, and its loop order, blue fastest, is what GifIndex computes.
            if (p.colors.size() == room) {
                p.cube = true;
                p.colors.clear();
                p.index.clear();
                for (uint32_t cr = 0; cr < 6; ++cr)
                    for (uint32_t cg = 0; cg < 7; ++cg)
                        for (uint32_t cb = 0; cb < 6; ++cb)
                            p.colors.push_back(((cr * 255 / 5) << 16) | ((cg * 255 / 6) << 8) |
                                               (cb * 255 / 5));
                return;
            }
            p.index[c] = static_cast<uint8_t>(p.colors.size());
            p.colors.push_back(c);
        }
    }
}

// Where `picture` differs from `shown`, at least one pixel; all of it when nothing was shown.
GifRect ChangedRect(const uint32_t* picture, const std::vector<uint32_t>& shown, int width,
                    int height) {
    if (shown.empty()) return {0, 0, width, height};
    int left = width, top = height, right = 0, bottom = 0;
    for (int y = 0; y < height; ++y) {
        const size_t row = static_cast<size_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            if (picture[row + x] == shown[row + x]) continue;
            // Right and bottom are exclusive, so any difference makes right at least 1 and 0 can
            // mean an unchanged picture.
            left = std::min(left, x), right = std::max(right, x + 1);
            top = std::min(top, y), bottom = std::max(bottom, y + 1);
        }
    }
    // An unchanged picture still needs a rectangle to carry its delay.
    if (right == 0) return {0, 0, 1, 1};
    return {left, top, right - left, bottom - top};
}

}  // namespace

GifPlanner StartGifPlan(const std::vector<GifFrameTiming>& timings, int width, int height,
                        bool alpha) {
    GifPlanner planner;
    planner.plan.width = width;
    planner.plan.height = height;
    planner.plan.alpha = alpha;
    planner.plan.clearsEachFrame = alpha;
    planner.timings = timings;
    return planner;
}

void AddGifPicture(GifPlanner& planner, const uint32_t* pixels) {
    GifPlan& plan = planner.plan;
    const size_t count = static_cast<size_t>(plan.width) * plan.height;
    // With alpha every picture is stored whole.
    const GifRect rect = plan.alpha ? GifRect{0, 0, plan.width, plan.height}
                                    : ChangedRect(pixels, planner.shown, plan.width, plan.height);
    planner.rects.push_back(rect);
    // Outside its rectangle a picture has the colours of the one before.
    AddColors(plan.palette, plan.alpha, pixels, plan.width, rect);
    // A copy, so the caller may reuse its buffer for the next picture.
    planner.shown.assign(pixels, pixels + count);
}

GifPlan FinishGifPlan(GifPlanner& planner) {
    GifPlan plan = std::move(planner.plan);
    if (plan.alpha) {
        // Appended after all colours are known, so it is the last index: 252 with the cube, at
        // most 255 otherwise.
        plan.palette.transparent = static_cast<int>(plan.palette.colors.size());
        plan.palette.colors.push_back(0x00FFFFFFu);
    }
    const GifRect whole{0, 0, plan.width, plan.height}, corner{0, 0, 1, 1};
    for (size_t i = 0; i < planner.timings.size() && i < planner.rects.size(); ++i) {
        const GifFrameTiming& t = planner.timings[i];
        bool first = true;
        // A zero delay yields no frame; the loop ends only if each part is nonzero and no larger
        // than what remains.
        for (uint64_t delay = t.delay; delay > 0; first = false) {
            const uint32_t part = NextGifDelayPart(delay);
            const GifRect rect = first ? planner.rects[i] : plan.alpha ? whole : corner;
            plan.frames.push_back({t.frame, part, rect, !first});
            delay -= part;
        }
    }
    planner = GifPlanner{};
    return plan;
}

uint8_t GifIndex(const GifPalette& palette, uint32_t pixel) {
    if (palette.transparent >= 0 && Clear(pixel)) return static_cast<uint8_t>(palette.transparent);
    const uint32_t c = pixel & 0x00FFFFFFu;
    if (!palette.cube) {
        const auto found = palette.index.find(c);
        // A colour that was never added falls back to entry 0.
        return found == palette.index.end() ? 0 : found->second;
    }
    const uint32_t r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
    // Adding 127 rounds each channel to its nearest level. Grey 128 gives levels 3, 3, 3 and index
    // 126 + 18 + 3 = 147; white gives 210 + 36 + 5 = 251, the cube's last entry.
    return static_cast<uint8_t>(((r * 5 + 127) / 255) * 42 + ((g * 6 + 127) / 255) * 6 +
                                (b * 5 + 127) / 255);
}
