/*
 * Zeroes a whole playback state, then sets lever 5.
 */
#include "playback/playback_state.h"

#include "text/text.h"

void ResetPlaybackState(PlaybackState& state) {
    ZeroFill(&state, sizeof state);
    state.lever = 5;
}
