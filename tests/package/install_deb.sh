#!/usr/bin/env bash
# The Debian package installed with apt-get, used where it is installed (on the PATH, the
# sample skin at its path, the man page and the completion where man and bash look) and
# removed again with nothing of it left. It changes the system's packages, so it runs only
# when KAZANAMI_SYSTEM_PACKAGE_TESTS=1 asks for it (CI sets it) and is skipped otherwise
# (exit 77); asked for, it needs root or sudo without a password. A kazanami-cli already
# installed on this machine is never replaced: skipped too.
#   install_deb.sh PACKAGE.deb
set -euo pipefail
deb=$(realpath "$1")

skip() { echo "package.deb.install: SKIPPED: $*"; exit 77; }
fail() { echo "package.deb.install: FAILED: $*"; exit 1; }

[ "${KAZANAMI_SYSTEM_PACKAGE_TESTS:-}" = 1 ] ||
  skip "it installs and removes a system package: runs only with KAZANAMI_SYSTEM_PACKAGE_TESTS=1 (as .ci/run sets it)"
[ -f "$deb" ] || fail "no $deb; build it with: cmake --build --preset cli-release"
as_root=()
if [ "$(id -u)" != 0 ]; then
  sudo -n true 2>/dev/null || fail "KAZANAMI_SYSTEM_PACKAGE_TESTS=1, but installing a package needs root or sudo without a password"
  as_root=(sudo -n)
fi
installed() { dpkg-query -W -f='${Status}' kazanami-cli 2>/dev/null | grep -q ' installed$'; }
if dpkg-query -W -f='${Status}' kazanami-cli 2>/dev/null | grep -qv 'not-installed'; then
  skip "kazanami-cli is installed on this machine; the check would replace it and then remove it"
fi

tmp=$(mktemp -d)
before=$(dpkg-query -W -f='${Package}\n' | sort)
added=()
remove() {
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get purge -y -q -o DPkg::Lock::Timeout=120 \
    kazanami-cli "${added[@]}" >>"$tmp/apt.log" 2>&1
}
cleanup() {
  # Never leave the package on the machine, whatever failed.
  if installed; then remove || true; fi
  rm -rf "$tmp"
}
trap cleanup EXIT

"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
  -o DPkg::Lock::Timeout=120 "$deb" >"$tmp/apt.log" 2>&1 || { tail -n 20 "$tmp/apt.log"; fail "apt-get install"; }
installed || fail "not installed after apt-get install"
# Packages apt brought in for it are taken away with it.
mapfile -t added < <(comm -13 <(echo "$before") <(dpkg-query -W -f='${Package}\n' | sort) | grep -vx kazanami-cli || true)
mapfile -t owned < <(dpkg -L kazanami-cli)

# Used as installed: the README's render with the installed sample skin.
[ "$(command -v kazanami-cli)" = /usr/bin/kazanami-cli ] || fail "kazanami-cli is not on the PATH"
kazanami-cli render '"Fireball" (A1) 2 3 6+A [30]' -o "$tmp/fireball.gif" -q \
  --skin /usr/share/kazanami-cli/skins/arcade.dll || fail "render with the installed skin"
[ "$(head -c 6 "$tmp/fireball.gif")" = GIF89a ] || fail "no GIF"
page=$(man -w kazanami-cli) || fail "man does not find kazanami-cli (does dpkg here exclude /usr/share/man?)"
[ "$page" = /usr/share/man/man1/kazanami-cli.1.gz ] || fail "man finds $page"
# 79 columns: man-db keeps a formatted copy of a page read at 80 (under /var/cache/man, which
# the package's removal does not take away).
MANWIDTH=79 man -P cat kazanami-cli 2>/dev/null | grep -q 'kazanami-cli' || fail "man does not show the page"
offered=$(bash -c 'source /usr/share/bash-completion/completions/kazanami-cli
  COMP_WORDS=(kazanami-cli ren); COMP_CWORD=1; _kazanami_cli; echo "${COMPREPLY[*]}"')
[ "$offered" = render ] || fail "the bash completion offers '$offered'"

# Removed: no record, no file, no folder of its own left.
remove || { tail -n 20 "$tmp/apt.log"; fail "apt-get purge"; }
dpkg-query -W -f='${Status}' kazanami-cli 2>/dev/null | grep -qv 'not-installed' &&
  fail "dpkg still knows kazanami-cli: $(dpkg-query -W -f='${Status}' kazanami-cli)"
for path in "${owned[@]}"; do
  if [ -e "$path" ] && [ ! -d "$path" ]; then fail "$path is left behind"; fi
done
[ ! -e /var/cache/man/cat1/kazanami-cli.1.gz ] || fail "a formatted copy of the man page is left behind"
for dir in /usr/share/kazanami-cli /usr/share/doc/kazanami-cli; do
  [ ! -e "$dir" ] || fail "$dir is left behind"
done
echo "package.deb.install: installed, used and removed: $(basename "$deb")${added:+; also removed ${added[*]}}"
