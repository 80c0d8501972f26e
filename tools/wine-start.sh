#!/usr/bin/env bash
# Runs wine64 with the caller's Wine environment (WINEPREFIX, DISPLAY, ...), starting the
# process again when Wine itself failed to start it, before the program ran: under load the
# loader sometimes cannot place the shared user data or its reserved ranges ("wine: failed to
# map the shared user data: c0000018"). Only Wine's own start-up errors count; a program that
# ran and failed, crashed or printed anything else is never run again. Each retry is logged on
# stderr. KAZANAMI_WINE_TRIES bounds the starts (default 4); KAZANAMI_WINE64 names the Wine
# loader (default /usr/lib/wine/wine64).
#   wine-start.sh PROGRAM [ARGUMENT...]
set -uo pipefail
tries=${KAZANAMI_WINE_TRIES:-4}
startup_error='^(wine: failed to map the shared user data|wine: could not load kernel32\.dll|wine: could not load ntdll|wine: failed to initialize|wine: could not exec wineserver)'
err=$(mktemp "${TMPDIR:-/tmp}/wine-start.XXXXXX")
trap 'rm -f "$err"' EXIT
for ((start = 1; ; start++)); do
  # The program's stderr goes to a file, not a pipe (a Wine background process that the
  # program happens to start would hold a pipe open long after the program ended), and on to
  # ours once the program ended.
  "${KAZANAMI_WINE64:-/usr/lib/wine/wine64}" "$@" 2>"$err"
  rc=$?
  cat "$err" >&2
  if [ "$rc" = 0 ] || [ "$start" -ge "$tries" ] || ! grep -Eq "$startup_error" "$err"; then
    exit "$rc"
  fi
  echo "wine-start: Wine could not start $1 (exit status $rc: $(grep -Em1 "$startup_error" "$err")); start $((start + 1)) of $tries" >&2
done
