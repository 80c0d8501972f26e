#!/usr/bin/env bash
# Runs every test: installs what is missing, builds the native and the Windows presets,
# runs both test suites (the Windows one under Wine, headless), builds the two packages (the
# Windows zip and the Debian package of kazanami-cli, release builds) and checks them as a
# user gets them, builds the web page and runs its browser tests (headless chromium, against
# kazanami-cli of the native build), then a bounded fuzz run.
# KAZANAMI_FUZZ_SECONDS sets the fuzz time per target (default 60; 0 skips fuzzing); a target
# short of KAZANAMI_FUZZ_RUNS runs (default 100000) in it goes on for up to six times that.
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
bash tools/setup.sh || { echo "test: set-up failed"; exit 1; }
jobs=$(nproc)
passed=0 failed=0 skipped=0 status=0

run_suite() {  # preset, then ctest arguments
  local preset=$1; shift
  echo "== $preset: configure and build"
  if ! cmake --preset "$preset" >/dev/null || ! cmake --build --preset "$preset" -j "$jobs" >"build/$preset-build.log" 2>&1; then
    tail -n 40 "build/$preset-build.log" 2>/dev/null
    echo "== $preset: build failed"
    failed=$((failed + 1)); status=1; return
  fi
  echo "== $preset: tests"
  local log="build/$preset-ctest.log"
  ctest --preset "$preset" -j "$jobs" "$@" 2>&1 | tee "$log"
  [ "${PIPESTATUS[0]}" = 0 ] || status=1
  local line total bad skip
  line=$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1)
  total=$(sed -E 's/.*out of ([0-9]+).*/\1/' <<<"$line"); bad=$(sed -E 's/.*passed, ([0-9]+) tests? failed.*/\1/' <<<"$line")
  # ctest counts a skipped test among the passed ones; its list of tests that did not run names them.
  skip=$(grep -cE '^\s+[0-9]+ - .+ \(Skipped\)$' "$log")
  if [ -n "$line" ]; then
    passed=$((passed + total - bad - skip)); failed=$((failed + bad)); skipped=$((skipped + skip))
  else
    failed=$((failed + 1)); status=1
  fi
}

# The web page: its build, then the browser tests (node's test runner) with the native
# build's kazanami-cli as the reference.
run_web() {
  echo "== web: configure and build"
  if ! cmake --preset web >/dev/null || ! cmake --build --preset web -j "$jobs" >build/web-build.log 2>&1; then
    tail -n 40 build/web-build.log 2>/dev/null
    echo "== web: build failed"
    failed=$((failed + 1)); status=1; return
  fi
  echo "== web: browser tests"
  local log=build/web-test.log
  (cd tests/web && timeout 900 node --test --test-concurrency=1 --test-reporter=tap page.test.mjs record.test.mjs core.test.mjs live.test.mjs practice.test.mjs) 2>&1 | tee "$log"
  [ "${PIPESTATUS[0]}" = 0 ] || status=1
  local pass fail skip
  pass=$(grep -E '^# pass [0-9]+' "$log" | tail -n 1 | awk '{print $3}')
  fail=$(grep -E '^# fail [0-9]+' "$log" | tail -n 1 | awk '{print $3}')
  skip=$(grep -E '^# skipped [0-9]+' "$log" | tail -n 1 | awk '{print $3}')
  if [ -n "$pass" ] && [ -n "$fail" ]; then
    passed=$((passed + pass)); failed=$((failed + fail)); skipped=$((skipped + ${skip:-0}))
  else
    failed=$((failed + 1)); status=1
  fi
}

mkdir -p build
run_suite native
run_suite windows --timeout 600
run_suite windows-release --timeout 600
run_suite cli-release --timeout 300
run_web

fuzz_seconds=${KAZANAMI_FUZZ_SECONDS:-60}
# A target short of fuzz_runs runs in its time fuzzes on, in steps of its time, up to six
# times its time in all.
fuzz_runs=${KAZANAMI_FUZZ_RUNS:-100000}
if [ "$fuzz_seconds" != 0 ] && ls tests/fuzz/*/CMakeLists.txt >/dev/null 2>&1; then
  echo "== fuzz: ${fuzz_seconds} s per target, or up to $((6 * fuzz_seconds)) s until ${fuzz_runs} runs"
  if cmake --preset fuzz >/dev/null && cmake --build --preset fuzz -j "$jobs" >build/fuzz-build.log 2>&1; then
    for target in build/fuzz/tests/fuzz/*/*_fuzz; do
      [ -x "$target" ] || continue
      name=$(basename "$target")
      room=$(basename "$(dirname "$target")")
      mkdir -p "build/fuzz/corpus/$name"
      seeds=(); [ -d "tests/fuzz/$room/seeds" ] && seeds=("tests/fuzz/$room/seeds")
      # The script's, the playback's and kazanami-cli's inputs are commands: they use the
      # command tokens.
      dict=(); case $room in script|playback|cli) dict=(-dict=tests/fuzz/script/command.dict) ;; esac
      # kazanami-cli's command files show each diagnostic with its whole line: their inputs stop
      # a little past the command box's 1023 bytes, where the cost of a run grows fastest.
      max_len=2048; [ "$name" = command_input_fuzz ] && max_len=1100
      runs=0 seconds=0 found=0
      : >"build/fuzz/$name.log"
      while [ "$seconds" -lt $((6 * fuzz_seconds)) ] && { [ "$seconds" = 0 ] || [ "$runs" -lt "$fuzz_runs" ]; }; do
        started=$(date +%s%N)
        if ! "$target" "${dict[@]}" -max_total_time="$fuzz_seconds" -max_len="$max_len" -print_final_stats=1 \
             "build/fuzz/corpus/$name" "${seeds[@]}" >>"build/fuzz/$name.log" 2>&1; then
          found=1; break
        fi
        runs=$((runs + $(grep -E 'stat::number_of_executed_units' "build/fuzz/$name.log" | tail -n 1 | awk '{print $2}')))
        seconds=$((seconds + ($(date +%s%N) - started) / 1000000000))
      done
      if [ "$found" = 0 ]; then
        echo "fuzz $name: $runs runs in $seconds s ($((runs / (seconds > 0 ? seconds : 1))) a second), no finding"
        passed=$((passed + 1))
      else
        tail -n 30 "build/fuzz/$name.log"; echo "fuzz $name: FINDING"; failed=$((failed + 1)); status=1
      fi
    done
  else
    tail -n 40 build/fuzz-build.log; echo "fuzz: build failed"; failed=$((failed + 1)); status=1
  fi
fi

echo "all suites: $passed passed, $failed failed, $skipped skipped"
exit $status
