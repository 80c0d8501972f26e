#!/usr/bin/env bash
# tools/check-includes.sh against a copy of the source tree with one scratch file at a time:
# each way of reaching another room or a platform's header wrongly is refused with the scratch
# file's name and line, and the ways that are right pass. The copy lives in a temporary folder, removed at the end.
#   include_check_test.sh [SOURCE_ROOT]
set -uo pipefail
root=$(cd "${1:-$(dirname "${BASH_SOURCE[0]}")/..}" && pwd)
copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
tar -C "$root" --exclude=node_modules -cf - src tests | tar -C "$copy" -xf -
check() { bash "$root/tools/check-includes.sh" "$copy" 2>&1; }

passed=0 failed=0
fail() { echo "FAILED: $*"; failed=$((failed + 1)); }
out=$(check) || fail "the unchanged copy is refused: $out"

# scratch file | its include | refused (1) or accepted (0) | words the refusal must hold
cases=(
  "src/text/scratch.h|#include \"display/panel.h\"|1|text includes display, a room above it"
  "src/text/scratch.h|#include \"../display/panel.h\"|1|text includes display by a relative path"
  "src/text/scratch.h|#include <display/panel.h>|1|text includes display in angle brackets"
  "src/script/scratch.cpp|#include \"../skinfile/skin_file.h\"|1|script includes skinfile, a room beside it"
  "src/app/scratch.cpp|#include <display/panel.h>|1|app includes display in angle brackets"
  "src/app/scratch.cpp|  #  include \"../display/panel.h\"|1|app includes display by a relative path"
  "src/app/scratch.cpp|#include \"display/panel.h\"|0|"
  "src/text/scratch.h|#include \"./text.h\"|0|"
  "src/display/scratch.h|#include <vector>|0|"
  "src/text/scratch.h|#include \"text/../display/panel.h\"|1|text includes display, a room above it"
  "src/text/scratch.h|#include \"text/../display/panel.h\"|1|text includes display through \".\" or \"..\" (write \"display/panel.h\")"
  "src/text/scratch.h|#include \"text/./text.h\"|1|text includes text through"
  "src/text/scratch.h|#include \"../../x.h\"|1|text includes a file outside the rooms"
  "src/display/scratch.cpp|#include \"playback/../../cli/render.h\"|1|display includes a file outside the rooms"
  "src/display/scratch.cpp|#include \"playback/../playback/headless.h\"|1|display includes playback through"
  "src/display/scratch.cpp|#include \"playback/headless.h\"|0|"
  # Headers of the platforms and libraries: only in the faces and rooms allowed them.
  "src/script/scratch.cpp|#include <commdlg.h>|1|<commdlg.h> is among the windows headers, allowed only in the *_win32 faces"
  "src/script/scratch.cpp|#include <shlobj.h>|1|<shlobj.h> is among the windows headers, allowed only in the *_win32 faces"
  "src/script/scratch_win32.cpp|#include <shlobj.h>|0|"
  "src/script/scratch.cpp|#include \"windows.h\"|1|<windows.h> is among the windows headers"
  "src/display/scratch_headless.cpp|#include <windows.h>|1|<windows.h> is among the windows headers"
  "src/cli/scratch.cpp|#include <windows.h>|1|<windows.h> is among the windows headers"
  "tests/unit/script/scratch_test.cpp|#include <windows.h>|1|<windows.h> is among the windows headers"
  "src/playback/scratch.cpp|#include <unistd.h>|1|<unistd.h> is among the posix headers, allowed only in the *_posix faces and the cli room"
  "src/playback/scratch_win32.cpp|#include <sys/stat.h>|1|<sys/stat.h> is among the posix headers"
  "src/playback/scratch_posix.cpp|#include <unistd.h>|0|"
  "src/cli/scratch.cpp|#include <unistd.h>|0|"
  "src/playback/scratch.cpp|#include <emscripten.h>|1|<emscripten.h> is among the emscripten headers, allowed only in the web room"
  "src/web/scratch.cpp|#include <emscripten.h>|0|"
  "src/display/scratch.cpp|#include <ft2build.h>|1|<ft2build.h> is among the freetype headers, allowed only in the *_freetype faces"
  "src/display/scratch_freetype.cpp|#include <ft2build.h>|0|"
  "src/skinfile/scratch.cpp|#include <png.h>|1|<png.h> is among the png headers"
  "src/cli/scratch.cpp|#include <gif_lib.h>|0|"
  "src/web/scratch.cpp|#include <gif_lib.h>|1|<gif_lib.h> is among the cli headers, allowed only in the cli room"
  "src/cli/scratch.cpp|#include <X11/Xlib.h>|1|<X11/Xlib.h> is in no list of allowed headers"
  "src/display/scratch.cpp|#include <gtest/gtest.h>|1|<gtest/gtest.h> is among the test headers, allowed only in tests/"
  "tests/unit/display/scratch_test.cpp|#include <gtest/gtest.h>|0|"
  # The tests: the same lists by their face and the room of their folder.
  "tests/windows/app/scratch_test.cpp|#include <windows.h>|1|<windows.h> is among the windows headers"
  "tests/windows/app/scratch_win32_test.cpp|#include <windows.h>|0|"
  "tests/support/scratch_win32_fixture.h|#include <windows.h>|0|"
  "tests/fuzz/playback/scratch_fuzz.cpp|#include <unistd.h>|1|<unistd.h> is among the posix headers"
  "tests/fuzz/cli/scratch_fuzz.cpp|#include <unistd.h>|0|"
  "tests/bench/display/scratch_bench.cpp|#include <benchmark/benchmark.h>|0|"
  "tests/unit/display/scratch_test.cpp|#include <benchmark/benchmark.h>|1|<benchmark/benchmark.h> is among the bench headers, allowed only in tests/bench"
  "tests/unit/skinfile/scratch_test.cpp|#include \"display/panel.h\"|0|"
)
for c in "${cases[@]}"; do
  IFS='|' read -r file include refused words <<<"$c"
  printf '// scratch\n%s\n' "$include" >"$copy/$file"
  out=$(check)
  status=$?
  rm -f "$copy/$file"
  if [ "$refused" = 1 ]; then
    if [ $status = 0 ]; then
      fail "$file with $include passed the check"
    elif ! grep -qF "$file:2: $words" <<<"$out"; then
      fail "$file with $include: the refusal does not say \"$file:2: $words\": $out"
    else
      passed=$((passed + 1))
    fi
  elif [ $status != 0 ]; then
    fail "$file with $include was refused: $out"
  else
    passed=$((passed + 1))
  fi
done
echo "include check: $passed passed, $failed failed"
[ $failed = 0 ]
