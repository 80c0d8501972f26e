#include "web/web_shell.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

#include "display/combo_sheet.h"
#include "display/panel.h"
#include "display/panel_compose.h"
#include "display/picture.h"
#include "display/player.h"
#include "display/sprite_sheet.h"
#include "playback/headless.h"
#include "playback/playback_control.h"
#include "playback/playback_state.h"
#include "script/caret_line.h"
#include "script/command_analysis.h"
#include "script/event_list.h"
#include "script/notation.h"
#include "script/record_command.h"
#include "skinfile/builtin_skins.h"
#include "skinfile/skin_file.h"
#include "text/text.h"
#include "text/text_cut.h"
#include "text/utf8.h"

namespace {

struct WebShell {
    std::unique_ptr<SkinFile> skin;  // the skin in use, null for the default
    std::string skinName932;
    std::vector<uint8_t> rgba;
    uint64_t replayTick = 0;
    std::vector<ListingWarning> warnings;
    ListingError error;
    uint64_t warningsSerial = 0;
    SheetLayout sheet;  // laid out, to be drawn
    CommandRecording live;
    bool recording = false;
};
WebShell shell;

HostWindow Window() {
    return &headlessWindow;
}

std::string SkinName932(const std::u16string& name) {
    char* bytes = ToMultiByte(name.c_str());
    if (!bytes) return std::string();
    std::string out(bytes, WholeCharacterBytes932(bytes, kSkinNameSize - 1));
    FreeText(bytes);
    return out;
}

void SetWarnings(std::vector<ListingWarning> warnings, ListingError error = {}) {
    shell.warnings = std::move(warnings);
    shell.error = std::move(error);
    ++shell.warningsSerial;
}

// The analysis reads exactly what the parser was given: the first line after the cut.
std::vector<ListingWarning> WarningsOf(const std::u16string& command, ListingError& error) {
    const std::u16string played = PlayedText(command);
    CommandAnalysis analysis;
    AnalyseCommand(command, played, analysis);
    std::vector<ListingWarning> out;
    if (scriptContext.errorText[0]) {
        error.failed = true;
        error.text = Utf8From932(scriptContext.errorText);
        // Should the analysis ever read otherwise than the parser, the message stands alone.
        if (analysis.failed) {
            ShownPlace shown = ShowPlace(command, played, analysis.errorUnit);
            error.placed = true;
            error.unit = analysis.errorUnit;
            error.column = shown.column;
            error.line = std::move(shown.line);
            error.caret = std::move(shown.caret);
        }
        return out;
    }
    bool noButton = false;
    for (const CommandNote& note : analysis.notes) {
        ShownPlace shown = ShowPlace(command, played, note.unit);
        out.push_back(
            {shown.column, NoteText(note), std::move(shown.line), std::move(shown.caret)});
        noButton = noButton || note.kind == kNoteNoLetClause || note.kind == kNoteUnmappedLetter;
    }
    // Letters with no button in a line of a game's notation: the game it was meant for, first.
    if (noButton) {
        const std::string game = GuessNotation(played);
        if (!game.empty()) {
            ShownPlace shown = ShowPlace(command, played, 0);
            out.insert(out.begin(),
                       {shown.column,
                        "this reads as " + game + "'s notation: did you mean --game " + game + "?",
                        std::move(shown.line), std::move(shown.caret)});
        }
    }
    return out;
}

void Play(const std::u16string& command) {
    shell.recording = false;  // a playback takes the panel: a live recording ends unfinished
    PlayCommand(Window(), command.c_str());
    ListingError error;
    std::vector<ListingWarning> warnings = WarningsOf(command, error);
    SetWarnings(std::move(warnings), std::move(error));
}

}  // namespace

void StartWebShell() {
    headlessWindow = HeadlessWindow{};
    SetWarnings({});
    StartHeadlessPanel(shell.skin.get(), shell.skinName932.c_str());
}

void SetPanelFill(uint32_t pixel) {
    panelBackground = pixel;
}

void TogglePlayback(const std::u16string& command) {
    if (PlaybackRunning()) {
        StopPlaying(Window());
    } else {
        Play(command);
    }
}

