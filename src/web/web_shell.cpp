/*
 * Runs the player without a real window and keeps what the page reads back: texts, warnings,
 * pixels, a sheet and a live recording. Playing a command fills the headless window and the
 * script's error text, from which the warnings are then worked out. Playback, capture, sheet,
 * replay and live input share one panel, so most of them start by resetting it, and starting one
 * disturbs another. The two-step jobs pass their state through the record: a sheet is laid out and
 * then drawn, a replay is begun and then advanced, a recording is begun, fed and ended.
 */
#include "web/web_shell.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

#include "display/combo_sheet.h"
#include "display/picture.h"
#include "display/player.h"
#include "display/sprite_sheet.h"
#include "script/caret_line.h"
#include "script/command_analysis.h"
#include "script/input_windows.h"
#include "script/notation.h"
#include "script/record_command.h"
#include "skinfile/builtin_skins.h"
#include "skinfile/skin_file.h"
#include "text/text.h"
#include "text/text_cut.h"
#include "text/utf8.h"

namespace {

// The handle points into the shell itself, so it holds only while the shell stays where it is.
HostWindow Window(WebShell& shell) {
    return &shell.window;
}

// The bytes are copied, cut at a whole character to leave room for a terminator, before the
// converted text is freed. A failed conversion gives an empty name.
std::string SkinName932(const std::u16string& name) {
    char* bytes = ToMultiByte(name.c_str());
    if (!bytes) return std::string();
    std::string out(bytes, WholeCharacterBytes932(bytes, kSkinNameSize - 1));
    FreeText(bytes);
    return out;
}

// Leaving out `error` clears the previous one. The serial rises even when an empty list replaces
// an empty list, so a reader need only compare serials.
void SetWarnings(WebShell& shell, std::vector<ListingWarning> warnings, ListingError error = {}) {
    shell.warnings = std::move(warnings);
    shell.error = std::move(error);
    ++shell.warningsSerial;
}

// The analysis reads exactly what the parser was given: the first line after the cut.
std::vector<ListingWarning> WarningsOf(const WebShell& shell, const std::u16string& command,
                                       ListingError& error) {
    const ScriptContext& script = shell.player.playback.script;
    const std::u16string played = PlayedText(command);
    CommandAnalysis analysis;
    AnalyseCommand(command, played, analysis);
    std::vector<ListingWarning> out;
    // This is the error text of the playback just started, so PlayCommand must have run before.
    // With an error there are no warnings, only the error and its place.
    if (script.errorText[0]) {
        error.failed = true;
        error.text = Utf8From932(script.errorText);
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
        // The guess is made on the whole played line, so its caret goes to the line's start and it
        // is put ahead of the notes already collected.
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

void Play(WebShell& shell, const std::u16string& command) {
    shell.recording = false;  // a playback takes the panel: a live recording ends unfinished
    PlayCommand(shell.player, Window(shell), command.c_str());
    ListingError error;
    std::vector<ListingWarning> warnings = WarningsOf(shell, command, error);
    SetWarnings(shell, std::move(warnings), std::move(error));
}

}  // namespace

// The skin in use survives the reset: the fresh panel is given the same skin, or null for the
// default one.
void StartWebShell(WebShell& shell) {
    shell.window = HeadlessWindow{};
    SetWarnings(shell, {});
    StartHeadlessPanel(shell.player, shell.skin.get(), shell.skinName932.c_str());
}

void SetPanelFill(WebShell& shell, uint32_t pixel) {
    shell.player.panel.background = pixel;
}

void SetHistoryCounts(WebShell& shell, bool on) {
    shell.player.panel.historyCounts = on;
}

// Unlike PlayWebCommand, this plays on the panel as it stands, without a reset.
void TogglePlayback(WebShell& shell, const std::u16string& command) {
    if (Playing(shell.player)) {
        StopPlaying(shell.player, Window(shell));
    } else {
        Play(shell, command);
    }
}

// The stop must come before the reset, while the window and panel still belong to the running
// playback.
void PlayWebCommand(WebShell& shell, const std::u16string& command) {
    StopWebPlayback(shell);
    StartWebShell(shell);
    Play(shell, command);
}

void StopWebPlayback(WebShell& shell) {
    if (Playing(shell.player)) StopPlaying(shell.player, Window(shell));
}

bool WebPlaying(const WebShell& shell) {
    return Playing(shell.player);
}

uint64_t DeliverTicks(WebShell& shell, uint64_t ticks) {
    return DeliverTicks(shell.player, Window(shell), ticks);
}

std::string MessagePaneText(const WebShell& shell) {
    return Utf8From932(shell.window.messagePane);
}

// An empty title means that none has been set since the reset, so the idle one stands in.
std::string WindowTitle(const WebShell& shell) {
    return Utf8From932(shell.window.title.empty() ? LoadText(kStrIdleTitle) : shell.window.title);
}

std::string PlayButtonText(const WebShell& shell) {
    return Utf8From932(shell.window.playButton.empty() ? LoadText(kStrIdleButton)
                                                       : shell.window.playButton);
}

std::u16string PlayedText(const std::u16string& command) {
    return PlayedLine(command.c_str());
}

const std::vector<ListingWarning>& ListingWarnings(const WebShell& shell) {
    return shell.warnings;
}

uint64_t ListingWarningsSerial(const WebShell& shell) {
    return shell.warningsSerial;
}

const ListingError& ParseErrorPlace(const WebShell& shell) {
    return shell.error;
}

// The file is opened into a separate candidate, so the skin in use is touched only once the new
// one has proved readable.
bool UseSkinBytes(WebShell& shell, std::vector<uint8_t> bytes, const std::u16string& name,
                  std::string& reason) {
    std::string name932 = SkinName932(name);
    auto candidate = std::make_unique<SkinFile>();
    bool opened = OpenSkinBytes(std::move(bytes), *candidate, reason);
    if (opened) {
        // The sheet lets go of the old skin before its bytes are freed.
        UnloadSkin(shell.player.panel);
        shell.skin = std::move(candidate);
        // The name is stored before the activation, which is handed a pointer to the stored text.
        shell.skinName932 = name932;
        ActivateSkin(shell.player, shell.skin.get(), shell.skinName932.c_str());
    }
    std::string message = name932 + LoadText(opened ? kStrSkinLoaded : kStrSkinLoadFailed);
    shell.window.messagePane = message;
    // The message pane now tells of the skin, so warnings about the last command no longer belong
    // beside it.
    SetWarnings(shell, {});
    RedrawPanel(shell.player);
    return opened;
}

// The panel goes back to the default skin before the file it was showing is freed. With the
// default already in use, the message and warnings stay and only the redraw happens.
void UseDefaultSkin(WebShell& shell) {
    if (shell.skin) {
        RestoreDefaultSkin(shell.player);
        shell.skin.reset();
        shell.skinName932.clear();
        shell.window.messagePane = LoadText(kStrDefaultSkinLoaded);
        SetWarnings(shell, {});
    }
    RedrawPanel(shell.player);
}

std::vector<OfferedSkin> BuiltinSkinChoices() {
    std::vector<OfferedSkin> choices;
    for (size_t i = 0; i < BuiltinSkinCount(); ++i) {
        OfferedSkin& c = choices.emplace_back();
        c.name = BuiltinSkinAt(i).name;
        SkinFile skin;
        // A skin that does not open is still listed by name, with an empty family.
        if (OpenBuiltinSkin(c.name, skin)) c.family = Utf16ToUtf8(ReadSkinDescription(skin).family);
    }
    return choices;
}

bool UseBuiltinSkin(WebShell& shell, const std::string& name) {
    for (size_t i = 0; i < BuiltinSkinCount(); ++i) {
        BuiltinSkin b = BuiltinSkinAt(i);
        if (b.name != name) continue;
        std::u16string fileName(b.fileName.begin(), b.fileName.end());  // ASCII
        std::string reason;
        // The built-in bytes are copied because UseSkinBytes takes ownership of its vector. Its
        // result is passed on, so a refused skin also gives false.
        return UseSkinBytes(shell, std::vector<uint8_t>(b.dll.data, b.dll.data + b.dll.size),
                            fileName, reason);
    }
    return false;
}

// The buffer is reused: a later call overwrites what the returned reference shows. Rows are packed
// without gaps, so at width 320 row 2 starts at byte 2 * 320 * 4 = 2560.
const std::vector<uint8_t>& PanelRgba(WebShell& shell) {
    const Surface& backBuffer = shell.player.panel.backBuffer;
    const size_t count = static_cast<size_t>(backBuffer.width) * backBuffer.height;
    shell.rgba.resize(count * 4);
    const size_t rowBytes = static_cast<size_t>(backBuffer.width) * 4;
    for (int y = 0; y < backBuffer.height; ++y)
        OpaqueBytes(PixelAt(backBuffer, 0, y), backBuffer.width, 4,
                    shell.rgba.data() + y * rowBytes);
    return shell.rgba;
}

int PanelWidth(const WebShell& shell) {
    return shell.player.panel.backBuffer.width;
}

int PanelHeight(const WebShell& shell) {
    return shell.player.panel.backBuffer.height;
}

uint64_t PanelPresents(const WebShell& shell) {
    return shell.player.panel.headless.presents;
}

bool CaptureCommand(WebShell& shell, const std::u16string& command, Capture& capture) {
    capture = Capture{};
    PlayWebCommand(shell, command);
    // A stopped player alone is not a failure; it takes an error text as well to mean that the
    // command did not parse.
    if (!Playing(shell.player) && shell.player.playback.script.errorText[0]) return false;
    PanelCapture captured = CaptureToStop(shell.player, Window(shell), false);
    for (const CapturedFrame& frame : captured.frames)
        capture.frameStartTicks.push_back(frame.startTick);
    capture.totalTicks = captured.totalTicks;
    return true;
}

// The layout is made at the default width divided by `scale`, which must not be zero, and the size
// reported is multiplied back. The earlier sheet is dropped first, so after a failure there is
// nothing to draw.
bool LayOutWebSheet(WebShell& shell, const std::u16string& command, int scale, int& width,
                    int& height, std::string& refusal) {
    shell.sheet = SheetLayout{};
    refusal.clear();
    StartWebShell(shell);
    ComboSteps steps;
    if (!CaptureComboSteps(shell.player, Window(shell), command.c_str(), steps)) return false;
    SheetLayout layout = LayOutSheet(steps, kSheetDefaultWidth / scale);
    GameProfile game;
    if (!shell.sheetNotation.empty() && FindBuiltinProfile(shell.sheetGame, game)) {
        WindowJudgement judged;
        JudgeNotationWindows(game, shell.sheetNotation, command, judged);
        AddSlackBands(layout, SlackOfSteps(steps, judged.slack));
    }
    shell.sheetGame.clear();
    shell.sheetNotation.clear();
    // The size is given before the limit is checked, so the caller has it for a refused sheet too.
    width = layout.width * scale;
    height = layout.height * scale;
    refusal = SheetTooLarge(layout.width, layout.height, scale);
    if (!refusal.empty()) return false;
    shell.sheet = std::move(layout);
    return true;
}

void SetWebSheetWindows(WebShell& shell, const std::string& game, const std::u16string& notation) {
    shell.sheetGame = game;
    shell.sheetNotation = notation;
}

// Drawing uses the layout up: a second call without a new layout gives an empty image.
void DrawWebSheet(WebShell& shell, SheetImage& image) {
    image = SheetImage{};
    if (shell.sheet.width <= 0) return;
    // The layout goes as it is drawn: the picture is all that the sheet keeps.
    SheetPicture picture =
        DrawComboSheet(shell.player.panel, std::exchange(shell.sheet, SheetLayout{}), false);
    image.width = picture.width;
    image.height = picture.height;
    image.rgba.resize(picture.argb.size() * 4);
    OpaqueBytes(picture.argb.data(), picture.argb.size(), 4, image.rgba.data());
}

void BeginReplay(WebShell& shell, const std::u16string& command) {
    shell.replayTick = 0;
    PlayWebCommand(shell, command);
}

// Only the difference is delivered: from tick 10 to tick 25 that is 15 ticks. If the playback
// stops after 5 of them, the position is still set to 25. While it plays, an earlier tick changes
// nothing.
void ReplayToTick(WebShell& shell, uint64_t tick) {
    if (tick > shell.replayTick) shell.replayTick += DeliverTicks(shell, tick - shell.replayTick);
    // Past the stop the idle picture stays.
    if (!Playing(shell.player)) shell.replayTick = tick;
}

void BeginLiveRecording(WebShell& shell, const std::u16string& letters) {
    StopWebPlayback(shell);
    StartWebShell(shell);
    RecordLetters given;
    // Letters beyond kRecordButtons are ignored, and buttons past the end of a short string keep
    // the default of RecordLetters.
    for (size_t n = 0; n < letters.size() && n < kRecordButtons; ++n)
        given.forButton[n] = letters[n];
    BeginCommandRecording(shell.live, given);
    shell.recording = true;
}

// A refused tick returns before the panel is touched, so the picture never runs ahead of the
// command. The recording flag stays set, and EndLiveRecording can still give what was kept.
bool LiveRecordTick(WebShell& shell, uint32_t lever, uint32_t buttons) {
    if (!shell.recording) return false;
    if (RecordState(shell.live, lever, buttons, 1) == 0) return false;
    // The state as recorded (a lever out of range is neutral); the panel draws only a change.
    ShowLiveState(shell.player, shell.live.started ? shell.live.lever : 5,
                  shell.live.started ? shell.live.buttons : 0);
    return true;
}

// A second call gives an empty string, and so does a call after Play has taken the panel, since
// both clear the flag.
std::string EndLiveRecording(WebShell& shell, bool idle) {
    if (!shell.recording) return std::string();
    shell.recording = false;
    EndCommandRecording(shell.live, idle ? RecordEnd::kIdle : RecordEnd::kStopped);
    ShowIdleState(shell.player);
    return RecordedCommand(shell.live);
}

bool LiveRecording(const WebShell& shell) {
    return shell.recording;
}

// Ending a recording does not reset `live`, so the count can still be read afterwards.
uint64_t LiveRecordedTicks(const WebShell& shell) {
    return shell.live.totalTicks;
}

void BeginLiveView(WebShell& shell) {
    StopWebPlayback(shell);
    StartWebShell(shell);
}

// A running playback would draw on the same panel, so it is stopped first. A lever of 0 or 12 is
// shown as 5, neutral.
void ShowLiveTick(WebShell& shell, uint32_t lever, uint32_t buttons) {
    if (Playing(shell.player)) StopPlaying(shell.player, Window(shell));
    ShowLiveState(shell.player, lever >= 1 && lever <= 9 ? lever : 5, buttons);
}

// Works in place on width * height * 4 bytes. The outline wants one ARGB word per pixel, so bytes
// 12 34 56 FF (hex) become 0xFF123456 and are split again afterwards.
void OutlineRgba(uint8_t* rgba, int width, int height) {
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    std::vector<uint32_t> argb(count);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* p = rgba + 4 * i;
        argb[i] = static_cast<uint32_t>(p[3]) << 24 | static_cast<uint32_t>(p[0]) << 16 |
                  static_cast<uint32_t>(p[1]) << 8 | p[2];
    }
    OutlinePicture(argb, width, height);
    for (size_t i = 0; i < count; ++i) {
        uint8_t* p = rgba + 4 * i;
        p[0] = static_cast<uint8_t>(argb[i] >> 16);
        p[1] = static_cast<uint8_t>(argb[i] >> 8);
        p[2] = static_cast<uint8_t>(argb[i]);
        p[3] = static_cast<uint8_t>(argb[i] >> 24);
    }
}
