#pragma once
// The 46 cells of the sprite sheet in the order the skin loader fills them: each lever
// direction large then small, then for each button the four button kinds.
#include <vector>

#include "display/sprite_sheet.h"

struct Cell {
    int kind;
    int index;
};

inline std::vector<Cell> AllCells() {
    std::vector<Cell> cells;
    for (int n = 1; n <= 9; ++n)
        cells.push_back({kLargeLever, n}), cells.push_back({kSmallLever, n});
    for (int n = 0; n <= 6; ++n)
        for (int kind = kLargeReleasedButton; kind <= kSmallPressedButton; ++kind)
            cells.push_back({kind, n});
    return cells;
}
