#pragma once
// Pictures held as plain pixel vectors (0x00RRGGBB or 0xAARRGGBB, top row first), as the
// shells write or show them. The result is the caller's.
#include <cstddef>
#include <cstdint>
#include <vector>

// `pixels` (width x height) enlarged `scale` times by pixel replication; scale 1 is a copy.
std::vector<uint32_t> ScalePicture(const std::vector<uint32_t>& pixels, int width, int height,
                                   int scale);

// `count` pixels (the top byte ignored) as opaque bytes into `out`: R, G, B with `channels` 3,
// and an alpha of 0xFF after them with `channels` 4; `out` holds count x channels bytes.
void OpaqueBytes(const uint32_t* pixels, size_t count, int channels, uint8_t* out);

// One pixel drawn over white (`overWhite`) and over black (`overBlack`) as the pixel with
// alpha that gives both (0xAARRGGBB): what was blended `a` over the background makes
// w - b = 255 - a in each channel and b = a x colour. Nothing at all (alpha 0) is white.
uint32_t UnblendPixel(uint32_t overWhite, uint32_t overBlack);

// A one-pixel edge around what a transparent picture (0xAARRGGBB) shows, so that it reads
// over any footage: every fully transparent pixel with a visible neighbour (alpha at least
// half, among its eight) becomes opaque, white where those neighbours are dark on average
// and black where they are light; where that leaves a visible pixel with no edge pixel that
// stands out from it, one of its edge pixels turns. Drawn before scaling, the edge is a pixel
// of the panel.
void OutlinePicture(std::vector<uint32_t>& argb, int width, int height);
