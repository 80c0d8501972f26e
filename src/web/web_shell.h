#pragma once
// The web page's shell around the portable core, as plain C++ (web_exports.cpp hands it to
// JavaScript; the native tests call it directly). One page instance is one program: the panel
// with its skin, the player, the headless window texts. The page's clock decides how many
// 16 ms ticks have elapsed and delivers them with DeliverTicks; pictures are read from the
// back buffer. A recording plays a command from a fresh panel, for the GIF download, without
// a clock; so does a sheet. Skins are files dropped on the page: their bytes are owned here while
// in use. A file the skin reader refuses leaves the skin in use as it was.
#include <cstdint>
#include <string>
#include <vector>

// The panel as the program's dialog gets it with the project's fonts, the default skin,
// the first composition. Called once per instance (again: a fresh panel).
void StartWebShell();
// The colour under the panel's pictures (display's panelBackground, 0x00RRGGBB): white, or
// black for the second instance of the page's overlay view, which tells the panel's
// background from the icons' white by comparing the two. From the next StartWebShell on.
void SetPanelFill(uint32_t pixel);

// The command box's text (UTF-16; the first line is played): plays it, or stops the running
// playback (the program's play/stop button).
void TogglePlayback(const std::u16string& command);
// Plays `command` on a fresh panel with the skin in use, as a page just loaded would: a
// running playback is stopped and the history, strips and window texts start anew (a share
// link).
void PlayWebCommand(const std::u16string& command);
void StopWebPlayback();
bool WebPlaying();

// Delivers up to `ticks` ticks of the running playback, as its timer would: countdown ticks
// only count down, so a run of them is delivered at once. Returns the number delivered
// before the playback stopped (the stop's tick included).
uint64_t DeliverTicks(uint64_t ticks);

// The texts of the program's window, in UTF-8: message pane (CR LF line breaks), title, and
// the play/stop button (">" or "-").
std::string MessagePaneText();
std::string WindowTitle();
std::string PlayButtonText();

// The text that the parser reads of `command`: the command box's 1023 bytes of code page 932,
// its first line.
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
const std::vector<ListingWarning>& ListingWarnings();
uint64_t ListingWarningsSerial();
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
const ListingError& ParseErrorPlace();

// Skins. `name` is the file's name (UTF-16), kept as the skin name (code page 932, at most 255
// bytes in whole characters). The message pane says what happened, as the program's skin
// menu says it; `reason` says why a file was refused. The panel is redrawn.
[[nodiscard]] bool UseSkinBytes(std::vector<uint8_t> bytes, const std::u16string& name,
                                std::string& reason);
void UseDefaultSkin();
// The skins built in (skinfile/builtin_skins.h) as the skin menu offers them, in UTF-8: the
// name and the game family the skin says it is for. UseBuiltinSkin uses one as the file
// NAME.dll would be used; false for a name that is none of them (nothing changes then).
struct OfferedSkin {
    std::string name;
    std::string family;
};
std::vector<OfferedSkin> BuiltinSkinChoices();
[[nodiscard]] bool UseBuiltinSkin(const std::string& name);

// The back buffer's pixels as RGBA bytes (for a canvas), width x height, top row first.
const std::vector<uint8_t>& PanelRgba();
int PanelWidth();
int PanelHeight();
// How often the panel was presented so far: a change means a new picture.
uint64_t PanelPresents();

// A recording of `command` from a fresh panel with the skin in use: the tick that drew each
// picture that changed and the ticks to the stop; false when it does not parse.
struct Recording {
    std::vector<uint64_t> frameStartTicks;
    uint64_t totalTicks = 0;
};
[[nodiscard]] bool RecordCommand(const std::u16string& command, Recording& recording);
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
[[nodiscard]] bool LayOutWebSheet(const std::u16string& command, int scale, int& width, int& height,
                                  std::string& refusal);
// The game whose input windows give the next sheet laid out its bands (combo_sheet.h's
// AddSlackBands), and the line of its notation the command translates; an unknown game or an
// empty line: no bands. Kept for that one sheet.
void SetWebSheetWindows(const std::string& game, const std::u16string& notation);
void DrawWebSheet(SheetImage& image);

// Live recording: the panel as an input display while the player's states are recorded into a
// command (script/record_command.h). BeginLiveRecording stops a playback and starts a fresh
// panel with the skin in use; `letters` has the letter of button n at n (a space or nothing for
// none). Each LiveRecordTick shows one tick's state (lever 1..9, bit n: button n held), the
// history strip growing as it changes, and records it; false when the command would no longer
// fit the command box (the tick is neither kept nor shown, and the recording takes no more).
// EndLiveRecording gives the command (empty when nothing came but the idle state) and shows
// the idle panel; `idle` says that it ended because nothing changed for a while.
void BeginLiveRecording(const std::u16string& letters);
bool LiveRecordTick(uint32_t lever, uint32_t buttons);
std::string EndLiveRecording(bool idle);
bool LiveRecording();
// The ticks the command holds, from the first state on.
uint64_t LiveRecordedTicks();

// Plays `command` again from a fresh panel up to tick `tick` (0: before the first tick), for
// the picture of a recorded frame; the pictures are read with PanelRgba. Ticks must come in
// ascending order after one BeginReplay.
void BeginReplay(const std::u16string& command);
void ReplayToTick(uint64_t tick);
