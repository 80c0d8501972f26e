// PNG icon images through libpng's progressive reader, fed in small pieces and stopped as soon
// as the last row is in. A hostile image can hide any amount of compressed data after its rows
// (libpng's other readers inflate it all before they return), so the work here is bounded by
// the image's own size: at most kMaxPngIconBytes of input, at most 256x256 pixels of output,
// and no ancillary chunk is decompressed (text, profiles and the like are skipped unread; the
// samples are used as stored, 16-bit ones scaled to 8).
#include <png.h>

#include <csetjmp>
#include <cstring>

#include "skinfile/icon_image.h"

namespace {

// The Adam7 passes' first column and row.
constexpr int kPassX[7] = {0, 4, 0, 2, 0, 1, 0};
constexpr int kPassY[7] = {0, 0, 4, 0, 2, 0, 1};

struct PngRead {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int lastPass = 0;  // the last pass with pixels (0 for an image without interlacing)
    bool tooLarge = false;
    bool done = false;  // the last row of the last pass is in
    std::vector<uint8_t> bgra;
    char message[128] = "";
};

PngRead* ReadOf(png_structp png) {
    return static_cast<PngRead*>(png_get_progressive_ptr(png));
}

void OnError(png_structp png, png_const_charp message) {
    auto* read = static_cast<PngRead*>(png_get_error_ptr(png));
    std::strncpy(read->message, message, sizeof read->message - 1);
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

void OnInfo(png_structp png, png_infop info) {
    PngRead* read = ReadOf(png);
    read->width = png_get_image_width(png, info);
    read->height = png_get_image_height(png, info);
    if (read->width > kMaxIconSide || read->height > kMaxIconSide) {
        read->tooLarge = true;
        png_error(png, "too large");
    }
    // Every format becomes 8-bit BGRA, which is 0xAARRGGBB in a little-endian 32-bit word.
    png_set_expand(png);
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_bgr(png);
    if (png_get_interlace_type(png, info) == PNG_INTERLACE_ADAM7) {
        for (int pass = 0; pass < 7; ++pass) {
            if (read->width > static_cast<png_uint_32>(kPassX[pass]) &&
                read->height > static_cast<png_uint_32>(kPassY[pass]))
                read->lastPass = pass;
        }
    }
    (void)png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<size_t>(read->width) * 4)
        png_error(png, "unexpected row format");
    read->bgra.assign(static_cast<size_t>(read->width) * read->height * 4, 0);
}

void OnRow(png_structp png, png_bytep row, png_uint_32 rowNumber, int pass) {
    PngRead* read = ReadOf(png);
    if (rowNumber >= read->height) return;
    if (row)
        png_progressive_combine_row(
            png, read->bgra.data() + static_cast<size_t>(rowNumber) * read->width * 4, row);
    if (rowNumber + 1 == read->height && pass == read->lastPass) read->done = true;
}

// Feeds the image until its last row is in. Only plain data lives in this frame, so that
// libpng's error jump back into it leaves nothing half-built.
bool Feed(png_structp png, png_infop info, ByteSpan image, PngRead* read) {
    if (setjmp(png_jmpbuf(png))) return false;
    // Everything but IHDR, PLTE, tRNS, IDAT and IEND is skipped without being looked at.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_set_progressive_read_fn(png, read, OnInfo, OnRow, nullptr);
    // Small pieces: after the last row at most one piece more is looked at.
    constexpr size_t kPiece = 512;
    for (size_t at = 0; at < image.size && !read->done; at += kPiece) {
        size_t n = image.size - at < kPiece ? image.size - at : kPiece;
        png_process_data(png, info, const_cast<png_bytep>(image.data + at), n);
    }
    if (!read->done) std::strncpy(read->message, "cut short", sizeof read->message - 1);
    return read->done;
}

}  // namespace

bool DecodePngIcon(ByteSpan image, IconPicture& picture, std::string& error) {
    picture = IconPicture{};
    if (image.size > kMaxPngIconBytes) {
        error = "PNG icon image larger than 1 MiB";
        return false;
    }
    PngRead read;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &read, OnError, OnWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = info && Feed(png, info, image, &read);
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    if (!ok) {
        error = read.tooLarge ? "PNG icon image with an impossible size"
                              : std::string("damaged PNG icon image: ") + read.message;
        return false;
    }
    picture.width = static_cast<int>(read.width);
    picture.height = static_cast<int>(read.height);
    picture.alpha = true;
    picture.color.resize(static_cast<size_t>(picture.width) * picture.height);
    picture.mask.assign(picture.color.size(), 0);
    for (size_t i = 0; i < picture.color.size(); ++i) {
        const uint8_t* q = read.bgra.data() + 4 * i;
        picture.color[i] = (static_cast<uint32_t>(q[3]) << 24) |
                           (static_cast<uint32_t>(q[2]) << 16) |
                           (static_cast<uint32_t>(q[1]) << 8) | q[0];
    }
    return true;
}
