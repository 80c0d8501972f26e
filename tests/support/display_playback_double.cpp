// The playback state record for display tests built where the playback room is absent.
#include <cstring>

#include "playback/playback_state.h"

PlaybackState playbackState;

void ResetPlaybackState() {
    std::memset(&playbackState, 0, sizeof playbackState);
    playbackState.lever = 5;
}
