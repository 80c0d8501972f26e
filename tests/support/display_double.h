#pragma once
// Recording doubles of the display's icon and text faces for unit tests: each cell is painted
// with a pattern unique to its kind, index and pixel position (a skin's with bit 23 as well),
// the built-in cells drawn and the texts are recorded instead of rasterised. The memory is the
// headless face's (the panel record's headless size).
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
    std::vector<DisplayTextCall> texts;
    std::vector<int> builtinCellsDrawn;  // kind * 16 + index, in drawing order
};
extern DisplayDouble displayDouble;

// The pixel the doubles paint at (dx, dy) of the cell; a skin's cells set bit 23 as well.
constexpr uint32_t DoubleCellPixel(int kind, int index, int dx, int dy) {
    return (static_cast<uint32_t>(kind * 16 + index) << 16) | (static_cast<uint32_t>(dy) << 8) |
           static_cast<uint32_t>(dx);
}
inline constexpr uint32_t kDoubleSkinBit = 0x00800000;

// A skin module of these tests points at its strings: 30, 31 and the names of buttons 0..6
// (null: none).
struct DoubleSkin {
    const char* filterSet;
    const char* exemptions;
    const char* buttonNames[7];
};
