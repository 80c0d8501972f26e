// The main window as the program creates it (template 101, its procedure), driven through
// window messages: initialisation, command routing, dragging, playback through the real
// timer, and the close with a playback still running.
#include <windows.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "display/panel_compose.h"
#include "display/player.h"
#include "message_pump_win32.h"
#include "playback/playback_control.h"
#include "playback/playback_state.h"
#include "playback/text_filter.h"
#include "test_text.h"
#include "text/resource_ids.h"
#include "text/text.h"
#include "window_text_win32.h"

namespace {

// Appended to by HostProc and read by the playback test. The fixture clears it before the dialog
// is created, and that test clears it again just before its play command, so only the titles of
// that one run are compared.
std::vector<std::u16string> titlesSeen;

// Calls the program's procedure first and reads the title afterwards, so a title changed by the
// message itself is the one recorded. The result is passed on unchanged. A direct call to
// MainWindowProc, as in RoutedResult, bypasses this recording.
INT_PTR CALLBACK HostProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    INT_PTR r = MainWindowProc(w, m, wp, lp);
    // Every title the window shows after a play command and each tick, in order, without
    // repeats (the edits' own notifications come in between and are left out).
    if (m == kPlaybackTickMessage ||
        (m == WM_COMMAND && LOWORD(wp) == KZ_COMMAND_TOGGLE_PLAYBACK)) {
        std::u16string title = WindowText(w);
        // Compares with the last entry only: many ticks under one title leave one entry, while
        // idle, playing, idle again would leave three.
        if (titlesSeen.empty() || titlesSeen.back() != title) titlesSeen.push_back(title);
    }
    return r;
}

// Swaps the program's extension for .ini: C:\t\app.exe gives C:\t\app.ini. The search for the dot
// runs from the end, so dots earlier in the path do no harm.
std::wstring SettingsFile() {
    wchar_t path[1024] = {};
    DWORD n = GetModuleFileNameW(nullptr, path, 1024);
    std::wstring file(path, n);
    return file.substr(0, file.rfind(L'.')) + L".ini";
}

class MainWindow : public ::testing::Test {
protected:
    // The settings file goes first, so that nothing saved by an earlier run can affect the start.
    // programModule is set before the dialog is created because WM_INITDIALOG is handled inside
    // CreateDialogParamW.
    void SetUp() override {
        DeleteFileW(SettingsFile().c_str());
        programModule = GetModuleHandleW(nullptr);
        titlesSeen.clear();
        window = CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(KZ_DIALOG_MAIN),
                                    GetDesktopWindow(), HostProc, 0);
        // A fatal failure here skips the test body, but TearDown still runs, with window null.
        ASSERT_NE(window, nullptr);
        box = GetDlgItem(window, KZ_CONTROL_COMMAND_BOX);
        pane = GetDlgItem(window, KZ_CONTROL_MESSAGE_PANE);
        button = GetDlgItem(window, KZ_CONTROL_PLAY_BUTTON);
    }
    void TearDown() override {
        // Closes by the program's own path, unless the test has already closed the window.
        if (IsWindow(window)) SendMessageW(window, WM_CLOSE, 0, 0);
        MSG msg;
        // Empties the thread's queue, including the WM_QUIT that closing posts. Left there, it
        // would end the next message loop run on this thread, such as the one in RunProgram.
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
        // Must follow the close, which writes the position and skin back to this file.
        DeleteFileW(SettingsFile().c_str());
    }
    // The parameters run code, id, but MAKEWPARAM takes the low word first, so they are swapped on
    // the way in. The message goes through HostProc, so titles are recorded.
    LRESULT Command(WORD code, WORD id) {
        return SendMessageW(window, WM_COMMAND, MAKEWPARAM(id, code), 0);
    }
    // The dialog procedure's own result for a command (SendMessage gives the dialog
    // manager's answer, which is not the procedure's).
    intptr_t RoutedResult(WORD code, WORD id) {
        return MainWindowProc(window, WM_COMMAND, MAKEWPARAM(id, code), 0);
    }
    HWND window = nullptr, box = nullptr, pane = nullptr, button = nullptr;
};

