#pragma once
// The main window: a modeless dialog from template 101 with its message loop. RunProgram is
// the whole life of the program (1 ms timer period, accelerators, window, loop) and returns
// the exit code: 1 when the window cannot be created. MainWindowProc is the dialog
// procedure, exposed so that a host can wrap it (a measuring program, tests).
#include <cstdint>

#include "text/host.h"

struct Player;

int RunProgram(HostModule module);

// The program's one player (display/player.h): its playback and the panel of its window,
// held with the window's state for the whole life of the program.
Player& ProgramPlayer();

// The play/stop button and the Enter key: stops a running playback, or plays the command box's
// text (its first line, at most 1023 bytes of code page 932).
void TogglePlayback(HostWindow mainWindow);
intptr_t MainWindowProc(HostWindow window, unsigned message, uintptr_t wParam, intptr_t lParam);
