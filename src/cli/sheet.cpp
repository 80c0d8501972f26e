/*
 * Turns a laid-out sheet into the bytes of a PNG or an SVG. For PNG, EncodeSheet checks the size,
 * has the sheet drawn and passes the picture to EncodeSheetPng; for SVG it collects the cell
 * pictures and hands them to SheetSvgText, which runs them through the same PNG encoder and embeds
 * them as Base64. The encoder first chooses between palette and full colour, then converts one row
 * at a time for libpng, whose output is appended to a vector. Failures come back as false with a
 * text in error, and the output counts only on true.
 */
#include "cli/sheet.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <iterator>
#include <memory>

#include "cli/render.h"
#include "display/surface.h"
#include "text/utf8.h"

namespace {

// libpng reports errors by a long jump back into the writer.
struct PngTarget {
    // Borrowed from the caller of EncodeSheetPng. One PngTarget serves as both the error pointer
    // and the output pointer of libpng, so the callbacks below cast either to this type.
    std::vector<uint8_t>* bytes;
    char message[200];
    std::jmp_buf jump;
};

// libpng requires that an error handler does not return. The message is copied before the jump,
// cut to 199 characters if longer, since the text may not outlive the frames being left.
void PngFailed(png_structp png, png_const_charp message) {
    auto* target = static_cast<PngTarget*>(png_get_error_ptr(png));
    std::snprintf(target->message, sizeof target->message, "%s", message);
    std::longjmp(target->jump, 1);
}

// Given so that warnings are dropped; without a handler libpng prints them to standard error.
void PngWarned(png_structp, png_const_charp) {}

void PngWrite(png_structp png, png_bytep data, size_t size) {
    auto* target = static_cast<PngTarget*>(png_get_io_ptr(png));
    target->bytes->insert(target->bytes->end(), data, data + size);
}

// Nothing is buffered here, but the function has to be passed: given null, libpng falls back to
// its own flush, which takes the output pointer for a stdio file.
void PngFlush(png_structp) {}

// At most 256 colours and their palette numbers, by open addressing: a lookup per change of
// colour along a row costs a multiplication, not a node map's walk.
class ColourIndex {
public:
    // Free slots are marked by number -1 and not by a key, because 0 is a valid colour.
    ColourIndex() { std::fill(std::begin(number_), std::end(number_), -1); }
    // The colour's number, or -1.
    int Find(uint32_t colour) const {
        // The walk ends because free slots remain: ChooseForm adds at most 256 colours to 1024
        // slots.
        for (size_t i = Slot(colour);; i = (i + 1) % kSlots) {
            if (number_[i] < 0 || key_[i] == colour) return number_[i];
        }
    }
    // To be called only after Find gave -1 for the colour; a second entry for it would take up a
    // slot and not be found.
    void Add(uint32_t colour, int number) {
        size_t i = Slot(colour);
        while (number_[i] >= 0) i = (i + 1) % kSlots;
        key_[i] = colour;
        number_[i] = static_cast<int16_t>(number);
    }

private:
    static constexpr size_t kSlots = 1024;  // a quarter full at most
    // The product wraps at 32 bits and its top 10 bits are kept, giving 0 to 1023. A different
    // kSlots therefore needs a different shift.
    static size_t Slot(uint32_t colour) { return (colour * 2654435761u) >> 22; }
    uint32_t key_[kSlots] = {};
    int16_t number_[kSlots];
};

// How the rows are stored: palette numbers, RGB or RGBA bytes.
struct PngForm {
    // With RGB or RGBA, numbers is empty and the palette filled so far goes unused; rows are then
    // made from the picture's own pixels.
    int colorType = PNG_COLOR_TYPE_PALETTE;
    int channels = 1;
    int bitDepth = 8;  // a small palette packs 2, 4 or 8 pixels a byte
    std::vector<png_color> palette;
    std::vector<png_byte> paletteAlpha;
    ColourIndex index;
    std::vector<png_byte> numbers;  // each pixel's palette number, while it fits a palette
};

// Without alpha the top byte is cleared, so pixels that differ in nothing else share one palette
// entry.
uint32_t Kept(uint32_t pixel, bool alpha) {
    return alpha ? pixel : pixel & 0x00FFFFFFu;
}

// The palette and every pixel's number in it, unless the picture has more than 256 colours.
void ChooseForm(const SheetPicture& p, bool alpha, PngForm& form) {
    const size_t count = p.argb.size();
    form.numbers.resize(count);
    for (size_t i = 0; i < count;) {
        const uint32_t raw = p.argb[i];
        const uint32_t px = Kept(raw, alpha);
        int number = form.index.Find(px);
        if (number < 0) {
            // This is the 257th colour: the palette is given up and the numbers found so far are
            // thrown away.
            if (form.palette.size() == 256) {
                form.colorType = alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB;
                form.channels = alpha ? 4 : 3;
                form.numbers.clear();
                return;
            }
            // A colour's number is its place in the palette, so the push_back below has to stay in
            // step with Add.
            number = static_cast<int>(form.palette.size());
            form.index.Add(px, number);
            form.palette.push_back({static_cast<png_byte>(px >> 16), static_cast<png_byte>(px >> 8),
                                    static_cast<png_byte>(px)});
            form.paletteAlpha.push_back(alpha ? static_cast<png_byte>(px >> 24) : 0xFF);
        }
        // Sheets are long runs of one colour: the run takes the number without a lookup.
        do {
            // Runs compare the raw pixels, not the Kept ones. Where just the ignored top byte
            // changes, the run ends and Find returns the same number again.
            form.numbers[i++] = static_cast<png_byte>(number);
        } while (i < count && p.argb[i] == raw);
    }
    const size_t colours = form.palette.size();
    // The smallest depth that holds the highest number: 3 colours need 2 bits, 5 colours already
    // 4.
    form.bitDepth = colours <= 2 ? 1 : colours <= 4 ? 2 : colours <= 16 ? 4 : 8;
}

// One unscaled row as the stored bytes of a scaled one.
void StoredRow(const SheetPicture& p, int y, int scale, const PngForm& form,
               std::vector<png_byte>& row) {
    png_byte* out = row.data();
    if (form.colorType == PNG_COLOR_TYPE_PALETTE) {
        const png_byte* in = form.numbers.data() + static_cast<size_t>(y) * p.width;
        const int depth = form.bitDepth;
        if (depth == 8) {
            for (int x = 0; x < p.width; ++x)
                for (int k = 0; k < scale; ++k) *out++ = in[x];
            return;
        }
        // MSB first, `depth` bits each: a pixel's `scale` copies are one pattern of bits (its
        // number times 1 + 2^depth + 2^(2 depth) ...), at most 4 x 8 bits.
        uint64_t copies = 0;
        // With depth 2 and scale 3 this is binary 010101, so number 2 becomes 101010 in one
        // multiplication. Numbers are below 2^depth, so the copies do not carry into each other.
        for (int k = 0; k < scale; ++k) copies |= uint64_t{1} << (k * depth);
        const int span = depth * scale;
        uint64_t bits = 0;
        int held = 0;
        for (int x = 0; x < p.width; ++x) {
            bits = (bits << span) | (in[x] * copies);
            held += span;
            // Fewer than 8 bits are left after each pixel; older ones stay higher up in bits and
            // the cast cuts them off. At depth 2 and scale 3, numbers 2 and 1 make 101010 010101:
            // the byte 10101001 goes out and 0101 is held.
            for (; held >= 8; held -= 8) *out++ = static_cast<png_byte>(bits >> (held - 8));
        }
        // The last byte is filled from the top and its spare low bits are zero: a held 0101 is
        // stored as 01010000.
        if (held > 0) *out = static_cast<png_byte>(bits << (8 - held));
        return;
    }
    const uint32_t* in = p.argb.data() + static_cast<size_t>(y) * p.width;
    for (int x = 0; x < p.width; ++x) {
        const uint32_t px = in[x];
        // Taken out by shifts, so the order red, green, blue, alpha does not depend on the
        // machine's byte order. With three channels the loop stops before alpha.
        const png_byte bytes[4] = {static_cast<png_byte>(px >> 16), static_cast<png_byte>(px >> 8),
                                   static_cast<png_byte>(px), static_cast<png_byte>(px >> 24)};
        for (int k = 0; k < scale; ++k)
            for (int c = 0; c < form.channels; ++c) *out++ = bytes[c];
    }
}

// The libpng part: only plain data lives in this frame, which a long jump may leave.
bool WriteRows(PngTarget& target, const SheetPicture& p, int scale, bool alpha, const PngForm& form,
               std::vector<png_byte>& row) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &target, PngFailed, PngWarned);
    if (!png) {
        std::snprintf(target.message, sizeof target.message, "out of memory");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    // setjmp gives 0 when first called and non-zero when PngFailed jumps back, so one branch
    // cleans up for both failures. png and info are set before it and not changed until the end,
    // which keeps their values valid after a jump. Objects with destructors, such as row, belong
    // to the caller, because the jump would skip them.
    if (!info || setjmp(target.jump)) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &target, PngWrite, PngFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(p.width * scale),
                 static_cast<png_uint_32>(p.height * scale), form.bitDepth, form.colorType,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (form.colorType == PNG_COLOR_TYPE_PALETTE) {
        png_set_PLTE(png, info, form.palette.data(), static_cast<int>(form.palette.size()));
        // Without this chunk a reader takes the palette entries as opaque.
        if (alpha)
            png_set_tRNS(png, info, form.paletteAlpha.data(),
                         static_cast<int>(form.paletteAlpha.size()), nullptr);
    }
    // A scaled sheet repeats every row `scale` times: against the row above it a repeat is all
    // zeros, and zlib's fastest level finds those and the flat areas at once.
    png_set_compression_level(png, 1);
    png_set_filter(png, 0, PNG_FILTER_UP);
    png_write_info(png, info);
    for (int y = 0; y < p.height; ++y) {
        // The row is converted once and handed to libpng `scale` times.
        StoredRow(p, y, scale, form, row);
        for (int k = 0; k < scale; ++k) png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

// Three bytes make four digits, and a short last group is filled up with =. The single byte 0x4D
// gives v = 0x4D0000, whose first two digits are 19 and 16, so the result is "TQ==".
std::string Base64(const std::vector<uint8_t>& bytes) {
    static const char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        uint32_t v = static_cast<uint32_t>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) v |= static_cast<uint32_t>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) v |= bytes[i + 2];
        out += kDigits[(v >> 18) & 63];
        out += kDigits[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? kDigits[(v >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kDigits[v & 63] : '=';
    }
    return out;
}

// Text for XML: escaped, and characters XML does not allow as spaces.
std::string XmlText(const std::string& utf8) {
    std::string out;
    // Read as unsigned, so the bytes of multi-byte UTF-8 characters are 0x80 and up and pass
    // through unchanged. Tabs and line breaks turn into spaces too.
    for (unsigned char c : utf8) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            default:
                out += c < 0x20 || c == 0x7F ? ' ' : static_cast<char>(c);
        }
    }
    return out;
}

