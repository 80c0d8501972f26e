#!/usr/bin/env bash
# The Debian package as a user gets it: its record and files, then installed with apt-get,
# used (a GIF rendered, a sheet drawn, the man page found, the completion loaded) and removed
# again with nothing of it left. Installing needs root, or sudo without a password; without
# either the check says so and is skipped (exit 77). A kazanami-cli already installed on this
# machine is never replaced: skipped too.
#   check_deb.sh PACKAGE.deb VERSION
set -euo pipefail
deb=$(realpath "$1")
version=$2
# The README's render command.
command='"Fireball" (A1) #FF8000 "Hadoken!" 2 3 6+A [30] _ 5a [20]'

skip() { echo "package.deb: SKIPPED: $*"; exit 77; }
fail() { echo "package.deb: FAILED: $*"; exit 1; }

[ -f "$deb" ] || fail "no $deb; build it with: cmake --build --preset cli-release"
as_root=()
if [ "$(id -u)" != 0 ]; then
  sudo -n true 2>/dev/null || skip "installing a package needs root or sudo without a password"
  as_root=(sudo -n)
fi
installed() { dpkg-query -W -f='${Status}' kazanami-cli 2>/dev/null | grep -q ' installed$'; }
if dpkg-query -W -f='${Status}' kazanami-cli 2>/dev/null | grep -qv 'not-installed'; then
  skip "kazanami-cli is installed on this machine; the check would replace it and then remove it"
fi

# The package's own record and files.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = kazanami-cli ] || fail "package name $(field Package)"
[ "$(field Version)" = "$version" ] || fail "version $(field Version), not $version"
[ "$(basename "$deb")" = "kazanami-cli_${version}_$(field Architecture).deb" ] || fail "file name $(basename "$deb")"
depends=$(field Depends)
for dep in fonts-ipafont-gothic libc6 libstdc++6 libgif7 libpng16-16 libwebp7 libfreetype6 libfontconfig1 \
           libavcodec59 libavformat59 libswscale6 libavutil57; do
  tr ',' '\n' <<<"$depends" | awk '{print $1}' | grep -qxF "$dep" || fail "Depends lacks $dep: $depends"
done
files=(usr/bin/kazanami-cli usr/share/man/man1/kazanami-cli.1.gz
       usr/share/bash-completion/completions/kazanami-cli usr/share/kazanami-cli/skins/arcade.dll
       usr/share/doc/kazanami-cli/copyright usr/share/doc/kazanami-cli/examples/combos.txt)
held=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./||' | sort)
[ "$held" = "$(printf '%s\n' "${files[@]}" | sort)" ] || fail "the package holds:"$'\n'"$held"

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

# Used as installed: the README's render as a GIF, with the default and the sample skin.
[ "$(command -v kazanami-cli)" = /usr/bin/kazanami-cli ] || fail "kazanami-cli is not on the PATH"
for skin in "" /usr/share/kazanami-cli/skins/arcade.dll; do
  out="$tmp/fireball${skin:+-arcade}.gif"
  kazanami-cli render "$command" -o "$out" ${skin:+--skin "$skin"} || fail "render ${skin:-default}"
  [ "$(head -c 6 "$out")" = GIF89a ] || fail "$out is no GIF"
  frames=$(identify -format '%n\n' "$out" | head -n 1)
  [ "$frames" -gt 1 ] || fail "$out is not animated ($frames frame)"
done
cmp -s "$tmp/fireball.gif" "$tmp/fireball-arcade.gif" && fail "the sample skin changed nothing"
kazanami-cli render "$command" -o "$tmp/builtin-arcade.gif" --skin arcade -q || fail "render --skin arcade"
cmp -s "$tmp/builtin-arcade.gif" "$tmp/fireball-arcade.gif" || fail "--skin arcade is not the installed arcade.dll"
kazanami-cli sheet "$command" --skin arcade -o "$tmp/fireball-sheet.png" || fail "sheet"
# Videos through the FFmpeg libraries the package depends on.
kazanami-cli render "$command" -o "$tmp/fireball.mp4" --rate 60 -q || fail "render to MP4"
[ "$(head -c 8 "$tmp/fireball.mp4" | tail -c 4)" = ftyp ] || fail "the MP4 has no ftyp box"
kazanami-cli render "$command" -o "$tmp/fireball.webm" --transparent -q || fail "render to WebM"
cmp -s -n 4 <(printf '\x1a\x45\xdf\xa3') "$tmp/fireball.webm" || fail "the WebM is no Matroska file"
[ "$(head -c 4 "$tmp/fireball-sheet.png" | tail -c 3)" = PNG ] || fail "the sheet is no PNG"
page=$(man -w kazanami-cli) || fail "man does not find kazanami-cli (does dpkg here exclude /usr/share/man?)"
[ "$page" = /usr/share/man/man1/kazanami-cli.1.gz ] || fail "man finds $page"
# 79 columns: man-db keeps a formatted copy of a page read at 80 (under /var/cache/man, which
# the package's removal does not take away), and a later read shows that copy with its bold
# and underlining as overstrikes; those are taken out in any case.
shown=$(MANWIDTH=79 man -P cat kazanami-cli 2>/dev/null | sed 's/.\x08//g')
tr -s ' ' <<<"$shown" | grep -q 'Plays the command tick by tick' || fail "the man page does not read right"
for heading in 'check COMMAND' 'render COMMAND -o OUT' 'sheet COMMAND -o OUT'; do
  grep -q "^ *$heading\$" <<<"$shown" || fail "the man page does not read right: no $heading"
done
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
echo "package.deb: installed, used and removed: $(basename "$deb") (Depends: $depends)${added:+; also removed ${added[*]}}"