TEST_F(MainWindow, StartsIdleWithThePanelComposedAndTheWindowCentred) {
    EXPECT_EQ(WindowText(window), u"Kazanami");
    EXPECT_EQ(WindowText(button), u">");
    EXPECT_EQ(textCodePage, 932u);
    EXPECT_NE(SendMessageW(window, WM_GETICON, ICON_SMALL, 0), 0);
    EXPECT_NE(SendMessageW(window, WM_GETICON, ICON_BIG, 0), 0);
    EXPECT_FALSE(IsWindowVisible(window)) << "shown only by the program entry";
    // 5 is the centre of the numeric keypad, the lever at rest.
    EXPECT_EQ(ProgramPlayer().playback.state.lever, 5);
    EXPECT_EQ(ProgramPlayer().panel.shown.historyLever, 5u)
        << "the first composition added the idle row";
    EXPECT_EQ(ProgramPlayer().panel.shown.titleDrawn, 1u);
    ASSERT_NE(ProgramPlayer().panel.backBuffer.pixels, nullptr);
    EXPECT_GE(ProgramPlayer().panel.backBuffer.width, 300);
    EXPECT_GE(ProgramPlayer().panel.backBuffer.height, 90);

    // The default filter set is loaded: a backslash in a title is blanked.
    char16_t title[] = u"a\\\"b";
    // Filters in place, one character for one: a, backslash, quote, b becomes a, space, quote, b.
    // The quote must survive.
    FilterDisplayText(ProgramPlayer().playback.filters, title);
    EXPECT_EQ(std::u16string(title), u"a \"b");

    RECT r;
    GetWindowRect(window, &r);
    // These metrics give the client area of a maximised window on the primary screen, not the
    // whole screen. With a width of 1920 and a window 320 wide, left must be 800.
    int cx = GetSystemMetrics(SM_CXFULLSCREEN), cy = GetSystemMetrics(SM_CYFULLSCREEN);
    EXPECT_EQ(r.left, (cx - (r.right - r.left)) / 2);
    EXPECT_EQ(r.top, (cy - (r.bottom - r.top)) / 2);
}

TEST_F(MainWindow, RoutesTheButtonsClickAndTheAcceleratorCommandsOnly) {
    SetText(box, u"6 [200]");
    // The rows share one playback, so their order matters. The four toggling rows form two start
    // and stop pairs, which leaves it idle for the check after the loop. The rows with the command
    // box's id show that a click code alone is not enough to toggle.
    const struct {
        WORD code, id;
        intptr_t result;
        bool toggles;
    } cases[] = {
        {BN_CLICKED, KZ_CONTROL_PLAY_BUTTON, TRUE, true},  // the play/stop button
        {BN_CLICKED, KZ_CONTROL_PLAY_BUTTON, TRUE, true},
        {BN_DBLCLK, KZ_CONTROL_PLAY_BUTTON, FALSE, false},  // the second press of a double click
        {BN_SETFOCUS, KZ_CONTROL_PLAY_BUTTON, FALSE, false},
        {1, KZ_COMMAND_TOGGLE_PLAYBACK, TRUE, true},  // Enter
        {1, KZ_COMMAND_TOGGLE_PLAYBACK, TRUE, true},
        {EN_CHANGE, KZ_CONTROL_COMMAND_BOX, FALSE, false},
        {BN_CLICKED, KZ_CONTROL_COMMAND_BOX, FALSE, false},
        {1, 12345, FALSE, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code << " id " << c.id);
        bool before = Playing(ProgramPlayer());
        EXPECT_EQ(RoutedResult(c.code, c.id), c.result);
        EXPECT_EQ(Playing(ProgramPlayer()) != before, c.toggles);
    }
    EXPECT_FALSE(Playing(ProgramPlayer()));
}

TEST_F(MainWindow, AcceleratorCommandsReachTheClipboardCommands) {
    SetText(box, u"236A");
    // Puts the focus elsewhere first, so that finding it in the box afterwards proves the command
    // moved it.
    SetFocus(pane);
    EXPECT_EQ(RoutedResult(1, KZ_COMMAND_SELECT_ALL), TRUE);  // select all
    EXPECT_EQ(GetFocus(), box);
    DWORD start = 0, end = 0;
    SendMessageW(box, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 4u);
    EXPECT_EQ(RoutedResult(1, KZ_COMMAND_CUT_ALL), TRUE);  // cut all
    EXPECT_EQ(WindowText(box), u"");
    // The box was just found empty, so the text can come back only if the cut stored it.
    EXPECT_EQ(RoutedResult(1, KZ_COMMAND_PASTE_ALL), TRUE);  // paste all
    EXPECT_EQ(WindowText(box), u"236A");
}

