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
