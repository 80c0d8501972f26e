#pragma once
// kazanami-cli sheet: a command's sheet (display/combo_sheet.h) as a file's bytes. PNG through
// libpng, the picture enlarged `scale` times by pixel replication (indexed colour where the
// picture has at most 256 colours, the same pixels either way); SVG as text, each cell used
// embedded once as a PNG image (a data: URI) and every text a real SVG text element, scaled
// by its size, not by its pixels. The caller writes the bytes (whole or not at all, through
// output_file.h or output_folder.h).
#include <string>
#include <vector>

#include "display/combo_sheet.h"

// Whether a PNG sheet of an unscaled width x height fits once scaled (SheetTooLarge); if not,
// says so (without a path: the caller says which sheet).
[[nodiscard]] bool SheetPngFits(int width, int height, int scale, std::string& error);
// The forms of a sheet's file.
enum class SheetForm { kPng, kSvg, kNone };

// The file of a laid-out sheet as `form` (PNG or SVG); with `transparent` no background. A PNG
// past kSheetMaxPixels is refused before anything is drawn (SheetPngFits's reason); otherwise
// false only with libpng's reason.
[[nodiscard]] bool EncodeSheet(Panel& panel, const SheetLayout& layout, SheetForm form, int scale,
                               bool transparent, std::vector<uint8_t>& bytes, std::string& error);

// An SVG sheet's text; the cells are SheetCellPictures of the same layout (false with libpng's
// reason for a cell).
[[nodiscard]] bool SheetSvgText(const SheetLayout& layout, const std::vector<SheetCellArt>& cells,
                                int scale, bool transparent, std::string& svg, std::string& error);

// A PNG file's bytes of an unscaled picture, `scale` times larger (false with libpng's reason).
[[nodiscard]] bool EncodeSheetPng(const SheetPicture& picture, int scale, bool alpha,
                                  std::vector<uint8_t>& bytes, std::string& error);
