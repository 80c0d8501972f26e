#!/usr/bin/env bash
# The private Wine world of one build folder: a display on Xvfb, a WINEPREFIX and a
# persistent wineserver, all under DIR. Never touches ~/.wine.
#   wine-env.sh start DIR   make the headless prefix if missing (or update its settings), start
#                           Xvfb and the wineserver
#   wine-env.sh stop DIR    stop the wineserver and Xvfb that `start` began
#   wine-env.sh prefix DIR  only make a desktop prefix if missing, or update its settings (for
#                           running on a real display, where the desktop's window manager
#                           frames the window)
# Both prefixes map the dialog's Japanese Gothic face to BIZ UDGothic (MS Gothic's widths and
# line height: the label of the dialog fits its box) and the proportional Gothic faces of the
# panel font to IPA P Gothic (the face kazanami-cli and the page draw with), and show no crash
# dialog (wine-prefix.reg). The headless one leaves windows unmanaged (wine-headless.reg): with no
# window manager on Xvfb, Wine would otherwise wait 2 s at every window hide. The desktop one
# keeps Wine's default, managed windows, and adds Wine's own fonts (wine-desktop.reg): this
# Wine does not find them by itself, and draws the caption buttons of a window it frames
# itself with placeholder letters ("0 1 r") without Marlett.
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
  make_prefix headless
  "$wineserver" -p </dev/null >/dev/null 2>&1
  # Let the prefix's background processes start now, detached from any caller's pipes.
  "$wine" wineboot </dev/null >/dev/null 2>&1 || true
}

# A prefix of the given kind (headless or desktop): made fresh unless one of that kind is
# there, and given the settings of its .reg files again whenever they changed since, so that
# a prefix made before a change (a font replacement, say) gets it too.
make_prefix() {
  local kind=$1
  local regs=(wine-prefix.reg "wine-$kind.reg")
  local ready stamp
  ready=$(cat "$WINEPREFIX/.kazanami-ready" 2>/dev/null || true)
  stamp="$kind $(cd "$here" && cat "${regs[@]}" | sha256sum | cut -c1-16)"
  if [ "${ready%% *}" != "$kind" ]; then
    rm -rf "$WINEPREFIX"
    LANG=C.UTF-8 LC_ALL=C.UTF-8 WINEDLLOVERRIDES="mscoree,mshtml=" "$wine" wineboot -i </dev/null >"$dir/wineboot.log" 2>&1
    "$wineserver" -w
    ready=""
  fi
  if [ "$ready" != "$stamp" ]; then
    for reg in "${regs[@]}"; do
      LANG=C.UTF-8 LC_ALL=C.UTF-8 "$wine" regedit /S "$(winepath_of "$here/$reg")" </dev/null >>"$dir/wineboot.log" 2>&1
      "$wineserver" -w
    done
    echo "$stamp" >"$WINEPREFIX/.kazanami-ready"
  fi
}

winepath_of() { echo "Z:${1//\//\\}"; }

case "$cmd" in
  start) start ;;
  stop) stop ;;
  prefix) make_prefix desktop ;;
  *) echo "usage: wine-env.sh start|stop|prefix DIR" >&2; exit 2 ;;
esac
