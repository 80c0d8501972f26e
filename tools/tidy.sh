#!/usr/bin/env bash
# clang-tidy with the project's .clang-tidy over every room: each source file under src/ that
# the native build folder (default build/native) compiles, with its compile commands. The
# Windows faces and the page's WebAssembly exports are compiled by other toolchains and left
# to their compilers' warnings. Fails on any finding.
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build/native}
cd "$root"
mapfile -t files < <(git ls-files 'src/*.cpp' | python3 -c '
import json, os, sys
compiled = {os.path.realpath(e["file"]) for e in json.load(open(sys.argv[1]))}
for f in sys.stdin.read().split():
    if os.path.realpath(f) in compiled:
        print(f)' "$build/compile_commands.json")
if ! clang-tidy -p "$build" --quiet --extra-arg=-Wno-unknown-warning-option "${files[@]}" >"$build/tidy.log" 2>&1; then
  grep -E 'warning:|error:' "$build/tidy.log" | head -n 40
  echo "tidy: findings (all of them in $build/tidy.log)"
  exit 1
fi
echo "tidy: ${#files[@]} files of every room, no finding"