void PlayWebCommand(const std::u16string& command) {
    StopWebPlayback();
    StartWebShell();
    Play(command);
}

void StopWebPlayback() {
    if (PlaybackRunning()) StopPlaying(Window());
}

bool WebPlaying() {
    return PlaybackRunning();
}

uint64_t DeliverTicks(uint64_t ticks) {
    uint64_t delivered = 0;
    while (delivered < ticks && PlaybackRunning()) {
        if (playbackState.waitCounter > 0) {
            uint64_t skip = std::min<uint64_t>(playbackState.waitCounter, ticks - delivered);
            playbackState.waitCounter -= static_cast<uint32_t>(skip);
            delivered += skip;
            continue;
        }
        HandlePlaybackTick(Window(), playbackControl.serial);
        ++delivered;
    }
    return delivered;
}

std::string MessagePaneText() {
    return Utf8From932(headlessWindow.messagePane);
}

std::string WindowTitle() {
    return Utf8From932(headlessWindow.title.empty() ? LoadText(kStrIdleTitle)
                                                    : headlessWindow.title);
}

std::string PlayButtonText() {
    return Utf8From932(headlessWindow.playButton.empty() ? LoadText(kStrIdleButton)
                                                         : headlessWindow.playButton);
}

std::u16string PlayedText(const std::u16string& command) {
    char box[kCommandBoxBytes + 1];
    if (!CommandBoxBytes(command.c_str(), box)) return std::u16string();
    char16_t* wide = ToWide(box);
    if (!wide) return std::u16string();
    std::u16string text = wide;
    FreeText(wide);
    return text.substr(0, text.find(u'\n'));
}

const std::vector<ListingWarning>& ListingWarnings() {
    return shell.warnings;
}

uint64_t ListingWarningsSerial() {
    return shell.warningsSerial;
}

const ListingError& ParseErrorPlace() {
    return shell.error;
}

bool UseSkinBytes(std::vector<uint8_t> bytes, const std::u16string& name, std::string& reason) {
    std::string name932 = SkinName932(name);
    auto candidate = std::make_unique<SkinFile>();
    bool opened = OpenSkinBytes(std::move(bytes), *candidate, reason);
    if (opened) {
        // The sheet lets go of the old skin before its bytes are freed.
        UnloadSkin();
        shell.skin = std::move(candidate);
        shell.skinName932 = name932;
        ActivateSkin(shell.skin.get(), shell.skinName932.c_str());
    }
    std::string message = name932 + LoadText(opened ? kStrSkinLoaded : kStrSkinLoadFailed);
    headlessWindow.messagePane = message;
    SetWarnings({});
    RedrawPanel();
    return opened;
}

void UseDefaultSkin() {
    if (shell.skin) {
        RestoreDefaultSkin();
        shell.skin.reset();
        shell.skinName932.clear();
        headlessWindow.messagePane = LoadText(kStrDefaultSkinLoaded);
        SetWarnings({});
    }
    RedrawPanel();
}

std::vector<OfferedSkin> BuiltinSkinChoices() {
    std::vector<OfferedSkin> choices;
    for (size_t i = 0; i < BuiltinSkinCount(); ++i) {
        OfferedSkin& c = choices.emplace_back();
        c.name = BuiltinSkinAt(i).name;
        SkinFile skin;
        if (OpenBuiltinSkin(c.name, skin)) c.family = Utf16ToUtf8(ReadSkinDescription(skin).family);
    }
    return choices;
}

bool UseBuiltinSkin(const std::string& name) {
    for (size_t i = 0; i < BuiltinSkinCount(); ++i) {
        BuiltinSkin b = BuiltinSkinAt(i);
        if (b.name != name) continue;
        std::u16string fileName(b.fileName.begin(), b.fileName.end());  // ASCII
        std::string reason;
        return UseSkinBytes(std::vector<uint8_t>(b.dll.data, b.dll.data + b.dll.size), fileName,
                            reason);
    }
    return false;
}

