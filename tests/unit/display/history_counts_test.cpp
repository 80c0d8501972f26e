// The history's counts: each row's count is the ticks it lasted, drawn beside it, the newest
// counting on every tick (waits too) until its count saturates.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "display/panel.h"
#include "display/panel_compose.h"
#include "display/player.h"
#include "display_double.h"
#include "panel_fixture.h"

namespace {

// After each tick: the newest row, its count, and the last text drawn in its count cell.
struct TickSeen {
    uint32_t lever, mask, count;
    std::string text;
};

struct TickLog {
    Panel* panel;
    std::vector<TickSeen> ticks;
};

std::string NewestCountText() {
    const Rect& c = kHistoryCounts;
    std::string text;
    for (const DisplayTextCall& call : displayDouble.texts)
        if (call.rect.left == c.left && call.rect.top == c.bottom - 10) text = call.text;
    return text;
}

void Record(uint64_t, void* context) {
    TickLog& run = *static_cast<TickLog*>(context);
    const ShownState& shown = run.panel->shown;
    run.ticks.push_back(
        {shown.historyLever, shown.historyMask, shown.rowTicks[6], NewestCountText()});
    displayDouble.texts.clear();
}

class HistoryCounts : public PanelFixture {
protected:
    void TearDown() override {
        PanelFixture::TearDown();
        testPlayer.panel.historyCounts = false;
        testPlayer.panel.shown = ShownState{};
    }
    TickLog Play(const char16_t* command) {
        testPlayer.panel.historyCounts = true;
        PlayCommand(testPlayer, kWindow, command);
        TickLog run{&testPlayer.panel, {}};
        displayDouble.texts.clear();
        PlayToStop(testPlayer, kWindow, Record, &run);
        return run;
    }
};

TEST_F(HistoryCounts, EachRowCountsTheTicksItLasted) {
    struct Case {
        const char16_t* command;
        std::vector<uint32_t> rowTicks;  // the rows' counts at the stop, oldest first
    };
    const Case cases[] = {
        // 6+A shows from tick 1 to 4 (the sheet's step of 4 ticks); the neutral row of 5a
        // stays through the stop's tick.
        {u"6+A .. 5a", {0, 0, 0, 0, 0, 4, 2}},
        // The playback starts on the first panel's neutral row, which counts from its start.
        {u". 2 3 6+A [10] a", {0, 2, 1, 1, 12, 1, 1}},
        {u"2 3", {0, 0, 0, 0, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        SetUp();
        const TickLog run = Play(c.command);
        const uint32_t* rows = testPlayer.panel.shown.rowTicks;
        EXPECT_EQ(std::vector<uint32_t>(rows, rows + 7), c.rowTicks);
        // While a row is the newest its count is the ticks since its tick, and says so.
        uint32_t expected = 0;
        for (size_t t = 0; t < run.ticks.size(); ++t) {
            const TickSeen& seen = run.ticks[t];
            const bool newRow = t == 0 || seen.lever != run.ticks[t - 1].lever ||
                                seen.mask != run.ticks[t - 1].mask;
            expected = newRow && t > 0 ? 1 : expected + 1;
            EXPECT_EQ(seen.count, expected) << "tick " << t + 1;
            EXPECT_EQ(seen.text, std::to_string(expected)) << "tick " << t + 1;
        }
        TearDown();
    }
}

TEST_F(HistoryCounts, ALongRowStopsAt999Plus) {
    const uint64_t presentsBefore = testPlayer.panel.headless.presents;
    const TickLog run = Play(u"6 [5000] 4");
    const uint32_t* rows = testPlayer.panel.shown.rowTicks;
    EXPECT_EQ(rows[4], kMostCountedTicks);
    ASSERT_GE(run.ticks.size(), kMostCountedTicks);
    EXPECT_EQ(run.ticks[kMostCountedTicks - 2].text, "999");
    EXPECT_EQ(run.ticks[kMostCountedTicks - 1].text, "999+");
    // Past the most, waits pass at once and draw nothing.
    EXPECT_LT(run.ticks.size(), 1100u);
    EXPECT_LT(testPlayer.panel.headless.presents - presentsBefore, 1100u);
}

TEST_F(HistoryCounts, OffByDefaultAndTheWaitsPassAtOnce) {
    PlayCommand(testPlayer, kWindow, u"6 [500] 4");
    TickLog run{&testPlayer.panel, {}};
    displayDouble.texts.clear();
    PlayToStop(testPlayer, kWindow, Record, &run);
    EXPECT_LT(run.ticks.size(), 10u);
    for (const TickSeen& seen : run.ticks) {
        EXPECT_EQ(seen.count, 0u);
        EXPECT_EQ(seen.text, "");
    }
}

TEST_F(HistoryCounts, LiveInputCountsEveryTick) {
    testPlayer.panel.historyCounts = true;
    const uint32_t states[][2] = {{5, 0}, {6, 0}, {6, 0}, {6, 1}, {6, 1}, {6, 1}, {5, 0}};
    for (const auto& s : states) ShowLiveState(testPlayer, s[0], s[1]);
    const uint32_t* rows = testPlayer.panel.shown.rowTicks;
    EXPECT_EQ(std::vector<uint32_t>(rows + 3, rows + 7), (std::vector<uint32_t>{1, 2, 3, 1}));
}

}  // namespace
