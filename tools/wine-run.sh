#!/usr/bin/env bash
# Runs a Windows program in the build folder's private Wine world (see wine-env.sh).
# KAZANAMI_WINE_DIR names that world; by default it is the `wine` folder of the CMake build
# folder that holds the program. KAZANAMI_WINE_LANG chooses the Unix locale (default
# C.UTF-8, an English system; ja_JP.UTF-8 gives a Japanese one). Wine's own start-up failures
# are retried by wine-start.sh.
set -euo pipefail
exe=${1:?program}
dir=${KAZANAMI_WINE_DIR:-}
if [ -z "$dir" ]; then
  d=$(cd "$(dirname "$exe")" && pwd)
  while [ "$d" != / ] && [ ! -f "$d/CMakeCache.txt" ]; do d=$(dirname "$d"); done
  dir="$d/wine"
fi
[ -f "$dir/display" ] || { echo "wine-run: no Wine world in $dir; run tools/wine-env.sh start $dir" >&2; exit 1; }
export WINEPREFIX="$dir/prefix" WINEDEBUG=${WINEDEBUG:--all} WINEARCH=win64
export DISPLAY=$(cat "$dir/display")
export LANG=${KAZANAMI_WINE_LANG:-C.UTF-8} LC_ALL=${KAZANAMI_WINE_LANG:-C.UTF-8}
exec "$(dirname "${BASH_SOURCE[0]}")/wine-start.sh" "$@"
