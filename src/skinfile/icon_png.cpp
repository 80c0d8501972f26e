// PNG icon images through libpng's simplified reader.
#include <png.h>

#include "skinfile/icon_image.h"

bool DecodePngIcon(ByteSpan image, IconPicture& picture, std::string& error) {
    picture = IconPicture{};
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, image.data, image.size)) {
        error = std::string("damaged PNG icon image: ") + png.message;
        return false;
    }
    if (png.width == 0 || png.height == 0 || png.width > kMaxIconSide ||
        png.height > kMaxIconSide) {
        png_image_free(&png);
        error = "PNG icon image with an impossible size";
        return false;
    }
    // BGRA in memory is 0xAARRGGBB in a little-endian 32-bit word.
    png.format = PNG_FORMAT_BGRA;
    std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, bytes.data(), 0, nullptr)) {
        error = std::string("damaged PNG icon image: ") + png.message;
        png_image_free(&png);
        return false;
    }
    picture.width = static_cast<int>(png.width);
    picture.height = static_cast<int>(png.height);
    picture.alpha = true;
    picture.color.resize(static_cast<size_t>(picture.width) * picture.height);
    picture.mask.assign(picture.color.size(), 0);
    for (size_t i = 0; i < picture.color.size(); ++i) {
        const uint8_t* q = bytes.data() + 4 * i;
        picture.color[i] = (static_cast<uint32_t>(q[3]) << 24) |
                           (static_cast<uint32_t>(q[2]) << 16) |
                           (static_cast<uint32_t>(q[1]) << 8) | q[0];
    }
    return true;
}
