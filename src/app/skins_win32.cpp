// Skin modules through the Windows module and resource services. A skin is mapped as an image
// resource file only: its entry point and any code it holds never run.
#include <windows.h>

#include <cstring>

#include "app/skins.h"
#include "app/text.h"
#include "display/sprite_sheet.h"
#include "playback/text_filter.h"

namespace {

constexpr size_t kPathCapacity = 1024;
constexpr int kSkinStringSize = 256;

size_t UnitCount(const char16_t* text) {
    size_t n = 0;
    while (text[n]) ++n;
    return n;
}

// Appends a converted 932 text to `out` (holding `used` units); false when it does not fit.
bool AppendWide(char16_t* out, size_t& used, size_t capacity, const char* text932) {
    char16_t* wide = ToWide(text932);
    if (!wide) return false;
    size_t n = UnitCount(wide);
    bool fits = used + n + 1 <= capacity;
    if (fits) {
        std::memcpy(out + used, wide, n * sizeof(char16_t));
        used += n;
        out[used] = 0;
    }
    FreeText(wide);
    return fits;
}

HMODULE OpenSkinModule(const char* name932) {
    if (!IsPlainSkinName(name932)) return nullptr;
    char16_t relative[kPathCapacity] = {};
    size_t used = 0;
    if (!AppendWide(relative, used, kPathCapacity, LoadText(19)) ||
        !AppendWide(relative, used, kPathCapacity, name932)) {
        return nullptr;
    }
    char16_t path[kPathCapacity];
    if (!PathBesideProgram(relative, path, kPathCapacity)) return nullptr;
    return LoadLibraryExW(reinterpret_cast<wchar_t*>(path), nullptr,
                          LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
}

void UnloadSkinModule() {
    if (!skinState.skinModule) return;
    FreeLibrary(static_cast<HMODULE>(skinState.skinModule));
    skinState.skinModule = nullptr;
    ZeroFill(skinState.currentSkinName, sizeof skinState.currentSkinName);
}

// String `id` of the skin as code page 932 in at most 255 bytes, cut in whole characters;
// empty when the skin has none.
void LoadSkinString(HMODULE module, UINT id, char (&out)[kSkinStringSize]) {
    ZeroFill(out, sizeof out);
    wchar_t wide[kSkinStringSize] = {};
    int units = LoadStringW(module, id, wide, kSkinStringSize);
    int used = 0;
    for (int i = 0; i < units; ++i) {
        char bytes[4];
        int n = WideCharTo932(static_cast<char16_t>(wide[i]), bytes);
        if (used + n > kSkinStringSize - 1) break;
        std::memcpy(out + used, bytes, static_cast<size_t>(n));
        used += n;
    }
}

void FillCell(HostModule module, int kind, int index) {
    if (!DrawSkinCell(module, kind, index)) DrawBuiltinCell(kind, index);
}

}  // namespace

size_t PathBesideProgram(const char16_t* relative, char16_t* out, size_t capacity) {
    if (capacity == 0) return 0;
    out[0] = 0;
    wchar_t program[kPathCapacity] = {};
    DWORD n = GetModuleFileNameW(static_cast<HMODULE>(programModule), program, kPathCapacity);
    if (n == 0 || n >= kPathCapacity) return 0;
    size_t folder = n;
    while (folder > 0 && program[folder - 1] != L'\\') --folder;
    size_t length = folder + UnitCount(relative);
    if (length + 1 > capacity) return 0;
    std::memcpy(out, program, folder * sizeof(char16_t));
    std::memcpy(out + folder, relative, (length - folder) * sizeof(char16_t));
    out[length] = 0;
    return length;
}

int LoadSkin(const char* name932) {
    if (skinState.skinModule) {
        // The same bytes: already in use, nothing is redrawn.
        if (std::strcmp(name932, skinState.currentSkinName) == 0) return 1;
        UnloadSkinModule();
    }
    HMODULE module = OpenSkinModule(name932);
    if (!module) {
        RestoreDefaultSkin();
        return 0;
    }
    skinState.skinModule = module;
    // A plain name has at most 255 bytes, so the terminator stays.
    std::memcpy(skinState.currentSkinName, name932, std::strlen(name932));

    FillSheetWhite();
    for (int n = 1; n <= 9; ++n) {
        FillCell(module, kLargeLever, n);
        FillCell(module, kSmallLever, n);
    }
    for (int n = 0; n <= 6; ++n) {
        for (int kind = kLargeReleasedButton; kind <= kSmallPressedButton; ++kind)
            FillCell(module, kind, n);
    }

    EmptySkinSets();
    char filter[kSkinStringSize];
    char exemption[kSkinStringSize];
    LoadSkinString(module, 30, filter);
    LoadSkinString(module, 31, exemption);
    SetSkinSets(filter, exemption);
    return 1;
}

void RestoreDefaultSkin() {
    UnloadSkinModule();
    FillSheetWithBuiltinCells();
    EmptySkinSets();
}
