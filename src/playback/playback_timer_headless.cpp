// The playback timer without a clock of its own: the shell delivers the ticks. A timer can
// always be made; its id is the serial it was started for, which is never 0 and differs
// from the timer of every earlier playback of the same record.
#include "playback/playback_timer.h"

uint32_t StartPlaybackTimer(HostWindow, uint32_t playback) {
    return playback;
}

void StopPlaybackTimer(uint32_t) {}
