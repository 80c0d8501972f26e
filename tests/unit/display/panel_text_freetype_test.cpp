// The FreeType face of the panel text by its pixels: a word space reads as one, wider than any
// gap between the letters of a word, as wide as the face's own advance for it at least.
#include "display/panel_text_freetype.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "display/panel_text.h"
#include "display/surface.h"

namespace {

// The runs of blank columns between the inked columns of one line drawn alone on white.
std::vector<int> GapsBetweenInk(const char* text) {
    constexpr int kWidth = 200, kHeight = 12;
    std::vector<uint32_t> pixels(kWidth * kHeight, kWhitePixel);
    Surface surface{pixels.data(), kWidth, kHeight, kWidth};
    DrawPanelText(surface, {0, 0, kWidth, kHeight}, text, kWhiteColorRef);
    std::vector<bool> inked(kWidth, false);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (pixels[y * kWidth + x] == 0) inked[x] = true;
    std::vector<int> gaps;
    int last = -1;
    for (int x = 0; x < kWidth; ++x) {
        if (!inked[x]) continue;
        if (last >= 0 && x - last > 1) gaps.push_back(x - last - 1);
        last = x;
    }
    return gaps;
}

class PanelTextFreeType : public ::testing::Test {
protected:
    void SetUp() override {
        OpenPanelFont();
        if (PanelFontName().empty()) GTEST_SKIP() << "no panel font on this machine";
    }
    void TearDown() override { ClosePanelFont(); }
};

TEST_F(PanelTextFreeType, WordSpacesAreWiderThanTheGapsBetweenLetters) {
    struct Case {
        const char* spaced;
        const char* joined;  // the same letters without the spaces
        int spaces;
    } cases[] = {
        {"5MP xx 236HP", "5MPxx236HP", 2},
        {"[4]6P hold 2", "[4]6Phold2", 2},
        {"LP LK HP HK", "LPLKHPHK", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spaced);
        std::vector<int> joined = GapsBetweenInk(c.joined);
        ASSERT_FALSE(joined.empty());
        int widest = 0;
        for (int g : joined) widest = std::max(widest, g);
        int wider = 0;
        for (int g : GapsBetweenInk(c.spaced)) wider += g > widest;
        EXPECT_EQ(wider, c.spaces) << "widest gap between letters: " << widest;
    }
}

TEST_F(PanelTextFreeType, ASpaceAdvancesByTheFacesOwnWidthAtLeast) {
    PanelGlyph space;
    ASSERT_TRUE(PanelFontGlyph(u' ', false, space));
    // More than the two columns of air that the hinter leaves it at the panel's size, and
    // drawn, it takes the room it says.
    EXPECT_GE(space.advance, 3);
    PanelGlyph drawn;
    ASSERT_TRUE(PanelFontGlyph(u' ', true, drawn));
    EXPECT_EQ(drawn.advance, space.advance);
}

}  // namespace
