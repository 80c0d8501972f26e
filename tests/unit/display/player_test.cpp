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
    // Passes the serial of the playback started last, so the tick counts as current. A test that
    // needs a tick of an earlier playback hands its saved serial to HandlePlaybackTick directly.
    void Tick() { HandlePlaybackTick(kWindow, playbackControl.serial); }
};

TEST_F(Player, APlaybackDrawsOnItsTicksAndEndsIdle) {
    // The fixture shows the first panel before the test body runs, so presents are compared with
    // this starting count and not with fixed numbers.
    uint64_t presents = headlessPanel.presents;
    // Set beforehand so that the start visibly clears it; otherwise the 0 expected below could
    // simply be the value it already had.
    shownState.titleDrawn = 1;
    PlayCommand(kWindow, u"6A");
    EXPECT_TRUE(PlaybackRunning());
    EXPECT_EQ(headlessWindow.title, "Kazanami ->-");
    EXPECT_EQ(headlessWindow.messagePane, "Key(6)\r\nKey(A)\r\n");
    EXPECT_EQ(shownState.titleDrawn, 0u) << "a start redraws the title strip";
    EXPECT_EQ(headlessPanel.presents, presents) << "the first picture comes with the first tick";

    // "6A" makes a single state. This tick draws it: lever 6 goes into the history and the picture
    // is presented once.
    Tick();
    EXPECT_EQ(headlessPanel.presents, presents + 1);
    EXPECT_EQ(shownState.historyLever, 6u);
    EXPECT_EQ(shownState.historyMask, 1u);

    // With no state left, the second tick ends the playback. It still presents once, because the
    // idle panel has to replace the last picture, and the lever returns to 5.
    Tick();
    EXPECT_FALSE(PlaybackRunning());
    EXPECT_EQ(headlessPanel.presents, presents + 2) << "the stop shows the idle panel";
    EXPECT_EQ(headlessWindow.title, "Kazanami");
    EXPECT_EQ(headlessWindow.playButton, ">");
    EXPECT_EQ(shownState.historyLever, 5u);

    // A tick of the finished playback changes nothing.
    Tick();
    EXPECT_EQ(headlessPanel.presents, presents + 2);
}

TEST_F(Player, AFaultyCommandShowsOnlyItsMessage) {
    uint64_t presents = headlessPanel.presents;
    PlayCommand(kWindow, u"(A12)");
    EXPECT_FALSE(PlaybackRunning());
    EXPECT_EQ(headlessWindow.messagePane, std::string(scriptContext.errorText));
    EXPECT_NE(headlessWindow.messagePane, "");
    // Still empty as in a fresh HeadlessWindow. Even the idle title is absent, so neither a start
    // nor a stop was run for the faulty command.
    EXPECT_EQ(headlessWindow.title, "");
    EXPECT_EQ(headlessPanel.presents, presents);
}

TEST_F(Player, ACommandWithoutEventsRedrawsTheIdlePanelAtOnce) {
    uint64_t presents = headlessPanel.presents;
    shownState.titleDrawn = 1;
    PlayCommand(kWindow, u"   ");
    EXPECT_FALSE(PlaybackRunning());
    EXPECT_EQ(headlessPanel.presents, presents + 1);
    EXPECT_EQ(shownState.titleDrawn, 1u) << "nothing started, so the title strip stays";
}

TEST_F(Player, PlayingAgainStopsTheRunningPlaybackFirst) {
    PlayCommand(kWindow, u"2 3 6");
    Tick();
    // Kept because the second PlayCommand changes the serial, and the late tick below needs the
    // old one.
    uint32_t first = playbackControl.serial;
    PlayCommand(kWindow, u"8");
    EXPECT_TRUE(PlaybackRunning());
    EXPECT_NE(playbackControl.serial, first);
    HandlePlaybackTick(kWindow, first);  // a tick still queued from the first playback
    // A late tick that was accepted would already have moved the lever to 8. It stays at 5 until a
    // tick with the current serial arrives.
    EXPECT_EQ(playbackState.lever, 5);
    Tick();
    EXPECT_EQ(playbackState.lever, 8);
}

TEST_F(Player, ASkinFillsEveryCellAndItsSetsAndTheDefaultTakesThemBack) {
    static const DoubleSkin kSkin = {"#", "\\", {}};
    displayDouble.builtinCellsDrawn.clear();
    ActivateSkin(const_cast<DoubleSkin*>(&kSkin), "test.dll");
    EXPECT_STREQ(skinState.currentSkinName, "test.dll");
    DrawPendingCells();
    // The recorder lists only cells drawn from the program's own icons, so an empty list means the
    // skin supplied each one.
    EXPECT_TRUE(displayDouble.builtinCellsDrawn.empty());
    for (const SheetCell& c : kSheetCells) {
        Rect r = CellRect(c.kind, c.index);
        // One corner pixel per cell is enough: its value depends on kind and index, and
        // kDoubleSkinBit tells a skin's drawing from a built-in one.
        EXPECT_EQ(*PixelAt(spriteSheet.image, r.left, r.top),
                  DoubleCellPixel(c.kind, c.index, 0, 0) | kDoubleSkinBit);
    }
    EXPECT_EQ(std::u16string(filterSets.skinSet), u"#");
    EXPECT_EQ(std::u16string(filterSets.skinExemptions), u"\\");

    RestoreDefaultSkin();
    EXPECT_STREQ(skinState.currentSkinName, "");
    EXPECT_EQ(skinState.skinModule, nullptr);
    DrawPendingCells();
    // The whole sheet is drawn again: two kinds of 9 cells and four kinds of 7 make 46. No cell of
    // the skin survives the restore.
    EXPECT_EQ(displayDouble.builtinCellsDrawn.size(), 46u);
    EXPECT_EQ(filterSets.skinSet[0], 0);
    EXPECT_EQ(filterSets.skinExemptions[0], 0);
}

}  // namespace
