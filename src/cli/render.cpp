/*
 * Turns command text into recorded panel frames or combo steps by driving the parser, player and
 * panel with no window on screen. RenderCommand plays the command once through RenderOn for a
 * coloured backdrop; for a transparent one it plays it over white and again over black, and
 * Unblended merges the two recordings. Errors, listings and pictures pass through shared globals
 * such as scriptContext, backBuffer, headlessWindow and panelBackground, so two runs must not
 * overlap, and results are copied or moved out before the next one starts.
 */
#include "cli/render.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "display/panel.h"
#include "display/panel_compose.h"
#include "display/picture.h"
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
    // The text is copied because the converted buffer is freed on the next line; a null result
    // leaves the text empty.
    if (converted) wide = converted;
    FreeText(converted);
    return wide;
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

// One playback of `command` with the panel drawn on `background`.
ParseOutcome RenderOn(uint32_t background, const std::u16string& command, const SkinFile* skin,
                      const char* skinName, Playback& playback, RenderProgress progress) {
    playback = Playback{};
    // Set before the panel is set up, and put back to white before the return on both the failed
    // and the good path.
    panelBackground = background;
    StartHeadlessPanel(const_cast<SkinFile*>(skin), skinName);
    playback.width = backBuffer.width;
    playback.height = backBuffer.height;

    headlessWindow = HeadlessWindow{};
    HostWindow window = &headlessWindow;
    PlayCommand(window, command.c_str());
    ParseOutcome outcome;
    // Not running is no error by itself: a command without events also stops at once, but leaves
    // no error text, so it goes on to be recorded as the idle panel.
    if (!PlaybackRunning() && scriptContext.errorText[0]) {
        outcome.failed = true;
        outcome.error932 = scriptContext.errorText;
    } else {
        outcome.listing932 = scriptContext.listingText;
        PanelRecording recording = RecordToStop(window, true, progress);
        playback.totalTicks = recording.totalTicks;
        playback.frames = std::move(recording.frames);
        ClearEvents(scriptContext);
    }
    // The next panel set-up is the program's again.
    panelBackground = kWhitePixel;
    return outcome;
}

// The playback with alpha from the same playback over white and over black: a new frame
// wherever either of them changes and the two together make a picture that differs.
Playback Unblended(const Playback& overWhite, const Playback& overBlack) {
    Playback p;
    p.width = overWhite.width;
    p.height = overWhite.height;
    p.totalTicks = overWhite.totalTicks;
    p.alpha = true;
    size_t w = 0, b = 0;
    // w and b are the frames showing at the same moment, and a merged frame starts at the later of
    // their starts. With white frames at ticks 1 and 5 and black ones at 1 and 7, the pairs start
    // at 1, 5 and 7.
    while (w < overWhite.frames.size() && b < overBlack.frames.size()) {
        const Frame& fw = overWhite.frames[w];
        const Frame& fb = overBlack.frames[b];
        Frame f;
        f.startTick = std::max(fw.startTick, fb.startTick);
        f.pixels.resize(fw.pixels.size());
        for (size_t k = 0; k < f.pixels.size(); ++k)
            f.pixels[k] = UnblendPixel(fw.pixels[k], fb.pixels[k]);
        // A pair that gives the same picture as the last kept frame is dropped; that frame then
        // lasts longer, since lengths are only worked out after the walk.
        if (p.frames.empty() || p.frames.back().pixels != f.pixels)
            p.frames.push_back(std::move(f));
        // On to whichever changes next (both when they change at the same tick).
        const uint64_t nextW =
            w + 1 < overWhite.frames.size() ? overWhite.frames[w + 1].startTick : UINT64_MAX;
        const uint64_t nextB =
            b + 1 < overBlack.frames.size() ? overBlack.frames[b + 1].startTick : UINT64_MAX;
        if (nextW == UINT64_MAX && nextB == UINT64_MAX) break;
        // UINT64_MAX marks a recording on its last frame, so only the other one moves on and that
        // last picture stays paired with it.
        if (nextW <= nextB) ++w;
        if (nextB <= nextW) ++b;
    }
    for (size_t i = 0; i < p.frames.size(); ++i) {
        // The last frame lasts through tick totalTicks itself, hence the 1 added. Frames starting
        // at 1 and 8 with 10 ticks in all last 7 and 3.
        const uint64_t end = i + 1 < p.frames.size() ? p.frames[i + 1].startTick : p.totalTicks + 1;
        p.frames[i].ticks = end - p.frames[i].startTick;
    }
    return p;
}

}  // namespace

ParseOutcome RenderCommand(const std::u16string& command, const SkinFile* skin,
                           const char* skinName, Playback& playback, RenderProgress progress,
                           Backdrop backdrop) {
    if (!backdrop.transparent)
        return RenderOn(backdrop.color, command, skin, skinName, playback, progress);
    Playback overWhite, overBlack;
    ParseOutcome outcome = RenderOn(kWhitePixel, command, skin, skinName, overWhite, progress);
    // Both passes parse the same command, so the first one's outcome stands for both and an error
    // saves the second pass.
    if (outcome.failed) {
        playback = Playback{};
        return outcome;
    }
    (void)RenderOn(0, command, skin, skinName, overBlack, progress);
    playback = Unblended(overWhite, overBlack);
    return outcome;
}

ParseOutcome RecordSteps(const std::u16string& command, const SkinFile* skin, const char* skinName,
                         ComboSteps& steps) {
    StartHeadlessPanel(const_cast<SkinFile*>(skin), skinName);
    // A fresh window keeps anything an earlier run left in it out of this one.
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
            // Bytes are taken by shifting, lowest first, so the hash does not depend on the
            // machine's byte order. Width and height are not part of it: the same pixels in
            // another shape hash the same.
            h ^= (p >> (8 * k)) & 0xFF;
            h *= 1099511628211ull;
        }
    }
    return h;
}
