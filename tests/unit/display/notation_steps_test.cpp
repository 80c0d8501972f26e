// Notation played: the steps that a translated line gives on the panel, tick by tick, hold
// every time the line states (and the profile's where it states none) exactly.
#include <gtest/gtest.h>

#include <string>

#include "display/combo_sheet.h"
#include "panel_fixture.h"
#include "script/game_profile.h"
#include "script/notation.h"
#include "text/utf8.h"

namespace {

struct StepsCase {
    const char* profile;
    const char* notation;
    const char* steps;  // ComboStepsText after its header: tick, ticks, lever, buttons, caption
};

const StepsCase kSteps[] = {
    // A stated wait is the time from press to press: 12 ticks, LP held for the tap's 4.
    {"sf6", "5LP [12] 5LP",
     "3\t4\t5\t1\t#FFD040 5LP\n7\t8\t5\t-\t#FFD040 5LP\n"
     "15\t4\t5\t1\t#90D0FF 5LP\n19\t1\t5\t-\t#90D0FF 5LP\n"},
    // A charge of the 30 ticks stated; a button held the 30 ticks stated.
    {"sf6", "[4]30f 6HP",
     "3\t30\t4\t-\t#FFD040 [4]30f 6HP\n33\t4\t6\t3\t#FFD040 [4]30f 6HP\n"
     "37\t1\t6\t-\t#FFD040 [4]30f 6HP\n"},
    {"sf6", "[HP] 30f ]HP[", "3\t30\t5\t3\t#FFD040 [HP]\n33\t1\t5\t-\t#90D0FF ]HP[\n"},
    // The profile's: a jump 30 ticks before the press, a link 15 after it.
    {"sf6", "j.HP, 2LK",
     "3\t30\t9\t-\t#FFD040 j.HP\n33\t4\t9\t3\t#FFD040 j.HP\n37\t11\t9\t-\t#FFD040 j.HP\n"
     "48\t4\t2\t4\t#90D0FF 2LK\n52\t1\t2\t-\t#90D0FF 2LK\n"},
    // Tekken: the just frame 10 ticks after; a tap back to neutral; a held forward stays.
    {"tekken", "df+1:2",
     "3\t3\t3\t1\t#FFD040 df+1\n6\t7\t5\t-\t#FFD040 df+1\n13\t3\t5\t2\t#90D0FF 2\n"
     "16\t1\t5\t-\t#90D0FF 2\n"},
    {"tekken", "f,F+2",
     "3\t1\t6\t-\t#FFD040 f,F+2\n4\t1\t5\t-\t#FFD040 f,F+2\n5\t1\t6\t-\t#FFD040 f,F+2\n"
     "6\t3\t6\t2\t#FFD040 f,F+2\n9\t1\t6\t-\t#FFD040 f,F+2\n"},
    // anime's gatling: the next move 8 ticks after the press.
    {"anime", "5K > 6P",
     "3\t4\t5\t1\t#FFD040 5K\n7\t4\t5\t-\t#FFD040 5K\n11\t4\t6\t4\t#90D0FF 6P\n"
     "15\t1\t6\t-\t#90D0FF 6P\n"},
};

class NotationSteps : public PanelFixture {};

TEST_F(NotationSteps, TheStatedTicksArePlayedExactly) {
    for (const StepsCase& c : kSteps) {
        SCOPED_TRACE(std::string(c.profile) + " " + c.notation);
        GameProfile profile;
        ASSERT_TRUE(FindBuiltinProfile(c.profile, profile));
        std::u16string line;
        ASSERT_TRUE(Utf8ToUtf16(c.notation, line));
        NotationTranslation t;
        TranslateNotation(profile, line, t);
        ASSERT_FALSE(t.failed) << t.errorText;
        ComboSteps steps;
        ASSERT_TRUE(CaptureComboSteps(testPlayer, kWindow, t.command.c_str(), steps));
        const std::string text = ComboStepsText(steps);
        EXPECT_EQ(text.substr(text.find('\n') + 1), c.steps);
    }
}

}  // namespace
