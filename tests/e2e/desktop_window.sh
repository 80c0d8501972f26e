#!/usr/bin/env bash
# The desktop prefix of tools/run.sh under a real window manager (openbox on a display of its
# own): the dialog's texts fit their controls in the prefix's fonts, the program's window is
# managed as on a user's desktop, not override-redirect, framed by the window manager and in
# its client list (what a taskbar shows), and the window manager's close ends the program,
# which saves its settings.
#   desktop_window.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
world="$build/wine-desktop-test"
fail() { echo "desktop window: FAILED: $*"; exit 1; }
command -v openbox >/dev/null || fail "no openbox (tools/setup.sh installs it)"

# The prefix made exactly as tools/run.sh makes it, and the program in a folder of its own.
bash "$root/tools/wine-env.sh" prefix "$world"
rm -rf "$world/app"
mkdir -p "$world/app"
cp "$build/kazanami.exe" "$world/app/"
cp -r "$build/plugin" "$world/app/"

exec 3< <(Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp -ac 2>"$world/xvfb.log" & echo "pid $!")
read -r _ xvfb <&3
num=""
read -r -t 20 num <&3 || true
exec 3<&-
[ -n "$num" ] || fail "Xvfb did not start"
export DISPLAY=":$num" WINEPREFIX="$world/prefix" WINEDEBUG=-all WINEARCH=win64 LANG=C.UTF-8 LC_ALL=C.UTF-8
openbox --sm-disable >"$world/openbox.log" 2>&1 &
wm=$!
app=""
cleanup() {
  [ -z "$app" ] || kill "$app" 2>/dev/null || true
  /usr/lib/wine/wineserver -k 2>/dev/null || true
  /usr/lib/wine/wineserver -w 2>/dev/null || true
  kill "$wm" "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' || fail "openbox did not take the display"

# The dialog as this prefix's fonts make it: the label and the button keep their whole texts
# and no Japanese text of the program is drawn as boxes.
# Every Wine process starts through the launcher that retries Wine's own start-up failures.
wine=("$root/tools/wine-start.sh")
fit=$("${wine[@]}" "$build/tests/e2e/kzprobe.exe" fit "Z:${world//\//\\}\\app\\kazanami.exe" \
        </dev/null 2>&1) || fail "the dialog's texts do not fit or lack glyphs in this prefix: $fit"

"${wine[@]}" "$world/app/kazanami.exe" </dev/null >"$world/app.log" 2>&1 &
app=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Kazanami$' | head -n 1) ||
  fail "no window titled Kazanami appeared"
hex=$(printf '0x%x' "$window")

xwininfo -id "$window" -all | grep -q 'Override Redirect State: no' ||
  fail "the window is override-redirect: the window manager does not manage it"
for _ in $(seq 50); do
  xprop -root _NET_CLIENT_LIST | grep -qi "$hex" && break
  sleep 0.1
done
xprop -root _NET_CLIENT_LIST | grep -qi "$hex" || fail "the window is not in the window manager's client list"
extents=$(xprop -id "$window" _NET_FRAME_EXTENTS)
grep -Eq '= [0-9]+, [0-9]+, [1-9][0-9]*, [0-9]+$' <<<"$extents" ||
  fail "the window manager gave the window no frame: $extents"

# The window manager's close (Alt+F4 in openbox) goes through the program's own close.
xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4
for _ in $(seq 100); do
  kill -0 "$app" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$app" 2>/dev/null && fail "the program did not end after the window manager's close"
app=""
[ -f "$world/app/kazanami.ini" ] || fail "no kazanami.ini after the close"
echo "$fit"
echo "desktop window: texts fit, managed, framed ($extents), listed, closed by the window manager"
