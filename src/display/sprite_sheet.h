#pragma once
// The sprite sheet: a 320x144 surface holding every icon of the panel drawn once into a
// cell of its own, addressed by icon kind and index, with the record of which skin fills it.
// A fill whitens the sheet and marks every cell pending; a pending cell is drawn from the
// skin in use (or the program's own icon) the first time it is needed, so that a start or a
// skin switch loads only the icons the panel shows.
// The sheet, part of a panel's record (Panel, panel_compose.h), and the skin module are owned
// by that record from CreateSpriteSheet to ReleaseSpriteSheet;
// a missing sheet makes every drawing into it and copy out of it do nothing, and an icon that
// cannot be loaded leaves its cell as it was (white after a fill).
// Faces of the sheet's memory: sprite_sheet_win32.cpp (a DIB section in a memory DC) and
// sprite_sheet_headless.cpp (heap memory); the icons are drawn through cell_icons.h.
#include <cstdint>

#include "display/surface.h"
#include "text/host.h"

struct FilterSets;
struct Panel;

inline constexpr int kSheetWidth = 320;
inline constexpr int kSheetHeight = 144;
inline constexpr int kSkinNameSize = 256;
inline constexpr int kSkinStringSize = 256;

enum IconKind : int {
    kLargeLever = 0,           // 48x48, index 1..9
    kSmallLever = 1,           // 16x16, index 1..9
    kLargeReleasedButton = 2,  // 32x32, index 0..6
    kLargePressedButton = 3,   // 32x32, index 0..6
    kSmallReleasedButton = 4,  // 16x16, index 0..6
    kSmallPressedButton = 5,   // 16x16, index 0..6
};

struct SheetCell {
    int kind;
    int index;
};
// The 46 cells in the order they are filled: each lever direction large then small, then for
// each button the four button kinds.
inline constexpr int kSheetCellCount = 46;
extern const SheetCell kSheetCells[kSheetCellCount];

struct SpriteSheet {
    Surface image;          // the sheet's pixels; null pixels while the sheet is absent
    void* surface;          // Windows: the memory DC (HDC) the bitmap is selected into
    void* bitmap;           // Windows: the HBITMAP
    Rect rect;              // {0, 0, 320, 144} once created
    uint64_t pendingCells;  // bit n: kSheetCells[n] is the bare fill, still to be drawn
    uint64_t builtinCells;  // bit n: kSheetCells[n] holds the program's own icon on the fill
};

// Which skin fills the sheet: the module is null and the name empty while the default skin
// (the program's own icons) is in use.
struct SkinState {
    HostModule skinModule;
    char currentSkinName[kSkinNameSize];  // code page 932 file name, no directory
};

// The cell of `index` of `kind`; an empty rectangle for an index outside the kind's range.
Rect CellRect(int kind, int index);
// Width = height of the icon a kind asks for (48, 16 or 32).
int IconSize(int kind);
// Resource id of the program's own icon for a cell (201..209, 121, 400) and of a skin's
// (201..209, 121..127, 400..406).
int BuiltinIconId(int kind, int index);
int SkinIconId(int kind, int index);

// Makes the sheet (compatible with `referenceSurface`, an HDC on Windows), white, and empties
// the current skin name. `rect` is {0, 0, 320, 144}.
void CreateSpriteSheet(Panel& panel, void* referenceSurface, Rect rect);
// Releases the sheet's memory, then unloads a loaded skin module and empties the name; each
// only if present, so it is safe to repeat.
void ReleaseSpriteSheet(Panel& panel);

// Whole sheet white (the invariant under every icon's transparent pixels); no cell pending.
void FillSheetWhite(SpriteSheet& sheet);
// The panel's background, then all 46 cells pending from the program's own icons: the default
// skin's picture.
void FillSheetWithBuiltinCells(Panel& panel);
// Position of a cell in kSheetCells (its pending bit); -1 for no cell.
int SheetCellNumber(int kind, int index);
// Draws the cell now if it is pending: from the skin module in use, else (no module, or no
// such icon in it) from the program's own icon. Every reader of a cell's pixels calls it.
void DrawCellIfPending(Panel& panel, int kind, int index);
// Draws every pending cell, in kSheetCells order, for readers of the whole sheet.
void DrawPendingCells(Panel& panel);
// The sheet filled with `background` (a pixel, 0x00RRGGBB) and every cell pending from the
// skin in use, to be drawn over that background when needed: a shell that wants the cells'
// transparency draws them over black and over white and compares. The panel's background is
// the sheet's own state again (FillSheetWithBuiltinCells).
void FillSheetPendingOver(SpriteSheet& sheet, uint32_t background);

// Puts the opened skin `module` in use under `name932` (at most 255 bytes): every cell
// pending over the panel's background from the skin's icon, else the program's own, and the
// skin filter and exemption sets of `filters` (the playback's) from the skin's strings 30 and
// 31. The panel owns the module from here on. (player.h has the form that takes a player.)
void ActivateSkin(Panel& panel, FilterSets& filters, HostModule module, const char* name932);
// Unloads the skin module, if any, and empties the current skin name. Drawn cells stay; a
// cell still pending is drawn from the program's own icon when it is needed (every caller
// fills the sheet again right after).
void UnloadSkin(Panel& panel);
// Unloads any skin and fills every cell from the program's own icons; empties the skin sets.
void RestoreDefaultSkin(Panel& panel, FilterSets& filters);

// --- Platform face -------------------------------------------------------------------------
// The sheet's memory: made white-less (CreateSpriteSheet fills it), released, each only once.
// The icons drawn into it come through cell_icons.h.
void CreateSheetSurface(SpriteSheet& sheet, void* referenceSurface, Rect rect);
void ReleaseSheetSurface(SpriteSheet& sheet);
