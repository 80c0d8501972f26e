// shell_template.cpp: the seams of a new shell, in one file to copy from. No target builds it;
// a test compiles it. A shell is a room on floor 4 (docs/architecture.md, "Adding a shell"); it
// reaches playback through the display's player alone; only its faces include the seams' headers.
// Every platform function the portable rooms call is listed below with what it must do, seam by
// seam; a shell either links the face named beside it or writes its own. Each face is a file of its
// own named for the seam and the platform (`panel_<platform>.cpp`), and CMake links exactly one.
//
// Then the shell itself: one Player per playback it shows, driven as at the end of this file.
// The test shell_template_check keeps it true to the headers (a function whose signature
// drifted from its seam's header has no previous declaration):
//   g++ -std=c++20 -fsyntax-only -Wmissing-declarations -Werror
//       -Isrc -Ibuild/native/src/text/generated docs/shell_template.cpp

#include <cstdint>
#include <vector>

#include "display/cell_icons.h"       // the sheet's icons
#include "display/panel.h"            // the back buffer and presenting it
#include "display/panel_text.h"       // the text strips' glyphs
#include "display/player.h"           // the player: what the shell calls
#include "display/sprite_sheet.h"     // the sheet's memory
#include "playback/headless.h"        // window texts without a window (a headless shell only)
#include "playback/host_window.h"     // the main window's texts
#include "playback/playback_timer.h"  // the 16 ms tick
#include "script/char_class.h"        // character classes
#include "text/text.h"                // string table and code page 932

// --- text/text.h (faces: text_win32.cpp, text_headless.cpp) ---------------------------------

// The string-table entry `id` (src/text/strings.txt) as UTF-16 into `out`, NUL-terminated and
// cut to capacity - 1 units; the number of units, 0 for a missing entry.
int LoadStringEntry(uint32_t id, char16_t* out, int capacity) {
    (void)id, (void)out, (void)capacity;
    return 0;
}
// Code page conversions with MultiByteToWideChar's contract (srcLength -1: with the terminator;
// capacity 0: the length needed; a character the code page lacks becomes '?').
int MultiByteToWide(uint32_t codePage, const char* src, int srcLength, char16_t* dst,
                    int capacity) {
    (void)codePage, (void)src, (void)srcLength, (void)dst, (void)capacity;
    return 0;
}
int WideToMultiByte(uint32_t codePage, const char16_t* src, int srcLength, char* dst,
                    int capacity) {
    (void)codePage, (void)src, (void)srcLength, (void)dst, (void)capacity;
    return 0;
}

// --- script/char_class.h (faces: char_class_win32.cpp, char_class_posix.cpp) ---------------

// The CT_CTYPE1 flags of one code unit (kC1Alpha, kC1Digit, ...); 0 when the query fails.
uint32_t CharTypeFlags(char16_t unit) {
    (void)unit;
    return 0;
}

// --- playback/playback_timer.h (faces: playback_timer_win32.cpp, _headless.cpp) ------------

// A periodic 16 ms tick that posts the playback's serial to `window`, to come back on the
// shell's main thread as HandlePlaybackTick(player, window, serial); 0 when none can be made.
// A shell on its own clock links the headless face and calls DeliverTicks instead.
uint32_t StartPlaybackTimer(HostWindow window, uint32_t playback) {
    (void)window;
    return playback;
}
// After it returns no tick of that timer is posted any more.
void StopPlaybackTimer(uint32_t timerId) {
    (void)timerId;
}

// --- playback/host_window.h (faces: host_window_win32.cpp, _headless.cpp) ------------------

// The main window's texts, code page 932: the message pane (listing or parse error), the title
// and the play/stop button. The headless face keeps them in the HeadlessWindow the handle
// points to.
void SetMessagePaneText(HostWindow mainWindow, const char* text932) {
    (void)mainWindow, (void)text932;
}
void SetMainWindowTitle(HostWindow mainWindow, const char* text932) {
    (void)mainWindow, (void)text932;
}
void SetPlayButtonText(HostWindow mainWindow, const char* text932) {
    (void)mainWindow, (void)text932;
}

// --- display/sprite_sheet.h, the sheet's memory (faces: _win32.cpp, _headless.cpp) ----------

