#pragma once
// The playback's headless faces, for shells without a window (kazanami-cli, the web page, tests
// that look at what a playback showed): the window texts are kept in `headlessWindow`, and the
// playback timer is a clock that the shell itself ticks, by calling the tick handler with
// playbackControl.serial for every 16 ms it simulates. One record each, on the shell's thread.
#include <cstdint>
#include <string>

struct HeadlessWindow {
    std::string messagePane;  // code page 932, the last text set
    std::string title;
    std::string playButton;
};
extern HeadlessWindow headlessWindow;

struct HeadlessTimer {
    uint32_t running;   // 1 between StartPlaybackTimer and StopPlaybackTimer
    uint32_t playback;  // the serial it was started for
    uint32_t lastId;    // the id of the latest timer (ids count up from 1)
};
extern HeadlessTimer headlessTimer;
