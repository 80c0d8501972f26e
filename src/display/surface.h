#pragma once
// 32-bit top-down pixel memory (0x00RRGGBB) and the rectangle copies and fills that compose
// the panel. A Surface only describes memory that someone else owns (a DIB section on
// Windows, a heap block in tests); a surface without pixels is missing, and drawing into or
// copying from it does nothing. Every operation clips to both surfaces.
#include <cstdint>
#include <cstring>

struct Rect {
    int left, top, right, bottom;  // right and bottom exclusive
};

struct Surface {
    uint32_t* pixels;  // top row first; null while the surface is missing
    int width;
    int height;
    int stride;  // pixels from one row to the next
    // The platform's drawing context on this memory, for the faces that draw text into it
    // (an HDC on Windows, where the memory is a DIB section); null elsewhere.
    void* device = nullptr;
};

inline constexpr uint32_t kWhiteColorRef = 0x00FFFFFF;
inline constexpr uint32_t kWhitePixel = 0x00FFFFFF;

// A COLORREF (0x00BBGGRR, red in the lowest byte) as a pixel (0x00RRGGBB).
constexpr uint32_t PixelFromColorRef(uint32_t colorRef) {
    return ((colorRef & 0xFFu) << 16) | (colorRef & 0xFF00u) | ((colorRef >> 16) & 0xFFu);
}

inline uint32_t* PixelAt(const Surface& s, int x, int y) {
    return s.pixels + static_cast<intptr_t>(y) * s.stride + x;
}

// Fills `r` (clipped to the surface) with `pixel`.
inline void FillPixels(Surface& target, Rect r, uint32_t pixel) {
    if (!target.pixels) return;
    if (r.left < 0) r.left = 0;
    if (r.top < 0) r.top = 0;
    if (r.right > target.width) r.right = target.width;
    if (r.bottom > target.height) r.bottom = target.height;
    for (int y = r.top; y < r.bottom; ++y) {
        uint32_t* row = PixelAt(target, 0, y);
        for (int x = r.left; x < r.right; ++x) row[x] = pixel;
    }
}

// Copies the pixels of `from` (a rectangle of `source`) to (x, y) of `target`, unscaled.
// Source and target may be the same memory and overlap: the result is that of reading the
// whole source rectangle before writing.
inline void CopyPixels(Surface& target, int x, int y, const Surface& source, Rect from) {
    if (!target.pixels || !source.pixels) return;
    // Clip the source to its surface, then the destination to its own, moving the other
    // rectangle along so that the two stay the same size.
    if (from.left < 0) {
        x -= from.left;
        from.left = 0;
    }
    if (from.top < 0) {
        y -= from.top;
        from.top = 0;
    }
    if (from.right > source.width) from.right = source.width;
    if (from.bottom > source.height) from.bottom = source.height;
    if (x < 0) {
        from.left -= x;
        x = 0;
    }
    if (y < 0) {
        from.top -= y;
        y = 0;
    }
    int w = from.right - from.left;
    int h = from.bottom - from.top;
    if (w > target.width - x) w = target.width - x;
    if (h > target.height - y) h = target.height - y;
    if (w <= 0 || h <= 0) return;
    const size_t rowBytes = static_cast<size_t>(w) * sizeof(uint32_t);
    // Moving rows downwards within one memory block: start at the bottom so that no source
    // row is overwritten before it is read; memmove takes care of overlap within a row.
    if (target.pixels == source.pixels && y > from.top) {
        for (int j = h - 1; j >= 0; --j)
            std::memmove(PixelAt(target, x, y + j), PixelAt(source, from.left, from.top + j),
                         rowBytes);
    } else {
        for (int j = 0; j < h; ++j)
            std::memmove(PixelAt(target, x, y + j), PixelAt(source, from.left, from.top + j),
                         rowBytes);
    }
}
