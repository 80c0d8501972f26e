#pragma once
// Pictures held as plain pixel vectors (0x00RRGGBB or 0xAARRGGBB, top row first), as the
// shells write or show them. The result is the caller's.
#include <cstdint>
#include <vector>

// `pixels` (width x height) enlarged `scale` times by pixel replication; scale 1 is a copy.
std::vector<uint32_t> ScalePicture(const std::vector<uint32_t>& pixels, int width, int height,
                                   int scale);
