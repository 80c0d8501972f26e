#pragma once
// A command on one picture, for combo guides: its steps, laid out and drawn from the sprite
// sheet. A step is a row that the history strip gains during the playback (the panel's own
// record, its shown state, says when), from tick 1 up to the tick before the stop; the steps
// are captured by playing the command through the player, so a sheet and the animation of the
// same command never disagree. The layout depends on the steps alone, never on a text face,
// so every shell lays a command out alike; texts go through panel_text.h (a face that draws
// into any surface: the headless ones), cells come from the sprite sheet with the skin in use.
// Everything returned is owned by the caller; nothing here fails except running out of memory.
#include <cstdint>
#include <string>
#include <vector>

#include "display/surface.h"
#include "script/input_windows.h"
#include "text/host.h"

struct Panel;
struct Player;

struct ComboStep {
    uint64_t tick = 0;   // the tick the row appears on (1: the first timer tick)
    uint64_t ticks = 0;  // until the next step or the stop
    uint32_t lever = 5;
    uint32_t buttons = 0;  // bit n: button n held (bits 0..6 have cells)
    // The caption strip shows a text or a colour at that tick; where it shows none, a caption
    // that comes and goes before the next step (or before the first) counts as this step's.
    bool captionShown = false;
    uint32_t captionColor = 0;  // 0x00BBGGRR, as the command gives it
    std::string caption932;     // as the strip draws it (filtered, code page 932)
};

struct ComboSteps {
    std::string title932;   // what the title strip shows: the title at the end of tick 1
    uint64_t stopTick = 0;  // the tick that stopped the playback
    std::vector<ComboStep> steps;
    // The names that the skin in use gives buttons 0..6 (text/resource_ids.h), code page 932;
    // empty for a button it does not name, and all empty for a skin that names none.
    std::string buttonNames932[7];
};

// Plays `command` (UTF-16, as the command box would hold it) through the player on
// `mainWindow`, ticking it without a clock (PlayToStop), and captures its steps and the skin's
// button names. The panel must be set up with its skin (SetUpPanel, ShowFirstPanel); a shell
// with a real timer cannot use this. False when the command does not parse: the message pane
// has the program's message.
[[nodiscard]] bool CaptureComboSteps(Player& player, HostWindow mainWindow, const char16_t* command,
                                     ComboSteps& steps);

// The steps as UTF-8 text for wikis and tests: the header line "tick ticks lever buttons
// caption" (tab-separated), then one tab-separated line a step: the tick, the ticks, the lever
// digit, the held buttons' numbers in ascending order joined by '+' (or '-'), and the caption
// shown as "#RRGGBB text" (red first, as typed; the colour alone for a caption without text)
// or '-'. Control characters of a caption (C0, DEL and C1) become spaces, so a line stays one
// line. With `names`, a button the skin names is written by its name ("LP+HK"), the others by
// number.
//
// With `slack` (a game's input windows judged the playback: JudgeCommandWindows), two more
// columns, earliest and latest: the frames from the step's own tick it may come early (0 or
// less) and late (0 or more) and still come out, or '-' where nothing bounds that side or the
// step was not judged.
std::string ComboStepsText(const ComboSteps& steps, bool names = false,
                           const std::vector<StepSlack>* slack = nullptr);

// Each step's slack on its own (the tightest of what the windows say of its tick), in the
// order of the steps; a step not judged has neither side bounded.
std::vector<StepSlack> SlackOfSteps(const ComboSteps& steps, const std::vector<StepSlack>& slack);

