#pragma once
// Opaque handles of the platform, for portable code that passes them through: a window
// (HWND on Windows) and a module (HMODULE). Portable code never looks inside them.
using HostWindow = void*;
using HostModule = void*;
