#!/usr/bin/env bash
# Every C++ file that git tracks is laid out as .clang-format says; each one that is not is
# named, with the command that lays it out. Run by the test command.
set -uo pipefail
root=$(cd "${1:-$(dirname "${BASH_SOURCE[0]}")/..}" && pwd)
cd "$root"
mapfile -t files < <(git ls-files '*.cpp' '*.h')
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
