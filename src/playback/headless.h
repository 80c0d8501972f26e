#pragma once
// The playback's headless faces, for shells without a window (kazanami-cli, the web page, tests
// that look at what a playback showed): a headless shell's HostWindow points to its own
// HeadlessWindow, where the window texts are kept (a null window keeps none), and the playback
// timer is a clock that the shell ticks itself, through the player (DeliverTicks, PlayToStop).
#include <string>

struct HeadlessWindow {
    std::string messagePane;  // code page 932, the last text set
    std::string title;
    std::string playButton;
};
