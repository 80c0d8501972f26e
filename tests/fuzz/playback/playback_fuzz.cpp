// Plays every line that parses to its end: waits are cut short after their first countdown
// tick, so a playback takes at most one stepping tick per event plus the stop. Checks the
// lever, both display texts and that the stop is reached. The first byte picks skin sets.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "playback/frame_stepper.h"
#include "playback/headless.h"
#include "playback/playback.h"
#include "playback/playback_control.h"
#include "playback/playback_state.h"
#include "playback/text_filter.h"
#include "script/event_list.h"
#include "text/text.h"

namespace {

// Kept across inputs, so each run sets the skin sets and resets the playback state again before it
// starts.
PlaybackContext testPlayback;

HeadlessWindow window;
HostWindow const kMainWindow = &window;

void Check(bool ok) {
    if (!ok) std::abort();
}

// Runs after each stepping tick. A nonzero last element would mean a display text had filled its
// buffer and lost its terminator.
void CheckState() {
    Check(testPlayback.state.lever >= 1 && testPlayback.state.lever <= 9);
    Check(testPlayback.state.description[kDisplayTextSize - 1] == 0);
    Check(testPlayback.state.caption[kDisplayTextSize - 1] == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = [] {
        LoadDefaultFilterSet(testPlayback.filters, LoadText(kStrFilterSet));
        return true;
    }();
    (void)ready;
    if (size < 1) return 0;
    // Bit 0 turns the skin sets on and bit 1 adds the second one: 3 gives both, 1 passes null for
    // the second, and an even byte empties them.
    if (data[0] & 1) {
        SetSkinSets(testPlayback.filters, "#(", (data[0] & 2) ? "\\" : nullptr);
    } else {
        EmptySkinSets(testPlayback.filters);
    }
    ++data;
    --size;

    // The extra zeroed unit ends the line, as ParseScript gets no length. Five bytes make three
    // units: two filled, the odd byte dropped, the last left 0.
    std::vector<char16_t> line(size / 2 + 1, 0);
    for (size_t i = 0; i + 1 < size; i += 2)
        line[i / 2] = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    if (ParseScript(testPlayback.script, line.data()) != 0) return 0;

    size_t events = 0;
    for (const Event* e = testPlayback.script.head; e; e = e->next) ++events;

    ResetPlaybackState(testPlayback.state);
    StartResult started = StartPlayback(testPlayback, kMainWindow);
    // A line can parse and yield no events; starting must then fail and leave nothing running.
    Check((started == kStarted) == (events != 0));
    if (events == 0) {
        Check(!PlaybackRunning(testPlayback));
        return 0;
    }
    Check(PlaybackRunning(testPlayback));
    uint32_t playback = testPlayback.control.serial;
    size_t stepping = 0;
    while (PlaybackRunning(testPlayback)) {
        // Makes a playback that never stops abort here instead of looping forever.
        Check(stepping <= events + 1);
        TickResult tick = OnPlaybackTick(testPlayback, kMainWindow, playback);
        Check(tick == kTickDrew || tick == kTickFinal);
        ++stepping;
        CheckState();
        // One countdown tick must take exactly one off, say 500 to 499; zeroing the rest lets the
        // next tick step on.
        if (testPlayback.state.waitCounter > 0) {
            uint32_t left = testPlayback.state.waitCounter;
            Check(OnPlaybackTick(testPlayback, kMainWindow, playback) == kTickCountdown);
            Check(testPlayback.state.waitCounter == left - 1);
            testPlayback.state.waitCounter = 0;
        }
    }
    Check(testPlayback.control.timerId == 0);
    Check(testPlayback.state.lever == 5 && testPlayback.state.buttonMask == 0 &&
          testPlayback.state.description[0] == 0);
    Check(testPlayback.script.cursor == nullptr);
    ClearEvents(testPlayback.script);
    return 0;
}
