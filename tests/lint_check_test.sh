#!/usr/bin/env bash
# The layout and lint checks (tools/check-format.sh, tools/check-js.sh, tools/check-python.sh)
# against a copy of the source tree that is not a git checkout, as a tarball unpacks: the
# unchanged copy passes, each planted bad file is refused with its name and the words that say
# why, and a tree with no file to check is refused rather than passed. The copies live in a
# temporary folder, removed at the end. A check that cannot run here (its tools are missing)
# makes the test exit with 77, skipped.
#   lint_check_test.sh [SOURCE_ROOT] [CHECK...]   (checks: cpp js python; all by default)
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
root=$(cd "${1:-$here}" && pwd)
shift || true
checks=("$@")
((${#checks[@]})) || checks=(cpp js python)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
copy=$work/tree
mkdir "$copy"
git -C "$root" ls-files -z 2>/dev/null | tar -C "$root" --null -T - -cf - | tar -C "$copy" -xf -
[ -f "$copy/.clang-format" ] || tar -C "$root" --exclude=node_modules --exclude=build -cf - . | tar -C "$copy" -xf -

passed=0 failed=0 skipped=0
fail() { echo "FAILED: $*"; failed=$((failed + 1)); }
script_of() {
  case $1 in cpp) echo check-format.sh ;; js) echo check-js.sh ;; python) echo check-python.sh ;; esac
}
# check KIND TREE: the check of this checkout's tools run on TREE.
check() { bash "$here/tools/$(script_of "$1")" "$2" 2>&1; }

# kind | planted file | its text (printf format) | words the refusal must hold
cases=(
  "cpp|src/text/scratch.cpp|int  f( ) {return 1;}\\n|src/text/scratch.cpp"
  "cpp|tests/unit/text/scratch_test.cpp|#include <vector>\\nint g() { std::vector<int> v ; return v.size(); }\\n|tests/unit/text/scratch_test.cpp"
  "js|src/web/page/scratch.js|export const a = {b: 1}\\n|src/web/page/scratch.js"
  "js|tests/web/scratch.test.mjs|export function f () {\\n  return \"x\"\\n}\\n|tests/web/scratch.test.mjs"
  "js|src/web/page/scratch.js|export function f() {\\n  return undefinedName;\\n}\\n|'undefinedName' is not defined"
  "js|tests/web/scratch.mjs|export function f() {\\n  const unused = 1;\\n  return 2;\\n}\\n|'unused' is assigned a value but never used"
  "python|tools/scratch.py|def f( x ):\\n    return x\\n|tools/scratch.py"
  "python|skins/scratch.py|x = {'a':1}\\n|skins/scratch.py"
  "python|tools/scratch.py|import os\\n\\n\\ndef f(x):\\n    return x\\n|F401"
  "python|skins/scratch.py|def f(x):\\n    return y\\n|F821"
)
for kind in "${checks[@]}"; do
  out=$(check "$kind" "$copy")
  status=$?
  if [ $status = 77 ]; then
    echo "$out"
    skipped=$((skipped + 1))
    continue
  elif [ $status != 0 ]; then
    fail "$kind: the unchanged copy is refused: $out"
    continue
  fi
  passed=$((passed + 1))
  for c in "${cases[@]}"; do
    IFS='|' read -r k file text words <<<"$c"
    [ "$k" = "$kind" ] || continue
    mkdir -p "$(dirname "$copy/$file")"
    # shellcheck disable=SC2059
    printf "$text" >"$copy/$file"
    out=$(check "$kind" "$copy")
    status=$?
    rm -f "$copy/$file"
    if [ $status = 0 ]; then
      fail "$kind: $file passed the check: $out"
    elif ! grep -qF -- "$words" <<<"$out"; then
      fail "$kind: $file: the refusal does not say \"$words\": $out"
    else
      passed=$((passed + 1))
    fi
  done
  # A tree with nothing to check.
  empty=$work/empty-$kind
  mkdir -p "$empty"
  cp "$copy/.clang-format" "$empty/" 2>/dev/null
  out=$(check "$kind" "$empty")
  if [ $? = 0 ]; then
    fail "$kind: a tree with no file passed: $out"
  elif ! grep -qF "file found" <<<"$out"; then
    fail "$kind: the refusal of an empty tree does not say that it found no file: $out"
  else
    passed=$((passed + 1))
  fi
done
echo "lint checks: $passed passed, $failed failed, $skipped skipped"
[ $failed = 0 ] || exit 1
[ $skipped = 0 ] || exit 77
