// The program entry and the main window: a modeless dialog (template 101) driven by a plain
// message loop that offers every message to accelerator table 118. Window initialisation
// wires the subsystems together in a fixed order; closing saves the settings and releases
// the display before the window is destroyed. Everything here runs on the main thread.
#include <windows.h>
#include <mmsystem.h>

#include "app/main_window.h"

#include "app/clipboard.h"
#include "app/settings.h"
#include "app/skin_menu.h"
#include "app/window_text_win32.h"
#include "display/panel.h"
#include "display/player.h"
#include "text/resource_ids.h"
#include "text/text.h"

namespace {

struct MainWindowState {
    HACCEL accelerators;
    HWND panel;
    HWND playButton;
    HWND commandBox;
    HWND messagePane;
    POINT dragAnchorPoint;
    RECT dragAnchorRect;
    Player player;
};

MainWindowState mainWindowState;

void InitialiseWindow(HWND window) {
    HICON icon =
        LoadIconW(static_cast<HINSTANCE>(programModule), MAKEINTRESOURCEW(KZ_ICON_PROGRAM));
    SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));

    mainWindowState.panel = GetDlgItem(window, KZ_CONTROL_PANEL);
    mainWindowState.playButton = GetDlgItem(window, KZ_CONTROL_PLAY_BUTTON);
    mainWindowState.commandBox = GetDlgItem(window, KZ_CONTROL_COMMAND_BOX);
    mainWindowState.messagePane = GetDlgItem(window, KZ_CONTROL_MESSAGE_PANE);
    // Typing and the box's own paste stop where Paste All cuts (see kCommandBoxUnits).
    SendMessageW(mainWindowState.commandBox, EM_SETLIMITTEXT, kCommandBoxUnits, 0);
    // The edits draw through DCs clipped to themselves, not to the dialog (the edit class's
    // CS_PARENTDC): Wine scrolls such a window through its parent's DC, so that a scroll by
    // more than the text area (a long command replaced by a short one) copies the dialog's
    // pixels above the box into the strip below its last line, which the edit never paints
    // again. The style belongs to this program's edit class only.
    SetClassLongPtrW(mainWindowState.commandBox, GCL_STYLE,
                     GetClassLongPtrW(mainWindowState.commandBox, GCL_STYLE) & ~CS_PARENTDC);

    SetUpPanel(mainWindowState.player, mainWindowState.panel);
    // May load the startup skin; moves the still hidden window to its saved place.
    RestoreSettings(window);
    ShowFirstPanel(mainWindowState.player);  // the first paint presents it
}

void Close(HWND window) {
    // The timer must be gone before the event list and the surfaces are released.
    if (Playing(mainWindowState.player)) StopPlaying(mainWindowState.player, window);
    SaveSettings(window);  // first, while the window still has its position
    TearDownDisplay(mainWindowState.player.panel);
    DestroyWindow(window);
}

}  // namespace

Player& ProgramPlayer() {
    return mainWindowState.player;
}

void TogglePlayback(HostWindow mainWindow) {
    if (ParseRunning(mainWindowState.player)) return;
    if (Playing(mainWindowState.player)) {
        // The command box is not read and the message pane keeps its text.
        StopPlaying(mainWindowState.player, mainWindow);
        return;
    }
    HWND box = GetDlgItem(static_cast<HWND>(mainWindow), KZ_CONTROL_COMMAND_BOX);
    char16_t* command = WholeWindowText(box);
    if (!command) return;
    PlayCommand(mainWindowState.player, mainWindow, command);
    FreeText(command);
}

