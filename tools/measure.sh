#!/usr/bin/env bash
# Prints the program's figures under Wine: timer regularity next to a bare timer, work per
# tick, CPU idle and playing, time to a visible window, and the size of kazanami.exe.
#   tools/measure.sh              every figure, once
#   tools/measure.sh startup [N]  only the start-up figures, N runs (default 10) and medians
#   tools/measure.sh cli [N]      kazanami-cli of the release build (cli-release), natively: the
#                                 sheet of 1023-unit commands and check -f of 10,000 lines with
#                                 warnings; each command N times (default 10), its wall time's
#                                 median, fastest and slowest
set -euo pipefail
mode=${1:-all}
runs=${2:-10}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
bash tools/setup.sh
if [ "$mode" = cli ]; then
  cmake --preset cli-release >/dev/null
  cmake --build build/cli-release -j 8 --target kazanami-cli >build/measure-cli-build.log 2>&1 ||
    { tail -n 30 build/measure-cli-build.log; exit 1; }
  exec python3 - "$root/build/cli-release/src/cli/kazanami-cli" "$root/build/measure-cli" "$runs" <<'PY'
import os, shlex, statistics, subprocess, sys, time
cli, folder, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
os.makedirs(folder, exist_ok=True)
examples = open("examples/combos.txt", encoding="utf-8").read().splitlines()
# A combo guide's longest line: the examples' last combo again and again, 1023 units in all.
unit = examples[-1].split(") ", 1)[1] + " "
combo = '"Jab, strong, fireball" (L1 M2 H3) '
while len(combo) + len(unit) <= 1023:
    combo += unit
combo += "".join("64"[i % 2] for i in range(1023 - len(combo)))
# The most steps 1023 units make: the lever back and forth, a step a unit.
alternating = "".join("46"[i % 2] for i in range(1023))
# 10,000 lines: the examples and lines each with a warning of check's.
warned = ["236p", "5L > 5M", '#FF "short colour" 6', '6 "late title" 4', "(A1 B2) 6A+b ~ 2",
          "4 [4] 6+A", "0 2 3 6", "#FF8000 Hadoken 2 3 6"]
lines = [examples[i % len(examples)] if i % 3 == 0 else warned[i % len(warned)]
         for i in range(10000)]
commands_file = os.path.join(folder, "check-10000.txt")
with open(commands_file, "w", encoding="utf-8") as f:
    f.write("\n".join(lines) + "\n")
with open(os.path.join(folder, "combo.txt"), "w", encoding="utf-8") as f:
    f.write(combo)
with open(os.path.join(folder, "steps.txt"), "w", encoding="utf-8") as f:
    f.write(alternating)
out = lambda name: os.path.join(folder, name)
cases = [
    ("sheet of a 1023-unit combo (100 steps)", [cli, "sheet", combo, "-o", out("combo.png")]),
    ("the same with --skin arcade", [cli, "sheet", combo, "--skin", "arcade", "-o", out("combo-arcade.png")]),
    ("the same as SVG", [cli, "sheet", combo, "-o", out("combo.svg")]),
    ("sheet of 1023 units that are 1023 steps", [cli, "sheet", alternating, "-o", out("steps.png")]),
    ("check -f of 10,000 lines with warnings", [cli, "check", "-f", commands_file]),
]
texts = {combo: "combo.txt", alternating: "steps.txt"}
for name, command in cases:
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        done = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        times.append((time.perf_counter() - start) * 1000)
        if done.returncode != 0:
            sys.exit(f"measure: {name}: exit status {done.returncode}")
    shown = " ".join(f'"$(cat {shlex.quote(out(texts[a]))})"' if a in texts else shlex.quote(a)
                     for a in command)
    print(f"{name}: median {statistics.median(times):.1f} ms, fastest {min(times):.1f}, "
          f"slowest {max(times):.1f} ({runs} runs)\n    {shown}")
PY
fi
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
