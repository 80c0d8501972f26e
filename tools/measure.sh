#!/usr/bin/env bash
# Prints the program's figures under Wine: timer regularity next to a bare timer, work per
# tick, CPU idle and playing, time to a visible window, and the size of kazanami.exe.
#   tools/measure.sh              every figure, once
#   tools/measure.sh startup [N]  only the start-up figures, N runs (default 10) and medians
set -euo pipefail
mode=${1:-all}
runs=${2:-10}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
bash tools/setup.sh
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$(nproc)" --target kazanami kzmeasure >build/measure-build.log 2>&1 ||
  { tail -n 30 build/measure-build.log; exit 1; }
world=build/windows/wine-measure
bash tools/wine-env.sh start "$world"
trap 'bash tools/wine-env.sh stop "$world"' EXIT
if [ "$mode" = startup ]; then
  for _ in $(seq "$runs"); do
    KAZANAMI_WINE_DIR="$root/$world" tools/wine-run.sh build/windows/tests/measure/kzmeasure.exe startup | cat
  done | tee build/measure-startup.log
  # The medians over the runs; each run's ratio compares the two windows of that one run.
  python3 - build/measure-startup.log <<'PY'
import re, statistics, sys
pattern = r"window: ([\d.]+) ms .*template: ([\d.]+) ms, ([\d.]+)x\); window initialisation ([\d.]+) ms"
runs = [tuple(map(float, m.groups())) for m in map(lambda l: re.search(pattern, l), open(sys.argv[1])) if m]
if not runs:
    sys.exit("measure: no start-up figures")
main, bare, ratio, init = (statistics.median(column) for column in zip(*runs))
print(f"median of {len(runs)} runs: {main:.1f} ms to a visible window, bare dialog {bare:.1f} ms, "
      f"ratio {ratio:.2f}x, window initialisation {init:.1f} ms")
PY
  exit 0
fi
KAZANAMI_WINE_DIR="$root/$world" tools/wine-run.sh build/windows/tests/measure/kzmeasure.exe | cat
echo "kazanami.exe: $(stat -c %s build/windows/kazanami.exe) bytes; imports: $(x86_64-w64-mingw32-objdump -p build/windows/kazanami.exe | grep 'DLL Name' | awk '{print $3}' | tr '\n' ' ')"
