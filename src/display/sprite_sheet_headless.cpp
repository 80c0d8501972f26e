// The sprite sheet's memory without a platform: a heap block that the sheet's image owns
// from its creation to its release.
#include <cstddef>
#include <new>

#include "display/sprite_sheet.h"

void CreateSheetSurface(SpriteSheet& sheet, void*, Rect rect) {
    ReleaseSheetSurface(sheet);
    const int w = rect.right - rect.left;
    const int h = rect.bottom - rect.top;
    const size_t count = static_cast<size_t>(w) * h;
    auto* pixels = new (std::nothrow) uint32_t[count];
    if (!pixels) return;
    for (size_t i = 0; i < count; ++i) pixels[i] = kWhitePixel;
    sheet.image = Surface{pixels, w, h, w};
}

void ReleaseSheetSurface(SpriteSheet& sheet) {
    delete[] sheet.image.pixels;
    sheet.image = Surface{};
}
