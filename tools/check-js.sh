#!/usr/bin/env bash
# The JavaScript of the web page (src/web) and of its browser tests (tests/web): laid out as
# .prettierrc.json says (Prettier) and clean of the findings of tests/web/eslint.config.mjs
# (ESLint). Each file that differs or has a finding is named. In a git checkout the files are
# those git tracks; elsewhere (an unpacked tarball) those found there. Finding no file is a
# failure. Prettier and ESLint are tests/web's npm packages (tools/setup.sh installs them);
# without them the check says so and exits with 77, which the test command counts as skipped.
#   check-js.sh [SOURCE_ROOT]
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
root=$(cd "${1:-$here}" && pwd)
bin=$here/tests/web/node_modules/.bin
if [ ! -x "$bin/prettier" ] || [ ! -x "$bin/eslint" ]; then
  echo "js check: skipped: no Prettier or ESLint in tests/web/node_modules (run: bash tools/setup.sh)"
  exit 77
fi
cd "$root"
source "$here/tools/source-files.sh"
mapfile -t files < <(source_files js)
if ((${#files[@]} == 0)); then
  echo "js check: no JavaScript file found under $root/src/web or $root/tests/web"
  exit 1
fi
status=0
if ! out=$("$bin/prettier" --config "$here/.prettierrc.json" --list-different "${files[@]}" 2>&1); then
  echo "js check: files that differ from .prettierrc.json:"; sed 's/^/  /' <<<"$out"
  echo "lay them out with: bash tools/format.sh"
  status=1
fi
if ! out=$("$bin/eslint" --config "$here/tests/web/eslint.config.mjs" --max-warnings 0 "${files[@]}" 2>&1); then
  echo "js check: ESLint's findings:"; echo "$out"
  status=1
fi
[ $status = 0 ] && echo "js check: ${#files[@]} files as .prettierrc.json says, with no ESLint finding"
exit $status
