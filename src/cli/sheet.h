#pragma once
// kazanami-cli sheet: writing a command's sheet (display/combo_sheet.h) as a file. PNG through
// libpng, the picture enlarged `scale` times by pixel replication (indexed colour where the
// picture has at most 256 colours, the same pixels either way); SVG as text, each cell used
// embedded once as a PNG image (a data: URI) and every text a real SVG text element, scaled
// by its size, not by its pixels. Files are written whole or not at all (output_file.h);
// failures return false with a reason naming the file.
#include <string>
#include <vector>

#include "display/combo_sheet.h"

// Whether a PNG sheet of an unscaled width x height fits once scaled (SheetTooLarge); if not,
// says so naming `path`.
[[nodiscard]] bool SheetPngFits(const std::string& path, int width, int height, int scale,
                                std::string& error);

// `picture` is unscaled, 0xAARRGGBB; with `alpha` the PNG keeps its transparency, else it is
// written opaque.
[[nodiscard]] bool WriteSheetPng(const std::string& path, const SheetPicture& picture, int scale,
                                 bool alpha, std::string& error);

// The cells are SheetCellPictures of the same layout; `transparent` leaves out the white
// background.
[[nodiscard]] bool WriteSheetSvg(const std::string& path, const SheetLayout& layout,
                                 const std::vector<SheetCellArt>& cells, int scale,
                                 bool transparent, std::string& error);

// A PNG file's bytes of an unscaled picture, `scale` times larger (false with libpng's reason).
[[nodiscard]] bool EncodeSheetPng(const SheetPicture& picture, int scale, bool alpha,
                                  std::vector<uint8_t>& bytes, std::string& error);
