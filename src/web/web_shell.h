#pragma once
// The web page's shell around the portable core, as plain C++ (web_exports.cpp hands it to
// JavaScript; the native tests call it directly). A WebShell record is one program: the player
// (its playback and its panel with the skin), the headless window texts, what the page reads
// back; a process may hold several, each independent of the others. The page's clock decides
// how many 16 ms ticks have elapsed and delivers them with DeliverTicks; pictures are read from
// the back buffer. A capture plays a command from a fresh panel, for the GIF download, without
// a clock; so does a sheet. Skins are files dropped on the page: their bytes are owned by the
// record while in use. A file the skin reader refuses leaves the skin in use as it was.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "display/combo_sheet.h"
#include "display/player.h"
#include "script/record_command.h"
#include "skinfile/skin_file.h"

struct WebShell;

// The panel as the program's dialog gets it with the project's fonts, the default skin,
// the first composition. Called once per shell (again: a fresh panel).
void StartWebShell(WebShell& shell);
// The colour under the panel's pictures (the panel's background, 0x00RRGGBB): white, or
// black for the second shell of the page's overlay view, which tells the panel's background
// from the icons' white by comparing the two. From the next StartWebShell on.
void SetPanelFill(WebShell& shell, uint32_t pixel);
// Each history row with the ticks it has lasted beside it (panel_compose.h), from the next
// playback or live tick on; off unless set.
void SetHistoryCounts(WebShell& shell, bool on);

// The command box's text (UTF-16; the first line is played): plays it, or stops the running
// playback (the program's play/stop button).
void TogglePlayback(WebShell& shell, const std::u16string& command);
// Plays `command` on a fresh panel with the skin in use, as a page just loaded would: a
// running playback is stopped and the history, strips and window texts start anew (a share
// link).
void PlayWebCommand(WebShell& shell, const std::u16string& command);
void StopWebPlayback(WebShell& shell);
bool WebPlaying(const WebShell& shell);

// Delivers up to `ticks` ticks of the running playback, as its timer would: countdown ticks
// only count down, so a run of them is delivered at once. Returns the number delivered
// before the playback stopped (the stop's tick included).
uint64_t DeliverTicks(WebShell& shell, uint64_t ticks);

// The texts of the program's window, in UTF-8: message pane (CR LF line breaks), title, and
// the play/stop button (">" or "-").
std::string MessagePaneText(const WebShell& shell);
std::string WindowTitle(const WebShell& shell);
std::string PlayButtonText(const WebShell& shell);

// The text that the parser reads of `command`: the command box's 1023 bytes of code page 932,
// its first line (PlayedLine).
std::u16string PlayedText(const std::u16string& command);

// The warnings of the command analysis for the command last played, as kazanami-cli check
// gives them, in the order of the text: the column (characters of the command as typed, from
// 1), the note's text, and the played line with a caret under the place. There are none while
// the message pane shows anything but that command's listing (its error, a skin's message).
// The serial changes whenever the warnings are set anew.
struct ListingWarning {
    size_t column = 0;
    std::string text;  // UTF-8, as are the line and the caret
    std::string line;
    std::string caret;
};
const std::vector<ListingWarning>& ListingWarnings(const WebShell& shell);
uint64_t ListingWarningsSerial(const WebShell& shell);
// The parse error of the command last played, as kazanami-cli check gives it: where (the unit
// of the command as typed, and its column), the program's message, the played line and a
// caret under the place. `failed` is false while the message pane shows anything but that
// command's error; `placed` is false where the place is not known (no column, no caret).
// It changes with the warnings' serial.
struct ListingError {
    bool failed = false;
    bool placed = false;
    size_t unit = 0;
    size_t column = 0;
    std::string text;  // UTF-8, as are the line and the caret
    std::string line;
    std::string caret;
};
const ListingError& ParseErrorPlace(const WebShell& shell);

// Skins. `name` is the file's name (UTF-16), kept as the skin name (code page 932, at most 255
// bytes in whole characters). The message pane says what happened, as the program's skin
// menu says it; `reason` says why a file was refused. The panel is redrawn.
[[nodiscard]] bool UseSkinBytes(WebShell& shell, std::vector<uint8_t> bytes,
                                const std::u16string& name, std::string& reason);
void UseDefaultSkin(WebShell& shell);
// The skins built in (skinfile/builtin_skins.h) as the skin menu offers them, in UTF-8: the
// name and the game family the skin says it is for. UseBuiltinSkin uses one as the file
// NAME.dll would be used; false for a name that is none of them (nothing changes then).
struct OfferedSkin {
    std::string name;
    std::string family;
};
std::vector<OfferedSkin> BuiltinSkinChoices();
[[nodiscard]] bool UseBuiltinSkin(WebShell& shell, const std::string& name);

