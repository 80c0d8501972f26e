#!/usr/bin/env bash
# The include rules of the source tree, checked on every test run:
#  - only the *_win32 faces include a Windows header;
#  - a file in src/<room>/ includes only its own room and rooms on lower floors: text, then
#    script and skinfile, then playback, then display, then the shells (app, cli, web), which
#    never include each other. Each offending include is named with its file and line.
set -uo pipefail
root=${1:-.}
status=0

bad=$(grep -rlE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](windows|winuser|wingdi|mmsystem|winbase|commctrl|shellapi)\.h[>"]' \
        "$root/src" "$root/tests/unit" 2>/dev/null | grep -vE '_win32\.(cpp|h)$' || true)
if [ -n "$bad" ]; then
  echo "Windows headers outside the *_win32 faces:"; echo "$bad"; status=1
fi

floor() {
  case $1 in
    text) echo 0 ;; script|skinfile) echo 1 ;; playback) echo 2 ;; display) echo 3 ;;
    app|cli|web) echo 4 ;; *) echo "" ;;
  esac
}

while IFS= read -r hit; do
  file=${hit%%:*}; rest=${hit#*:}; line=${rest%%:*}; text=${rest#*:}
  room=${file#"$root/src/"}; room=${room%%/*}
  included=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^/"]+)\/.*/\1/' <<<"$text")
  [ "$included" = "$room" ] && continue
  own=$(floor "$room"); other=$(floor "$included")
  [ -z "$other" ] && continue  # not a room (a generated or system header)
  if [ -z "$own" ]; then
    echo "${file#"$root/"}:$line: $room is not a room of the floors"; status=1
  elif [ "$other" -ge "$own" ]; then
    where=above; [ "$other" = "$own" ] && where=beside
    echo "${file#"$root/"}:$line: $room includes $included, a room $where it: $text"; status=1
  fi
done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^/"]+/' "$root/src" \
           --include='*.h' --include='*.cpp' --include='*.inc' 2>/dev/null)

[ $status = 0 ] && echo "include check: Windows headers only in *_win32 faces; every room includes only rooms below it"
exit $status
