#pragma once
// The main window: a modeless dialog from template 101 with its message loop. RunProgram is
// the whole life of the program (1 ms timer period, accelerators, window, loop) and returns
// the exit code: 1 when the window cannot be created. MainWindowProc is the dialog
// procedure, exposed so that a host can wrap it (a measuring program, tests).
#include <cstdint>

#include "app/host.h"

int RunProgram(HostModule module);
intptr_t MainWindowProc(HostWindow window, unsigned message, uintptr_t wParam, intptr_t lParam);