const std::vector<uint8_t>& PanelRgba() {
    const size_t count = static_cast<size_t>(backBuffer.width) * backBuffer.height;
    shell.rgba.resize(count * 4);
    const size_t rowBytes = static_cast<size_t>(backBuffer.width) * 4;
    for (int y = 0; y < backBuffer.height; ++y)
        OpaqueBytes(PixelAt(backBuffer, 0, y), backBuffer.width, 4,
                    shell.rgba.data() + y * rowBytes);
    return shell.rgba;
}

int PanelWidth() {
    return backBuffer.width;
}

int PanelHeight() {
    return backBuffer.height;
}

uint64_t PanelPresents() {
    return headlessPanel.presents;
}

bool RecordCommand(const std::u16string& command, Recording& recording) {
    recording = Recording{};
    PlayWebCommand(command);
    if (!PlaybackRunning() && scriptContext.errorText[0]) return false;
    PanelRecording recorded = RecordToStop(Window(), false);
    for (const RecordedFrame& frame : recorded.frames)
        recording.frameStartTicks.push_back(frame.startTick);
    recording.totalTicks = recorded.totalTicks;
    return true;
}

bool LayOutWebSheet(const std::u16string& command, int scale, int& width, int& height,
                    std::string& refusal) {
    shell.sheet = SheetLayout{};
    refusal.clear();
    StartWebShell();
    ComboSteps steps;
    if (!RecordComboSteps(Window(), command.c_str(), steps)) return false;
    SheetLayout layout = LayOutSheet(steps, kSheetDefaultWidth / scale);
    width = layout.width * scale;
    height = layout.height * scale;
    refusal = SheetTooLarge(layout.width, layout.height, scale);
    if (!refusal.empty()) return false;
    shell.sheet = std::move(layout);
    return true;
}

void DrawWebSheet(SheetImage& image) {
    image = SheetImage{};
    if (shell.sheet.width <= 0) return;
    // The layout goes as it is drawn: the picture is all that the sheet keeps.
    SheetPicture picture = DrawComboSheet(std::exchange(shell.sheet, SheetLayout{}), false);
    image.width = picture.width;
    image.height = picture.height;
    image.rgba.resize(picture.argb.size() * 4);
    OpaqueBytes(picture.argb.data(), picture.argb.size(), 4, image.rgba.data());
}

void BeginReplay(const std::u16string& command) {
    shell.replayTick = 0;
    PlayWebCommand(command);
}

void ReplayToTick(uint64_t tick) {
    if (tick > shell.replayTick) shell.replayTick += DeliverTicks(tick - shell.replayTick);
    // Past the stop the idle picture stays.
    if (!PlaybackRunning()) shell.replayTick = tick;
}

void BeginLiveRecording(const std::u16string& letters) {
    StopWebPlayback();
    StartWebShell();
    RecordLetters given;
    for (size_t n = 0; n < letters.size() && n < kRecordButtons; ++n)
        given.forButton[n] = letters[n];
    BeginCommandRecording(shell.live, given);
    shell.recording = true;
}

bool LiveRecordTick(uint32_t lever, uint32_t buttons) {
    if (!shell.recording) return false;
    if (RecordState(shell.live, lever, buttons, 1) == 0) return false;
    // The state as recorded (a lever out of range is neutral); the panel draws only a change.
    const uint32_t shownLever = shell.live.started ? shell.live.lever : 5;
    const uint32_t shownButtons = shell.live.started ? shell.live.buttons : 0;
    if (playbackState.lever != shownLever || playbackState.buttonMask != shownButtons) {
        playbackState.lever = static_cast<uint8_t>(shownLever);
        playbackState.buttonMask = shownButtons;
        RedrawPanel();
    }
    return true;
}

std::string EndLiveRecording(bool idle) {
    if (!shell.recording) return std::string();
    shell.recording = false;
    EndCommandRecording(shell.live, idle ? RecordEnd::kIdle : RecordEnd::kStopped);
    ResetPlaybackState();
    RedrawPanel();
    return RecordedCommand(shell.live);
}

bool LiveRecording() {
    return shell.recording;
}

uint64_t LiveRecordedTicks() {
    return shell.live.totalTicks;
}
