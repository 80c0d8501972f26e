// Capturing a playback on the headless panel: the frames are read from its back buffer, and
// its presents tell which ticks drew.
#include <cstddef>
#include <utility>

#include "display/panel.h"
#include "display/player.h"

namespace {

// What a capture keeps between ticks.
struct CaptureRun {
    const Panel* panel;
    PanelCapture* capture;
    bool keepPixels;
    CaptureProgress progress;
    uint64_t presents;
    uint64_t nextReport;
    std::vector<uint32_t> shown;  // the last frame's picture, when the frames keep none
};

// Keeps the panel as a frame after every tick that presented a picture that changed.
void CaptureFrame(uint64_t tick, void* context) {
    CaptureRun& run = *static_cast<CaptureRun*>(context);
    const uint64_t presents = run.panel->headless.presents;
    if (presents != run.presents) {
        run.presents = presents;
        std::vector<uint32_t> pixels = BackBufferPixels(*run.panel);
        std::vector<CapturedFrame>& frames = run.capture->frames;
        const std::vector<uint32_t>& last =
            run.keepPixels && !frames.empty() ? frames.back().pixels : run.shown;
        if (frames.empty() || last != pixels) {
            CapturedFrame frame;
            frame.startTick = tick;
            if (run.keepPixels) {
                frame.pixels = std::move(pixels);
            } else {
                run.shown = std::move(pixels);
            }
            frames.push_back(std::move(frame));
        }
    }
    if (run.progress && tick >= run.nextReport) {
        run.progress(tick);
        run.nextReport = tick + (1u << 20);
    }
}

}  // namespace

void StartHeadlessPanel(Player& player, HostModule skin, const char* name932) {
    player.panel.headless.width = HeadlessPanel{}.width;
    player.panel.headless.height = HeadlessPanel{}.height;
    SetUpPanel(player, nullptr);
    if (skin) ActivateSkin(player, skin, name932 ? name932 : "");
    ShowFirstPanel(player);
}

PanelCapture CaptureToStop(Player& player, HostWindow mainWindow, bool keepPixels,
                           CaptureProgress progress) {
    PanelCapture capture;
    CaptureRun run{&player.panel, &capture, keepPixels, progress, player.panel.headless.presents,
                   1u << 20,      {}};
    uint64_t tick = PlayToStop(player, mainWindow, CaptureFrame, &run);
    if (capture.frames.empty()) {
        // Nothing to play: the stop drew the idle panel at once.
        CapturedFrame frame;
        frame.startTick = 1;
        if (keepPixels) frame.pixels = BackBufferPixels(player.panel);
        capture.frames.push_back(std::move(frame));
        tick = 1;
    }
    capture.totalTicks = tick;
    std::vector<CapturedFrame>& frames = capture.frames;
    for (size_t i = 0; i < frames.size(); ++i) {
        uint64_t end = i + 1 < frames.size() ? frames[i + 1].startTick : tick + 1;
        frames[i].ticks = end - frames[i].startTick;
    }
    return capture;
}
