/*
 * Maps every icon to a fixed cell of one sheet and draws the cells lazily. A fill paints the
 * sheet's background and sets one pending bit per cell; DrawCellIfPending later clears a bit and
 * draws that cell from the skin module, else from the built-in icon. Bit numbers, kSheetCells,
 * Cell and SheetCellNumber share one numbering and must change together. Drawn cells keep their
 * pixels until the next fill, so both ActivateSkin and RestoreDefaultSkin refill the sheet.
 */
#include "display/sprite_sheet.h"

#include "display/cell_icons.h"
#include "display/panel_compose.h"
#include "playback/text_filter.h"
#include "text/resource_ids.h"
#include "text/text.h"

namespace {
// Relies on the four button kinds being consecutive in IconKind: Cell(3) is the small lever 2, and
// Cell(25) has 25 - 18 = 7, giving kind 2 + 3 (small pressed) and button 7 / 4 = 1.
constexpr SheetCell Cell(int n) {
    // 18 lever cells (large, small for 1..9), then 28 button cells (4 kinds for 0..6).
    return n < 18 ? SheetCell{n % 2 == 0 ? kLargeLever : kSmallLever, n / 2 + 1}
                  : SheetCell{kLargeReleasedButton + (n - 18) % 4, (n - 18) / 4};
}
}  // namespace

const SheetCell kSheetCells[kSheetCellCount] = {
    Cell(0),  Cell(1),  Cell(2),  Cell(3),  Cell(4),  Cell(5),  Cell(6),  Cell(7),
    Cell(8),  Cell(9),  Cell(10), Cell(11), Cell(12), Cell(13), Cell(14), Cell(15),
    Cell(16), Cell(17), Cell(18), Cell(19), Cell(20), Cell(21), Cell(22), Cell(23),
    Cell(24), Cell(25), Cell(26), Cell(27), Cell(28), Cell(29), Cell(30), Cell(31),
    Cell(32), Cell(33), Cell(34), Cell(35), Cell(36), Cell(37), Cell(38), Cell(39),
    Cell(40), Cell(41), Cell(42), Cell(43), Cell(44), Cell(45)};

// Large levers form a 3x3 block at the left, large buttons two-column blocks from x = 144 and 208,
// and the small icons single columns from x = 272. Large lever 6 is column 2, row 1: {96, 48, 144,
// 96}.
Rect CellRect(int kind, int index) {
    switch (kind) {
        case kLargeLever:
            if (index < 1 || index > 9) break;
            return {48 * ((index - 1) % 3), 48 * ((index - 1) / 3), 48 * ((index - 1) % 3) + 48,
                    48 * ((index - 1) / 3) + 48};
        case kSmallLever:
            if (index < 1 || index > 9) break;
            return {272, 16 * (index - 1), 288, 16 * index};
        case kLargeReleasedButton:
        case kLargePressedButton: {
            if (index < 0 || index > 6) break;
            int base = kind == kLargeReleasedButton ? 144 : 208;
            // Pressed button 5 lands at 208 + 32 = 240 across and 32 * 2 = 64 down.
            int left = base + 32 * (index % 2);
            int top = 32 * (index / 2);
            return {left, top, left + 32, top + 32};
        }
        case kSmallReleasedButton:
        case kSmallPressedButton: {
            if (index < 0 || index > 6) break;
            int left = kind == kSmallReleasedButton ? 288 : 304;
            return {left, 16 * index, left + 16, 16 * index + 16};
        }
        default:
            break;
    }
    return {0, 0, 0, 0};
}

int IconSize(int kind) {
    switch (kind) {
        case kLargeLever:
            return 48;
        case kLargeReleasedButton:
        case kLargePressedButton:
            return 32;
        default:
            return 16;
    }
}

int BuiltinIconId(int kind, int index) {
    switch (kind) {
        case kLargeLever:
        case kSmallLever:
            return KZ_ICON_LEVER_1 - 1 + index;
        case kLargeReleasedButton:
        case kSmallReleasedButton:
            return KZ_ICON_RELEASED_BUTTON;  // one released picture for all seven buttons
        default:
            return KZ_ICON_PRESSED_BUTTON;
    }
}

int SkinIconId(int kind, int index) {
    // A skin has the program's ids for the lever and one released and one pressed picture per
    // button, counted up from the program's single ones.
    bool lever = kind == kLargeLever || kind == kSmallLever;
    // Lever ids already include the index, so only buttons add it here: released button 3 is 121 +
    // 3 = 124.
    return BuiltinIconId(kind, index) + (lever ? 0 : index);
}

