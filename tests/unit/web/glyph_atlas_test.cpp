// The page's glyph atlas: made from kazanami-cli's FreeType face, it draws every character that
// code page 932 spells with the same pixels, alone and in lines cut by their rectangle and by
// the surface; a damaged block file is refused whole, and the blocks a text still needs are
// named.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "display/panel_text.h"
#include "display/panel_text_freetype.h"
#include "text/text.h"
#include "text/utf8.h"
#include "web/glyph_atlas.h"

namespace {

struct Picture {
    std::vector<uint32_t> pixels;
    Surface surface;
    Picture(int width, int height) : pixels(static_cast<size_t>(width) * height, kWhitePixel) {
        surface = Surface{pixels.data(), width, height, width};
    }
};

std::string To932(const std::u16string& text) {
    char* bytes = ToMultiByte(text.c_str());
    std::string out = bytes ? bytes : "";
    FreeText(bytes);
    return out;
}

// The atlas of the whole font, made as kazanami-glyph-atlas makes it.
std::map<int, std::vector<uint8_t>> WholeAtlas() {
    std::map<int, std::vector<AtlasGlyph>> glyphs;
    for (char16_t unit : UnitsOf932()) {
        PanelGlyph glyph;
        if (PanelFontGlyph(unit, true, glyph))
            glyphs[GlyphBlockOf(unit)].push_back(AtlasGlyphOf(unit, glyph));
    }
    std::map<int, std::vector<uint8_t>> files;
    for (const auto& [block, list] : glyphs) files[block] = EncodeGlyphBlock(block, list);
    return files;
}

class GlyphAtlas : public ::testing::Test {
protected:
    void SetUp() override {
        OpenPanelFont();
        if (PanelFontName().empty()) GTEST_SKIP() << "no panel font on this machine";
        ClearGlyphAtlas();
        SetGlyphAtlasCell(PanelFontCell());
        for (const auto& [block, bytes] : WholeAtlas()) {
            ASSERT_FALSE(bytes.empty()) << block;
            ASSERT_TRUE(LoadGlyphBlock(block, bytes.data(), bytes.size())) << block;
        }
    }
    void TearDown() override { ClosePanelFont(); }

