#pragma once
// The FreeType face of the panel text (panel_text_freetype.cpp): which face it found.
#include <string>

// The family the panel text is drawn with, or empty when no font was found (or none opened).
const std::string& PanelFontName();