// 32-bit top-down pixel memory of `rect`'s size into sheet.image (and, where the platform
// draws icons into it, its drawing context); released once, safe to repeat.
void CreateSheetSurface(SpriteSheet& sheet, void* referenceSurface, Rect rect) {
    (void)sheet, (void)referenceSurface, (void)rect;
}
void ReleaseSheetSurface(SpriteSheet& sheet) {
    sheet.image = Surface{};
}

// --- display/cell_icons.h (faces: cell_icons_win32.cpp, _headless.cpp) ---------------------

// The program's own icon of a cell, with its mask, into the cell of `sheet`.
void DrawBuiltinCell(SpriteSheet& sheet, int kind, int index) {
    (void)sheet, (void)kind, (void)index;
}
// A skin module's icon into the cell: 1 when drawn, 0 when the skin has none.
int DrawSkinCell(SpriteSheet& sheet, HostModule module, int kind, int index) {
    (void)sheet, (void)module, (void)kind, (void)index;
    return 0;
}
// Gives back what the face keeps for drawing the program's icons, as a sheet is released.
void ReleaseCellIcons(SpriteSheet& sheet) {
    (void)sheet;
}
// A skin module's string `id`, code page 932, at most 255 bytes in whole characters.
void LoadSkinModuleString(HostModule module, uint32_t id, char (&out)[kSkinStringSize]) {
    (void)module, (void)id;
    out[0] = 0;
}
// The skin loader's unload of a module; null does nothing.
void ReleaseSkinModule(HostModule module) {
    (void)module;
}

// --- display/panel.h (faces: panel_win32.cpp, panel_headless.cpp) --------------------------

// The back buffer of the panel control's client size (panel.headless's size without one),
// filled with panel.background, the panel font opened, then CreateSpriteSheet(panel, ...).
void SetUpDisplay(Panel& panel, HostWindow control) {
    (void)control;
    OpenPanelFont();
    CreateSpriteSheet(panel, nullptr, {0, 0, kSheetWidth, kSheetHeight});
}
// Releases the back buffer, then ReleaseSpriteSheet(panel); each only if present.
void TearDownDisplay(Panel& panel) {
    ReleaseSpriteSheet(panel);
}
// Copies the whole back buffer onto the screen (the headless face only counts presents).
void PresentPanel(Panel& panel) {
    ++panel.headless.presents;
}
// The main window's paint request: whatever the platform needs, then PresentPanel.
void PaintPanel(Panel& panel, HostWindow mainWindow) {
    (void)mainWindow;
    PresentPanel(panel);
}
// The back buffer's pixels row after row (0x00RRGGBB), which CaptureToStop reads; a shell
// without a window brings it with its face (the Windows program captures nothing).
std::vector<uint32_t> BackBufferPixels(const Panel& panel) {
    (void)panel;
    return {};
}

// --- display/panel_text.h (faces: _win32.cpp, _freetype.cpp, web/panel_text_atlas.cpp) -----

// One line of code page 932 text, black on `backgroundColorRef`, centred in `r` of `target`
// and clipped to it, '&' drawn as itself. Faces that rasterise glyphs place them with
// glyph_line.h, so that every shell shows the same pixels.
void DrawPanelText(Surface& target, Rect r, const char* text932, uint32_t backgroundColorRef) {
    (void)target, (void)r, (void)text932, (void)backgroundColorRef;
}
// The pixels the line takes across in the panel font, 0 while no font is open: a title is
// chosen to fit its strip by it.
int PanelTextWidth(const char* text932) {
    (void)text932;
    return 0;
}
void OpenPanelFont() {}
void ClosePanelFont() {}

// --- The shell: one player, driven through display/player.h --------------------------------

namespace {

// One panel on the shell's screen; a shell may keep as many as it shows at once.
struct ShellWindow {
    HeadlessWindow texts;  // or the platform's window, whose handle the faces above receive
    Player player;
};

void RunShell(ShellWindow& shell, const char16_t* command) {
    HostWindow window = &shell.texts;
    SetUpPanel(shell.player, nullptr);  // the panel control, on a platform with one
    // A skin: ActivateSkin(shell.player, module, name932), or RestoreDefaultSkin(shell.player).
    ShowFirstPanel(shell.player);
    PlayCommand(shell.player, window, command);
    // Each 16 ms: HandlePlaybackTick(player, window, serial) from the timer's message, or, on
    // the shell's own clock, the ticks that have come due at once.
    while (Playing(shell.player)) DeliverTicks(shell.player, window, 1);
    // The pixels to show: shell.player.panel.backBuffer (0x00RRGGBB, top row first).
}

}  // namespace
