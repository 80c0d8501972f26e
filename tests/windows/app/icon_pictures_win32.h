#pragma once
// Reading icons back for tests: the sizes and colour depths an icon group holds (from the
// RT_GROUP_ICON and RT_ICON resources), and an icon loaded at one size and drawn over
// white into a 32-bit DIB, as the sprite sheet gets it. Everything is freed before return;
// a missing resource gives an empty result.
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#include "icon_on_white_win32.h"

struct IconImage {
    int size = 0;
    int bitCount = 0;     // of the directory entry
    int dibBitCount = 0;  // of the image's own BITMAPINFOHEADER
};

inline std::vector<IconImage> IconGroup(HMODULE module, int id) {
    std::vector<IconImage> out;
    HRSRC group =
        FindResourceW(module, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(14));  // RT_GROUP_ICON
    if (!group) return out;
    const auto* dir = static_cast<const uint8_t*>(LockResource(LoadResource(module, group)));
    uint16_t count = 0;
    std::memcpy(&count, dir + 4, 2);
    for (int i = 0; i < count; ++i) {
        const uint8_t* e = dir + 6 + 14 * i;  // GRPICONDIRENTRY, packed
        IconImage im;
        im.size = e[0] ? e[0] : 256;
        uint16_t bits = 0, ordinal = 0;
        std::memcpy(&bits, e + 6, 2);
        std::memcpy(&ordinal, e + 12, 2);
        im.bitCount = bits;
        HRSRC image =
            FindResourceW(module, MAKEINTRESOURCEW(ordinal), MAKEINTRESOURCEW(3));  // RT_ICON
        if (image) {
            BITMAPINFOHEADER h;
            std::memcpy(&h, LockResource(LoadResource(module, image)), sizeof h);
            im.dibBitCount = h.biBitCount;
        }
        out.push_back(im);
    }
    return out;
}

inline std::set<int> IconSizes(HMODULE module, int id) {
    std::set<int> sizes;
    for (const IconImage& im : IconGroup(module, id)) sizes.insert(im.size);
    return sizes;
}

// An icon drawn over white: 0x00RRGGBB pixels, top row first; empty if it does not load.
struct Picture {
    int size = 0;
    std::vector<uint32_t> pixels;
    uint32_t at(int x, int y) const { return pixels[y * size + x]; }
    // True when every pixel of [x0,x1)x[y0,y1) is white.
    bool BlankIn(int x0, int y0, int x1, int y1) const {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (at(x, y) != 0xFFFFFF) return false;
        return true;
    }
    // True when every pixel outside the top-left w x h corner is white.
    bool OnlyInCorner(int w, int h) const {
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                if ((x >= w || y >= h) && at(x, y) != 0xFFFFFF) return false;
        return true;
    }
    bool Blank() const { return BlankIn(0, 0, size, size); }
    // Centre of the dark pixels (all channels below 0x60), relative to the picture's
    // centre; false when there are none.
    bool DarkCentre(double& dx, double& dy, int w, int h) const {
        double sx = 0, sy = 0;
        int n = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint32_t p = at(x, y);
                if ((p >> 16 & 255) < 0x60 && (p >> 8 & 255) < 0x60 && (p & 255) < 0x60) {
                    sx += x + 0.5, sy += y + 0.5, ++n;
                }
            }
        if (n == 0) return false;
        dx = sx / n - w / 2.0;
        dy = sy / n - h / 2.0;
        return true;
    }
};

inline Picture DrawIcon(HMODULE module, int id, int size) {
    Picture pic;
    pic.pixels = IconOnWhite(module, id, size);
    if (!pic.pixels.empty()) pic.size = size;
    return pic;
}

// The screen direction of numeric-keypad direction n: x to the right, y downward.
inline void KeypadDirection(int n, int& dx, int& dy) {
    dx = (n - 1) % 3 - 1;
    dy = 1 - (n - 1) / 3;
}
