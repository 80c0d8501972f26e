#pragma once
// The frame stepper: the work of one playback tick. It walks a playback's event list from the
// play cursor and applies events to its playback state, then says what the tick was;
// the caller draws or stops. It owns no memory: the only allocations are the passing 932
// copies of titles and captions (out of memory: empty text).
#include <cstddef>

struct FilterSets;
struct PlaybackContext;

// What one tick did, in the four forms a tick takes.
enum TickResult : int {
    kTickIdle = 0,       // no playback runs: nothing happened
    kTickCountdown = 1,  // the wait counter went down by one: nothing to draw
    kTickFinal = 2,      // no event was left: the playback is to stop
    kTickDrew = 3,       // events were applied: the panel is to be recomposed and presented
};

// One tick, on the main thread (the timer only posts a message; see playback_control.h).
[[nodiscard]] TickResult StepPlayback(PlaybackContext& playback);

// Sets a 256-byte display text of the playback state from an event's text: filtered in
// place through `filters`, converted to code page 932, cut to 255 bytes in whole characters, the
// rest zero. A null text leaves the target empty.
void SetDisplayText(const FilterSets& filters, char (&target)[256], char16_t* text);
