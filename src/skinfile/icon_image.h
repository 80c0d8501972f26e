#pragma once
// Icon images decoded from their stored form: a DIB with its AND mask at 1, 4, 8, 24 or 32
// bits per pixel, or a PNG stream. An IconPicture owns its pixels; decoding returns false with
// a short reason for anything malformed and never reads outside the given bytes.
#include <cstdint>
#include <string>
#include <vector>

#include "skinfile/pe_resources.h"

struct IconPicture {
    int width = 0;
    int height = 0;
    bool alpha = false;  // true: `color` carries straight alpha (0xAARRGGBB) and no mask is used
    std::vector<uint32_t> color;  // 0x00RRGGBB (or 0xAARRGGBB), top row first
    std::vector<uint8_t> mask;    // 1: transparent (the AND mask), top row first
};

// Largest side accepted, as for the icons of the platform.
inline constexpr int kMaxIconSide = 256;
// Largest PNG icon image accepted: far beyond any real icon, and it bounds the work.
inline constexpr size_t kMaxPngIconBytes = 1u << 20;

// True for bytes that start with the PNG signature.
bool IsPngImage(ByteSpan image);

// A DIB icon image (BITMAPINFOHEADER, palette, colour rows, AND mask rows).
[[nodiscard]] bool DecodeDibIcon(ByteSpan image, IconPicture& picture, std::string& error);

// A PNG icon image, in icon_png.cpp (libpng): read up to its last row and no further, so a
// stream that goes on after the image costs nothing; refused above kMaxPngIconBytes.
[[nodiscard]] bool DecodePngIcon(ByteSpan image, IconPicture& picture, std::string& error);
