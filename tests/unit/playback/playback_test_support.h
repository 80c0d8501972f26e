#pragma once
// A fixture that plays commands through the play/stop control with recording doubles of the
// timer and the window texts, delivering ticks by hand, and a one-line picture of what the
// playback state shows after each tick.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "playback/frame_stepper.h"
#include "playback/playback.h"
#include "playback/playback_control.h"
#include "playback/playback_state.h"
#include "playback/text_filter.h"
#include "playback_doubles.h"
#include "script/event_list.h"
#include "test_text.h"
#include "text/text.h"

inline HostWindow const kMainWindow = reinterpret_cast<HostWindow>(0x1234);

// The playback these tests drive.
inline PlaybackContext testPlayback;

// "L6 M1 W0" (lever, mask in hex, wait), then the caption "C1#0000FF'Hi'" (flag, COLORREF,
// text) when anything of it is set, the title "T'x'", the button map "map:A1B2", "draw" when
// the tick asks for the panel to be redrawn, "idle" when the playback has stopped.
inline std::string DescribeState(bool drawn) {
    const PlaybackState& s = testPlayback.state;
    char head[64];
    std::snprintf(head, sizeof head, "L%u M%X W%u", unsigned{s.lever}, unsigned{s.buttonMask},
                  unsigned{s.waitCounter});
    std::string out = head;
    if (s.captionOn || s.captionColor || s.caption[0]) {
        char caption[32];
        std::snprintf(caption, sizeof caption, " C%u#%06X", unsigned{s.captionOn},
                      unsigned{s.captionColor});
        out += caption;
        out += '\'';
        out += ToUtf8(From932(s.caption));
        out += '\'';
    }
    if (s.description[0]) out += " T'" + ToUtf8(From932(s.description)) + "'";
    std::string map;
    for (int i = 0; i < 26; ++i) {
        if (!s.buttonMap[i]) continue;
        map += static_cast<char>('A' + i);
        map += std::to_string(s.buttonMap[i]);
    }
    if (!map.empty()) out += " map:" + map;
    if (drawn) out += " draw";
    if (!testPlayback.control.playing) out += " idle";
    return out;
}

class PlaybackTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetPlaybackDoubles();
        testPlayback.control.playing = 0;
        testPlayback.control.timerId = 0;
        testPlayback.control.serial = 0;
        ClearEvents(testPlayback.script);
        ZeroFill(testPlayback.script.errorText, sizeof testPlayback.script.errorText);
        ZeroFill(testPlayback.script.listingText, sizeof testPlayback.script.listingText);
        testPlayback.script.busy = 0;
        EmptySkinSets(testPlayback.filters);
        LoadDefaultFilterSet(testPlayback.filters, LoadText(kStrFilterSet));
        ResetPlaybackState(testPlayback.state);
    }
    void TearDown() override {
        ClearEvents(testPlayback.script);
        EmptySkinSets(testPlayback.filters);
    }

    // Types `command` into the box and presses play/stop: the toggle's steps, which stop a
    // running playback without reading the box, or parse it and start.
    void Toggle(const std::u16string& command) {
        if (testPlayback.script.busy) return;
        if (PlaybackRunning(testPlayback)) {
            StopPlayback(testPlayback, kMainWindow);
            return;
        }
        if (ParseCommand(testPlayback, kMainWindow, command.c_str()) == 0)
            start = StartPlayback(testPlayback, kMainWindow);
    }
    StartResult start = kNothingToPlay;

    // Delivers one tick of the running playback and describes what it left.
    std::string Tick() { return TickOf(testPlayback.control.serial); }
    std::string TickOf(uint32_t playback) {
        TickResult tick = OnPlaybackTick(testPlayback, kMainWindow, playback);
        return DescribeState(tick == kTickDrew || tick == kTickFinal);
    }

    std::vector<std::string> PlayThrough(const std::u16string& command, int maxTicks) {
        Toggle(command);
        std::vector<std::string> ticks;
        while (testPlayback.control.playing && static_cast<int>(ticks.size()) < maxTicks)
            ticks.push_back(Tick());
        return ticks;
    }
};
