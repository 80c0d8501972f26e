// Clipboard commands through the Windows clipboard and movable global memory.
#include <windows.h>

#include <cstdlib>
#include <cstring>

#include "app/clipboard.h"
#include "app/window_text_win32.h"
#include "playback/host_window.h"
#include "text/resource_ids.h"
#include "text/text.h"

namespace {

constexpr LCID kJapaneseLocale = 0x0411;

HWND CommandBox(HostWindow mainWindow) {
    return GetDlgItem(static_cast<HWND>(mainWindow), KZ_CONTROL_COMMAND_BOX);
}

// A movable block holding `size` bytes copied from `data`, or null.
HGLOBAL BlockOf(const void* data, size_t size) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, size);
    if (!block) return nullptr;
    void* p = GlobalLock(block);
    if (!p) {
        GlobalFree(block);
        return nullptr;
    }
    std::memcpy(p, data, size);
    GlobalUnlock(block);
    return block;
}

// A zero-terminated copy of a clipboard block, bounded by the block's size: another program
// may have put a block there without a terminator. `unitSize` is 1 (CF_TEXT) or 2.
void* TerminatedCopy(HANDLE block, size_t unitSize) {
    const void* data = GlobalLock(block);
    if (!data) return nullptr;
    size_t units = GlobalSize(block) / unitSize;
    void* copy = calloc(units + 1, unitSize);
    if (copy) std::memcpy(copy, data, units * unitSize);
    GlobalUnlock(block);
    return copy;
}

// "The command box kept the first N of the M characters pasted." in the message pane.
void ShowPasteCut(HostWindow mainWindow, size_t kept, size_t units) {
    char counts[2][12];
    IntToDecimal(static_cast<int32_t>(kept), counts[0]);
    IntToDecimal(static_cast<int32_t>(units), counts[1]);
    char message[kLoadBufferSize + 2 * sizeof counts[0]] = {};
    size_t used = 0;
    int next = 0;
    for (const char* p = LoadText(kStrPasteCut); *p && used < sizeof message - 1;) {
        if (p[0] == '%' && p[1] == 'u' && next < 2) {
            for (const char* d = counts[next++]; *d && used < sizeof message - 1;)
                message[used++] = *d++;
            p += 2;
        } else {
            message[used++] = *p++;
        }
    }
    SetMessagePaneText(mainWindow, message);
}

}  // namespace

int SelectAll(HostWindow mainWindow) {
    HWND box = CommandBox(mainWindow);
    SetFocus(box);
    SendMessageW(box, EM_SETSEL, 0, -1);
    return 0;
}

int CopyAll(HostWindow mainWindow) {
    char16_t* wide = WholeWindowText(CommandBox(mainWindow));
    if (!wide) return 0;
    char* text = ToMultiByte(wide);
    HGLOBAL unicodeBlock = BlockOf(wide, (WideLength(wide) + 1) * sizeof(char16_t));
    HGLOBAL textBlock = text ? BlockOf(text, std::strlen(text) + 1) : nullptr;
    LCID locale = kJapaneseLocale;
    HGLOBAL localeBlock = BlockOf(&locale, sizeof locale);
    FreeText(text);
    FreeText(wide);
    int result = 0;
    if (unicodeBlock && textBlock && localeBlock && OpenClipboard(static_cast<HWND>(mainWindow))) {
        EmptyClipboard();
        // Each block handed over belongs to the clipboard; one it refused is still ours.
        if (SetClipboardData(CF_TEXT, textBlock)) {
            textBlock = nullptr;
            result = 1;
        }
        if (SetClipboardData(CF_LOCALE, localeBlock)) localeBlock = nullptr;
        if (SetClipboardData(CF_UNICODETEXT, unicodeBlock)) unicodeBlock = nullptr;
        CloseClipboard();
    }
    if (textBlock) GlobalFree(textBlock);
    if (localeBlock) GlobalFree(localeBlock);
    if (unicodeBlock) GlobalFree(unicodeBlock);
    return result;
}

int PasteAll(HostWindow mainWindow) {
    if (!OpenClipboard(static_cast<HWND>(mainWindow))) return 0;
    char16_t* wide = nullptr;
    if (HANDLE block = GetClipboardData(CF_UNICODETEXT)) {
        wide = static_cast<char16_t*>(TerminatedCopy(block, sizeof(char16_t)));
    } else if (HANDLE block932 = GetClipboardData(CF_TEXT)) {
        char* text = static_cast<char*>(TerminatedCopy(block932, 1));
        if (text) wide = ToWide(text);
        FreeText(text);
    }
    CloseClipboard();
    if (!wide) return 0;
    // The program's texts are code page 932: what it cannot hold becomes its default
    // character here, as it would on any other way into the program.
    char* text = ToMultiByte(wide);
    FreeText(wide);
    wide = text ? ToWide(text) : nullptr;
    FreeText(text);
    if (!wide) return 0;
    size_t units = WideLength(wide);
    size_t kept = KeptUnits(wide, units);
    wide[kept] = 0;
    int result = SetWindowTextW(CommandBox(mainWindow), reinterpret_cast<wchar_t*>(wide)) ? 1 : 0;
    FreeText(wide);
    // Nothing is lost without a word: the pane says how much of the clipboard the box kept.
    if (result && kept < units) ShowPasteCut(mainWindow, kept, units);
    return result;
}

int CutAll(HostWindow mainWindow) {
    if (!CopyAll(mainWindow)) return 0;
    SetWindowTextW(CommandBox(mainWindow), L"");
    return 1;
}
