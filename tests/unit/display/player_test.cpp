// The player on the headless faces: what each operation does to the panel and the window texts,
// and skin activation cell by cell with the recording icon double.
#include "display/player.h"

#include <gtest/gtest.h>

#include <string>

#include "display/panel.h"
#include "display/panel_compose.h"
#include "display/sprite_sheet.h"
#include "display_double.h"
#include "panel_fixture.h"
#include "playback/headless.h"
#include "playback/playback_control.h"
#include "playback/playback_state.h"
#include "playback/text_filter.h"
#include "script/event_list.h"

namespace {

class Player : public PanelFixture {
protected:
    // Passes the serial of the current playback, so the tick counts as its own. A test that needs
    // a stale tick calls HandlePlaybackTick itself with a serial it saved earlier.
    void Tick() { HandlePlaybackTick(testPlayer, kWindow, testPlayer.playback.control.serial); }
};

TEST_F(Player, APlaybackDrawsOnItsTicksAndEndsIdle) {
    // SetUp has already shown a first panel, so the tests count presents from this baseline, not
    // from zero.
    uint64_t presents = testPlayer.panel.headless.presents;
    // A nonzero mark, planted so that the reset to 0 by the start can be seen.
    testPlayer.panel.shown.titleDrawn = 1;
    PlayCommand(testPlayer, kWindow, u"6A");
    EXPECT_TRUE(Playing(testPlayer));
    EXPECT_EQ(headlessWindow.title, "Kazanami ->-");
    EXPECT_EQ(headlessWindow.messagePane, "Key(6)\r\nKey(A)\r\n");
    EXPECT_EQ(testPlayer.panel.shown.titleDrawn, 0u) << "a start redraws the title strip";
    EXPECT_EQ(testPlayer.panel.headless.presents, presents)
        << "the first picture comes with the first tick";

    // The 6 and the A fall on the same tick: lever 6 and button bit 0, mask 1, come with one
    // present.
    Tick();
    EXPECT_EQ(testPlayer.panel.headless.presents, presents + 1);
    EXPECT_EQ(testPlayer.panel.shown.historyLever, 6u);
    EXPECT_EQ(testPlayer.panel.shown.historyMask, 1u);

    // No events are left, so this tick stops the playback and the lever returns to neutral, 5.
    Tick();
    EXPECT_FALSE(Playing(testPlayer));
    EXPECT_EQ(testPlayer.panel.headless.presents, presents + 2) << "the stop shows the idle panel";
    EXPECT_EQ(headlessWindow.title, "Kazanami");
    EXPECT_EQ(headlessWindow.playButton, ">");
    EXPECT_EQ(testPlayer.panel.shown.historyLever, 5u);

    // A tick of the finished playback changes nothing.
    Tick();
    EXPECT_EQ(testPlayer.panel.headless.presents, presents + 2);
}

// SetUp puts in a fresh window, so a title that is still empty shows that the failed command never
// wrote one.
TEST_F(Player, AFaultyCommandShowsOnlyItsMessage) {
    uint64_t presents = testPlayer.panel.headless.presents;
    PlayCommand(testPlayer, kWindow, u"(A12)");
    EXPECT_FALSE(Playing(testPlayer));
    EXPECT_EQ(headlessWindow.messagePane, std::string(testPlayer.playback.script.errorText));
    // Without this check, two empty strings would pass the comparison above.
    EXPECT_NE(headlessWindow.messagePane, "");
    EXPECT_EQ(headlessWindow.title, "");
    EXPECT_EQ(testPlayer.panel.headless.presents, presents);
}

TEST_F(Player, ACommandWithoutEventsRedrawsTheIdlePanelAtOnce) {
    // Blanks are no error but give no events. The one present comes from PlayCommand itself, as no
    // tick will follow to draw the panel.
    uint64_t presents = testPlayer.panel.headless.presents;
    testPlayer.panel.shown.titleDrawn = 1;
    PlayCommand(testPlayer, kWindow, u"   ");
    EXPECT_FALSE(Playing(testPlayer));
    EXPECT_EQ(testPlayer.panel.headless.presents, presents + 1);
    EXPECT_EQ(testPlayer.panel.shown.titleDrawn, 1u) << "nothing started, so the title strip stays";
}

TEST_F(Player, PlayingAgainStopsTheRunningPlaybackFirst) {
    PlayCommand(testPlayer, kWindow, u"2 3 6");
    Tick();
    // Saved before the second PlayCommand, which must give the new playback another serial.
    uint32_t first = testPlayer.playback.control.serial;
    PlayCommand(testPlayer, kWindow, u"8");
    EXPECT_TRUE(Playing(testPlayer));
    EXPECT_NE(testPlayer.playback.control.serial, first);
    HandlePlaybackTick(testPlayer, kWindow, first);  // a tick still queued from the first playback
    // The stale tick leaves the lever at neutral; only the tick with the new serial moves it to 8.
    EXPECT_EQ(testPlayer.playback.state.lever, 5);
    Tick();
    EXPECT_EQ(testPlayer.playback.state.lever, 8);
}

TEST_F(Player, ASkinFillsEveryCellAndItsSetsAndTheDefaultTakesThemBack) {
    // Static, because the panel holds a pointer to the skin until it is restored or unloaded. The
    // object is const, so the code behind the cast may only read it.
    static const DoubleSkin kSkin = {"#", "\\", {}};
    displayDouble.builtinCellsDrawn.clear();
    ActivateSkin(testPlayer, const_cast<DoubleSkin*>(&kSkin), "test.dll");
    EXPECT_STREQ(testPlayer.panel.skin.currentSkinName, "test.dll");
    // Activation only marks the cells as pending. This call draws them, and an empty record of
    // built-in cells then shows that the skin supplied them all.
    DrawPendingCells(testPlayer.panel);
    EXPECT_TRUE(displayDouble.builtinCellsDrawn.empty());
    for (const SheetCell& c : kSheetCells) {
        Rect r = CellRect(c.kind, c.index);
        // The double sets kDoubleSkinBit in pixels drawn from a skin, so a built-in cell would
        // fail here even with the right kind and index.
        EXPECT_EQ(*PixelAt(testPlayer.panel.sheet.image, r.left, r.top),
                  DoubleCellPixel(c.kind, c.index, 0, 0) | kDoubleSkinBit);
    }
    EXPECT_EQ(std::u16string(testPlayer.playback.filters.skinSet), u"#");
    EXPECT_EQ(std::u16string(testPlayer.playback.filters.skinExemptions), u"\\");

    RestoreDefaultSkin(testPlayer);
    EXPECT_STREQ(testPlayer.panel.skin.currentSkinName, "");
    EXPECT_EQ(testPlayer.panel.skin.skinModule, nullptr);
    DrawPendingCells(testPlayer.panel);
    // Restoring makes all 46 cells pending again, also those the skin had drawn, unlike
    // UnloadSkin, which keeps them.
    EXPECT_EQ(displayDouble.builtinCellsDrawn.size(), 46u);
    EXPECT_EQ(testPlayer.playback.filters.skinSet[0], 0);
    EXPECT_EQ(testPlayer.playback.filters.skinExemptions[0], 0);
}

}  // namespace
