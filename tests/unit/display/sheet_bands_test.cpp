// A sheet's steps judged by a game's input windows: the earliest and latest columns of their
// text, on the ticks the playback gives them, and the band under each judged step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/combo_sheet.h"
#include "panel_fixture.h"
#include "script/input_windows.h"

namespace {

class SheetBands : public PanelFixture {
protected:
    ComboSteps Steps(const char16_t* command) {
        ComboSteps steps;
        EXPECT_TRUE(CaptureComboSteps(testPlayer, kWindow, command, steps));
        return steps;
    }
    std::vector<StepSlack> Slack(const char16_t* command) {
        GameProfile sf6;
        EXPECT_TRUE(FindBuiltinProfile("sf6", sf6));
        WindowJudgement j;
        JudgeCommandWindows(sf6, command, j);
        return j.slack;
    }
};

TEST_F(SheetBands, EachStepSaysHowEarlyAndLateItMayCome) {
    const char16_t* command = u"(C3) 2 3 [3] 6+C [2] c";
    const ComboSteps steps = Steps(command);
    const std::vector<StepSlack> slack = Slack(command);
    // 3 may come 6 frames early (6 then 11 after it) or 4 late (then on 6's frame); 6 comes
    // with the button, on the one frame that takes both.
    EXPECT_EQ(ComboStepsText(steps, false, &slack),
              "tick\tticks\tlever\tbuttons\tcaption\tearliest\tlatest\n"
              "2\t1\t2\t-\t-\t-\t-\n"
              "3\t5\t3\t-\t-\t-6\t4\n"
              "8\t4\t6\t3\t-\t0\t0\n"
              "12\t1\t6\t-\t-\t-\t-\n");
    EXPECT_EQ(ComboStepsText(steps), ComboStepsText(steps, false, nullptr));
}

TEST_F(SheetBands, TheBandLiesUnderItsStepsTicksAsFarAsItsFrames) {
    const char16_t* command = u"(C3) 2 3 [3] 6+C [2] c";
    const ComboSteps steps = Steps(command);
    SheetLayout layout = LayOutSheet(steps, kSheetDefaultWidth);
    const SheetLayout plain = layout;
    AddSlackBands(layout, SlackOfSteps(steps, Slack(command)));
    std::vector<Rect> ticks;
    for (const SheetText& t : layout.texts)
        if (t.role == SheetTextRole::kTicks) ticks.push_back(t.rect);
    ASSERT_EQ(ticks.size(), 4u);
    // Two judged steps: a band and its mark each.
    ASSERT_EQ(layout.labels.size(), plain.labels.size() + 4);
    const SheetLabel& band = layout.labels[plain.labels.size()];
    const SheetLabel& mark = layout.labels[plain.labels.size() + 1];
    const int mid = (ticks[1].left + ticks[1].right) / 2;
    EXPECT_EQ(band.fill, kSheetBandFill);
    EXPECT_EQ(band.rect.left, mid - 6 * kSheetBandPixels);
    EXPECT_EQ(band.rect.right, mid + 1 + 4 * kSheetBandPixels);
    EXPECT_EQ(band.rect.top, ticks[1].bottom + 1);
    EXPECT_EQ(band.rect.bottom - band.rect.top, kSheetBandHeight);
    EXPECT_EQ(mark.rect.left, mid);
    EXPECT_EQ(mark.rect.right, mid + 1);
    // Within the sheet, below its last row's ticks.
    EXPECT_LE(band.rect.bottom, layout.height);
    EXPECT_EQ(layout.width, plain.width);
    EXPECT_EQ(layout.height, plain.height);
}

}  // namespace
