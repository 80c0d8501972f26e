#!/usr/bin/env bash
# Every C++ file of the source tree is laid out as .clang-format says; each one that is not is
# named, with the command that lays it out. In a git checkout the files are those git tracks;
# elsewhere (an unpacked tarball) those under src/ and tests/. Finding no file at all is a
# failure, never a pass. Run by the test command.
#   check-format.sh [SOURCE_ROOT]
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
root=$(cd "${1:-$here}" && pwd)
cd "$root"
if [ ! -f .clang-format ]; then
  echo "format check: no .clang-format in $root"
  exit 1
fi
source "$here/tools/source-files.sh"
mapfile -t files < <(source_files cpp)
if ((${#files[@]} == 0)); then
  echo "format check: no C++ file found under $root"
  exit 1
fi
bad=()
for f in "${files[@]}"; do
  clang-format --dry-run -Werror "$f" >/dev/null 2>&1 || bad+=("$f")
done
if ((${#bad[@]})); then
  echo "format check: ${#bad[@]} files differ from .clang-format:"; printf '  %s\n' "${bad[@]}"
  echo "lay them out with: clang-format -i ${bad[*]}"
  exit 1
fi
echo "format check: ${#files[@]} files as .clang-format says"
