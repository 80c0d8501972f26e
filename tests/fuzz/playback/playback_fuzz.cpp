// Plays every line that parses to its end: waits are cut short after their first countdown
// tick, so a playback takes at most one stepping tick per event plus the stop. Checks the
// lever, both display texts and that the stop is reached. The first byte picks skin sets.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "playback/frame_stepper.h"
#include "playback/playback_control.h"
#include "playback/playback_state.h"
#include "playback/text_filter.h"
#include "script/event_list.h"
#include "text/text.h"

namespace {

HostWindow const kMainWindow = reinterpret_cast<HostWindow>(0x1234);

void Check(bool ok) {
    if (!ok) std::abort();
}

void CheckState() {
    Check(playbackState.lever >= 1 && playbackState.lever <= 9);
    Check(playbackState.description[kDisplayTextSize - 1] == 0);
    Check(playbackState.caption[kDisplayTextSize - 1] == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = [] {
        LoadDefaultFilterSet(LoadText(kStrFilterSet));
        return true;
    }();
    (void)ready;
    if (size < 1) return 0;
    if (data[0] & 1) {
        SetSkinSets("#(", (data[0] & 2) ? "\\" : nullptr);
    } else {
        EmptySkinSets();
    }
    ++data;
    --size;

    std::vector<char16_t> line(size / 2 + 1, 0);
    for (size_t i = 0; i + 1 < size; i += 2)
        line[i / 2] = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    if (ParseScript(scriptContext, line.data()) != 0) return 0;

    size_t events = 0;
    for (const Event* e = scriptContext.head; e; e = e->next) ++events;

    ResetPlaybackState();
    StartResult started = StartPlayback(kMainWindow);
    Check((started == kStarted) == (events != 0));
    if (events == 0) {
        Check(!PlaybackRunning());
        return 0;
    }
    Check(PlaybackRunning());
    uint32_t playback = playbackControl.serial;
    size_t stepping = 0;
    while (PlaybackRunning()) {
        Check(stepping <= events + 1);
        TickResult tick = OnPlaybackTick(kMainWindow, playback);
        Check(tick == kTickDrew || tick == kTickFinal);
        ++stepping;
        CheckState();
        if (playbackState.waitCounter > 0) {
            uint32_t left = playbackState.waitCounter;
            Check(OnPlaybackTick(kMainWindow, playback) == kTickCountdown);
            Check(playbackState.waitCounter == left - 1);
            playbackState.waitCounter = 0;
        }
    }
    Check(playbackControl.timerId == 0);
    Check(playbackState.lever == 5 && playbackState.buttonMask == 0 &&
          playbackState.description[0] == 0);
    Check(scriptContext.cursor == nullptr);
    ClearEvents(scriptContext);
    return 0;
}
