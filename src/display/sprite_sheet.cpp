#include "display/sprite_sheet.h"

SpriteSheet spriteSheet;
SkinState skinState;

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
            return 200 + index;
        case kLargeReleasedButton:
        case kSmallReleasedButton:
            return 121;  // one released picture for all seven buttons
        default:
            return 400;
    }
}

int SkinIconId(int kind, int index) {
    switch (kind) {
        case kLargeLever:
        case kSmallLever:
            return 200 + index;
        case kLargeReleasedButton:
        case kSmallReleasedButton:
            return 121 + index;
        default:
            return 400 + index;
    }
}

void FillSheetWhite() {
    FillPixels(spriteSheet.image, spriteSheet.rect, kWhitePixel);
}

void FillSheetWithBuiltinCells() {
    FillSheetWhite();
    for (int n = 1; n <= 9; ++n) {
        DrawBuiltinCell(kLargeLever, n);
        DrawBuiltinCell(kSmallLever, n);
    }
    for (int n = 0; n <= 6; ++n) {
        for (int kind = kLargeReleasedButton; kind <= kSmallPressedButton; ++kind)
            DrawBuiltinCell(kind, n);
    }
}
