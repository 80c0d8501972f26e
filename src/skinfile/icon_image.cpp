/*
 * Turns a stored device-independent bitmap icon into top-down pixels plus a one-byte-per-pixel
 * mask. The header is checked first, then the offsets of palette, colour rows and mask rows are
 * worked out from it and compared with the image's size, and only then are pixels read. Whether a
 * 32-bit picture uses alpha or its mask is known only after the whole pixel loop, so that choice
 * comes last.
 */
#include "skinfile/icon_image.h"

#include <cstring>

namespace {

uint32_t Le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint32_t Le16(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8);
}

}  // namespace

bool IsPngImage(ByteSpan image) {
    // The signature has a line feed, a carriage return and a byte above 127, so the comparison is
    // on raw bytes, after the length check.
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    return image.size >= 8 && std::memcmp(image.data, kSignature, 8) == 0;
}

bool DecodeDibIcon(ByteSpan image, IconPicture& picture, std::string& error) {
    picture = IconPicture{};
    if (image.size < 40) {
        error = "icon image cut short";
        return false;
    }
    const uint8_t* p = image.data;
    uint32_t headerSize = Le32(p);
    int32_t width = static_cast<int32_t>(Le32(p + 4));
    int32_t doubleHeight = static_cast<int32_t>(Le32(p + 8));
    uint32_t planes = Le16(p + 12);
    uint32_t bits = Le16(p + 14);
    uint32_t compression = Le32(p + 16);
    uint32_t colorsUsed = Le32(p + 32);
    if (headerSize < 40 || headerSize > image.size) {
        error = "icon image with an unknown header";
        return false;
    }
    // The height counts the colour rows and the mask rows; bottom-up only.
    if (width <= 0 || width > kMaxIconSide || doubleHeight <= 0 ||
        doubleHeight > 2 * kMaxIconSide || doubleHeight % 2 != 0 || planes != 1) {
        error = "icon image with an impossible size";
        return false;
    }
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) {
        error = "icon image with an unsupported colour depth";
        return false;
    }
    if (compression != 0) {
        error = "compressed icon image";
        return false;
    }
    const int w = width;
    const int h = doubleHeight / 2;
    size_t paletteSize = 0;
    if (bits <= 8) {
        // A count of zero means the full palette, 16 entries at 4 bits; a count above the depth's
        // maximum is cut to it, so it cannot push the colour rows further along.
        paletteSize = colorsUsed == 0 || colorsUsed > (1u << bits) ? (1u << bits) : colorsUsed;
    }
    // Rows are padded to whole 32-bit words: 17 pixels at 4 bits are 68 bits, which round up to 3
    // words, or 12 bytes. The mask row of the same width takes 4.
    const size_t colorStride = ((static_cast<size_t>(w) * bits + 31) / 32) * 4;
    const size_t maskStride = ((static_cast<size_t>(w) + 31) / 32) * 4;
    const size_t paletteAt = headerSize;
    const size_t colorAt = paletteAt + paletteSize * 4;
    const size_t maskAt = colorAt + colorStride * h;
    const size_t end = maskAt + maskStride * h;
    // A 32-bit image with alpha may come without its mask; every other needs it.
    const bool maskPresent = end <= image.size;
    // Colour rows must be complete at every depth. A 32-bit image without its mask passes here for
    // now, and is judged again once its alpha bytes have been seen.
    if (maskAt > image.size || (!maskPresent && bits != 32)) {
        error = "icon image cut short";
        return false;
    }
    picture.width = w;
    picture.height = h;
    picture.color.assign(static_cast<size_t>(w) * h, 0);
    picture.mask.assign(static_cast<size_t>(w) * h, 0);
    bool anyAlpha = false;
    for (int y = 0; y < h; ++y) {
        // Stored rows run bottom to top, so with 32 rows the picture's row 0 comes from stored row
        // 31. The mask is flipped the same way to stay aligned.
        const uint8_t* row = p + colorAt + colorStride * (h - 1 - y);
        const uint8_t* maskRow = p + maskAt + maskStride * (h - 1 - y);
        for (int x = 0; x < w; ++x) {
            uint32_t c = 0;
            if (bits <= 8) {
                uint32_t index = 0;
                if (bits == 8) {
                    index = row[x];
                } else if (bits == 4) {
                    // The left pixel of each pair sits in the high four bits: x = 0 shifts by 4, x
                    // = 1 by 0.
                    index = (row[x / 2] >> (x % 2 ? 0 : 4)) & 0xF;
                } else {
                    index = (row[x / 8] >> (7 - x % 8)) & 1;
                }
                // An index past a short palette reads as black, as the platform does.
                if (index < paletteSize) {
                    const uint8_t* q = p + paletteAt + index * 4;
                    c = (static_cast<uint32_t>(q[2]) << 16) | (static_cast<uint32_t>(q[1]) << 8) |
                        q[0];
                }
            } else if (bits == 24) {
                const uint8_t* q = row + x * 3;
                c = (static_cast<uint32_t>(q[2]) << 16) | (static_cast<uint32_t>(q[1]) << 8) | q[0];
            } else {
                c = Le32(row + x * 4);
                if (c >> 24) anyAlpha = true;
            }
            size_t i = static_cast<size_t>(y) * w + x;
            picture.color[i] = c;
            picture.mask[i] = maskPresent ? (maskRow[x / 8] >> (7 - x % 8)) & 1 : 0;
        }
    }
    if (bits == 32) {
        if (anyAlpha) {
            picture.alpha = true;
        } else {
            // With every alpha byte zero, taking alpha at its word would make the whole picture
            // invisible. The mask decides instead, so here it has to be present.
            if (!maskPresent) {
                error = "icon image cut short";
                return false;
            }
            for (uint32_t& c : picture.color) c &= 0x00FFFFFFu;
        }
    }
    return true;
}
