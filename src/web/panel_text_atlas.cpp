// The panel's text face for the web page: the glyph atlas (glyph_atlas.h), which holds the
// glyphs that kazanami-cli's FreeType face draws, so that the page's strips and sheets have
// kazanami-cli's pixels. The page loads the blocks a text needs before it plays it.
#include "display/panel_text.h"
#include "web/glyph_atlas.h"

void DrawPanelText(Surface& target, Rect r, const char* text932, uint32_t) {
    // The strip under the text already has the background colour: only the glyphs are drawn.
    DrawAtlasText(target, r, text932);
}

int PanelTextWidth(const char* text932) {
    return AtlasTextWidth(text932);
}

// The page hands the atlas its cell and blocks; nothing to open here.
void OpenPanelFont() {}
void ClosePanelFont() {}
