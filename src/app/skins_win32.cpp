// Skin modules through the Windows module and resource services. A skin is mapped as an image
// resource file only: its entry point and any code it holds never run.
#include <windows.h>

#include <cstring>
#include <cwchar>

#include "app/main_window.h"
#include "app/skins.h"
#include "display/player.h"
#include "display/sprite_sheet.h"
#include "text/text.h"

namespace {

constexpr size_t kPathCapacity = 1024;

// Appends a converted 932 text to `out` (holding `used` units); false when it does not fit.
bool AppendWide(char16_t* out, size_t& used, size_t capacity, const char* text932) {
    char16_t* wide = ToWide(text932);
    if (!wide) return false;
    size_t n = WideLength(wide);
    bool fits = used + n + 1 <= capacity;
    if (fits) {
        std::memcpy(out + used, wide, n * sizeof(char16_t));
        used += n;
        out[used] = 0;
    }
    FreeText(wide);
    return fits;
}

// Opens plugin\<name932> as resources only; `spelling` becomes the name as the folder spells
// it (a settings file may say ARCADE.DLL or arcade.dll. for arcade.dll), or stays `name932`
// when that spelling cannot be kept.
HMODULE OpenSkinModule(const char* name932, char (&spelling)[kSkinNameSize]) {
    ZeroFill(spelling, sizeof spelling);
    if (!IsPlainSkinName(name932)) return nullptr;
    std::memcpy(spelling, name932, std::strlen(name932));
    char16_t relative[kPathCapacity] = {};
    size_t used = 0;
    if (!AppendWide(relative, used, kPathCapacity, LoadText(kStrPluginFolder)) ||
        !AppendWide(relative, used, kPathCapacity, name932)) {
        return nullptr;
    }
    char16_t path[kPathCapacity];
    if (!PathBesideProgram(relative, path, kPathCapacity)) return nullptr;
    HMODULE module = LoadLibraryExW(reinterpret_cast<wchar_t*>(path), nullptr,
                                    LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!module) return nullptr;
    WIN32_FIND_DATAW found;
    HANDLE listing = FindFirstFileW(reinterpret_cast<wchar_t*>(path), &found);
    if (listing != INVALID_HANDLE_VALUE) {
        FindClose(listing);
        char* real = ToMultiByte(reinterpret_cast<char16_t*>(found.cFileName));
        char16_t* back = real ? ToWide(real) : nullptr;
        if (real && back && IsPlainSkinName(real) &&
            std::wcscmp(reinterpret_cast<wchar_t*>(back), found.cFileName) == 0) {
            ZeroFill(spelling, sizeof spelling);
            std::memcpy(spelling, real, std::strlen(real));
        }
        FreeText(back);
        FreeText(real);
    }
    return module;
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
    size_t length = folder + WideLength(relative);
    if (length + 1 > capacity) return 0;
    std::memcpy(out, program, folder * sizeof(char16_t));
    std::memcpy(out + folder, relative, (length - folder) * sizeof(char16_t));
    out[length] = 0;
    return length;
}

int LoadSkin(const char* name932) {
    Player& player = ProgramPlayer();
    if (player.panel.skin.skinModule) {
        // The same bytes: already in use, nothing is redrawn.
        if (std::strcmp(name932, player.panel.skin.currentSkinName) == 0) return 1;
        UnloadSkin(player.panel);
    }
    char spelling[kSkinNameSize];
    HMODULE module = OpenSkinModule(name932, spelling);
    if (!module) {
        RestoreDefaultSkin(player);
        return 0;
    }
    // A plain name has at most 255 bytes, so it is kept whole.
    ActivateSkin(player, module, spelling);
    return 1;
}
