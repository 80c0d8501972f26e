#!/usr/bin/env bash
# The Debian package as Debian's package checker sees it: no error and no warning, and no
# hardening tag at any level (the program built with the stack protector, _FORTIFY_SOURCE,
# read-only relocations bound at start, as a position-independent executable). Without
# lintian (tools/setup.sh installs it) the check is skipped (exit 77).
#   check_lintian.sh PACKAGE.deb
set -euo pipefail
deb=$(realpath "$1")
command -v lintian >/dev/null || { echo "package.lintian: SKIPPED: lintian is not installed (bash tools/setup.sh)"; exit 77; }
[ -f "$deb" ] || { echo "package.lintian: FAILED: no $deb"; exit 1; }
# Info tags shown too, for the hardening ones. Exit status 1: it found an error tag; more: it
# did not run.
err=$(mktemp)
trap 'rm -f "$err"' EXIT
status=0
tags=$(lintian --display-info --tag-display-limit 0 "$deb" 2>"$err") || status=$?
if [ "$status" -gt 1 ]; then
  echo "package.lintian: FAILED: lintian did not run (exit $status):"; cat "$err"; exit 1
fi
bad=$(grep -E '^[EW]: |hardening-' <<<"$tags" || true)
if [ -n "$bad" ]; then
  echo "package.lintian: FAILED:"; echo "$bad"; exit 1
fi
echo "package.lintian: $(basename "$deb"): no error, warning or hardening tag${tags:+ (also said: $(tr '\n' ' ' <<<"$tags"))}"
