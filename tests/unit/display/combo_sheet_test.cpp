// A command's sheet on the headless faces with the recording doubles: the steps a playback
// gives (the worked timings, holds, captions, titles), their text, and the layout and pixels of
// small sheets against pictures put together from the sprite sheet's cells.
#include "display/combo_sheet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/panel.h"
#include "display/player.h"
#include "display/sprite_sheet.h"
#include "display_double.h"
#include "panel_fixture.h"
#include "playback/headless.h"
#include "playback/playback_control.h"
#include "script/event_list.h"

namespace {

const std::string kHeader = "tick\tticks\tlever\tbuttons\tcaption\n";

class ComboSheet : public PanelFixture {
protected:
    ComboSteps Steps(const char16_t* command) {
        ComboSteps steps;
        EXPECT_TRUE(CaptureComboSteps(testPlayer, kWindow, command, steps));
        return steps;
    }
};

struct StepsCase {
    const char16_t* command;
    const char* title;
    uint64_t stopTick;
    const char* lines;  // ComboStepsText after its header
};

const StepsCase kSteps[] = {
    // The worked timings: a row for every lever; a wait that draws no new row adds none.
    {u"2 3 6+A", "", 4, "1\t1\t2\t-\t-\n2\t1\t3\t-\t-\n3\t1\t6\t0\t-\n"},
    {u"[10]", "", 12, ""},
    {u"..", "", 4, ""},
    {u"[2][3] 6", "", 8, "7\t1\t6\t-\t-\n"},
    {u"\"T\" (A1 B2) 236A", "T", 6, "3\t1\t2\t-\t-\n4\t1\t3\t-\t-\n5\t1\t6\t1\t-\n"},
    {u"#FF0000 \"Hi\" 6A _ 2", "", 3, "1\t1\t6\t0\t#FF0000 Hi\n2\t1\t2\t0\t-\n"},
    // A wait is the hold of the step before it; a held button stays in the rows after it.
    {u"6 [5]", "", 8, "1\t7\t6\t-\t-\n"},
    {u"(A1 B2) 6+A+B [3] a b", "", 9, "2\t5\t6\t1+2\t-\n7\t1\t6\t2\t-\n8\t1\t6\t-\t-\n"},
    {u"6 [999999999] 4", "", 1000000003, "1\t1000000001\t6\t-\t-\n1000000002\t1\t4\t-\t-\n"},
    // The same row again, and the neutral row the strip starts from, are no steps.
    {u"6 6 6", "", 4, "1\t3\t6\t-\t-\n"},
    {u"5", "", 2, ""},
    // A button the panel does not draw still gives the strip a row.
    {u"(A7) A", "", 3, "2\t1\t5\t7\t-\n"},
    // Captions as the strip shows them: a colour alone, black and white with their text, none
    // for white without text; control characters become spaces.
    {u"#00FF00 6 #FFFFFF \"y\" 4 # 2 #000000 \"k\" 8", "", 5,
     "1\t1\t6\t-\t#00FF00\n2\t1\t4\t-\t#FFFFFF y\n3\t1\t2\t-\t-\n4\t1\t8\t-\t#000000 k\n"},
    {u"#FF8000 \"a\tb\x1B\u0080c\" 6", "", 2, "1\t1\t6\t-\t#FF8000 a b  c\n"},
    // A caption that comes and goes within a step is that step's; one that goes on into the
    // next step is the next step's alone; one before the first step is the first step's.
    {u"6 [10] #FF0000 \"Go\" [3] _ [10] 4", "", 29, "1\t27\t6\t-\t#FF0000 Go\n28\t1\t4\t-\t-\n"},
    {u"6 [5] #FF0000 \"Go\" [5] 4 _", "", 16, "1\t13\t6\t-\t-\n14\t2\t4\t-\t#FF0000 Go\n"},
    {u"#00FF00 \"Hi\" [5] _ [5] 6", "", 14, "13\t1\t6\t-\t#00FF00 Hi\n"},
    {u"#FF8000 \"\u6CE2\u52D5\u62F3\" 6", "", 2, "1\t1\t6\t-\t#FF8000 \u6CE2\u52D5\u62F3\n"},
    // The title is what the title strip shows: filtered, and only when tick 1 reaches it.
    {u"\"a\\\"b\" 6", "a \"b", 3, "2\t1\t6\t-\t-\n"},
    {u"6 \"Title\" 4", "", 4, "1\t2\t6\t-\t-\n3\t1\t4\t-\t-\n"},
    // Nothing to play.
    {u"", "", 0, ""},
};

TEST_F(ComboSheet, StepsAreTheRowsTheHistoryStripGains) {
    for (const StepsCase& c : kSteps) {
        ComboSteps steps = Steps(c.command);
        SCOPED_TRACE(ComboStepsText(steps));
        EXPECT_EQ(steps.title932, c.title);
        EXPECT_EQ(steps.stopTick, c.stopTick);
        EXPECT_EQ(ComboStepsText(steps), kHeader + c.lines);
        // Every tick from the first step to the stop belongs to one step.
        uint64_t sum = 0;
        for (const ComboStep& s : steps.steps) sum += s.ticks;
        if (!steps.steps.empty()) {
            EXPECT_EQ(steps.steps[0].tick + sum, steps.stopTick);
        }
    }
}

TEST_F(ComboSheet, ACommandThatDoesNotParseHasNoSteps) {
    ComboSteps steps;
    steps.title932 = "old";
    EXPECT_FALSE(CaptureComboSteps(testPlayer, kWindow, u"(A12)", steps));
    EXPECT_EQ(steps.title932, "");
    EXPECT_TRUE(steps.steps.empty());
    EXPECT_EQ(headlessWindow.messagePane, "Illegal occurrence of '2' within Let clause.");
    EXPECT_FALSE(Playing(testPlayer));
}

// A white picture of the layout's size with the sheet's cells put where a reader expects them.
struct Expected {
    int width, height;
    std::vector<uint32_t> pixels;
    Expected(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h, kWhitePixel) {}
    void Fill(Rect r, uint32_t pixel) {
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                pixels[static_cast<size_t>(y) * width + x] = pixel;
    }
    void Label(Rect r, uint32_t pixel) {
        Fill(r, 0x808080);
        Fill({r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, pixel);
    }
    void Cell(int kind, int index, int x, int y) {
        Rect c = CellRect(kind, index);
        for (int dy = 0; dy < c.bottom - c.top; ++dy)
            for (int dx = 0; dx < c.right - c.left; ++dx)
                pixels[static_cast<size_t>(y + dy) * width + x + dx] =
                    *PixelAt(testPlayer.panel.sheet.image, c.left + dx, c.top + dy);
    }
    std::vector<uint32_t> Opaque() const {
        std::vector<uint32_t> out = pixels;
        for (uint32_t& p : out) p |= 0xFF000000u;
        return out;
    }
};

struct Written {
    Rect rect;
    std::string text;
    bool operator==(const Written& o) const {
        return rect.left == o.rect.left && rect.top == o.rect.top && rect.right == o.rect.right &&
               rect.bottom == o.rect.bottom && text == o.text;
    }
};
void PrintTo(const Written& w, std::ostream* os) {
    *os << "(" << w.rect.left << "," << w.rect.top << ")-(" << w.rect.right << "," << w.rect.bottom
        << ") " << w.text;
}

std::vector<Written> TextsDrawn() {
    std::vector<Written> out;
    for (const DisplayTextCall& t : displayDouble.texts) out.push_back({t.rect, t.text});
    return out;
}

struct Placed {
    int kind, index, x, y;
};
struct PictureCase {
    const char* what;
    const char16_t* command;
    int maxWidth;
    int width, height;
    std::vector<std::pair<Rect, uint32_t>> labels;  // the label and its colour
    std::vector<Placed> cells;
    std::vector<Written> texts;
};

TEST_F(ComboSheet, SmallSheetsArePutTogetherFromTheCells) {
    const PictureCase cases[] = {
        // Margins of 8, the title's line and a gap of 6, then lever 2, lever 3, and lever 6
        // with button 0 held, 6 apart; each step's ticks under its cells.
        {"a title and one row",
         u"\"Go\" 2 3 6+A",
         512,
         204,
         92,
         {},
         {{kLargeLever, 2, 8, 24},
          {kLargeLever, 3, 62, 24},
          {kLargeLever, 6, 116, 24},
          {kLargePressedButton, 0, 164, 32}},
         {{{8, 8, 196, 18}, "Go"},
          {{8, 74, 56, 84}, "1"},
          {{62, 74, 110, 84}, "1"},
          {{116, 74, 196, 84}, "1"}}},
        // At 150 pixels the third step starts a second row, the fourth a third; the caption
        // covers the first three steps and has a label in each of their rows (a line of 12
        // and a gap of 2 over the cells); the fourth comes after it is off, A still held.
        {"rows wrapped under a caption",
         u"#FF8000 \"Hadoken\" 2 3 6+A _ 4",
         150,
         118,
         254,
         {{{8, 8, 110, 20}, 0xFF8000}, {{8, 90, 88, 102}, 0xFF8000}},
         {{kLargeLever, 2, 8, 22},
          {kLargeLever, 3, 62, 22},
          {kLargeLever, 6, 8, 104},
          {kLargePressedButton, 0, 56, 112},
          {kLargeLever, 4, 8, 186},
          {kLargePressedButton, 0, 56, 194}},
         {{{9, 9, 109, 19}, "Hadoken"},
          {{8, 72, 56, 82}, "1"},
          {{62, 72, 110, 82}, "1"},
          {{9, 91, 87, 101}, "Hadoken"},
          {{8, 154, 88, 164}, "1"},
          {{8, 236, 88, 246}, "1"}}},
    };
    for (const PictureCase& c : cases) {
        SCOPED_TRACE(c.what);
        SheetLayout layout = LayOutSheet(Steps(c.command), c.maxWidth);
        ASSERT_EQ(layout.width, c.width);
        ASSERT_EQ(layout.height, c.height);
        displayDouble.texts.clear();
        SheetPicture picture = DrawComboSheet(testPlayer.panel, layout, false);
        DrawPendingCells(testPlayer.panel);
        Expected e(c.width, c.height);
        for (const auto& [rect, pixel] : c.labels) e.Label(rect, pixel);
        for (const Placed& p : c.cells) e.Cell(p.kind, p.index, p.x, p.y);
        EXPECT_EQ(picture.width, c.width);
        EXPECT_EQ(picture.height, c.height);
        EXPECT_EQ(picture.argb, e.Opaque());
        EXPECT_EQ(TextsDrawn(), c.texts);
        // A caption's text lies on its colour, the rest on white.
        for (const DisplayTextCall& t : displayDouble.texts)
            EXPECT_EQ(t.backgroundColorRef, t.text == "Hadoken" ? 0x000080FFu : 0xFFFFFFu);
    }
}

// A skin that names its buttons: each held button's name under its cell, between the cell and
// the ticks, and in the steps' text on request; buttons it does not name keep their numbers.
TEST_F(ComboSheet, TheSkinsButtonNamesGoUnderTheirCells) {
    static const DoubleSkin kNamed = {
        "", "", {nullptr, "LP", nullptr, nullptr, nullptr, nullptr, "HK"}};
    const char16_t command[] = u"(A0 B1 C6) 6+A+B+C";
    for (bool named : {true, false}) {
        SCOPED_TRACE(named ? "named" : "the default skin");
        if (named) ActivateSkin(testPlayer, const_cast<DoubleSkin*>(&kNamed), "named.dll");
        ComboSteps steps = Steps(command);
        EXPECT_EQ(ComboStepsText(steps), kHeader + "2\t1\t6\t0+1+6\t-\n");
        EXPECT_EQ(ComboStepsText(steps, true),
                  kHeader + (named ? "2\t1\t6\t0+LP+HK\t-\n" : "2\t1\t6\t0+1+6\t-\n"));
        displayDouble.texts.clear();
        SheetLayout layout = LayOutSheet(steps, 512);
        // The lever at (8, 8), buttons 0, 1 and 6 beside it from x 56, 32 apart, 8 lower.
        EXPECT_EQ(layout.width, 160);
        EXPECT_EQ(layout.height, 76);
        DrawComboSheet(testPlayer.panel, layout, false);
        std::vector<Written> texts;
        if (named) texts = {{{88, 48, 120, 58}, "LP"}, {{120, 48, 152, 58}, "HK"}};
        texts.push_back({{8, 58, 152, 68}, "1"});
        EXPECT_EQ(TextsDrawn(), texts);
        RestoreDefaultSkin(testPlayer);
    }
}

TEST_F(ComboSheet, RoomIsMadeForALabelsTextAndTheTitle) {
    struct Case {
        const char16_t* command;
        int maxWidth;
        int width;
        Rect label;  // of the first label
    } cases[] = {
        // Ten bytes need 64 pixels: the one step's slot grows to them, its cells stay left.
        {u"#FF8000 \"Hadoken!!!\" 6", 512, 80, {8, 8, 72, 20}},
        // Within the width only.
        {u"#FF8000 \"Hadoken!!! Hadoken!!!\" 6", 100, 100, {8, 8, 92, 20}},
        // A white caption has a white label; its steps are wide enough already.
        {u"#FFFFFF \"Go\" 6", 512, 64, {8, 8, 56, 20}},
        // Twelve bytes of title: 76 pixels and the margins.
        {u"\"Raging demon\" 6", 512, 92, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SheetLayout layout = LayOutSheet(Steps(c.command), c.maxWidth);
        SCOPED_TRACE(layout.width);
        EXPECT_EQ(layout.width, c.width);
        if (c.label.right == 0) {
            EXPECT_TRUE(layout.labels.empty());
            continue;
        }
        ASSERT_FALSE(layout.labels.empty());
        EXPECT_EQ(layout.labels[0].rect.left, c.label.left);
        EXPECT_EQ(layout.labels[0].rect.right, c.label.right);
        EXPECT_EQ(layout.labels[0].rect.top, c.label.top);
        EXPECT_EQ(layout.labels[0].rect.bottom, c.label.bottom);
        EXPECT_EQ(layout.cells[0].x, 8);
    }
}

TEST_F(ComboSheet, WithoutStepsOnlyTheTitleIsDrawn) {
    SheetLayout bare = LayOutSheet(Steps(u"[10]"), 512);
    EXPECT_EQ(bare.width, 64);
    EXPECT_EQ(bare.height, 16);
    SheetPicture picture = DrawComboSheet(testPlayer.panel, bare, false);
    EXPECT_EQ(picture.argb, std::vector<uint32_t>(64 * 16, 0xFFFFFFFFu));
    SheetLayout titled = LayOutSheet(Steps(u"\"Wait\" [10]"), 512);
    EXPECT_EQ(titled.height, 26);
    ASSERT_EQ(titled.texts.size(), 1u);
    EXPECT_EQ(titled.texts[0].text932, "Wait");
}

TEST_F(ComboSheet, OnNothingOnlyCellsLabelsAndGlyphsAreOpaque) {
    SheetLayout layout = LayOutSheet(Steps(u"#FF8000 \"Go\" 6"), 512);
    SheetPicture picture = DrawComboSheet(testPlayer.panel, layout, true);
    auto alpha = [&](int x, int y) { return picture.argb[y * picture.width + x] >> 24; };
    EXPECT_EQ(alpha(0, 0), 0u);       // margin
    EXPECT_EQ(alpha(8, 8), 0xFFu);    // the label's frame
    EXPECT_EQ(alpha(20, 14), 0xFFu);  // its colour
    EXPECT_EQ(picture.argb[14 * picture.width + 20], 0xFFFF8000u);
    EXPECT_EQ(alpha(8 + 24, 22 + 24), 0xFFu);  // the doubles' cells are opaque pictures
    EXPECT_EQ(alpha(30, 75), 0u);              // under the ticks, where no glyph is
    // The cells were drawn over black for their transparency; the panel's sheet is back to
    // its own state, every cell to be drawn over white.
    EXPECT_EQ(testPlayer.panel.sheet.pendingCells, (uint64_t{1} << kSheetCellCount) - 1);
    EXPECT_EQ(*PixelAt(testPlayer.panel.sheet.image, 0, 0), kWhitePixel);
}

// The one size rule of every shell, at its edge and where 32 bits would overflow.
TEST(SheetTooLarge, RefusesPastAHundredMillionPixelsOnceScaled) {
    const struct {
        int width, height, scale;
        const char* why;
    } cases[] = {
        {10000, 10000, 1, ""},
        {5000, 5000, 2, ""},
        {10001, 10000, 1,
         "the sheet would be 10001x10000 pixels, more than the 100 million a PNG sheet may have"},
        {512, 97657, 2,
         "the sheet would be 1024x195314 pixels, more than the 100 million a PNG sheet may have"},
        {65536, 65536, 8,
         "the sheet would be 524288x524288 pixels, more than the 100 million a PNG sheet may "
         "have"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(SheetTooLarge(c.width, c.height, c.scale), c.why);
    }
}

}  // namespace