int SheetCellNumber(int kind, int index) {
    // The inverse of Cell(n).
    if ((kind == kLargeLever || kind == kSmallLever) && index >= 1 && index <= 9)
        return (index - 1) * 2 + kind;
    // Small pressed button 1 gives 18 + 4 + 3 = 25, the n that Cell turns back into it.
    if (kind >= kLargeReleasedButton && kind <= kSmallPressedButton && index >= 0 && index <= 6)
        return 18 + index * 4 + (kind - kLargeReleasedButton);
    return -1;
}

void CreateSpriteSheet(Panel& panel, void* referenceSurface, Rect rect) {
    CreateSheetSurface(panel.sheet, referenceSurface, rect);
    // Set before the fill, which covers only sheet.rect.
    panel.sheet.rect = rect;
    FillSheetWhite(panel.sheet);
    ZeroFill(panel.skin.currentSkinName, sizeof panel.skin.currentSkinName);
}

void ReleaseSpriteSheet(Panel& panel) {
    SpriteSheet& sheet = panel.sheet;
    sheet.pendingCells = 0;
    sheet.builtinCells = 0;
    ReleaseCellIcons(sheet);
    ReleaseSheetSurface(sheet);
    // The Windows release deletes the bitmap but leaves the image's pixel pointer; clearing it
    // makes later fills and copies do nothing.
    sheet.image = Surface{};
    UnloadSkin(panel);
}

void FillSheetWhite(SpriteSheet& sheet) {
    FillPixels(sheet.image, sheet.rect, kWhitePixel);
    sheet.pendingCells = 0;
    sheet.builtinCells = 0;
}

namespace {
// The count must stay below 64, or the shift no longer fits the mask.
constexpr uint64_t kAllCells = (uint64_t{1} << kSheetCellCount) - 1;
}  // namespace

// Cells become pending only after the pixel check, so a missing sheet never has any to draw.
void FillSheetPendingOver(SpriteSheet& sheet, uint32_t background) {
    FillSheetWhite(sheet);
    if (!sheet.image.pixels) return;
    if (background != kWhitePixel) FillPixels(sheet.image, sheet.rect, background);
    sheet.pendingCells = kAllCells;
}

void FillSheetWithBuiltinCells(Panel& panel) {
    FillSheetPendingOver(panel.sheet, panel.background);
}

void DrawCellIfPending(Panel& panel, int kind, int index) {
    SpriteSheet& sheet = panel.sheet;
    int n = SheetCellNumber(kind, index);
    // The negative test comes first because a shift by -1 is undefined.
    if (n < 0 || !(sheet.pendingCells & (uint64_t{1} << n))) return;
    // Cleared before drawing, so a cell is tried once per fill even when no icon can be loaded.
    sheet.pendingCells &= ~(uint64_t{1} << n);
    if (DrawSkinCell(sheet, panel.skin.skinModule, kind, index)) return;
    // A cell the skin has no icon for keeps the program's own.
    DrawBuiltinCell(sheet, kind, index);
    sheet.builtinCells |= uint64_t{1} << n;
}

void DrawPendingCells(Panel& panel) {
    for (const SheetCell& c : kSheetCells) DrawCellIfPending(panel, c.kind, c.index);
}

void ActivateSkin(Panel& panel, FilterSets& filters, HostModule module, const char* name932) {
    SkinState& skin = panel.skin;
    skin.skinModule = module;
    ZeroFill(skin.currentSkinName, sizeof skin.currentSkinName);
    // Stopping at 255 bytes keeps the last zeroed byte as the terminator; `name932` must not be
    // null.
    for (size_t i = 0; i < sizeof skin.currentSkinName - 1 && name932[i]; ++i)
        skin.currentSkinName[i] = name932[i];
    FillSheetPendingOver(panel.sheet, panel.background);
    EmptySkinSets(filters);
    char filter[kSkinStringSize];
    char exemption[kSkinStringSize];
    LoadSkinModuleString(module, kStrFilterSet, filter);
    LoadSkinModuleString(module, kStrExemptionSet, exemption);
    SetSkinSets(filters, filter, exemption);
}

void UnloadSkin(Panel& panel) {
    SkinState& skin = panel.skin;
    if (!skin.skinModule) return;
    ReleaseSkinModule(skin.skinModule);
    // Nulling the handle makes a repeated call return early instead of releasing the module twice.
    skin.skinModule = nullptr;
    ZeroFill(skin.currentSkinName, sizeof skin.currentSkinName);
}

// The unload has to come before any cell is drawn, since a pending cell looks up the skin module
// at drawing time, not when it is marked.
void RestoreDefaultSkin(Panel& panel, FilterSets& filters) {
    UnloadSkin(panel);
    FillSheetWithBuiltinCells(panel);
    EmptySkinSets(filters);
}