std::string Colour(uint32_t pixel) {
    // Exactly enough for #, six digits and the closing zero. The mask below drops the top byte,
    // which could make the number longer.
    char text[8];
    std::snprintf(text, sizeof text, "#%06X", pixel & 0xFFFFFFu);
    return text;
}

// Used for both the definitions and the references in the SVG, which have to match. The dash keeps
// kind 1, index 12 apart from kind 11, index 2.
std::string CellId(int kind, int index) {
    return "cell" + std::to_string(kind) + "-" + std::to_string(index);
}

const char* RoleName(SheetTextRole role) {
    switch (role) {
        case SheetTextRole::kTitle:
            return "title";
        case SheetTextRole::kCaption:
            return "caption";
        case SheetTextRole::kButtonName:
            return "button";
        default:
            return "ticks";
    }
}

}  // namespace

bool EncodeSheetPng(const SheetPicture& picture, int scale, bool alpha, std::vector<uint8_t>& bytes,
                    std::string& error) {
    bytes.clear();
    if (picture.width <= 0 || picture.height <= 0) {
        error = "an empty picture";
        return false;
    }
    // On the heap, since the colour index alone holds 6 KB of tables.
    auto form = std::make_unique<PngForm>();
    ChooseForm(picture, alpha, *form);
    // One byte a channel, which is the full need at 8 bits; palette rows packed at a smaller depth
    // use just the front part.
    std::vector<png_byte> row(static_cast<size_t>(picture.width) * scale * form->channels);
    PngTarget target{&bytes, {}, {}};
    if (!WriteRows(target, picture, scale, alpha, *form, row)) {
        error = target.message;
        return false;
    }
    return true;
}

