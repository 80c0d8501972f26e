# source_files KIND: the files of one kind in the source tree of the current folder, one a
# line: in a git checkout those git tracks, elsewhere (an unpacked tarball) those found under
# the kind's folders. Sourced by the layout and lint checks and by tools/format.sh.
#   cpp     the C++ files (*.cpp, *.h)
#   js      the web page's and its browser tests' JavaScript (src/web, tests/web)
#   python  the Python files
source_files() {
  local patterns=() folders=() names=()
  case $1 in
    cpp) patterns=('*.cpp' '*.h'); folders=(src tests); names=(-name '*.cpp' -o -name '*.h') ;;
    js) patterns=('src/web/*.js' 'src/web/*.mjs' 'tests/web/*.js' 'tests/web/*.mjs')
        folders=(src/web tests/web); names=(-name '*.js' -o -name '*.mjs') ;;
    python) patterns=('*.py'); folders=(tools skins src tests); names=(-name '*.py') ;;
    *) return 1 ;;
  esac
  if [ "$(git rev-parse --show-toplevel 2>/dev/null)" = "$(pwd -P)" ]; then
    git ls-files -- "${patterns[@]}"
  else
    find "${folders[@]}" \( -name node_modules -o -name build \) -prune -o \
      -type f \( "${names[@]}" \) -print 2>/dev/null | sort
  fi
}
