/*
 * Walks the destination square rather than the picture, so each target pixel inside the clip is
 * written once, from one source pixel.
 */
#include "display/icon_draw.h"

void DrawIconPicture(Surface& target, int x, int y, int size, const IconPicture& picture) {
    if (!target.pixels || picture.width <= 0 || picture.height <= 0) return;
    for (int j = 0; j < size; ++j) {
        int ty = y + j;
        if (ty < 0 || ty >= target.height) continue;
        // Rounding down keeps sy below picture.height: height 32 at size 16 takes row 30 for j =
        // 15.
        int sy = j * picture.height / size;
        for (int i = 0; i < size; ++i) {
            int tx = x + i;
            if (tx < 0 || tx >= target.width) continue;
            int sx = i * picture.width / size;
            size_t k = static_cast<size_t>(sy) * picture.width + sx;
            uint32_t& d = *PixelAt(target, tx, ty);
            uint32_t s = picture.color[k];
            if (picture.alpha) {
                uint32_t a = s >> 24;
                uint32_t out = 0;
                for (int shift = 0; shift <= 16; shift += 8) {
                    uint32_t sc = (s >> shift) & 0xFF;
                    uint32_t dc = (d >> shift) & 0xFF;
                    // Colour is not premultiplied; 127 rounds to nearest, so 1 at alpha 128 over 0
                    // gives 255 / 255 = 1, not 0.
                    uint32_t v = (sc * a + dc * (255 - a) + 127) / 255;
                    out |= v << shift;
                }
                d = out;
            } else {
                // Mask and image: AND with the mask, then XOR with the colour.
                d = ((picture.mask[k] ? d : 0) ^ s) & 0x00FFFFFFu;
            }
        }
    }
}
