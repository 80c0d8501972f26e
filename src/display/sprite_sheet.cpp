/*
 * Packs the panel's icons into one bitmap and draws each one only when it is first needed. A fill
 * paints the background and sets one bit per cell in pendingCells; DrawCellIfPending clears the
 * bit and takes the icon from the module in skinState, or else from the program's own. Bit
 * positions and the order of kSheetCells must agree, so Cell and SheetCellNumber have to change
 * together. ActivateSkin and RestoreDefaultSkin refill the sheet, so that no icon of the former
 * skin stays in it.
 */
#include "display/sprite_sheet.h"

#include "display/cell_icons.h"
#include "playback/text_filter.h"
#include "text/resource_ids.h"
#include "text/text.h"

SpriteSheet spriteSheet;
uint32_t panelFillPixel = kWhitePixel;
SkinState skinState;

namespace {
// Button cells count through the four kinds before the next button: Cell(25) has n - 18 = 7, so
// kind 2 + 3, the small pressed one, and index 1. Lever indexes start at 1, hence the + 1.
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

// The areas lie side by side: large levers in a 3x3 grid from x 0, large buttons in two-column
// blocks from 144 and 208, small levers from 272, small buttons from 288 and 304. Large lever 5
// falls in column 1, row 1 and gets {48, 48, 96, 96}.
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
    return BuiltinIconId(kind, index) + (lever ? 0 : index);
}

int SheetCellNumber(int kind, int index) {
    // The inverse of Cell(n).
    if ((kind == kLargeLever || kind == kSmallLever) && index >= 1 && index <= 9)
        return (index - 1) * 2 + kind;
    if (kind >= kLargeReleasedButton && kind <= kSmallPressedButton && index >= 0 && index <= 6)
        return 18 + index * 4 + (kind - kLargeReleasedButton);
    // DrawCellIfPending tests for this before it shifts by the number, since a shift by a negative
    // count is undefined.
    return -1;
}

void CreateSpriteSheet(void* referenceSurface, Rect rect) {
    CreateSheetSurface(referenceSurface, rect);
    // FillSheetWhite paints spriteSheet.rect, so the rectangle has to be stored before that call.
    spriteSheet.rect = rect;
    FillSheetWhite();
    ZeroFill(skinState.currentSkinName, sizeof skinState.currentSkinName);
}

void ReleaseSpriteSheet() {
    spriteSheet.pendingCells = 0;
    spriteSheet.builtinCells = 0;
    ReleaseCellIcons();
    ReleaseSheetSurface();
    spriteSheet.image = Surface{};
    UnloadSkin();
}

void FillSheetWhite() {
    FillPixels(spriteSheet.image, spriteSheet.rect, kWhitePixel);
    spriteSheet.pendingCells = 0;
    spriteSheet.builtinCells = 0;
}

namespace {
// Bits 0 to 45. The one must be 64 bits wide, because a shift by 46 exceeds a 32-bit int.
constexpr uint64_t kAllCells = (uint64_t{1} << kSheetCellCount) - 1;
}  // namespace

void FillSheetPendingOver(uint32_t background) {
    FillSheetWhite();
    // Both masks were just cleared, so without a sheet no cell becomes pending and no icon is
    // loaded for it.
    if (!spriteSheet.image.pixels) return;
    if (background != kWhitePixel) FillPixels(spriteSheet.image, spriteSheet.rect, background);
    spriteSheet.pendingCells = kAllCells;
}

void FillSheetWithBuiltinCells() {
    FillSheetPendingOver(panelFillPixel);
}

void DrawCellIfPending(int kind, int index) {
    int n = SheetCellNumber(kind, index);
    if (n < 0 || !(spriteSheet.pendingCells & (uint64_t{1} << n))) return;
    // Cleared before the drawing, so an icon that fails to load is tried once per fill and not at
    // every redraw.
    spriteSheet.pendingCells &= ~(uint64_t{1} << n);
    if (DrawSkinCell(skinState.skinModule, kind, index)) return;
    // A cell the skin has no icon for keeps the program's own.
    DrawBuiltinCell(kind, index);
    spriteSheet.builtinCells |= uint64_t{1} << n;
}

void DrawPendingCells() {
    for (const SheetCell& c : kSheetCells) DrawCellIfPending(c.kind, c.index);
}

// A module already in use must be unloaded first, because its handle is overwritten here without
// being released. The name must not point into currentSkinName, which is zeroed before the copy.
void ActivateSkin(HostModule module, const char* name932) {
    skinState.skinModule = module;
    ZeroFill(skinState.currentSkinName, sizeof skinState.currentSkinName);
    // The last byte is never written and stays zero, so a longer name is cut but still terminated.
    for (size_t i = 0; i < sizeof skinState.currentSkinName - 1 && name932[i]; ++i)
        skinState.currentSkinName[i] = name932[i];
    FillSheetPendingOver(panelFillPixel);
    EmptySkinSets();
    char filter[kSkinStringSize];
    char exemption[kSkinStringSize];
    LoadSkinModuleString(module, kStrFilterSet, filter);
    LoadSkinModuleString(module, kStrExemptionSet, exemption);
    SetSkinSets(filter, exemption);
}

void UnloadSkin() {
    // The handle is nulled after its release, so a repeated call ends here and no module is
    // released twice.
    if (!skinState.skinModule) return;
    ReleaseSkinModule(skinState.skinModule);
    skinState.skinModule = nullptr;
    ZeroFill(skinState.currentSkinName, sizeof skinState.currentSkinName);
}

void RestoreDefaultSkin() {
    UnloadSkin();
    FillSheetWithBuiltinCells();
    EmptySkinSets();
}
