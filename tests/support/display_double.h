#pragma once
// Native doubles of the display's platform face for unit tests: heap memory stands in for
// the DIB sections, each built-in cell is painted with a pattern unique to its kind, index
// and pixel position, and texts and presents are recorded instead of rasterised.
#include <cstdint>
#include <string>
#include <vector>

#include "display/surface.h"

struct DisplayTextCall {
    Rect rect;
    std::string text;  // code page 932 bytes as given
    uint32_t backgroundColorRef;
};

struct DisplayDouble {
    int panelWidth = 306;  // the panel's client size that SetUpDisplay "measures"
    int panelHeight = 98;
    std::vector<DisplayTextCall> texts;
    int presents = 0;
    int paints = 0;
    std::vector<int> builtinCellsDrawn;  // kind * 16 + index, in drawing order
};
extern DisplayDouble displayDouble;

// The pixel the doubles paint at (dx, dy) of the cell; a skin's cells set bit 23 as well.
constexpr uint32_t DoubleCellPixel(int kind, int index, int dx, int dy) {
    return (static_cast<uint32_t>(kind * 16 + index) << 16) | (static_cast<uint32_t>(dy) << 8) |
           static_cast<uint32_t>(dx);
}
inline constexpr uint32_t kDoubleSkinBit = 0x00800000;
