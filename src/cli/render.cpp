#include "cli/render.h"

#include <cstring>

#include "display/panel.h"
#include "display/panel_compose.h"
#include "display/player.h"
#include "display/sprite_sheet.h"
#include "display/surface.h"
#include "playback/headless.h"
#include "playback/playback_control.h"
#include "playback/playback_state.h"
#include "script/event_list.h"
#include "text/text.h"
#include "text/utf8.h"

namespace {

// The program's start as far as the panel is concerned: the panel with the skin and its first
// composition.
void StartProgram(const SkinFile* skin, const char* skinName) {
    headlessPanel.width = kPanelWidth;
    headlessPanel.height = kPanelHeight;
    SetUpPanel(nullptr);
    if (skin) UseSkin(skin, skinName ? skinName : "");
    ShowFirstPanel();
}

std::vector<uint32_t> BackBufferPixels() {
    std::vector<uint32_t> pixels(static_cast<size_t>(backBuffer.width) * backBuffer.height);
    for (int y = 0; y < backBuffer.height; ++y) {
        std::memcpy(pixels.data() + static_cast<size_t>(y) * backBuffer.width,
                    PixelAt(backBuffer, 0, y),
                    static_cast<size_t>(backBuffer.width) * sizeof(uint32_t));
    }
    return pixels;
}

}  // namespace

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

// What a playback is recorded into: its pictures, its steps, or both.
struct Recording {
    Playback* pictures = nullptr;
    StepList* steps = nullptr;
};

// The events from `from` up to `to` (the play cursor before and after a tick), as handled.
void NoteHandled(StepList& steps, uint64_t tick, const Event* from, const Event* to) {
    for (const Event* e = from; e && e != to; e = e->next) {
        HandledEvent h;
        h.tick = tick;
        h.kind = e->kind;
        h.key = e->key;
        h.letter = e->letter;
        h.button = e->button;
        h.count = e->count;
        h.colorRef = e->colorRef;
        if (e->text) h.text = e->text;
        if (e->kind == Key) {
            char16_t k = e->key;
            if (k >= u'A' && k <= u'Z') h.button = playbackState.buttonMap[k - u'A'];
            if (k >= u'a' && k <= u'z') h.button = playbackState.buttonMap[k - u'a'];
        }
        steps.handled.push_back(std::move(h));
    }
}

bool CaptionShown(const PlaybackState& s) {
    return s.captionOn != 0 &&
           (s.caption[0] != 0 || (s.captionColor != 0 && s.captionColor != kWhiteColorRef));
}

// The one playback loop of every recording: the program's player ticked by a simulated clock.
ParseOutcome Play(const std::u16string& command, const SkinFile* skin, const char* skinName,
                  Recording rec, RenderProgress progress) {
    StartProgram(skin, skinName);
    if (rec.pictures) {
        rec.pictures->width = backBuffer.width;
        rec.pictures->height = backBuffer.height;
    }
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

    uint64_t tick = 0;
    uint64_t nextReport = 1u << 20;
    while (PlaybackRunning()) {
        // A countdown tick only decrements the wait counter and draws nothing, so a run of
        // them is skipped at once; the tick that follows the wait is played as usual.
        if (playbackState.waitCounter > 0) {
            tick += playbackState.waitCounter;
            playbackState.waitCounter = 0;
        }
        ++tick;
        const uint64_t presents = headlessPanel.presents;
        const uint32_t rowLever = shownState.historyLever, rowMask = shownState.historyMask;
        const Event* cursor = scriptContext.cursor;
        HandlePlaybackTick(window, playbackControl.serial);
        const bool stopped = !PlaybackRunning();
        if (rec.steps && !stopped) {
            NoteHandled(*rec.steps, tick, cursor, scriptContext.cursor);
            if (tick == 1) rec.steps->title932 = playbackState.description;
            // The panel's own record says whether the history strip gained a row.
            if (shownState.historyLever != rowLever || shownState.historyMask != rowMask) {
                Step step;
                step.tick = tick;
                step.lever = shownState.historyLever;
                step.buttons = shownState.historyMask;
                step.captionShown = CaptionShown(playbackState);
                step.captionColor = playbackState.captionColor;
                step.caption932 = step.captionShown ? playbackState.caption : "";
                rec.steps->steps.push_back(std::move(step));
            }
        }
        if (rec.pictures && headlessPanel.presents != presents) {
            std::vector<uint32_t> pixels = BackBufferPixels();
            Playback& p = *rec.pictures;
            if (p.frames.empty() || p.frames.back().pixels != pixels) {
                Frame frame;
                frame.startTick = tick;
                frame.pixels = std::move(pixels);
                p.frames.push_back(std::move(frame));
            }
        }
        if (progress && tick >= nextReport) {
            progress(tick);
            nextReport = tick + (1u << 20);
        }
    }
    if (rec.pictures) {
        Playback& p = *rec.pictures;
        if (p.frames.empty()) {
            // Nothing to play: the stop drew the idle panel at once.
            Frame frame;
            frame.startTick = 1;
            frame.pixels = BackBufferPixels();
            p.frames.push_back(std::move(frame));
        }
        p.totalTicks = tick == 0 ? 1 : tick;
        for (size_t i = 0; i < p.frames.size(); ++i) {
            uint64_t end = i + 1 < p.frames.size() ? p.frames[i + 1].startTick : p.totalTicks + 1;
            p.frames[i].ticks = end - p.frames[i].startTick;
        }
    }
    if (rec.steps) {
        StepList& s = *rec.steps;
        s.stopTick = tick;
        for (size_t i = 0; i < s.steps.size(); ++i)
            s.steps[i].ticks = (i + 1 < s.steps.size() ? s.steps[i + 1].tick : tick) - s.steps[i].tick;
    }
    ClearEvents(scriptContext);
    return outcome;
}

}  // namespace

ParseOutcome RenderCommand(const std::u16string& command, const SkinFile* skin,
                           const char* skinName, Playback& playback, RenderProgress progress) {
    playback = Playback{};
    Recording rec;
    rec.pictures = &playback;
    return Play(command, skin, skinName, rec, progress);
}

ParseOutcome RecordSteps(const std::u16string& command, const SkinFile* skin,
                         const char* skinName, StepList& steps) {
    steps = StepList{};
    Recording rec;
    rec.steps = &steps;
    return Play(command, skin, skinName, rec, nullptr);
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
