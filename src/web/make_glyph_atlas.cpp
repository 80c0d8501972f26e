// kazanami-glyph-atlas: the page's glyph atlas, made at build time by kazanami-cli's own text
// face (FreeType with the font that fontconfig finds for the panel) for every unit that code
// page 932 spells.
//   kazanami-glyph-atlas SITE [--family NAME]
// writes SITE/glyphs/XX.bin (one block a file, XX its high byte in hexadecimal; the format is
// glyph_atlas.cpp's) and SITE/glyphs.js, the module that tells the page the font's cell and
// which blocks there are. With --family, a font of another family is refused (the page ships
// that font's licence). Exit status 1, with a message, when no font is found or a glyph does
// not fit the atlas; a file is only rewritten when its bytes change.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "display/panel_text.h"
#include "display/panel_text_freetype.h"
#include "web/glyph_atlas.h"

namespace {

bool WriteIfChanged(const std::string& path, const std::vector<uint8_t>& bytes) {
    {
        std::ifstream in(path, std::ios::binary);
        if (in) {
            std::vector<uint8_t> old((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
            if (old == bytes) return true;
        }
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "kazanami-glyph-atlas: %s\n", message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && !(argc == 4 && std::strcmp(argv[2], "--family") == 0))
        return Fail("usage: kazanami-glyph-atlas SITE [--family NAME]");
    const std::string site = argv[1];
    OpenPanelFont();
    if (PanelFontName().empty()) return Fail("no panel font: the page would have no text");
    if (argc == 4 && PanelFontName() != argv[3]) {
        return Fail("the panel font found is " + PanelFontName() + ", not " + argv[3] +
                    ", whose licence the page ships");
    }
    std::error_code error;
    std::filesystem::create_directories(site + "/glyphs", error);
    if (error) return Fail("cannot make " + site + "/glyphs: " + error.message());
    std::map<int, std::vector<AtlasGlyph>> blocks;
    for (char16_t unit : UnitsOf932()) {
        PanelGlyph measured, drawn;
        if (!PanelFontGlyph(unit, false, measured)) continue;
        if (!PanelFontGlyph(unit, true, drawn)) return Fail("a glyph measures but does not draw");
        if (drawn.advance != measured.advance)
            return Fail("a glyph advances differently drawn than measured");
        blocks[GlyphBlockOf(unit)].push_back(AtlasGlyphOf(unit, drawn));
    }
    std::string list;
    for (const auto& [block, glyphs] : blocks) {
        const std::vector<uint8_t> bytes = EncodeGlyphBlock(block, glyphs);
        if (bytes.empty()) return Fail("a glyph does not fit the atlas");
        char name[16];
        std::snprintf(name, sizeof name, "%02x.bin", block);
        if (!WriteIfChanged(site + "/glyphs/" + name, bytes))
            return Fail("cannot write " + site + "/glyphs/" + name);
        list += (list.empty() ? "" : ", ") + std::to_string(block);
    }
    const PanelCell cell = PanelFontCell();
    const std::string module =
        "// Written by kazanami-glyph-atlas: the panel font's cell and the blocks of glyphs/.\n"
        "export const glyphAtlas = { font: '" +
        PanelFontName() + "', ascent: " + std::to_string(cell.ascent) +
        ", height: " + std::to_string(cell.height) + ", blocks: [" + list + "] };\n";
    if (!WriteIfChanged(site + "/glyphs.js", std::vector<uint8_t>(module.begin(), module.end())))
        return Fail("cannot write " + site + "/glyphs.js");
    std::printf("kazanami-glyph-atlas: %zu blocks of %s\n", blocks.size(), PanelFontName().c_str());
    ClosePanelFont();
    return 0;
}