TEST_F(MainWindow, PlaysAWholeCommandThroughTheRealTimer) {
    SetText(box, u"\"T\" (A1 B2) 236A");
    titlesSeen.clear();
    Command(1, KZ_COMMAND_TOGGLE_PLAYBACK);
    // The timer works only while messages are pumped. 5000 is a limit for a playback that never
    // ends, not the expected duration.
    ASSERT_TRUE(PumpUntil([] { return !Playing(ProgramPlayer()); }, 5000));
    // The quoted title and the assignments each give one line, then 236A gives one line per key,
    // in order.
    EXPECT_EQ(WindowText(pane), u"T\r\nA=>1 B=>2 \r\nKey(2)\r\nKey(3)\r\nKey(6)\r\nKey(A)\r\n");
    ASSERT_EQ(titlesSeen, (std::vector<std::u16string>{u"Kazanami ->-", u"Kazanami"}));
    EXPECT_EQ(WindowText(button), u">");
    EXPECT_EQ(ProgramPlayer().playback.state.lever, 5);
    EXPECT_EQ(ProgramPlayer().playback.state.buttonMask, 0u);
    EXPECT_EQ(ProgramPlayer().panel.shown.historyLever, 5u);
}

// In (A12) the 1 is taken as A's value, so the 2 is the character reported. The 6 after the clause
// must not start playing.
TEST_F(MainWindow, AFaultyCommandShowsItsMessageAndStaysIdle) {
    SetText(box, u"(A12) 6");
    Command(BN_CLICKED, KZ_CONTROL_PLAY_BUTTON);
    EXPECT_EQ(WindowText(pane), u"Illegal occurrence of '2' within Let clause.");
    EXPECT_FALSE(Playing(ProgramPlayer()));
    EXPECT_EQ(WindowText(window), u"Kazanami");
}

TEST_F(MainWindow, DragsByAbsoluteArithmeticFromTheAnchor) {
    RECT start;
    GetWindowRect(window, &start);
    // Moves the real cursor and sends a message whose coordinates are zero, so the window can
    // follow only if its position comes from the cursor itself.
    auto moveBy = [&](int dx, int dy, WPARAM keys) {
        POINT p;
        GetCursorPos(&p);
        SetCursorPos(p.x + dx, p.y + dy);
        SendMessageW(window, WM_MOUSEMOVE, keys, 0);
    };
    SetCursorPos(400, 300);
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, 0);
    moveBy(30, 20, MK_LBUTTON);
    moveBy(5, -4, MK_LBUTTON);
    RECT r;
    GetWindowRect(window, &r);
    // Both moves add up from the anchor: 30 + 5 = 35 across and 20 - 4 = 16 down.
    EXPECT_EQ(r.left, start.left + 35);
    EXPECT_EQ(r.top, start.top + 16);
    EXPECT_EQ(r.right - r.left, start.right - start.left) << "the size never changes";

    moveBy(50, 50, 0);  // no button held: nothing moves
    GetWindowRect(window, &r);
    EXPECT_EQ(r.left, start.left + 35);

    // A quick second press arrives as a double click and must set a fresh anchor.
    SendMessageW(window, WM_LBUTTONDBLCLK, MK_LBUTTON, 0);
    // The cursor moved 50 further while no button was held. With the fresh anchor, left is 35 - 10
    // = 25 from the start; with the old one it would be 35 + 50 - 10 = 75.
    moveBy(-10, 10, MK_LBUTTON);
    GetWindowRect(window, &r);
    EXPECT_EQ(r.left, start.left + 25);
    EXPECT_EQ(r.top, start.top + 26);
}

TEST_F(MainWindow, ClosingDuringAPlaybackStopsItSavesAndEndsTheLoop) {
    SetText(box, u"6 [1000]");
    Command(1, KZ_COMMAND_TOGGLE_PLAYBACK);
    // Waits until the lever has really moved, so the close meets a running playback rather than
    // one about to start.
    ASSERT_TRUE(PumpUntil([] { return ProgramPlayer().playback.state.lever == 6; }, 2000));
    // A negative X checks that a position left of the primary screen is saved with its sign.
    SetWindowPos(window, HWND_TOP, -120, 40, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    SendMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_FALSE(Playing(ProgramPlayer()));
    EXPECT_EQ(ProgramPlayer().playback.control.timerId, 0u);
    EXPECT_FALSE(IsWindow(window));
    MSG msg;
    // Has to come before the loop below, which would remove WM_QUIT along with everything else.
    EXPECT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 0u);
    // No tick of the stopped playback reaches anything afterwards.
    Sleep(60);
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        EXPECT_NE(msg.message, kPlaybackTickMessage);

    wchar_t x[16] = {}, y[16] = {}, skin[16] = {L'?'};
    GetPrivateProfileStringW(L"WinPos", L"X", L"", x, 16, SettingsFile().c_str());
    GetPrivateProfileStringW(L"WinPos", L"Y", L"", y, 16, SettingsFile().c_str());
    // A missing key would give "?", so the empty result expected below shows that the close wrote
    // an empty value.
    GetPrivateProfileStringW(L"Plugin", L"Startup", L"?", skin, 16, SettingsFile().c_str());
    EXPECT_STREQ(x, L"-120");
    EXPECT_STREQ(y, L"40");
    EXPECT_STREQ(skin, L"");
}

