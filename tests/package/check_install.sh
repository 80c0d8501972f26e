#!/usr/bin/env bash
# kazanami-cli installed with cmake --install under a prefix of the user's choice: exactly
# the package's files under it, the program running from there without sanitizers, man
# finding the page under the prefix, the completion loading.
#   check_install.sh BUILD_DIR
set -euo pipefail
build=$1
fail() { echo "package.install: FAILED: $*"; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
prefix="$tmp/a prefix"

cmake --install "$build" --prefix "$prefix" >"$tmp/install.log" 2>&1 || { cat "$tmp/install.log"; fail "cmake --install"; }
expected=$(printf '%s\n' bin/kazanami-cli share/man/man1/kazanami-cli.1.gz \
  share/bash-completion/completions/kazanami-cli share/doc/kazanami-cli/copyright \
  share/doc/kazanami-cli/changelog.gz share/doc/kazanami-cli/examples/combos.txt \
  share/doc/kazanami-cli/{notation,skins}.md.gz \
  share/doc/kazanami-cli/examples/notation-{sf6,sf6-modern,tekken,anime,snk}.txt \
  share/kazanami-cli/skins/{arcade,sf6,sf6-modern,tekken,anime,snk,numbered}.dll | sort)
got=$(cd "$prefix" && find . -type f | sed 's|^\./||' | sort)
[ "$got" = "$expected" ] || fail "the prefix holds:"$'\n'"$got"

program="$prefix/bin/kazanami-cli"
[ "$("$program" check '(A1) 2 3 6+A' | tr '\n' ' ')" = "A=>1  Key(2) Key(3) Key(6) Key(A) " ] || fail "check from the prefix"
"$program" render '(A1) 2 3 6+A' -o "$tmp/out.gif" --skin "$prefix/share/kazanami-cli/skins/arcade.dll" || fail "render from the prefix"
[ "$(head -c 6 "$tmp/out.gif")" = GIF89a ] || fail "no GIF"
"$program" check --strict -f "$prefix/share/doc/kazanami-cli/examples/combos.txt" >/dev/null ||
  fail "the installed examples do not check without a warning"
if nm -D "$program" 2>/dev/null | grep -q __asan_init; then fail "the installed program is a sanitizer build"; fi
[ "$(man -M "$prefix/share/man" -w kazanami-cli)" = "$prefix/share/man/man1/kazanami-cli.1.gz" ] || fail "man does not find the page under the prefix"
# shellcheck disable=SC1091
offered=$(bash -c 'source "$1"; COMP_WORDS=(kazanami-cli render x --fra); COMP_CWORD=3; _kazanami_cli; echo "${COMPREPLY[*]}"' \
  _ "$prefix/share/bash-completion/completions/kazanami-cli")
[ "$offered" = --frames-only ] || fail "the completion offers '$offered'"
echo "package.install: cmake --install to a prefix: $(echo "$got" | wc -l) files, all in place"
