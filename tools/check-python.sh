#!/usr/bin/env bash
# The Python of the source tree (tools/, skins/, src/, tests/): laid out as black says
# (pyproject.toml) and clean of flake8's findings (.flake8). Each file that differs or has a
# finding is named. The skins' picture descriptions (skins/**/*.py but skins/test/, and
# src/skinfile/builtin_icons.py) are run by tools/gen_icons.py with its drawing vocabulary in
# scope: flake8 is told those names, and the names that the descriptions define for each other
# (include()), so that any other undefined name is still found. In a git checkout the files are
# those git tracks; elsewhere (an unpacked tarball) those found there. Finding no file is a
# failure.
#   check-python.sh [SOURCE_ROOT]
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
root=$(cd "${1:-$here}" && pwd)
for tool in black flake8; do
  command -v $tool >/dev/null || { echo "python check: skipped: no $tool (run: bash tools/setup.sh)"; exit 77; }
done
cd "$root"
source "$here/tools/source-files.sh"
mapfile -t files < <(source_files python)
if ((${#files[@]} == 0)); then
  echo "python check: no Python file found under $root"
  exit 1
fi
plain=() descriptions=()
for f in "${files[@]}"; do
  case $f in
    skins/test/*) plain+=("$f") ;;
    skins/* | src/skinfile/builtin_icons.py) descriptions+=("$f") ;;
    *) plain+=("$f") ;;
  esac
done
status=0
if ! out=$(black --config "$here/pyproject.toml" --check "${files[@]}" 2>&1); then
  echo "python check: files that differ from black's layout:"; grep -E '^(would reformat|error:)' <<<"$out" | sed 's/^/  /'
  echo "lay them out with: bash tools/format.sh"
  status=1
fi
flake() { flake8 --config "$here/.flake8" "$@"; }
out=""
((${#plain[@]})) && { out+=$(flake "${plain[@]}" 2>&1) || status=1; }
if ((${#descriptions[@]})); then
  # The names a description finds in scope: gen_icons.py's public ones, its three functions
  # for descriptions, and every top-level name that a description defines.
  names=$(python3 - "$here/tools/gen_icons.py" "${descriptions[@]}" <<'PY'
import ast, sys
names = {"icon", "string", "include"}
for i, path in enumerate(sys.argv[1:]):
    for node in ast.parse(open(path, encoding="utf-8").read(), path).body:
        if isinstance(node, (ast.FunctionDef, ast.ClassDef)):
            names.add(node.name)
        elif isinstance(node, (ast.Import, ast.ImportFrom)):
            names.update((a.asname or a.name).split(".")[0] for a in node.names)
        elif isinstance(node, (ast.Assign, ast.AnnAssign)):
            targets = node.targets if isinstance(node, ast.Assign) else [node.target]
            for t in targets:
                names.update(n.id for n in ast.walk(t) if isinstance(n, ast.Name))
print(",".join(sorted(n for n in names if not n.startswith("_"))))
PY
  )
  more=$(flake --builtins="$names" "${descriptions[@]}" 2>&1) || status=1
  [ -n "$more" ] && out+=${out:+$'\n'}$more
fi
if [ -n "$out" ]; then
  echo "python check: flake8's findings:"; sed 's/^/  /' <<<"$out"
  status=1
fi
[ $status = 0 ] && echo "python check: ${#files[@]} files as black says, with no flake8 finding"
exit $status
