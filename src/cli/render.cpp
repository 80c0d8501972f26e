#include "cli/render.h"

#include <cstring>

#include "display/panel.h"
#include "display/panel_compose.h"
#include "display/player.h"
#include "display/sprite_sheet.h"
#include "playback/headless.h"
#include "playback/playback_control.h"
#include "script/event_list.h"
#include "text/text.h"
#include "text/utf8.h"

std::u16string CommandText(const std::string& typed) {
    std::u16string wide;
    if (Utf8ToUtf16(typed, wide)) return wide;
    // Not UTF-8: already multibyte text.
    char16_t* converted = ToWide(typed.c_str());
    if (converted) wide = converted;
    FreeText(converted);
    return wide;
}

std::string Utf8From932(const std::string& text932) {
    char16_t* wide = ToWide(text932.c_str());
    if (!wide) return std::string();
    std::string out = Utf16ToUtf8(wide);
    FreeText(wide);
    return out;
}

void UseSkin(const SkinFile* skin, const char* name) {
    if (!skin) {
        RestoreDefaultSkin();
        return;
    }
    UnloadSkin();
    ActivateSkin(const_cast<SkinFile*>(skin), name);
}

ParseOutcome CheckCommand(const std::u16string& command) {
    SetTextCodePage();
    ParseOutcome outcome;
    outcome.failed = ParseCommand(nullptr, command.c_str()) != 0;
    outcome.error932 = scriptContext.errorText;
    outcome.listing932 = scriptContext.listingText;
    ClearEvents(scriptContext);
    return outcome;
}

namespace {

// What a render keeps between ticks.
struct RenderRun {
    Playback* playback;
    RenderProgress progress;
    uint64_t presents;
    uint64_t nextReport;
};

// Keeps the panel as a frame after every tick that drew a picture that changed.
void RecordFrame(uint64_t tick, void* context) {
    RenderRun& run = *static_cast<RenderRun*>(context);
    if (headlessPanel.presents != run.presents) {
        run.presents = headlessPanel.presents;
        std::vector<uint32_t> pixels = BackBufferPixels();
        std::vector<Frame>& frames = run.playback->frames;
        if (frames.empty() || frames.back().pixels != pixels) {
            Frame frame;
            frame.startTick = tick;
            frame.pixels = std::move(pixels);
            frames.push_back(std::move(frame));
        }
    }
    if (run.progress && tick >= run.nextReport) {
        run.progress(tick);
        run.nextReport = tick + (1u << 20);
    }
}

}  // namespace

ParseOutcome RenderCommand(const std::u16string& command, const SkinFile* skin,
                           const char* skinName, Playback& playback, RenderProgress progress) {
    playback = Playback{};
    StartHeadlessPanel(const_cast<SkinFile*>(skin), skinName);
    playback.width = backBuffer.width;
    playback.height = backBuffer.height;

    headlessWindow = HeadlessWindow{};
    HostWindow window = &headlessWindow;
    PlayCommand(window, command.c_str());
    ParseOutcome outcome;
    if (!PlaybackRunning() && scriptContext.errorText[0]) {
        outcome.failed = true;
        outcome.error932 = scriptContext.errorText;
        return outcome;
    }
    outcome.listing932 = scriptContext.listingText;

    RenderRun run{&playback, progress, headlessPanel.presents, 1u << 20};
    uint64_t tick = PlayToStop(window, RecordFrame, &run);
    if (playback.frames.empty()) {
        // Nothing to play: the stop drew the idle panel at once.
        Frame frame;
        frame.startTick = 1;
        frame.pixels = BackBufferPixels();
        playback.frames.push_back(std::move(frame));
        tick = 1;
    }
    playback.totalTicks = tick;
    for (size_t i = 0; i < playback.frames.size(); ++i) {
        uint64_t end = i + 1 < playback.frames.size() ? playback.frames[i + 1].startTick : tick + 1;
        playback.frames[i].ticks = end - playback.frames[i].startTick;
    }
    ClearEvents(scriptContext);
    return outcome;
}

ParseOutcome RecordSteps(const std::u16string& command, const SkinFile* skin, const char* skinName,
                         ComboSteps& steps) {
    StartHeadlessPanel(const_cast<SkinFile*>(skin), skinName);
    headlessWindow = HeadlessWindow{};
    ParseOutcome outcome;
    if (!RecordComboSteps(&headlessWindow, command.c_str(), steps)) {
        outcome.failed = true;
        outcome.error932 = scriptContext.errorText;
        return outcome;
    }
    outcome.listing932 = scriptContext.listingText;
    ClearEvents(scriptContext);
    return outcome;
}

uint64_t PictureHash(const std::vector<uint32_t>& pixels) {
    uint64_t h = 1469598103934665603ull;
    for (uint32_t p : pixels) {
        for (int k = 0; k < 4; ++k) {
            h ^= (p >> (8 * k)) & 0xFF;
            h *= 1099511628211ull;
        }
    }
    return h;
}
