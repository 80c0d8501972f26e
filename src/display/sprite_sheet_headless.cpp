// The sprite sheet's memory without a platform: a heap block of this module.
#include <vector>

#include "display/sprite_sheet.h"

namespace {
std::vector<uint32_t> sheetMemory;
}  // namespace

void CreateSheetSurface(void*, Rect rect) {
    const int w = rect.right - rect.left;
    const int h = rect.bottom - rect.top;
    sheetMemory.assign(static_cast<size_t>(w) * h, kWhitePixel);
    spriteSheet.image = Surface{sheetMemory.data(), w, h, w};
}

void ReleaseSheetSurface() {
    spriteSheet.image = Surface{};
    sheetMemory.clear();
}
