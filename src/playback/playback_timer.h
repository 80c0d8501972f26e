#pragma once
// playback_timer.h: the periodic 16 ms tick of a playback. Each tick posts
// kPlaybackTickMessage with the playback's serial to the window; nothing else runs on the
// timer's thread. Faces: playback_timer_win32.cpp (multimedia timer) and
// playback_timer_headless.cpp (the shell ticks; see headless.h).
#include <cstdint>

#include "text/host.h"

[[nodiscard]] uint32_t StartPlaybackTimer(HostWindow window, uint32_t playback);  // 0: no timer
// After it returns no further tick of that timer is posted.
void StopPlaybackTimer(uint32_t timerId);
