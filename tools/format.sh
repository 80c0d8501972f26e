#!/usr/bin/env bash
# Lays out every source file as the checks of the test command want it: the C++ as
# .clang-format says, the JavaScript of src/web and tests/web as .prettierrc.json says
# (Prettier, from tests/web's npm packages) and the Python as pyproject.toml says (black).
# Safe to run again: a file already laid out is left as it is.
#   format.sh [SOURCE_ROOT]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
root=$(cd "${1:-$here}" && pwd)
cd "$root"
source "$here/tools/source-files.sh"
mapfile -t cpp < <(source_files cpp)
mapfile -t js < <(source_files js)
mapfile -t python < <(source_files python)
((${#cpp[@]})) && clang-format -i "${cpp[@]}"
((${#js[@]})) && "$here/tests/web/node_modules/.bin/prettier" --config "$here/.prettierrc.json" --log-level warn --write "${js[@]}"
((${#python[@]})) && black -q --config "$here/pyproject.toml" "${python[@]}"
echo "format: ${#cpp[@]} C++, ${#js[@]} JavaScript and ${#python[@]} Python files laid out"
