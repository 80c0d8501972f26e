#!/usr/bin/env bash
# Fails when a source file other than a *_win32 face includes a Windows header.
set -euo pipefail
root=${1:-.}
bad=$(grep -rlE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](windows|winuser|wingdi|mmsystem|winbase|commctrl|shellapi)\.h[>"]' \
        "$root/src" "$root/tests/unit" 2>/dev/null | grep -vE '_win32\.(cpp|h)$' || true)
if [ -n "$bad" ]; then
  echo "Windows headers outside the *_win32 faces:"; echo "$bad"; exit 1
fi
echo "include check: only *_win32 files include Windows headers"
