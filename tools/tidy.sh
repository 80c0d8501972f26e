#!/usr/bin/env bash
# clang-tidy with the project's .clang-tidy over the portable rooms (every source file of text,
# script, skinfile, playback and display but the Windows faces), with the compile commands of
# a native build folder (default build/native). Fails on any warning.
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build/native}
cd "$root"
mapfile -t files < <(git ls-files 'src/text/*.cpp' 'src/script/*.cpp' 'src/skinfile/*.cpp' \
                                  'src/playback/*.cpp' 'src/display/*.cpp' | grep -v '_win32\.cpp$')
if ! clang-tidy -p "$build" --quiet --extra-arg=-Wno-unknown-warning-option "${files[@]}" >"$build/tidy.log" 2>&1; then
  grep -E 'warning:|error:' "$build/tidy.log" | head -n 40
  echo "tidy: findings in the portable rooms (all of them in $build/tidy.log)"
  exit 1
fi
echo "tidy: ${#files[@]} files of the portable rooms, no finding"