    // Both faces' pictures of `text932` in `r` of a surface of width x height.
    static void ExpectSame(const std::string& text932, int width, int height, Rect r) {
        Picture cli(width, height), page(width, height);
        DrawPanelText(cli.surface, r, text932.c_str(), kWhiteColorRef);
        DrawAtlasText(page.surface, r, text932.c_str());
        EXPECT_EQ(page.pixels, cli.pixels) << Utf8From932(text932);
    }
};

TEST_F(GlyphAtlas, DrawsEveryCharacterOf932AsKazanamiCli) {
    const std::vector<char16_t> units = UnitsOf932();
    // Latin, half-width katakana, kana, kanji, the NEC and IBM extensions, the user area.
    for (char16_t unit :
         {u'A', u'1', u'\uFF71', u'\u3042', u'\u6CE2', u'\u2460', u'\u7E8A', u'\uE000'})
        EXPECT_NE(std::find(units.begin(), units.end(), unit), units.end()) << int(unit);
    int drawn = 0;
    for (char16_t unit : units) {
        const std::string text = To932(std::u16string(1, unit));
        ASSERT_FALSE(text.empty()) << int(unit);
        Picture cli(24, 16);
        DrawPanelText(cli.surface, Rect{0, 0, 24, 16}, text.c_str(), kWhiteColorRef);
        for (uint32_t p : cli.pixels) drawn += p == 0;
        ExpectSame(text, 24, 16, Rect{0, 0, 24, 16});
        if (HasFailure()) break;
    }
    EXPECT_GT(drawn, 50000);  // the font really drew
}

TEST_F(GlyphAtlas, DrawsLinesAsKazanamiCliCutByTheirRectangleAndTheSurface) {
    const struct {
        std::u16string text;
        int width, height;
        Rect r;
    } cases[] = {
        {u"Fireball", 192, 10, {0, 0, 192, 10}},
        {u"波動拳 Hadoken! ｱｲｳ", 192, 10, {0, 0, 192, 10}},
        {u"\"Quarter circle forward\" 1", 100, 10, {200, 0, 300, 10}},
        // Wider than its strip: cut on both sides; taller cell than the strip: cut above and below.
        {u"The quick brown fox jumps over the lazy dog 0123456789", 120, 10, {10, 0, 110, 10}},
        {u"昇龍拳", 60, 20, {5, 4, 55, 10}},
        // A rectangle partly off the surface.
        {u"あいうえおかきくけこ", 40, 8, {-20, -3, 60, 9}},
    };
    for (const auto& c : cases) ExpectSame(To932(c.text), c.width, c.height, c.r);
}

TEST(GlyphAtlasFiles, ADamagedBlockIsRefusedWholeAndLeavesTheBlockAsItWas) {
    ClearGlyphAtlas();
    SetGlyphAtlasCell(PanelCell{9, 10});
    // Two glyphs of block 0x30: 'あ' 2x2 with a picture, 'い' with none.
    AtlasGlyph a{u'\u3042', 0, 8, 2, 2, 3, {0xC0, 0x40}};
    AtlasGlyph i{u'\u3044', 0, 0, 0, 0, 5, {}};
    const std::vector<uint8_t> good = EncodeGlyphBlock(0x30, {a, i});
    ASSERT_FALSE(good.empty());
    const auto changed = [&](size_t at, uint8_t value) {
        std::vector<uint8_t> bytes = good;
        bytes[at] = value;
        return bytes;
    };
    std::vector<uint8_t> longer = good, shorter = good;
    longer.push_back(0);
    shorter.pop_back();
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } damaged[] = {
        {"empty", {}},
        {"not an atlas file", changed(0, 'X')},
        {"another block's", changed(4, 0x31)},
        {"a byte short", shorter},
        {"a byte long", longer},
        {"more glyphs than it holds", changed(6, 3)},
        {"units not ascending", changed(14, 0x42)},
        {"a picture too wide", changed(11, 200)},
    };
    for (const auto& d : damaged) {
        EXPECT_FALSE(LoadGlyphBlock(0x30, d.bytes.data(), d.bytes.size())) << d.what;
        EXPECT_FALSE(GlyphBlockLoaded(0x30)) << d.what;
    }
    ASSERT_TRUE(LoadGlyphBlock(0x30, good.data(), good.size()));
    EXPECT_FALSE(LoadGlyphBlock(0x30, shorter.data(), shorter.size()));
    // The good block stays and draws: 'あ' at the pen, 'い' only moves it on.
    Picture p(8, 10);
    DrawAtlasText(p.surface, Rect{0, 0, 8, 10}, To932(u"あいあ").c_str());
    std::string rows;
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 8; ++x)
            rows += p.pixels[static_cast<size_t>(y) * 8 + x] == 0 ? '#' : '.';
        rows += '\n';
    }
    // Advances 3 + 5 + 3 = 11 centred in 8: the pen starts at -1, so each 'あ' loses a column
    // to the rectangle; the picture's top row is row 9 - 8 = 1.
    EXPECT_EQ(rows, "........\n#......#\n#.......\n");
}

TEST(GlyphAtlasFiles, NamesTheBlocksATextStillNeeds) {
    ClearGlyphAtlas();
    const std::vector<uint8_t> latin = EncodeGlyphBlock(0, {AtlasGlyph{u'A', 0, 0, 0, 0, 5, {}}});
    ASSERT_TRUE(LoadGlyphBlock(0, latin.data(), latin.size()));
    EXPECT_EQ(MissingGlyphBlocks(u"Aあ波動拳あ"), (std::vector<int>{0x30, 0x52, 0x62, 0x6C}));
    EXPECT_EQ(MissingGlyphBlocks(u"A b"), std::vector<int>{});
    EXPECT_EQ(MissingGlyphBlocks(u""), std::vector<int>{});
}

}  // namespace
