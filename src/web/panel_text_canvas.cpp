// The panel's text face for the web page: one line of code page 932 text drawn with the
// browser's Canvas 2D in the page's panel font (IPA P Gothic, shipped beside the page), black,
// centred both ways and clipped to its rectangle. The page's panelTextMask (main.js) draws
// the text into a scratch canvas of the rectangle's size and gives back one byte a pixel,
// 1 where the glyphs cover at least half of it: a one-bit picture like the program's
// draft-quality panel font, so that the strips hold only black and their own colour.
#include <emscripten.h>

#include <string>
#include <vector>

#include "display/panel_text.h"
#include "text/text.h"
#include "text/utf8.h"

// clang-format off
EM_JS(void, PanelTextMask, (const char* utf8, int width, int height, unsigned char* mask), {
    Module["panelTextMask"](UTF8ToString(utf8), width, height,
                            HEAPU8.subarray(mask, mask + width * height));
});
// clang-format on

void DrawPanelText(Surface& target, Rect r, const char* text932, uint32_t) {
    // The strip under the text already has the background colour: only the glyphs are drawn.
    if (!target.pixels || !text932 || !text932[0]) return;
    const int width = r.right - r.left, height = r.bottom - r.top;
    if (width <= 0 || height <= 0) return;
    char16_t* wide = ToWide(text932);
    if (!wide) return;
    std::string utf8 = Utf16ToUtf8(wide);
    FreeText(wide);
    std::vector<unsigned char> mask(static_cast<size_t>(width) * height, 0);
    PanelTextMask(utf8.c_str(), width, height, mask.data());
    for (int y = 0; y < height; ++y) {
        int ty = r.top + y;
        if (ty < 0 || ty >= target.height) continue;
        for (int x = 0; x < width; ++x) {
            int tx = r.left + x;
            if (tx < 0 || tx >= target.width) continue;
            if (mask[static_cast<size_t>(y) * width + x]) *PixelAt(target, tx, ty) = 0;
        }
    }
}

// The page loads the font before the first playback; nothing to open here.
void OpenPanelFont() {}
void ClosePanelFont() {}
