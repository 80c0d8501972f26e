/*
 * Clears the shared playback record, leaving the lever in neutral.
 */
#include "playback/playback_state.h"

#include "text/text.h"

PlaybackState playbackState;

void ResetPlaybackState() {
    ZeroFill(&playbackState, sizeof playbackState);
    playbackState.lever = 5;
}
