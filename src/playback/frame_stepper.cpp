#include "playback/frame_stepper.h"

#include <cstring>

#include "playback/playback.h"
#include "playback/text_filter.h"
#include "script/event_list.h"
#include "text/text.h"
#include "text/text_cut.h"

namespace {

void PressOrRelease(PlaybackState& state, char16_t letter) {
    bool press = letter <= u'Z';
    int16_t button = state.buttonMap[press ? letter - u'A' : letter - u'a'];
    // The parser gives 0..9; a button beyond the mask's width would be no bit at all.
    if (button < 0 || button > 31) return;
    uint32_t bit = 1u << button;
    if (press) {
        state.buttonMask |= bit;
    } else {
        state.buttonMask &= ~bit;
    }
}

// A lever digit and the letters after it, or a chain of letters joined by '+'. Every key is
// a letter or a digit of the parser's classes; outside ASCII both kinds are consumed without
// effect and end the tick, so the ASCII ranges alone decide what a key does.
Event* RunKeys(PlaybackState& state, Event* event) {
    bool leverSet = false;
    uint32_t joined = 0;
    for (;;) {
        char16_t key = event->key;
        if (key >= u'0' && key <= u'9') {
            // One lever digit per tick, and only as the tick's first key: a later one waits.
            if (joined || leverSet) return event;
            leverSet = true;
            state.lever = static_cast<uint8_t>(key - u'0');
        } else if ((key >= u'A' && key <= u'Z') || (key >= u'a' && key <= u'z')) {
            joined = event->joined;
            PressOrRelease(state, key);
            if (!joined) return event->next;
        } else {
            return event->next;
        }
        event = event->next;
        if (!event || event->kind != Key) return event;
    }
}

Event* RunWaits(PlaybackState& state, Event* event) {
    // Counts of up to nine digits each; a run whose sum leaves 32 bits holds at the largest
    // value instead of wrapping round to a short wait.
    uint64_t sum = 0;
    for (; event && event->kind == Wait; event = event->next) {
        sum += event->count;
        if (sum > UINT32_MAX) sum = UINT32_MAX;
    }
    state.waitCounter = static_cast<uint32_t>(sum);
    return event;
}

Event* RunLets(PlaybackState& state, Event* event) {
    for (; event && event->kind == Let; event = event->next) {
        if (event->letter >= u'A' && event->letter <= u'Z') {
            state.buttonMap[event->letter - u'A'] = event->button;
        }
    }
    return event;
}

// Handles events from `event` on until the tick ends; returns the new play cursor.
Event* HandleEvents(PlaybackContext& playback, Event* event) {
    PlaybackState& state = playback.state;
    while (event) {
        switch (event->kind) {
            case Caption:
                // Caption changes cost no tick: they go with whatever follows them.
                for (; event && event->kind == Caption; event = event->next) {
                    state.captionColor = event->colorRef;
                    SetDisplayText(playback.filters, state.caption, event->text);
                    state.captionOn = 1;
                }
                continue;
            case CaptionOff:
                for (; event && event->kind == CaptionOff; event = event->next) {
                    state.captionOn = 0;
                }
                continue;
            case Description:
                SetDisplayText(playback.filters, state.description, event->text);
                return event->next;
            case Let:
                return RunLets(state, event);
            case Wait:
                return RunWaits(state, event);
            case Key:
                return RunKeys(state, event);
            default:
                return event->next;  // no other kind is ever parsed
        }
    }
    return event;
}

}  // namespace

void SetDisplayText(const FilterSets& filters, char (&target)[256], char16_t* text) {
    ZeroFill(target, sizeof target);
    if (!text) return;
    FilterDisplayText(filters, text);
    char* bytes = ToMultiByte(text);
    if (!bytes) return;
    std::memcpy(target, bytes, WholeCharacterBytes932(bytes, sizeof target - 1));
    FreeText(bytes);
}

TickResult StepPlayback(PlaybackContext& playback) {
    if (!playback.control.playing) return kTickIdle;
    if (playback.state.waitCounter > 0) {
        --playback.state.waitCounter;
        return kTickCountdown;
    }
    ScriptContext& script = playback.script;
    if (!script.cursor) return kTickFinal;
    script.cursor = HandleEvents(playback, script.cursor);
    return kTickDrew;
}