bool SheetPngFits(int width, int height, int scale, std::string& error) {
    const std::string why = SheetTooLarge(width, height, scale);
    if (why.empty()) return true;
    error = why + " (a smaller --scale, or SVG, makes it)";
    return false;
}

bool EncodeSheet(Panel& panel, const SheetLayout& layout, SheetForm form, int scale,
                 bool transparent, std::vector<uint8_t>& bytes, std::string& error) {
    if (form == SheetForm::kPng) {
        // The size is tested before DrawComboSheet is called, so a sheet too large for PNG is
        // refused without being drawn.
        return SheetPngFits(layout.width, layout.height, scale, error) &&
               EncodeSheetPng(DrawComboSheet(panel, layout, transparent), scale, transparent, bytes,
                              error);
    }
    std::string svg;
    if (!SheetSvgText(layout, SheetCellPictures(panel, layout, transparent), scale, transparent,
                      svg, error))
        return false;
    bytes.assign(svg.begin(), svg.end());
    return true;
}

bool SheetSvgText(const SheetLayout& layout, const std::vector<SheetCellArt>& cells, int scale,
                  bool transparent, std::string& svg, std::string& error) {
    // These unscaled sizes go into the viewBox, and the scale touches width and height alone: 300
    // by 200 at scale 3 is shown as 900 by 600. Coordinates below are therefore plain layout
    // pixels.
    const std::string w = std::to_string(layout.width), h = std::to_string(layout.height);
    svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\"";
    svg += " width=\"" + std::to_string(layout.width * scale) + "\" height=\"" +
           std::to_string(static_cast<uint64_t>(layout.height) * scale) + "\" viewBox=\"0 0 " + w +
           " " + h + "\">\n";
    // The title text is used twice: here as the document's title, and again in the last loop as
    // visible text.
    for (const SheetText& t : layout.texts) {
        if (t.role == SheetTextRole::kTitle)
            svg += "<title>" + XmlText(Utf8From932(t.text932)) + "</title>\n";
    }
    // Cells stay sharp when the picture is shown larger.
    svg +=
        "<style>image{image-rendering:pixelated;image-rendering:crisp-edges}"
        "text{font-family:'MS UI Gothic','IPAPGothic','IPA P Gothic',sans-serif;"
        "font-size:10px;fill:#000000}</style>\n";
    svg += "<defs>\n";
    for (const SheetCellArt& c : cells) {
        SheetPicture cell{c.width, c.height, c.argb};
        std::vector<uint8_t> png;
        // Encoded at scale 1, since the viewer enlarges the picture. A failure leaves svg half
        // built.
        if (!EncodeSheetPng(cell, 1, transparent, png, error)) return false;
        svg += "<image id=\"" + CellId(c.kind, c.index) + "\" width=\"" + std::to_string(c.width) +
               "\" height=\"" + std::to_string(c.height) +
               "\" xlink:href=\"data:image/png;base64," + Base64(png) + "\"/>\n";
    }
    svg += "</defs>\n";
    // SVG paints in document order, so the background has to come before labels, cells and texts.
    if (!transparent) svg += "<rect width=\"" + w + "\" height=\"" + h + "\" fill=\"#FFFFFF\"/>\n";
    for (const SheetLabel& l : layout.labels) {
        // The frame is the rectangle's outermost pixels, as in the PNG.
        char rect[200];
        // A stroke lies half on either side of its edge. For left 10 and right 30, x is 10.5 and
        // the width 19, so the one-pixel stroke covers 10 to 11 and 29 to 30, inside the
        // rectangle.
        std::snprintf(rect, sizeof rect,
                      "<rect x=\"%.1f\" y=\"%.1f\" width=\"%d\" height=\"%d\" fill=\"%s\" "
                      "stroke=\"%s\" stroke-width=\"1\"/>\n",
                      l.rect.left + 0.5, l.rect.top + 0.5, l.rect.right - l.rect.left - 1,
                      l.rect.bottom - l.rect.top - 1, Colour(l.fill).c_str(),
                      Colour(kSheetLabelFrame).c_str());
        svg += rect;
    }
    // A cell shown many times is embedded once above and merely referred to here.
    for (const SheetCellPlace& c : layout.cells) {
        svg += "<use xlink:href=\"#" + CellId(c.kind, c.index) + "\" x=\"" + std::to_string(c.x) +
               "\" y=\"" + std::to_string(c.y) + "\"/>\n";
    }
    for (const SheetText& t : layout.texts) {
        char place[160];
        // The text is anchored at the middle of its rectangle. Dividing by 2.0 keeps the half
        // pixel: left 10 and right 31 give 20.5.
        std::snprintf(place, sizeof place,
                      "<text class=\"%s\" x=\"%.1f\" y=\"%.1f\" text-anchor=\"middle\" "
                      "dominant-baseline=\"central\">",
                      RoleName(t.role), (t.rect.left + t.rect.right) / 2.0,
                      (t.rect.top + t.rect.bottom) / 2.0);
        svg += place + XmlText(Utf8From932(t.text932)) + "</text>\n";
    }
    svg += "</svg>\n";
    return true;
}
