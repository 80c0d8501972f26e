#pragma once
// Playing a command without a window: the program's own parser, frame stepper and panel
// composition, driven tick by tick by a simulated clock, with the panel captured after every
// tick that drew. Only pictures that changed become frames; each lasts until the next change,
// and the last one (the stop's idle picture) for the rest of the playback. The panel is drawn
// on the program's white, on a key colour, or on nothing: then it is played over white and
// over black, on two players, and each pixel's alpha comes from the two. The results own their
// pixels. A parse error is reported as the program's message; nothing else can fail except running
// out of memory.
#include <cstdint>
#include <string>
#include <vector>

#include "display/combo_sheet.h"
#include "display/player.h"
#include "skinfile/skin_file.h"

inline constexpr int kTickMs = 16;

// Its pixels are 0x00RRGGBB (0xAARRGGBB in a playback with alpha), top row first, width x
// height.
using Frame = CapturedFrame;

struct Playback {
    int width = 0;
    int height = 0;
    uint64_t totalTicks = 0;  // ticks from the start to the stop, the stop's tick included
    bool alpha = false;       // the pixels' top byte is their alpha (else it is 0: opaque)
    uint64_t fromTick = 1;    // the playback's tick that the frames' tick 1 is (a cut start)
    std::vector<Frame> frames;
};

// What the panel is drawn on.
struct Backdrop {
    bool transparent = false;     // nothing: the background transparent, each icon with
                                  // its own mask
    uint32_t color = 0x00FFFFFF;  // else this pixel (0x00RRGGBB), white as the program
};

struct ParseOutcome {
    bool failed = false;
    std::string listing932;  // the message pane's text after a good parse (CR LF line breaks)
    std::string error932;    // the parser's message
};

// Command text as typed, in UTF-8 (or code page 932 when it is not valid UTF-8), as the text
// the command box would hold.
std::u16string CommandText(const std::string& typed);

// Parses as the play button does: at most 1023 bytes of 932 text, first line only.
ParseOutcome CheckCommand(const std::u16string& command);

// Called now and then during long playbacks with the ticks simulated so far.
using RenderProgress = CaptureProgress;

// Plays `command` with `skin` (null: the program's own icons) on `backdrop`, with `counts`
// each history row showing the ticks it has lasted. On a parse error returns the outcome with
// failed set and leaves `playback` empty. A command without events gives one frame of one
// tick, the idle panel.
ParseOutcome RenderCommand(const std::u16string& command, const SkinFile* skin,
                           const char* skinName, Playback& playback,
                           RenderProgress progress = nullptr, Backdrop backdrop = {},
                           bool counts = false);

// Plays `command` with `skin` on `player` from the program's start as RenderCommand does,
// capturing its steps instead of its pictures. The player's panel stays set up with the skin
// afterwards, for drawing the sheet. On a parse error returns the outcome with failed set.
ParseOutcome CaptureSteps(Player& player, const std::u16string& command, const SkinFile* skin,
                          const char* skinName, ComboSteps& steps);

// FNV-1a over the pixels, for comparing pictures.
uint64_t PictureHash(const std::vector<uint32_t>& pixels);