namespace {

INT_PTR RouteCommand(HWND window, WPARAM wParam) {
    WORD code = HIWORD(wParam);
    WORD id = LOWORD(wParam);
    if (code == 0) {
        // Only a click of the play/stop button; its focus and double-click notifications
        // and every notification of the edits are ignored.
        if (id != KZ_CONTROL_PLAY_BUTTON) return FALSE;
        TogglePlayback(window);
        return TRUE;
    }
    switch (id) {
        case KZ_COMMAND_SELECT_ALL:
            (void)SelectAll(window);
            return TRUE;
        case KZ_COMMAND_PASTE_ALL:
            (void)PasteAll(window);
            return TRUE;
        case KZ_COMMAND_COPY_ALL:
            (void)CopyAll(window);
            return TRUE;
        case KZ_COMMAND_CUT_ALL:
            (void)CutAll(window);
            return TRUE;
        case KZ_COMMAND_TOGGLE_PLAYBACK:
            TogglePlayback(window);
            return TRUE;
        default:
            return FALSE;
    }
}

void SetDragAnchor(HWND window) {
    GetCursorPos(&mainWindowState.dragAnchorPoint);
    GetWindowRect(window, &mainWindowState.dragAnchorRect);
}

void DragStep(HWND window, WPARAM keys) {
    if (!(keys & MK_LBUTTON)) return;
    // Absolute arithmetic from the anchor: a move that never reached us is made good by the
    // next one.
    POINT p;
    GetCursorPos(&p);
    int x = mainWindowState.dragAnchorRect.left + p.x - mainWindowState.dragAnchorPoint.x;
    int y = mainWindowState.dragAnchorRect.top + p.y - mainWindowState.dragAnchorPoint.y;
    SetWindowPos(window, HWND_TOP, x, y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
}

}  // namespace

intptr_t MainWindowProc(HostWindow hostWindow, unsigned message, uintptr_t wParam, intptr_t) {
    HWND window = static_cast<HWND>(hostWindow);
    switch (message) {
        case WM_INITDIALOG:
            InitialiseWindow(window);
            return FALSE;
        case WM_CLOSE:
            Close(window);
            return TRUE;
        case WM_DESTROY:
            PostQuitMessage(0);
            return TRUE;
        case WM_PAINT:
            PaintPanel(mainWindowState.player.panel, window);
            return FALSE;
        case WM_COMMAND:
            return RouteCommand(window, wParam);
        // The dialog class takes double clicks: a quick second press arrives as a
        // double click and must act like a press, or a drag would start from a stale
        // anchor and every second quick right click would show no menu.
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            SetDragAnchor(window);
            return TRUE;
        case WM_MOUSEMOVE:
            DragStep(window, wParam);
            return TRUE;
        case WM_RBUTTONDOWN:
        case WM_RBUTTONDBLCLK:
            (void)ShowSkinMenu(window);
            return TRUE;
        case kPlaybackTickMessage:
            HandlePlaybackTick(mainWindowState.player, window, static_cast<uint32_t>(wParam));
            return TRUE;
        default:
            return FALSE;
    }
}

namespace {
INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return MainWindowProc(window, message, wParam, lParam);
}
}  // namespace

int RunProgram(HostModule module) {
    auto instance = static_cast<HINSTANCE>(module);
    programModule = instance;
    timeBeginPeriod(1);
    mainWindowState.accelerators = LoadAcceleratorsW(instance, MAKEINTRESOURCEW(KZ_ACCELERATORS));

    HWND window = CreateDialogParamW(instance, MAKEINTRESOURCEW(KZ_DIALOG_MAIN), GetDesktopWindow(),
                                     DialogProc, 0);
    if (!window) {
        if (mainWindowState.accelerators) DestroyAcceleratorTable(mainWindowState.accelerators);
        timeEndPeriod(1);
        return 1;
    }
    ShowWindow(window, SW_SHOW);

    // No dialog navigation: keys go straight to the focused control, and Enter reaches the
    // program only through the accelerator table.
    MSG msg{};
    int exitCode = 0;
    for (;;) {
        BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0) {
            exitCode = static_cast<int>(msg.wParam);
            break;
        }
        if (got < 0) break;
        if (mainWindowState.accelerators &&
            TranslateAcceleratorW(window, mainWindowState.accelerators, &msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }

    if (mainWindowState.accelerators) DestroyAcceleratorTable(mainWindowState.accelerators);
    timeEndPeriod(1);
    return exitCode;
}
