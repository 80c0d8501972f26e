// The display's platform face for the renderer: heap memory instead of DIB sections.
#include <cstring>
#include <vector>

#include "app/text.h"
#include "cli/cli_faces.h"
#include "display/panel.h"
#include "display/panel_compose.h"
#include "display/sprite_sheet.h"
#include "playback/text_filter.h"

CliHost cliHost;

namespace {
// These vectors own the pixels that backBuffer and spriteSheet.image point into, so a Surface must
// be set again whenever its vector is assigned.
std::vector<uint32_t> backBufferMemory;
std::vector<uint32_t> sheetMemory;
}  // namespace

void SetUpDisplay(HostWindow) {
    OpenPanelFont();
    backBufferMemory.assign(static_cast<size_t>(kPanelWidth) * kPanelHeight, kWhitePixel);
    backBuffer = Surface{backBufferMemory.data(), kPanelWidth, kPanelHeight, kPanelWidth};
    // The sheet must have its memory before UseSkin fills it with the built-in cells.
    CreateSpriteSheet(nullptr, {0, 0, kSheetWidth, kSheetHeight});
    UseSkin(nullptr, "");
}

void TearDownDisplay() {
    // The Surface is emptied first, so that it never points at released pixels.
    backBuffer = Surface{};
    backBufferMemory.clear();
    // The font stays open for the next playback: finding it costs more than a whole render.
    ReleaseSpriteSheet();
}

void PresentPanel() {
    // Nothing is shown on a screen; a present is only counted.
    ++cliHost.presents;
}

void PaintPanel(HostWindow) {
    PresentPanel();
}

void CreateSpriteSheet(void*, Rect rect) {
    const int w = rect.right - rect.left;
    const int h = rect.bottom - rect.top;
    sheetMemory.assign(static_cast<size_t>(w) * h, kWhitePixel);
    spriteSheet.image = Surface{sheetMemory.data(), w, h, w};
    spriteSheet.rect = rect;
    ZeroFill(skinState.currentSkinName, sizeof skinState.currentSkinName);
}

void ReleaseSpriteSheet() {
    spriteSheet.image = Surface{};
    sheetMemory.clear();
    skinState.skinModule = nullptr;
    ZeroFill(skinState.currentSkinName, sizeof skinState.currentSkinName);
}

void DrawBuiltinCell(int kind, int index) {
    DrawBuiltinIconCell(spriteSheet.image, kind, index);
}

int DrawSkinCell(HostModule module, int kind, int index) {
    // A result of 0 makes UseSkin draw the built-in cell in its place.
    if (!module || !spriteSheet.image.pixels) return 0;
    return DrawSkinIconCell(spriteSheet.image, *static_cast<const SkinFile*>(module), kind, index)
               ? 1
               : 0;
}

// Keeps the pointer without copying the skin, so the caller's SkinFile must outlive its use here.
// A null skin leaves the name empty and ignores `name`.
void UseSkin(const SkinFile* skin, const char* name) {
    skinState.skinModule = nullptr;
    ZeroFill(skinState.currentSkinName, sizeof skinState.currentSkinName);
    if (!skin) {
        FillSheetWithBuiltinCells();
        EmptySkinSets();
        return;
    }
    HostModule module = const_cast<SkinFile*>(skin);
    skinState.skinModule = module;
    // The name was zeroed above and one byte is held back, so a long name is cut but still ends in
    // a zero.
    std::strncpy(skinState.currentSkinName, name, sizeof skinState.currentSkinName - 1);
    FillSheetWhite();
    // The fallback is decided cell by cell, so a skin that lacks some icons mixes its own with
    // built-in ones.
    for (int n = 1; n <= 9; ++n) {
        for (int kind : {kLargeLever, kSmallLever}) {
            if (!DrawSkinCell(module, kind, n)) DrawBuiltinCell(kind, n);
        }
    }
    for (int n = 0; n <= 6; ++n) {
        // Steps through the button kinds by value, so they must stay consecutive from
        // kLargeReleasedButton to kSmallPressedButton.
        for (int kind = kLargeReleasedButton; kind <= kSmallPressedButton; ++kind) {
            if (!DrawSkinCell(module, kind, n)) DrawBuiltinCell(kind, n);
        }
    }
    EmptySkinSets();
    char filter[256];
    char exemption[256];
    LoadSkinString(*skin, 30, filter);
    LoadSkinString(*skin, 31, exemption);
    SetSkinSets(filter, exemption);
}
