#pragma once
// The 46 cells of the sprite sheet in the order the skin loader fills them, as a list for tests.
#include <iterator>
#include <vector>

#include "display/sprite_sheet.h"

using Cell = SheetCell;

inline std::vector<Cell> AllCells() {
    return std::vector<Cell>(std::begin(kSheetCells), std::end(kSheetCells));
}
