#!/usr/bin/env bash
# Starts Kazanami: installs what is missing, builds the Windows program and its sample skin,
# and runs it under Wine on your X display, in a private desktop Wine prefix inside the build
# folder (your ~/.wine is never touched): your window manager frames the window and gives it
# a taskbar entry, as for any program. The tests use a headless prefix of their own.
# Settings are kept beside the program there.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
if [ -z "${DISPLAY:-}" ]; then
  echo "kazanami: no X display (DISPLAY is not set); run this from a desktop session" >&2
  exit 1
fi
bash tools/setup.sh
mkdir -p build
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$(nproc)" --target kazanami kz_skins >build/run-build.log 2>&1 ||
  { tail -n 40 build/run-build.log; echo "kazanami: build failed" >&2; exit 1; }
world=build/windows/wine-desktop
bash tools/wine-env.sh prefix "$world"
export WINEPREFIX="$root/$world/prefix" WINEDEBUG=-all WINEARCH=win64
exec /usr/lib/wine/wine64 "$root/build/windows/kazanami.exe"
