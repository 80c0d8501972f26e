// The playback timer as a multimedia timer. Its callback runs on the timer's own thread and
// only posts the tick message; the main thread does the rest. TIME_KILL_SYNCHRONOUS makes
// timeKillEvent wait for a running callback, so no tick is posted after the stop.
#include <windows.h>

#include <mmsystem.h>

#include "playback/playback_control.h"
#include "playback/playback_timer.h"

namespace {

constexpr UINT kPeriodMs = 16;
constexpr UINT kResolutionMs = 2;

// What a callback posts, and to whom. Written on the main thread before the timer exists and
// released only after it is killed, so the callback reads it without a lock.
struct TimerSlot {
    HWND window;
    uint32_t playback;
    UINT timerId;
    bool used;
};
TimerSlot slots[4];

void CALLBACK PostTick(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
    const auto* slot = reinterpret_cast<const TimerSlot*>(user);
    PostMessageW(slot->window, kPlaybackTickMessage, slot->playback, 0);
}

}  // namespace

uint32_t StartPlaybackTimer(HostWindow window, uint32_t playback) {
    TimerSlot* slot = nullptr;
    for (TimerSlot& s : slots) {
        if (!s.used) {
            slot = &s;
            break;
        }
    }
    if (!slot) return 0;
    slot->window = static_cast<HWND>(window);
    slot->playback = playback;
    slot->used = true;
    MMRESULT id =
        timeSetEvent(kPeriodMs, kResolutionMs, PostTick, reinterpret_cast<DWORD_PTR>(slot),
                     TIME_PERIODIC | TIME_KILL_SYNCHRONOUS);
    if (id == 0) {
        slot->used = false;
        return 0;
    }
    slot->timerId = id;
    return id;
}

void StopPlaybackTimer(uint32_t timerId) {
    if (timerId == 0) return;
    timeKillEvent(timerId);
    for (TimerSlot& s : slots) {
        if (s.used && s.timerId == timerId) s = TimerSlot{};
    }
}
