/*
 * Plays a command on a panel without a window and returns its pictures, its steps or just the
 * parse result. RenderCommand runs RenderOn once for an opaque backdrop; for a transparent one it
 * runs it twice, over white and over black, and Unblended merges the two into frames with alpha.
 * CaptureSteps shares the headless setup but works on the caller's player.
 */
#include "cli/render.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "display/picture.h"
#include "display/player.h"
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

ParseOutcome CheckCommand(const std::u16string& command) {
    SetTextCodePage();
    Player player;
    ParseOutcome outcome;
    outcome.failed = ParsePlayerCommand(player, nullptr, command.c_str()) != 0;
    // Copied into the outcome because the texts belong to `player`, which ends with this function.
    outcome.error932 = player.playback.script.errorText;
    outcome.listing932 = player.playback.script.listingText;
    return outcome;
}

namespace {

// One playback of `command` on `player`, its panel drawn on `background`.
ParseOutcome RenderOn(Player& player, uint32_t background, bool counts,
                      const std::u16string& command, const SkinFile* skin, const char* skinName,
                      Playback& playback, RenderProgress progress) {
    playback = Playback{};
    player.panel.background = background;
    player.panel.historyCounts = counts;
    StartHeadlessPanel(player, const_cast<SkinFile*>(skin), skinName);
    playback.width = player.panel.backBuffer.width;
    playback.height = player.panel.backBuffer.height;

    HeadlessWindow texts;
    HostWindow window = &texts;
    PlayCommand(player, window, command.c_str());
    const ScriptContext& script = player.playback.script;
    ParseOutcome outcome;
    // Not playing is no proof of an error: a command without events does not play either. Only
    // with an error text as well is it a failure; otherwise the capture still gives the idle
    // picture.
    if (!Playing(player) && script.errorText[0]) {
        outcome.failed = true;
        outcome.error932 = script.errorText;
    } else {
        outcome.listing932 = script.listingText;
        PanelCapture capture = CaptureToStop(player, window, true, progress);
        playback.totalTicks = capture.totalTicks;
        playback.frames = std::move(capture.frames);
    }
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
    // Walks both frame lists together. With changes over white at ticks 1, 5, 9 and over black at
    // 1, 7, the pairs start at 1, 5, 7 and 9.
    while (w < overWhite.frames.size() && b < overBlack.frames.size()) {
        const Frame& fw = overWhite.frames[w];
        const Frame& fb = overBlack.frames[b];
        Frame f;
        // The later start is the tick from which both pictures are showing.
        f.startTick = std::max(fw.startTick, fb.startTick);
        f.pixels.resize(fw.pixels.size());
        // Both pictures must have the same size, as fb is read up to fw's length.
        for (size_t k = 0; k < f.pixels.size(); ++k)
            f.pixels[k] = UnblendPixel(fw.pixels[k], fb.pixels[k]);
        if (p.frames.empty() || p.frames.back().pixels != f.pixels)
            p.frames.push_back(std::move(f));
        // On to whichever changes next (both when they change at the same tick).
        const uint64_t nextW =
            w + 1 < overWhite.frames.size() ? overWhite.frames[w + 1].startTick : UINT64_MAX;
        const uint64_t nextB =
            b + 1 < overBlack.frames.size() ? overBlack.frames[b + 1].startTick : UINT64_MAX;
        // UINT64_MAX marks a list with no further change, so the other list can still run to its
        // end.
        if (nextW == UINT64_MAX && nextB == UINT64_MAX) break;
        if (nextW <= nextB) ++w;
        if (nextB <= nextW) ++b;
    }
    for (size_t i = 0; i < p.frames.size(); ++i) {
        // Ticks count from 1, so the last frame ends at totalTicks + 1: starts 1 and 5 with 10
        // ticks in all give 4 and 6. Lengths are worked out last so that a dropped equal picture's
        // time goes to the frame before it.
        const uint64_t end = i + 1 < p.frames.size() ? p.frames[i + 1].startTick : p.totalTicks + 1;
        p.frames[i].ticks = end - p.frames[i].startTick;
    }
    return p;
}

}  // namespace

ParseOutcome RenderCommand(const std::u16string& command, const SkinFile* skin,
                           const char* skinName, Playback& playback, RenderProgress progress,
                           Backdrop backdrop, bool counts) {
    if (!backdrop.transparent) {
        Player player;
        return RenderOn(player, backdrop.color, counts, command, skin, skinName, playback,
                        progress);
    }
    // Two players, one over white and one over black, of the same command.
    Player onWhite, onBlack;
    Playback overWhite, overBlack;
    ParseOutcome outcome =
        RenderOn(onWhite, kWhitePixel, counts, command, skin, skinName, overWhite, progress);
    // Both runs parse the same command, so the first outcome stands for both and an error saves
    // the second run. `progress` is called in both, its ticks starting over for the black one.
    if (outcome.failed) {
        playback = Playback{};
        return outcome;
    }
    (void)RenderOn(onBlack, 0, counts, command, skin, skinName, overBlack, progress);
    playback = Unblended(overWhite, overBlack);
    return outcome;
}

ParseOutcome CaptureSteps(Player& player, const std::u16string& command, const SkinFile* skin,
                          const char* skinName, ComboSteps& steps) {
    // Unlike RenderOn, this sets no background or history counts; those are the caller's to choose
    // on `player`.
    StartHeadlessPanel(player, const_cast<SkinFile*>(skin), skinName);
    HeadlessWindow texts;
    ParseOutcome outcome;
    if (!CaptureComboSteps(player, &texts, command.c_str(), steps)) {
        outcome.failed = true;
        outcome.error932 = player.playback.script.errorText;
        return outcome;
    }
    outcome.listing932 = player.playback.script.listingText;
    return outcome;
}

uint64_t PictureHash(const std::vector<uint32_t>& pixels) {
    uint64_t h = 1469598103934665603ull;
    for (uint32_t p : pixels) {
        // Bytes go in lowest first by shifting, so the result does not depend on the machine's
        // byte order. The picture's width and height are not part of it.
        for (int k = 0; k < 4; ++k) {
            h ^= (p >> (8 * k)) & 0xFF;
            h *= 1099511628211ull;
        }
    }
    return h;
}
