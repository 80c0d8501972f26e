#pragma once
// One playback's whole state, as a record the playback functions take: the script context
// with the parsed list, what the panel is to show (PlaybackState), the play/stop record and
// the display-text filter sets. Value-initialised it is the state at the program's start:
// nothing parsed, nothing playing. The record owns the parsed list and frees it when it goes
// (the script context becomes ShutDown first); it cannot be copied. A shell keeps one per
// playback it shows: the Windows program one, kazanami-cli and the page as many as they play.
#include <cstdint>

#include "playback/playback_state.h"
#include "playback/text_filter.h"
#include "script/event_list.h"

struct PlaybackControl {
    uint32_t playing;  // 1 from the start of a playback to its stop
    uint32_t timerId;  // 0 when no timer runs
    uint32_t serial;   // the latest playback; 0 before the first start
};

struct PlaybackContext {
    ScriptContext script{};
    PlaybackState state{};
    PlaybackControl control{};
    FilterSets filters{};

    PlaybackContext() = default;
    PlaybackContext(const PlaybackContext&) = delete;
    PlaybackContext& operator=(const PlaybackContext&) = delete;
    ~PlaybackContext() {
        script.state = ShutDown;
        ClearEvents(script);
    }
};
