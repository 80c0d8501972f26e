#!/usr/bin/env bash
# tools/check-includes.sh against a copy of the source tree with one scratch file at a time:
# each way of reaching another room wrongly is refused with the scratch file's name and line,
# and the ways that are right pass. The copy lives in a temporary folder, removed at the end.
#   include_check_test.sh [SOURCE_ROOT]
set -uo pipefail
root=$(cd "${1:-$(dirname "${BASH_SOURCE[0]}")/..}" && pwd)
copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
tar -C "$root" --exclude=node_modules -cf - src | tar -C "$copy" -xf -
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
