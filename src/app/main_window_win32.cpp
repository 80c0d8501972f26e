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
#include "app/skins.h"
#include "app/text.h"
#include "display/panel.h"
#include "playback/playback_control.h"
#include "playback/playback_state.h"
#include "playback/text_filter.h"

namespace {

constexpr int kDialogId = 101;
constexpr int kAcceleratorsId = 118;
constexpr int kProgramIconId = 104;
constexpr int kPanelId = 1000;
constexpr int kCommandBoxId = 1001;
constexpr int kPlayButtonId = 1003;
constexpr int kMessagePaneId = 1004;

constexpr WORD kSelectAllCommand = 40005;
constexpr WORD kPasteAllCommand = 40006;
constexpr WORD kCopyAllCommand = 40007;
constexpr WORD kCutAllCommand = 40008;
constexpr WORD kTogglePlaybackCommand = 40010;

struct MainWindowState {
    HACCEL accelerators;
    HWND panel;
    HWND playButton;
    HWND commandBox;
    HWND messagePane;
    POINT dragAnchorPoint;
    RECT dragAnchorRect;
};

MainWindowState mainWindowState;

void InitialiseWindow(HWND window) {
    SetTextCodePage();

    HICON icon = LoadIconW(static_cast<HINSTANCE>(programModule), MAKEINTRESOURCEW(kProgramIconId));
    SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));

    mainWindowState.panel = GetDlgItem(window, kPanelId);
    mainWindowState.playButton = GetDlgItem(window, kPlayButtonId);
    mainWindowState.commandBox = GetDlgItem(window, kCommandBoxId);
    mainWindowState.messagePane = GetDlgItem(window, kMessagePaneId);

    LoadDefaultFilterSet(LoadText(30));

    SetUpDisplay(mainWindowState.panel);
    RestoreDefaultSkin();

    // May load the startup skin; moves the still hidden window to its saved place.
    RestoreSettings(window);

    ResetPlaybackState();
    RecomposePanel();  // the first paint presents it
}

void Close(HWND window) {
    // The timer must be gone before the event list and the surfaces are released.
    if (PlaybackRunning()) StopPlayback(window);
    SaveSettings(window);  // first, while the window still has its position
    TearDownDisplay();
    DestroyWindow(window);
}

INT_PTR RouteCommand(HWND window, WPARAM wParam) {
    WORD code = HIWORD(wParam);
    WORD id = LOWORD(wParam);
    if (code == 0) {
        // Only a click of the play/stop button; its focus and double-click notifications
        // and every notification of the edits are ignored.
        if (id != kPlayButtonId) return FALSE;
        TogglePlayback(window);
        return TRUE;
    }
    switch (id) {
        case kSelectAllCommand:
            (void)SelectAll(window);
            return TRUE;
        case kPasteAllCommand:
            (void)PasteAll(window);
            return TRUE;
        case kCopyAllCommand:
            (void)CopyAll(window);
            return TRUE;
        case kCutAllCommand:
            (void)CutAll(window);
            return TRUE;
        case kTogglePlaybackCommand:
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
            PaintPanel(window);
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
            OnPlaybackTick(window, static_cast<uint32_t>(wParam));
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
    mainWindowState.accelerators = LoadAcceleratorsW(instance, MAKEINTRESOURCEW(kAcceleratorsId));

    HWND window = CreateDialogParamW(instance, MAKEINTRESOURCEW(kDialogId), GetDesktopWindow(),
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