// Layout, in unscaled pixels. From the top: the title (when there is one) across the sheet,
// then rows of steps wrapped before the width: each step is its large lever cell with the
// large pressed cells of the buttons held beside it, in button order, each button's name (where
// the skin names it) under its cell, and its ticks centred under them all; over the steps, each
// run of steps under one caption has a label in the caption's colour (white for black and
// white, as the strip shows them) with the text.
inline constexpr int kSheetMargin = 8;
inline constexpr int kSheetTitleHeight = 10;  // then a gap of 6
inline constexpr int kSheetLabelHeight = 12;  // a frame around a text line of 10, then a gap of 2
inline constexpr int kSheetTicksHeight = 10;  // after a gap of 2 under the cells
inline constexpr int kSheetStepGap = 6;
inline constexpr int kSheetRowGap = 8;
inline constexpr int kSheetMinWidth = 64;
// The widest a sheet's rows get unless a shell is told otherwise, in the pixels of the picture
// as written: LayOutSheet is given this divided by the picture's scale.
inline constexpr int kSheetDefaultWidth = 1024;
inline constexpr uint32_t kSheetLabelFrame = 0x00808080;  // a pixel

struct SheetCellPlace {
    int kind, index;  // a large lever or large pressed button cell (sprite_sheet.h)
    int x, y;
};
enum class SheetTextRole { kTitle, kCaption, kTicks, kButtonName };
struct SheetText {
    Rect rect;  // the line is centred in it and clipped to it
    std::string text932;
    SheetTextRole role;
    uint32_t backgroundColorRef;  // what lies under it (a label's colour, or white)
};
struct SheetLabel {
    Rect rect;      // framed in kSheetLabelFrame, filled inside
    uint32_t fill;  // a pixel, 0x00RRGGBB
};
struct SheetLayout {
    int width = 0, height = 0;
    std::vector<SheetCellPlace> cells;
    std::vector<SheetLabel> labels;
    std::vector<SheetText> texts;
};

// Under each judged step's ticks, in the gap below them, a band of kSheetBandPixels a frame
// that it may be early (left of its mark) or late (right), in kSheetBandFill, out to the
// step's edge where nothing bounds a side; the mark is a label's frame alone.
inline constexpr int kSheetBandPixels = 2;
inline constexpr int kSheetBandHeight = 4;
inline constexpr uint32_t kSheetBandFill = 0x0060C060;  // a pixel
void AddSlackBands(SheetLayout& layout, const std::vector<StepSlack>& stepSlack);

// The largest sheet a shell makes into one picture, in pixels once scaled: every shell asks
// SheetTooLarge of a layout before drawing it.
inline constexpr uint64_t kSheetMaxPixels = 100'000'000;

// Empty when a picture of an unscaled `width` x `height` enlarged `scale` times holds at most
// kSheetMaxPixels; else why not, as a clause ("the sheet would be 1024x200000 pixels, more
// than the 100 million a PNG sheet may have").
std::string SheetTooLarge(int width, int height, int scale);

// The width a text is given room for: 6 pixels a byte of code page 932 (a full-width
// character, two bytes, is about 10), and 4 more. An estimate that no face is asked for.
int SheetTextRoom(const std::string& text932);

// Lays the steps out in rows no wider than `maxWidth` (unscaled; a step wider than that stands
// alone in its row). A caption's steps are spread apart where its label would be too narrow
// for its text, and the sheet is widened for its title, within `maxWidth`.
SheetLayout LayOutSheet(const ComboSteps& steps, int maxWidth);

// The pixels of one cell that a sheet shows, 0xAARRGGBB, row by row: opaque as the panel
// shows it (on white), or with the icon's own transparency, found by drawing the cell over
// white and over black from the skin in use. The sheet is left all pending over white.
struct SheetCellArt {
    int kind, index;
    int width, height;
    std::vector<uint32_t> argb;
};
std::vector<SheetCellArt> SheetCellPictures(Panel& panel, const SheetLayout& layout,
                                            bool transparent);

// The whole picture, unscaled, 0xAARRGGBB: on white, or with `transparent` on nothing (alpha 0
// wherever no cell, label or glyph is).
struct SheetPicture {
    int width = 0, height = 0;
    std::vector<uint32_t> argb;
};
SheetPicture DrawComboSheet(Panel& panel, const SheetLayout& layout, bool transparent);