// A paint request while a playback runs shows the back buffer as it is: it never recomposes.
TEST_F(MainWindow, APaintDuringAPlaybackPresentsWithoutRecomposing) {
    // The fixture's window is hidden; it must be visible to get a paint and to have its pixels
    // read back.
    ShowWindow(window, SW_SHOWNOACTIVATE);
    SetText(box, u"6 [1000]");
    Command(1, KZ_COMMAND_TOGGLE_PLAYBACK);
    // Nothing is pumped after this wait, so ticks posted later stay in the queue and cannot
    // recompose the picture while the mark is checked.
    ASSERT_TRUE(PumpUntil([] { return ProgramPlayer().playback.state.waitCounter > 0; }, 2000));
    // A mark where the lever is drawn: a recomposition would cover it.
    constexpr uint32_t kMark = 0x00123456;
    for (int y = 20; y < 30; ++y)
        for (int x = 20; x < 30; ++x) *PixelAt(ProgramPlayer().panel.backBuffer, x, y) = kMark;
    ShownState before = ProgramPlayer().panel.shown;
    InvalidateRect(window, nullptr, TRUE);
    // Delivers the paint at once, without going through the message loop.
    UpdateWindow(window);
    EXPECT_EQ(*PixelAt(ProgramPlayer().panel.backBuffer, 25, 25), kMark);
    EXPECT_EQ(std::memcmp(&before, &ProgramPlayer().panel.shown, sizeof before), 0);
    HWND panel = GetDlgItem(window, KZ_CONTROL_PANEL);
    HDC dc = GetDC(panel);
    COLORREF shown = GetPixel(dc, 25, 25);
    ReleaseDC(panel, dc);
    // The mark has red 12, green 34 and blue 56 in hex; COLORREF keeps red in the lowest byte,
    // hence 563412.
    EXPECT_EQ(shown, 0x00563412u) << "the panel shows the back buffer (COLORREF is BGR)";
    Command(1, KZ_COMMAND_TOGGLE_PLAYBACK);
}

// Runs the program itself, its own message loop and accelerators included, and drives it from
// a thread timer whose steps run inside that loop, one every 60 ms.
struct LoopScript {
    // Plain function pointers, so the steps capture nothing and report through loopScript.
    std::vector<void (*)(HWND)> steps;
    size_t next = 0;
    std::vector<std::string> failures;
};
// A timer callback gets no pointer of the caller's, so the script is reached through this global.
// It points to a local of the test and is valid only while that test runs.
LoopScript* loopScript = nullptr;

// Matches the system's dialog class. Returning TRUE continues the listing, so with several dialogs
// the last one found wins.
BOOL CALLBACK NoteProgramWindow(HWND candidate, LPARAM found) {
    wchar_t cls[16] = {};
    GetClassNameW(candidate, cls, 16);
    if (std::wstring(cls) == L"#32770") *reinterpret_cast<HWND*>(found) = candidate;
    return TRUE;
}

HWND ProgramWindow() {
    HWND found = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), NoteProgramWindow, reinterpret_cast<LPARAM>(&found));
    return found;
}

// Does nothing, and uses up no step, while there is no program window. One tick after the last
// step it stops the timer and posts WM_CLOSE, which lets RunProgram return.
void CALLBACK RunNextStep(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND program = ProgramWindow();
    if (!program) return;
    if (loopScript->next >= loopScript->steps.size()) {
        KillTimer(nullptr, timer);
        PostMessageW(program, WM_CLOSE, 0, 0);
        return;
    }
    // The index advances before the step runs, so Check numbers the steps from 1.
    loopScript->steps[loopScript->next++](program);
}

// Collects failures for the test to report once the loop has ended. A check looks at what the step
// before it caused, so the number is that of the checking step.
void Check(bool ok, const std::string& what) {
    if (!ok)
        loopScript->failures.push_back("step " + std::to_string(loopScript->next) + ": " + what);
}

