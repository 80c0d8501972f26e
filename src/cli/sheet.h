#pragma once
// A combo on one picture: the steps of a playback (render.h's RecordSteps: the frame stepper
// and the panel's own history rule) laid out in rows, each step the panel's large lever cell
// and the large cells of the buttons held, its number of ticks under it, the captions as
// labels in their colour over the steps they cover, the title on top. Written as PNG (libpng)
// or as SVG text with the cells embedded as PNG images and the texts as SVG text. The cells
// come from the sprite sheet as it stands (so a skin applies); with a transparent background
// they are drawn over black and over white and the two compared for their alpha. Failures
// return false with a reason naming the file.
#include <cstdint>
#include <string>
#include <vector>

#include "cli/render.h"
#include "display/surface.h"

struct SheetOptions {
    int scale = 2;             // pixel replication (PNG), or the size the SVG is shown at
    bool transparent = false;  // no background: alpha 0 around the cells and texts
    int width = 1024;          // the widest a picture gets, in its own (scaled) pixels
};

// Where everything stands, in unscaled pixels.
struct SheetCellPlace {
    int kind, index;
    int x, y;
};
struct SheetText {
    Rect rect;               // the text is centred in it
    std::string text932;
    bool label = false;      // a caption label: `fill` under the text and a thin frame
    uint32_t fill = 0;       // 0x00RRGGBB
};
struct SheetLayout {
    int width = 0, height = 0;
    std::vector<SheetCellPlace> cells;
    std::vector<SheetText> texts;
};

// Rows that wrap before `maxWidth` unscaled pixels (a step wider than that stands alone).
SheetLayout LayOutSheet(const StepList& steps, int maxWidth);

// The picture as 0xAARRGGBB pixels, unscaled, from the current sprite sheet.
std::vector<uint32_t> DrawSheet(const SheetLayout& layout, bool transparent);

[[nodiscard]] bool WriteSheetPng(const std::string& path, const SheetLayout& layout,
                                 const SheetOptions& options, std::string& error);
[[nodiscard]] bool WriteSheetSvg(const std::string& path, const SheetLayout& layout,
                                 const SheetOptions& options, std::string& error);

// The steps as text for wikis and tests: a header line, then one tab-separated line a step
// (tick, ticks, lever, held buttons as numbers joined by '+' or '-', the caption as
// "#RRGGBB text" or '-').
std::string StepsText(const StepList& steps);
