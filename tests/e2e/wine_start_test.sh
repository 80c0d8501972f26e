#!/usr/bin/env bash
# tools/wine-start.sh with a stand-in Wine loader that fails to start a given number of times
# before it runs a program ending with a given status: Wine's own start-up errors are retried
# up to the bound, each retry logged; a program that ran and failed is run once only.
#   wine_start_test.sh [SOURCE_ROOT]
set -uo pipefail
root=$(cd "${1:-$(dirname "${BASH_SOURCE[0]}")/../..}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The stand-in: fails to start while $work/fails_left > 0, then "runs": counts the run,
# prints its output and ends with the status asked for.
cat >"$work/wine64" <<'LOADER'
#!/usr/bin/env bash
left=$(cat "$STAND_IN/fails_left")
echo $((${left} - 1)) >"$STAND_IN/fails_left"
if [ "$left" -gt 0 ]; then
  echo "wine: failed to map the shared user data: c0000018" >&2
  exit 1
fi
echo run >>"$STAND_IN/runs"
echo "output of $1"
[ -n "$PROGRAM_SAYS" ] && echo "$PROGRAM_SAYS" >&2
exit "$PROGRAM_STATUS"
LOADER
chmod +x "$work/wine64"

passed=0 failed=0
# start-up failures | program's status | what the program says on stderr | status expected |
# runs expected | retries logged
cases=(
  "0|0||0|1|0"
  "2|0||0|1|2"
  "3|0||0|1|3"
  "9|0||1|0|3"
  "0|3|program error|3|1|0"
  "1|5|wine: Unhandled page fault on read access to 0000000000000000|5|1|1"
)
for c in "${cases[@]}"; do
  IFS='|' read -r fails status says want_status want_runs want_retries <<<"$c"
  echo "$fails" >"$work/fails_left"
  rm -f "$work/runs"
  out=$(STAND_IN=$work PROGRAM_STATUS=$status PROGRAM_SAYS=$says KAZANAMI_WINE_TRIES=4 \
        KAZANAMI_WINE64="$work/wine64" bash "$root/tools/wine-start.sh" prog.exe 2>"$work/err")
  rc=$?
  runs=$(cat "$work/runs" 2>/dev/null | wc -l)
  retries=$(grep -c '^wine-start: Wine could not start prog.exe' "$work/err")
  if [ "$rc" = "$want_status" ] && [ "$runs" = "$want_runs" ] && [ "$retries" = "$want_retries" ] &&
     { [ "$want_runs" = 0 ] || [ "$out" = "output of prog.exe" ]; }; then
    passed=$((passed + 1))
  else
    echo "FAILED: $fails start-up failures, program status $status: status $rc (want $want_status)," \
         "$runs runs (want $want_runs), $retries retries logged (want $want_retries); stdout: $out;" \
         "stderr: $(cat "$work/err")"
    failed=$((failed + 1))
  fi
done
echo "wine-start: $passed passed, $failed failed"
[ "$failed" = 0 ]
