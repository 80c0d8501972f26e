// The multimedia timer and its tagged tick messages with a real hidden window and message
// loop, and the main window's texts through the wide window calls.
#include <windows.h>

#include <mmsystem.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "message_pump_win32.h"
#include "playback/host_window.h"
#include "playback/playback.h"
#include "playback/playback_control.h"
#include "playback/playback_state.h"
#include "playback/playback_timer.h"
#include "script/event_list.h"
#include "test_text.h"
#include "text/resource_ids.h"
#include "window_text_win32.h"

namespace {

// Global because the window procedure has to reach it without an instance. It lives across all
// tests, so TearDown must leave it stopped and with no events.
PlaybackContext testPlayback;

// One tick message as the window received it. The lever and wait counter are read after the tick
// was handled, so they show its result.
struct TickSeen {
    uint32_t playback;
    LONGLONG at;  // performance counter
    bool drew;
    uint8_t lever;
    uint32_t wait;
};

std::vector<TickSeen> ticksSeen;
// When false, ticks are recorded but not passed on to the playback, so the timer can be tested
// alone with a made-up tag.
bool forwardTicks = true;

LRESULT CALLBACK TestWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kPlaybackTickMessage) {
        LARGE_INTEGER now;
        // Taken before the tick is handled, so that the time spent drawing does not count towards
        // the spacing.
        QueryPerformanceCounter(&now);
        TickResult tick = kTickIdle;
        if (forwardTicks)
            tick = OnPlaybackTick(testPlayback, window, static_cast<uint32_t>(wParam));
        // wParam carries the tag of the playback that the tick belongs to. The final tick counts
        // as drawn because the stop redraws too.
        ticksSeen.push_back({static_cast<uint32_t>(wParam), now.QuadPart,
                             tick == kTickDrew || tick == kTickFinal, testPlayback.state.lever,
                             testPlayback.state.waitCounter});
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// The condition never holds, so messages are pumped for the full time.
void PumpFor(DWORD ms) {
    PumpUntil([] { return false; }, ms);
}

class PlaybackWin32Test : public testing::Test {
protected:
    static void SetUpTestSuite() {
        timeBeginPeriod(1);  // as the program does for its whole run
        WNDCLASSW wc = {};
        wc.lpfnWndProc = TestWindowProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"KzPlaybackTestWindow";
        RegisterClassW(&wc);
    }
    // Must name the same period as the timeBeginPeriod call it ends.
    static void TearDownTestSuite() { timeEndPeriod(1); }

    void SetUp() override {
        // Both are globals and would otherwise still hold the last test's values.
        ticksSeen.clear();
        forwardTicks = true;
        main_ = CreateWindowExW(0, L"KzPlaybackTestWindow", L"Kazanami", WS_OVERLAPPEDWINDOW, 0, 0,
                                400, 300, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_TRUE(main_);
        box_ = Child(L"EDIT", KZ_CONTROL_COMMAND_BOX, ES_AUTOHSCROLL);
        button_ = Child(L"BUTTON", KZ_CONTROL_PLAY_BUTTON, BS_PUSHBUTTON);
        pane_ = Child(L"EDIT", KZ_CONTROL_MESSAGE_PANE, ES_MULTILINE | ES_READONLY);
        // A limit above the default 30000 characters, for the long texts below.
        SendMessageW(box_, EM_SETLIMITTEXT, 0x10000, 0);
    }
    void TearDown() override {
        // The stop comes first, while the window that the timer posts to still exists and before
        // the events are cleared. The pump at the end lets leftover messages drain before the next
        // test.
        if (PlaybackRunning(testPlayback)) StopPlayback(testPlayback, main_);
        ClearEvents(testPlayback.script);
        DestroyWindow(main_);
        PumpFor(20);
    }

    // For a child window the menu argument carries the control id. The code under test is handed
    // only the main window, so it depends on these ids to reach the box, button and pane.
    HWND Child(const wchar_t* cls, int id, DWORD style) {
        return CreateWindowExW(0, cls, L"", WS_CHILD | WS_VISIBLE | style, 0, 0, 300, 40, main_,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                               GetModuleHandleW(nullptr), nullptr);
    }

    // The toggle's steps: stop a running playback, or parse the command and start.
    void Toggle(const std::u16string& command) {
        // The command is ignored while a playback runs, so the tests pass an empty one to stop it.
        if (PlaybackRunning(testPlayback)) {
            StopPlayback(testPlayback, main_);
            return;
        }
        // Any result but 0 from ParseCommand means that nothing is started.
        if (ParseCommand(testPlayback, main_, command.c_str()) == 0)
            (void)StartPlayback(testPlayback, main_);
    }

    size_t TicksOf(uint32_t playback) const {
        return static_cast<size_t>(
            std::count_if(ticksSeen.begin(), ticksSeen.end(),
                          [&](const TickSeen& t) { return t.playback == playback; }));
    }

    HWND main_ = nullptr;
    HWND box_ = nullptr;
    HWND button_ = nullptr;
    HWND pane_ = nullptr;
};

TEST_F(PlaybackWin32Test, LongWaitTicksArriveInOrderEvery16Ms) {
    Toggle(u"[1000]");
    ASSERT_TRUE(PlaybackRunning(testPlayback));
    EXPECT_EQ(WindowText(main_), u"Kazanami ->-");
    EXPECT_EQ(WindowText(button_), u"-");
    EXPECT_EQ(WindowText(pane_), u"Wait(1000)\r\n");
    uint32_t playback = testPlayback.control.serial;
    // At about 16 ms each, 100 ticks take some 1.6 s; the limit of 10 s leaves room for a slow
    // machine.
    ASSERT_TRUE(PumpUntil([] { return ticksSeen.size() >= 100; }, 10000));
    Toggle(u"");

    // Tick 1 sets the counter and draws; each later tick takes exactly one off it.
    ASSERT_GE(ticksSeen.size(), 100u);
    EXPECT_TRUE(ticksSeen[0].drew);
    EXPECT_EQ(ticksSeen[0].wait, 1000u);
    for (size_t i = 1; i < 100; ++i) {
        EXPECT_EQ(ticksSeen[i].playback, playback);
        EXPECT_FALSE(ticksSeen[i].drew);
        // The counter falls by one per tick: 999 at i = 1 and 901 at i = 99. A lost or doubled
        // tick would break the series.
        EXPECT_EQ(ticksSeen[i].wait, 1000u - i);
    }

    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    std::vector<double> gaps;
    for (size_t i = 1; i < 100; ++i) {
        // Counter steps divided by steps per second, times 1000, give milliseconds; 100 ticks make
        // 99 gaps.
        gaps.push_back(1000.0 * static_cast<double>(ticksSeen[i].at - ticksSeen[i - 1].at) /
                       static_cast<double>(frequency.QuadPart));
    }
    double mean = 0;
    for (double g : gaps) mean += g;
    mean /= static_cast<double>(gaps.size());
    // Sorted so that the figures can be picked by index: of 99 gaps the median is at 49, and p99
    // falls on 98, the last one.
    std::sort(gaps.begin(), gaps.end());
    std::printf(
        "tick spacing over 99 gaps: mean %.3f ms, min %.3f, median %.3f, p99 %.3f, max %.3f\n",
        mean, gaps.front(), gaps[gaps.size() / 2], gaps[gaps.size() * 99 / 100], gaps.back());
    RecordProperty("tick_mean_ms", std::to_string(mean));
    // Only a sanity bound: the figures themselves are recorded above.
    EXPECT_GT(mean, 8.0);
    EXPECT_LT(mean, 40.0);
}

TEST_F(PlaybackWin32Test, StopDropsTheTicksStillQueued) {
    Toggle(u"[1000]");
    uint32_t playback = testPlayback.control.serial;
    ASSERT_TRUE(PumpUntil([] { return ticksSeen.size() >= 3; }, 5000));
    // Sleep pumps no messages while the timer goes on posting, so around seven ticks are waiting
    // when the stop comes.
    Sleep(120);  // the main thread is busy: ticks pile up in the queue
    Toggle(u"");
    EXPECT_FALSE(PlaybackRunning(testPlayback));
    EXPECT_EQ(testPlayback.control.timerId, 0u);
    EXPECT_EQ(WindowText(main_), u"Kazanami");
    EXPECT_EQ(WindowText(button_), u">");
    // Whatever arrives from here on was queued before the stop.
    size_t before = ticksSeen.size();
    PumpFor(100);
    size_t stale = ticksSeen.size() - before;
    std::printf("stale ticks delivered after the stop: %zu\n", stale);
    EXPECT_GE(stale, 1u) << "the busy main thread should have left ticks in the queue";
    // The messages still reach the window, but OnPlaybackTick must not act on a playback that has
    // ended.
    for (size_t i = before; i < ticksSeen.size(); ++i) EXPECT_FALSE(ticksSeen[i].drew);
    // The stop sets the lever back to neutral and the counter to 0; a stale tick that acted would
    // disturb them.
    EXPECT_EQ(testPlayback.state.lever, 5);
    EXPECT_EQ(testPlayback.state.waitCounter, 0u);
    // The timer is gone: nothing more arrives.
    before = ticksSeen.size();
    PumpFor(200);
    EXPECT_EQ(ticksSeen.size(), before);
    EXPECT_EQ(TicksOf(playback), ticksSeen.size());
}

TEST_F(PlaybackWin32Test, QuickStopAndStartBeginsTheNewPlaybackAtTickOne) {
    Toggle(u"[1000]");
    uint32_t first = testPlayback.control.serial;
    ASSERT_TRUE(PumpUntil([] { return ticksSeen.size() >= 2; }, 5000));
    Sleep(120);
    Toggle(u"");
    Toggle(u"2 3 6");
    uint32_t second = testPlayback.control.serial;
    // The differing serial is what tells old ticks in the queue from new ones.
    ASSERT_NE(first, second);
    size_t from = ticksSeen.size();
    ASSERT_TRUE(PumpUntil([] { return !PlaybackRunning(testPlayback); }, 5000));
    std::vector<int> drawnLevers;
    for (size_t i = from; i < ticksSeen.size(); ++i) {
        if (ticksSeen[i].playback == first) {
            // A tick of the first playback that acted now would move the new one ahead too early.
            EXPECT_FALSE(ticksSeen[i].drew);
        } else if (ticksSeen[i].drew) {
            drawnLevers.push_back(ticksSeen[i].lever);
        }
    }
    // The wait above saw at least two ticks, all of the first playback, so the unsigned
    // subtraction cannot wrap.
    EXPECT_GE(TicksOf(first) - 2, 1u) << "stale ticks of the first playback were queued";
    EXPECT_EQ(drawnLevers, (std::vector<int>{2, 3, 6, 5}));  // the last is the stop
    // Four ticks of the second playback acted; any later one was queued behind its stop.
    EXPECT_GE(TicksOf(second), 4u);
}

TEST_F(PlaybackWin32Test, EndOfListStopKillsTheTimer) {
    Toggle(u"6");
    ASSERT_TRUE(PumpUntil([] { return !PlaybackRunning(testPlayback); }, 5000));
    // Here no toggle stops the playback: the tick that finds the list at its end has to end the
    // timer as well.
    EXPECT_EQ(testPlayback.control.timerId, 0u);
    EXPECT_EQ(WindowText(main_), u"Kazanami");
    EXPECT_EQ(WindowText(button_), u">");
    EXPECT_EQ(WindowText(pane_), u"Key(6)\r\n");
    // Ticks the timer posted before its end may still be queued behind the stop (a busy
    // machine lets them pile up): they arrive, but do nothing.
    PumpFor(200);
    ASSERT_GE(ticksSeen.size(), 2u);
    EXPECT_TRUE(ticksSeen[0].drew);
    EXPECT_TRUE(ticksSeen[1].drew) << "the stop redraws";
    for (size_t i = 2; i < ticksSeen.size(); ++i) EXPECT_FALSE(ticksSeen[i].drew) << i;
    // The timer is gone: nothing more arrives.
    size_t settled = ticksSeen.size();
    PumpFor(200);
    EXPECT_EQ(ticksSeen.size(), settled);
}

TEST_F(PlaybackWin32Test, TimerTagsEveryTickWithItsPlayback) {
    forwardTicks = false;
    // The tag fills all 32 bits, so one cut to 16 bits on its way through the message would be
    // noticed.
    uint32_t id = StartPlaybackTimer(main_, 0xABCD1234u);
    ASSERT_NE(id, 0u);
    ASSERT_TRUE(PumpUntil([] { return ticksSeen.size() >= 5; }, 5000));
    StopPlaybackTimer(id);
    // Takes in the ticks posted before the stop, so that the count below starts from a quiet
    // queue.
    PumpFor(20);
    size_t after = ticksSeen.size();
    PumpFor(150);
    EXPECT_EQ(ticksSeen.size(), after);
    for (const TickSeen& t : ticksSeen) EXPECT_EQ(t.playback, 0xABCD1234u);
}

TEST_F(PlaybackWin32Test, JapaneseWindowTextsRoundTrip) {
    // The empty text follows a longer one, so it also shows that old text is replaced.
    const std::u16string texts[] = {u"\u6CE2\u98A8 ->-", u"\u30BD\u30D5\u30C8\u8868\u793A", u"",
                                    u"A&B"};
    for (const std::u16string& text : texts) {
        SCOPED_TRACE(ToUtf8(text));
        // The setters take bytes of code page 932, while WindowText reads UTF-16 back, so each
        // text passes through the conversion whatever the system's code page.
        std::string bytes = To932(text);
        SetMainWindowTitle(main_, bytes.c_str());
        SetPlayButtonText(main_, bytes.c_str());
        SetMessagePaneText(main_, bytes.c_str());
        EXPECT_EQ(WindowText(main_), text);
        EXPECT_EQ(WindowText(button_), text);
        EXPECT_EQ(WindowText(pane_), text);
    }
}

}  // namespace
