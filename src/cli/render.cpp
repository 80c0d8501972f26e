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

    PanelRecording recording = RecordToStop(window, true, progress);
    playback.totalTicks = recording.totalTicks;
    playback.frames = std::move(recording.frames);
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
