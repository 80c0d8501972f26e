#!/usr/bin/env bash
# Prints the program's figures under Wine: timer regularity next to a bare timer, work per
# tick, CPU idle and playing, time to a visible window, and the size of kazanami.exe.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
bash tools/setup.sh
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$(nproc)" --target kazanami kzmeasure >build/measure-build.log 2>&1 ||
  { tail -n 30 build/measure-build.log; exit 1; }
world=build/windows/wine-measure
bash tools/wine-env.sh start "$world"
trap 'bash tools/wine-env.sh stop "$world"' EXIT
KAZANAMI_WINE_DIR="$root/$world" tools/wine-run.sh build/windows/tests/measure/kzmeasure.exe | cat
echo "kazanami.exe: $(stat -c %s build/windows/kazanami.exe) bytes; imports: $(x86_64-w64-mingw32-objdump -p build/windows/kazanami.exe | grep 'DLL Name' | awk '{print $3}' | tr '\n' ' ')"
