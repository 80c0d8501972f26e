// A tick that moves the lever and changes the buttons: lever, seven buttons and one history
// row (scroll, fill, eight small cells) recomposed; against a memcpy of the 306x92 back buffer.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "display/panel.h"
#include "display/panel_compose.h"
#include "display/sprite_sheet.h"
#include "display_double.h"
#include "playback/playback_state.h"
#include "test_player.h"

namespace {

void BM_RecomposeSteppingTick(benchmark::State& state) {
    SetUpDisplay(testPlayer.panel, nullptr);
    FillSheetWithBuiltinCells(testPlayer.panel);
    testPlayer.panel.shown = ShownState{};
    ResetPlaybackState(testPlayer.playback.state);
    RecomposePanel(testPlayer.panel, testPlayer.playback.state);
    uint32_t tick = 0;
    for (auto _ : state) {
        ++tick;
        testPlayer.playback.state.lever = static_cast<uint8_t>(1 + tick % 9);
        testPlayer.playback.state.buttonMask = tick & 0x7F;
        RecomposePanel(testPlayer.panel, testPlayer.playback.state);
        benchmark::DoNotOptimize(testPlayer.panel.backBuffer.pixels);
        benchmark::ClobberMemory();
    }
    TearDownDisplay(testPlayer.panel);
}
BENCHMARK(BM_RecomposeSteppingTick);

void BM_CopyWholeBackBuffer(benchmark::State& state) {
    std::vector<uint32_t> from(306 * 92, 0x00FFFFFF), to(306 * 92);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * sizeof(uint32_t));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 306 * 92 * 4);
}
BENCHMARK(BM_CopyWholeBackBuffer);

}  // namespace
