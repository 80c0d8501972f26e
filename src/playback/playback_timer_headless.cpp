// The playback timer without a clock of its own: the shell delivers the ticks. A timer can
// always be made.
#include "playback/headless.h"
#include "playback/playback_timer.h"

HeadlessTimer headlessTimer;

uint32_t StartPlaybackTimer(HostWindow, uint32_t playback) {
    if (++headlessTimer.lastId == 0) headlessTimer.lastId = 1;
    headlessTimer.running = 1;
    headlessTimer.playback = playback;
    return headlessTimer.lastId;
}

void StopPlaybackTimer(uint32_t timerId) {
    if (timerId == headlessTimer.lastId) headlessTimer.running = 0;
}