// The back buffer's pixels as RGBA bytes (for a canvas), width x height, top row first.
const std::vector<uint8_t>& PanelRgba(WebShell& shell);
int PanelWidth(const WebShell& shell);
int PanelHeight(const WebShell& shell);
// How often the panel was presented so far: a change means a new picture.
uint64_t PanelPresents(const WebShell& shell);

// A capture of `command` from a fresh panel with the skin in use: the tick that drew each
// picture that changed and the ticks to the stop; false when it does not parse.
struct Capture {
    std::vector<uint64_t> frameStartTicks;
    uint64_t totalTicks = 0;
};
[[nodiscard]] bool CaptureCommand(WebShell& shell, const std::u16string& command, Capture& capture);
// The sheet of `command` (display/combo_sheet.h) from a fresh panel with the skin in use, as
// kazanami-cli's sheet lays it out at `scale` with its default width, in two steps so that the
// page can see the size before anything is drawn. LayOutWebSheet gives the picture's size
// once scaled; false when the command does not parse (the message pane says why) or when the
// sheet is too large (`refusal` says why, as SheetTooLarge does). DrawWebSheet then draws the
// layout kept: RGBA bytes, unscaled (the page enlarges it `scale` times by pixel replication),
// top row first, opaque; nothing after a failed layout.
struct SheetImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};
[[nodiscard]] bool LayOutWebSheet(WebShell& shell, const std::u16string& command, int scale,
                                  int& width, int& height, std::string& refusal);
void DrawWebSheet(WebShell& shell, SheetImage& image);
// The game whose input windows give the next sheet laid out its bands (combo_sheet.h's
// AddSlackBands), and the line of its notation the command translates; an unknown game or an
// empty line: no bands. Kept for that one sheet.
void SetWebSheetWindows(WebShell& shell, const std::string& game, const std::u16string& notation);

// Live recording: the panel as an input display while the player's states are recorded into a
// command (script/record_command.h). BeginLiveRecording stops a playback and starts a fresh
// panel with the skin in use; `letters` has the letter of button n at n (a space or nothing for
// none). Each LiveRecordTick shows one tick's state (lever 1..9, bit n: button n held), the
// history strip growing as it changes, and records it; false when the command would no longer
// fit the command box (the tick is neither kept nor shown, and the recording takes no more).
// EndLiveRecording gives the command (empty when nothing came but the idle state) and shows
// the idle panel; `idle` says that it ended because nothing changed for a while.
void BeginLiveRecording(WebShell& shell, const std::u16string& letters);
bool LiveRecordTick(WebShell& shell, uint32_t lever, uint32_t buttons);
std::string EndLiveRecording(WebShell& shell, bool idle);
bool LiveRecording(const WebShell& shell);
// The ticks the command holds, from the first state on.
uint64_t LiveRecordedTicks(const WebShell& shell);

// The live view: BeginLiveView shows a fresh panel with the skin in use (a playback stopped),
// then each ShowLiveTick one tick of the player's input on it, nothing recorded (lever 1..9,
// else neutral; bit n: button n held).
void BeginLiveView(WebShell& shell);
void ShowLiveTick(WebShell& shell, uint32_t lever, uint32_t buttons);

// `rgba` (width x height, RGBA with alpha, as a canvas holds it) with the one-pixel edge of
// OutlinePicture (display/picture.h) around what it shows.
void OutlineRgba(uint8_t* rgba, int width, int height);

// Plays `command` again from a fresh panel up to tick `tick` (0: before the first tick), for
// the picture of a recorded frame; the pictures are read with PanelRgba. Ticks must come in
// ascending order after one BeginReplay.
void BeginReplay(WebShell& shell, const std::u16string& command);
void ReplayToTick(WebShell& shell, uint64_t tick);

// One page's program. Zero at start but for the player's own defaults; StartWebShell sets it
// up. It owns the skin in use, which its player's panel shows.
struct WebShell {
    Player player;
    HeadlessWindow window;
    std::unique_ptr<SkinFile> skin;  // the skin in use, null for the default
    std::string skinName932;
    std::vector<uint8_t> rgba;
    uint64_t replayTick = 0;
    std::vector<ListingWarning> warnings;
    ListingError error;
    uint64_t warningsSerial = 0;
    SheetLayout sheet;      // laid out, to be drawn
    std::string sheetGame;  // the windows of the next sheet, and its line of notation
    std::u16string sheetNotation;
    CommandRecording live;
    bool recording = false;

    // The panel goes before the skin it shows.
    ~WebShell() { TearDownDisplay(player.panel); }
};
