/*
 * Drives one playback and its panel together, so that what the panel shows follows the playback
 * state. A command is parsed into the playback's list and started; after that each tick, from a
 * timer or from the loops below that need no clock, goes through HandlePlaybackTick, which
 * recomposes the back buffer from the state and presents it. Playback and live input share that
 * one state, so live input is taken only while nothing plays. SetUpPanel has to come before
 * anything is drawn.
 */
#include "display/player.h"

#include <algorithm>

#include "display/panel.h"
#include "display/panel_compose.h"
#include "display/sprite_sheet.h"
#include "playback/playback_control.h"
#include "playback/playback_state.h"
#include "playback/text_filter.h"
#include "text/text.h"

void SetUpPanel(Player& player, HostWindow control) {
    // Releases an earlier back buffer and sheet before SetUpDisplay overwrites their handles,
    // which would otherwise leak.
    TearDownDisplay(player.panel);
    SetTextCodePage();
    LoadDefaultFilterSet(player.playback.filters, LoadText(kStrFilterSet));
    SetUpDisplay(player.panel, control);
    RestoreDefaultSkin(player);
    player.panel.shown = ShownState{};
}

void ShowFirstPanel(Player& player) {
    // Composes into the back buffer without presenting, unlike RedrawPanel.
    ResetPlaybackState(player.playback.state);
    RecomposePanel(player.panel, player.playback.state);
}

void RedrawPanel(Player& player) {
    RecomposePanel(player.panel, player.playback.state);
    PresentPanel(player.panel);
}

void ActivateSkin(Player& player, HostModule module, const char* name932) {
    ActivateSkin(player.panel, player.playback.filters, module, name932);
}

void RestoreDefaultSkin(Player& player) {
    RestoreDefaultSkin(player.panel, player.playback.filters);
}

void PlayCommand(Player& player, HostWindow mainWindow, const char16_t* command) {
    if (ParseRunning(player)) return;
    // The list is rebuilt only while no playback runs.
    if (Playing(player)) StopPlaying(player, mainWindow);
    if (ParseCommand(player.playback, mainWindow, command) != 0) return;
    StartResult started = StartPlayback(player.playback, mainWindow);
    if (started != kNothingToPlay) ResetShownState(player.panel);
    // After kStarted nothing is redrawn here: the first drawing tick brings the picture. Any other
    // result has no such tick coming, so the panel is redrawn at once.
    if (started != kStarted) RedrawPanel(player);
}

void StopPlaying(Player& player, HostWindow mainWindow) {
    StopPlayback(player.playback, mainWindow);
    RedrawPanel(player);
}

void HandlePlaybackTick(Player& player, HostWindow mainWindow, uint32_t playback) {
    TickResult tick = OnPlaybackTick(player.playback, mainWindow, playback);
    if (tick == kTickIdle) return;
    // A drawing tick shows its picture; the final tick has stopped and shows the idle one.
    const bool drew = tick == kTickDrew || tick == kTickFinal;
    if (drew) RecomposePanel(player.panel, player.playback.state);
    // Every tick counts for the newest history row, the final one too.
    if (CountHistoryTick(player.panel) || drew) PresentPanel(player.panel);
}

int ParsePlayerCommand(Player& player, HostWindow mainWindow, const char16_t* command) {
    if (Playing(player)) StopPlaying(player, mainWindow);
    return ParseCommand(player.playback, mainWindow, command);
}

bool Playing(const Player& player) {
    return PlaybackRunning(player.playback);
}

bool ParseRunning(const Player& player) {
    return player.playback.script.busy != 0;
}

std::u16string PlayedLine(const char16_t* command) {
    char box[kCommandBoxBytes + 1];
    if (!CommandBoxBytes(command, box)) return std::u16string();
    char16_t* wide = ToWide(box);
    if (!wide) return std::u16string();
    std::u16string text = wide;
    FreeText(wide);
    // Without a line break find gives npos and substr keeps the whole text; "a\nb" gives "a".
    return text.substr(0, text.find(u'\n'));
}

namespace {

// Lets up to `most` countdown ticks pass at once: they only count the wait down and draw
// nothing (unless the history's counts still count them). Returns how many passed.
uint64_t PassWaits(Player& player, uint64_t most) {
    const Panel& panel = player.panel;
    if (panel.historyCounts && panel.shown.rowTicks[6] < kMostCountedTicks) return 0;
    uint32_t& waiting = player.playback.state.waitCounter;
    // With waitCounter 5 and `most` 3, three ticks pass and 2 remain. The result never exceeds the
    // 32-bit counter, so the narrowing below loses nothing.
    const uint64_t passed = std::min<uint64_t>(waiting, most);
    waiting -= static_cast<uint32_t>(passed);
    return passed;
}

}  // namespace

uint64_t DeliverTicks(Player& player, HostWindow mainWindow, uint64_t ticks) {
    uint64_t delivered = 0;
    while (delivered < ticks && Playing(player)) {
        const uint64_t passed = PassWaits(player, ticks - delivered);
        delivered += passed;
        // Goes back to the loop's test, since the wait alone may have used up `ticks`. With 10
        // ticks and a wait of 4, the first round passes 4 and the second handles tick 5.
        if (passed > 0) continue;
        HandlePlaybackTick(player, mainWindow, player.playback.control.serial);
        ++delivered;
    }
    return delivered;
}

uint64_t PlayToStop(Player& player, HostWindow mainWindow, AfterTick afterTick, void* context) {
    uint64_t tick = 0;
    while (Playing(player)) {
        // No limit is needed, so a whole wait passes in one step: after a wait of 4 the next tick
        // reported is 5. While PassWaits holds back for the history's counts, countdown ticks are
        // handled and reported singly.
        tick += PassWaits(player, UINT64_MAX);
        ++tick;
        HandlePlaybackTick(player, mainWindow, player.playback.control.serial);
        if (afterTick) afterTick(tick, context);
    }
    return tick;
}

void ShowLiveState(Player& player, uint32_t lever, uint32_t buttons) {
    PlaybackState& state = player.playback.state;
    if (Playing(player)) return;
    const bool changed = state.lever != lever || state.buttonMask != buttons;
    if (changed) {
        state.lever = static_cast<uint8_t>(lever);
        state.buttonMask = buttons;
        RecomposePanel(player.panel, state);
    }
    // CountHistoryTick stands first because || would skip it when `changed` is true, and the tick
    // would go uncounted.
    if (CountHistoryTick(player.panel) || changed) PresentPanel(player.panel);
}

void ShowIdleState(Player& player) {
    ResetPlaybackState(player.playback.state);
    RedrawPanel(player);
}
