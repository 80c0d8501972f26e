#!/usr/bin/env bash
# The private Wine world of one build folder: a display on Xvfb, a WINEPREFIX and a
# persistent wineserver, all under DIR. Never touches ~/.wine.
#   wine-env.sh start DIR   make the prefix if missing, start Xvfb and the wineserver
#   wine-env.sh stop DIR    stop the wineserver and Xvfb that `start` began
#   wine-env.sh prefix DIR  only make the prefix if missing (for running on a real display)
set -euo pipefail
cmd=${1:?start or stop}
dir=${2:?folder}
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
export WINEPREFIX="$dir/prefix" WINEDEBUG=-all WINEARCH=win64
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

stop() {
  if [ -d "$WINEPREFIX" ]; then "$wineserver" -k >/dev/null 2>&1 || true; "$wineserver" -w >/dev/null 2>&1 || true; fi
  if [ -f "$dir/xvfb.pid" ]; then
    kill "$(cat "$dir/xvfb.pid")" 2>/dev/null || true
    rm -f "$dir/xvfb.pid" "$dir/display"
  fi
}

start() {
  stop
  # Xvfb picks a free display number and writes it to the pipe.
  exec 3< <(Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp -ac 2>"$dir/xvfb.log" & echo "pid $!")
  read -r _ pid <&3
  echo "$pid" >"$dir/xvfb.pid"
  local num=""
  read -r -t 20 num <&3 || true
  exec 3<&-
  [ -n "$num" ] || { echo "wine-env: Xvfb did not start (see $dir/xvfb.log)" >&2; exit 1; }
  echo ":$num" >"$dir/display"
  export DISPLAY=":$num"
  make_prefix
  "$wineserver" -p </dev/null >/dev/null 2>&1
  # Let the prefix's background processes start now, detached from any caller's pipes.
  "$wine" wineboot </dev/null >/dev/null 2>&1 || true
}

# A fresh prefix: no window manager wait at every hide, no crash dialog, and the Japanese
# Gothic faces of the dialog and the panel mapped to the IPA fonts.
make_prefix() {
  if [ ! -f "$WINEPREFIX/.kazanami-ready" ]; then
    export LANG=C.UTF-8 LC_ALL=C.UTF-8
    rm -rf "$WINEPREFIX"
    WINEDLLOVERRIDES="mscoree,mshtml=" "$wine" wineboot -i </dev/null >"$dir/wineboot.log" 2>&1
    "$wineserver" -w
    "$wine" regedit /S "$(winepath_of "$here/wine-prefix.reg")" </dev/null >>"$dir/wineboot.log" 2>&1
    "$wineserver" -w
    touch "$WINEPREFIX/.kazanami-ready"
  fi
}

winepath_of() { echo "Z:${1//\//\\}"; }

case "$cmd" in
  start) start ;;
  stop) stop ;;
  prefix) make_prefix ;;
  *) echo "usage: wine-env.sh start|stop|prefix DIR" >&2; exit 2 ;;
esac
