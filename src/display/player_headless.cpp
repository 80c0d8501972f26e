// Recording a playback on the headless panel: the frames are read from its back buffer, and
// its presents tell which ticks drew.
#include <cstddef>
#include <utility>

#include "display/panel.h"
#include "display/player.h"

namespace {

// What a recording keeps between ticks.
struct RecordRun {
    PanelRecording* recording;
    bool keepPixels;
    RecordProgress progress;
    uint64_t presents;
    uint64_t nextReport;
    std::vector<uint32_t> shown;  // the last frame's picture, when the frames keep none
};

// Keeps the panel as a frame after every tick that presented a picture that changed.
void RecordFrame(uint64_t tick, void* context) {
    RecordRun& run = *static_cast<RecordRun*>(context);
    if (headlessPanel.presents != run.presents) {
        run.presents = headlessPanel.presents;
        std::vector<uint32_t> pixels = BackBufferPixels();
        std::vector<RecordedFrame>& frames = run.recording->frames;
        const std::vector<uint32_t>& last =
            run.keepPixels && !frames.empty() ? frames.back().pixels : run.shown;
        if (frames.empty() || last != pixels) {
            RecordedFrame frame;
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

PanelRecording RecordToStop(HostWindow mainWindow, bool keepPixels, RecordProgress progress) {
    PanelRecording recording;
    RecordRun run{&recording, keepPixels, progress, headlessPanel.presents, 1u << 20, {}};
    uint64_t tick = PlayToStop(mainWindow, RecordFrame, &run);
    if (recording.frames.empty()) {
        // Nothing to play: the stop drew the idle panel at once.
        RecordedFrame frame;
        frame.startTick = 1;
        if (keepPixels) frame.pixels = BackBufferPixels();
        recording.frames.push_back(std::move(frame));
        tick = 1;
    }
    recording.totalTicks = tick;
    std::vector<RecordedFrame>& frames = recording.frames;
    for (size_t i = 0; i < frames.size(); ++i) {
        uint64_t end = i + 1 < frames.size() ? frames[i + 1].startTick : tick + 1;
        frames[i].ticks = end - frames[i].startTick;
    }
    return recording;
}
