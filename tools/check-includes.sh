#!/usr/bin/env bash
# The include rules of the source tree, checked on every test run:
#  - only the *_win32 faces include a Windows header;
#  - a file in src/<room>/ includes only its own room and rooms on lower floors: text, then
#    script and skinfile, then playback, then display, then the shells (app, cli, web), which
#    never include each other;
#  - another room's header is named "room/file.h", never by a path relative to the including
#    file ("../room/file.h") nor in angle brackets (<room/file.h>), which would slip past the
#    floors unseen.
#  Each offending include is named with its file and line.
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

src=$(cd "$root/src" && pwd -P)
while IFS= read -r hit; do
  file=${hit%%:*}; rest=${hit#*:}; line=${rest%%:*}; text=${rest#*:}
  room=${file#"$root/src/"}; room=${room%%/*}
  [[ $text =~ include[[:space:]]*([<\"])([^>\"]*) ]] || continue
  path=${BASH_REMATCH[2]}
  # How the include names its file: "room/file.h" (the one way between rooms), a path relative
  # to the including file, or <room/file.h> through the include path.
  form=plain
  [ "${BASH_REMATCH[1]}" = "<" ] && form=angle
  case $path in ./* | ../*) form=relative ;; esac
  if [ $form = relative ]; then
    resolved=$(realpath -m "$(dirname "$file")/$path")
    case $resolved in "$src"/*/*) included=${resolved#"$src/"}; included=${included%%/*} ;; *) continue ;; esac
  else
    case $path in */*) included=${path%%/*} ;; *) continue ;; esac
  fi
  [ "$included" = "$room" ] && continue
  own=$(floor "$room"); other=$(floor "$included")
  [ -z "$other" ] && continue  # not a room (a generated or system header)
  if [ -z "$own" ]; then
    echo "${file#"$root/"}:$line: $room is not a room of the floors"; status=1
    continue
  fi
  if [ $form != plain ]; then
    how="by a relative path"; [ $form = angle ] && how="in angle brackets"
    echo "${file#"$root/"}:$line: $room includes $included $how (write \"$included/...\"): $text"; status=1
  fi
  if [ "$other" -ge "$own" ]; then
    where=above; [ "$other" = "$own" ] && where=beside
    echo "${file#"$root/"}:$line: $room includes $included, a room $where it: $text"; status=1
  fi
done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"][^>"]+[>"]' "$root/src" \
           --include='*.h' --include='*.cpp' --include='*.inc' 2>/dev/null)

[ $status = 0 ] && echo "include check: Windows headers only in *_win32 faces; every room includes only rooms below it, as \"room/file.h\""
exit $status