// Enter as the keyboard gives it to the focused control, with Shift or Ctrl held or not.
void PressEnter(HWND program, bool shift, bool ctrl) {
    // Posted key messages do not change the thread's key state, which is where accelerators look
    // for Shift and Ctrl. It must stay as set until the loop has handled the key, so a later step
    // releases it.
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_SHIFT] = keys[VK_LSHIFT] = shift ? 0x80 : 0;
    keys[VK_CONTROL] = keys[VK_LCONTROL] = ctrl ? 0x80 : 0;
    SetKeyboardState(keys);
    HWND target = GetFocus();
    if (!target) target = program;
    // Posted rather than sent, so that the key passes through the program's loop and its
    // accelerator translation.
    PostMessageW(target, WM_KEYDOWN, VK_RETURN, 0x001C0001);
    PostMessageW(target, WM_KEYUP, VK_RETURN, static_cast<LPARAM>(0xC01C0001u));
}

void ReleaseKeys() {
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_SHIFT] = keys[VK_LSHIFT] = keys[VK_CONTROL] = keys[VK_LCONTROL] = 0;
    SetKeyboardState(keys);
}

// Judges by the window title, unlike the overload that takes the player.
bool Playing(HWND program) {
    return WindowText(program) == u"Kazanami ->-";
}

void FocusAndEnter(HWND program, int control) {
    ReleaseKeys();
    // Must come before PressEnter, which posts to whichever control has the focus.
    SetFocus(GetDlgItem(program, control));
    PressEnter(program, false, false);
}

// Each step checks the effect of the previous key and then presses the next, because a posted key
// is handled only after the step has returned to the loop.
TEST(ProgramLoop, EnterTogglesFromEveryFocusAndShiftOrCtrlEnterBreakTheLine) {
    DeleteFileW(SettingsFile().c_str());
    LoopScript script;
    loopScript = &script;
    script.steps = {
        [](HWND p) {
            // The long wait keeps the playback running until the next step looks at it, 60 ms
            // later.
            SetText(GetDlgItem(p, KZ_CONTROL_COMMAND_BOX), u"6 [1000]");
            FocusAndEnter(p, KZ_CONTROL_COMMAND_BOX);
        },
        [](HWND p) {
            Check(Playing(p), "Enter in the command box plays");
            FocusAndEnter(p, KZ_CONTROL_COMMAND_BOX);
        },
        [](HWND p) {
            Check(!Playing(p), "Enter in the command box stops");
            FocusAndEnter(p, KZ_CONTROL_MESSAGE_PANE);
        },
        [](HWND p) {
            Check(Playing(p), "Enter in the message pane plays");
            FocusAndEnter(p, KZ_CONTROL_MESSAGE_PANE);
        },
        [](HWND p) {
            Check(!Playing(p), "Enter in the message pane stops");
            FocusAndEnter(p, KZ_CONTROL_PLAY_BUTTON);
        },
        [](HWND p) {
            Check(Playing(p), "Enter on the button plays");
            FocusAndEnter(p, KZ_CONTROL_PLAY_BUTTON);
        },
        [](HWND p) {
            // If one Enter acted both as accelerator and as button click, the two toggles would
            // cancel out and the playback would still be running here.
            Check(!Playing(p), "Enter on the button stops, once");
            HWND box = GetDlgItem(p, KZ_CONTROL_COMMAND_BOX);
            SetText(box, u"6");
            SetFocus(box);
            // Puts the caret after the 6, so the breaks are added at the end: first 6 and one
            // break, then a second one from Ctrl+Enter.
            SendMessageW(box, EM_SETSEL, 1, 1);
            PressEnter(p, true, false);
        },
        [](HWND p) {
            Check(!Playing(p), "Shift+Enter does not play");
            Check(WindowText(GetDlgItem(p, KZ_CONTROL_COMMAND_BOX)) == u"6\r\n",
                  "Shift+Enter breaks the line");
            PressEnter(p, false, true);
        },
        [](HWND p) {
            ReleaseKeys();
            Check(!Playing(p), "Ctrl+Enter does not play");
            Check(WindowText(GetDlgItem(p, KZ_CONTROL_COMMAND_BOX)) == u"6\r\n\r\n",
                  "Ctrl+Enter breaks the line");
        },
    };
    // Set before RunProgram, which does not return until its loop ends. Having no window, the
    // timer belongs to this thread and fires inside that loop.
    UINT_PTR timer = SetTimer(nullptr, 0, 60, RunNextStep);
    ASSERT_NE(timer, 0u);
    EXPECT_EQ(RunProgram(GetModuleHandleW(nullptr)), 0);
    // Covers a loop that ended before the script did; otherwise RunNextStep has already stopped
    // the timer.
    KillTimer(nullptr, timer);
    loopScript = nullptr;
    // Without this, a program that quit early would pass with its remaining steps never run.
    EXPECT_EQ(script.next, script.steps.size());
    for (const std::string& f : script.failures) ADD_FAILURE() << f;
    DeleteFileW(SettingsFile().c_str());
}

}  // namespace
