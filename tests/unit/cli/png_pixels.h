#pragma once
// A PNG file's pixels as the tests of kazanami-cli's pictures read them: 0xAARRGGBB, top row
// first, through libpng; empty pixels when the file is no PNG.
#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

struct PngPixels {
    int width = 0, height = 0;
    std::vector<uint32_t> argb;
};

inline PngPixels ReadPng(const std::string& path) {
    PngPixels d;
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) return d;
    png.format = PNG_FORMAT_BGRA;  // 0xAARRGGBB in little-endian memory
    d.width = static_cast<int>(png.width);
    d.height = static_cast<int>(png.height);
    d.argb.resize(static_cast<size_t>(d.width) * d.height);
    if (!png_image_finish_read(&png, nullptr, d.argb.data(), 0, nullptr)) d.argb.clear();
    return d;
}
