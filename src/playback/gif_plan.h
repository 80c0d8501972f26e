#pragma once
// What an animated GIF of a recorded playback holds, whoever writes the file (kazanami-cli's
// giflib writer, the page's worker): one palette (the pictures' own colours when they fit,
// else a 6x7x6 colour cube, with one more entry for transparency when the playback has
// alpha), and the GIF's frames in file order, each with its picture, its delay (the timing of
// gif_timing.h, a long one split into repeats), the rectangle stored and how it is drawn.
// Writers only serialise a plan: the same plan is the same animation.
//
// Pixels are 0xAARRGGBB. Without alpha only the rectangle that changed since the picture
// before is stored, over what is shown (nothing is cleared); with alpha each picture is drawn
// whole on a cleared canvas, since pixels turning transparent must not show the one before,
// and pixels of alpha under half take the transparent index. A repeat stores the one pixel at
// the corner of the file (opaque: its rectangle is that pixel whatever the enlargement) or the
// whole picture again (alpha). Other rectangles are in the pictures' own pixels; a writer that
// enlarges the pictures enlarges them too.
//
// The plan is built a picture at a time (a writer need not hold every picture): StartGifPlan,
// then AddGifPicture with the picture of each timing in order, then FinishGifPlan.
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "playback/gif_timing.h"

struct GifRect {
    int left = 0, top = 0, width = 0, height = 0;
};

struct GifPalette {
    std::vector<uint32_t> colors;  // 0xRRGGBB in index order, the transparent entry last
    std::unordered_map<uint32_t, uint8_t> index;
    bool cube = false;
    int transparent = -1;  // the transparent index, or -1 for none
};

struct GifPlanFrame {
    size_t picture = 0;   // index into the recorded pictures
    uint32_t delay = 0;   // hundredths of a second, 2 to 65535
    GifRect rect;         // what is stored
    bool repeat = false;  // a repeat of the picture before, for the rest of a long delay
};

struct GifPlan {
    int width = 0, height = 0;
    bool alpha = false;
    bool clearsEachFrame = false;  // each frame drawn on a cleared canvas (alpha)
    GifPalette palette;
    std::vector<GifPlanFrame> frames;
};

// A plan being built, and the picture before the one to come.
struct GifPlanner {
    GifPlan plan;
    std::vector<GifFrameTiming> timings;
    std::vector<GifRect> rects;  // each timing's changed rectangle
    std::vector<uint32_t> shown;
};

GifPlanner StartGifPlan(const std::vector<GifFrameTiming>& timings, int width, int height,
                        bool alpha);
// The picture of the next timing (width x height pixels).
void AddGifPicture(GifPlanner& planner, const uint32_t* pixels);
GifPlan FinishGifPlan(GifPlanner& planner);

// The palette index of a pixel.
uint8_t GifIndex(const GifPalette& palette, uint32_t pixel);
