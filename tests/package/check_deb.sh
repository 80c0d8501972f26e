#!/usr/bin/env bash
# The Debian package checked without installing it, so any user can run it and the system is
# left as it was: its record (name, version, architecture, Depends, Maintainer, a Description
# naming every subcommand), exactly its files with Debian's owners and modes, and its
# contents unpacked into a temporary folder and used from there (a GIF rendered with the
# packaged skin, a sheet drawn, the man page read, the completion loaded).
#   check_deb.sh PACKAGE.deb VERSION
set -euo pipefail
deb=$(realpath "$1")
version=$2
# The README's render command.
command='"Fireball" (A1) #FF8000 "Hadoken!" 2 3 6+A [30] _ 5a [20]'

fail() { echo "package.deb: FAILED: $*"; exit 1; }
[ -f "$deb" ] || fail "no $deb; build it with: cmake --build --preset cli-release"

# The package's own record.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = kazanami-cli ] || fail "package name $(field Package)"
[ "$(field Version)" = "$version" ] || fail "version $(field Version), not $version"
[ "$(basename "$deb")" = "kazanami-cli_${version}_$(field Architecture).deb" ] || fail "file name $(basename "$deb")"
depends=$(field Depends)
for dep in fonts-ipafont-gothic libc6 libstdc++6 libgif7 libpng16-16 libwebp7 libfreetype6 libfontconfig1 \
           libavcodec59 libavformat59 libswscale6 libavutil57; do
  tr ',' '\n' <<<"$depends" | awk '{print $1}' | grep -qxF "$dep" || fail "Depends lacks $dep: $depends"
done
grep -qE '^[^<>]+ <[^@<> ]+@[^@<> ]+\.[^@<> ]+>$' <<<"$(field Maintainer)" || fail "Maintainer is not 'Name <address>': $(field Maintainer)"

# Exactly these files, root's, the program executable and everything else read-only data: the
# sample skin and the game panels beside it among them.
skins=(arcade sf6 sf6-modern tekken anime snk numbered)
games=(sf6 sf6-modern tekken anime snk)
doc=usr/share/doc/kazanami-cli
files=(usr/bin/kazanami-cli usr/share/man/man1/kazanami-cli.1.gz
       usr/share/bash-completion/completions/kazanami-cli "$doc/copyright" "$doc/changelog.gz"
       "$doc/notation.md.gz" "$doc/skins.md.gz" "$doc/examples/combos.txt")
for s in "${skins[@]}"; do files+=("usr/share/kazanami-cli/skins/$s.dll"); done
for g in "${games[@]}"; do files+=("$doc/examples/notation-$g.txt"); done
listing=$(dpkg-deb -c "$deb")
held=$(awk '$1 !~ /^d/ {print $6}' <<<"$listing" | sed 's|^\./||' | sort)
[ "$held" = "$(printf '%s\n' "${files[@]}" | sort)" ] || fail "the package holds:"$'\n'"$held"
odd=$(awk '$2 != "root/root" || ($1 ~ /^d/ && $1 != "drwxr-xr-x") ||
           ($6 == "./usr/bin/kazanami-cli" && $1 != "-rwxr-xr-x") ||
           ($1 ~ /^-/ && $6 != "./usr/bin/kazanami-cli" && $1 != "-rw-r--r--")' <<<"$listing")
[ -z "$odd" ] || fail "owners or modes:"$'\n'"$odd"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
dpkg-deb -x "$deb" "$tmp/root"
program="$tmp/root/usr/bin/kazanami-cli"
entry=$(zcat "$tmp/root/usr/share/doc/kazanami-cli/changelog.gz" | sed -n 1p)
[ "${entry%% *}" = kazanami-cli ] && grep -qF " ($version) " <<<"$entry" || fail "the changelog's first entry is not $version: $entry"

# The Description names what the program does: each subcommand its --help lists.
description=$(field Description)
mapfile -t subcommands < <("$program" --help | sed -n 's/^  kazanami-cli \([a-z][a-z-]*\)\( .*\)\?$/\1/p' | sort -u)
((${#subcommands[@]})) || fail "--help lists no subcommand"
for sub in "${subcommands[@]}"; do
  grep -qw -- "$sub" <<<"$description" || fail "the Description does not name $sub:"$'\n'"$description"
done

# Used from the unpacked files: the README's render with the default and the packaged skin.
skin="$tmp/root/usr/share/kazanami-cli/skins/arcade.dll"
"$program" render "$command" -o "$tmp/default.gif" -q || fail "render"
"$program" render "$command" -o "$tmp/arcade.gif" --skin "$skin" -q || fail "render --skin arcade.dll"
for out in "$tmp/default.gif" "$tmp/arcade.gif"; do
  [ "$(head -c 6 "$out")" = GIF89a ] || fail "$out is no GIF"
  frames=$(identify -format '%n\n' "$out" | head -n 1)
  [ "$frames" -gt 1 ] || fail "$out is not animated ($frames frame)"
done
cmp -s "$tmp/default.gif" "$tmp/arcade.gif" && fail "the packaged skin changed nothing"
# Each built-in skin is the packaged file of its name.
for s in "${skins[@]}"; do
  "$program" render "$command" -o "$tmp/builtin-$s.gif" --skin "$s" -q || fail "render --skin $s"
  "$program" render "$command" -o "$tmp/file-$s.gif" --skin "$tmp/root/usr/share/kazanami-cli/skins/$s.dll" -q ||
    fail "render --skin $s.dll"
  cmp -s "$tmp/builtin-$s.gif" "$tmp/file-$s.gif" || fail "--skin $s is not the packaged $s.dll"
done
"$program" sheet "$command" --skin arcade -o "$tmp/sheet.png" -q || fail "sheet"
[ "$(head -c 4 "$tmp/sheet.png" | tail -c 3)" = PNG ] || fail "the sheet is no PNG"
# Videos through the FFmpeg libraries the package depends on.
"$program" render "$command" -o "$tmp/fireball.mp4" --rate 60 -q || fail "render to MP4"
[ "$(head -c 8 "$tmp/fireball.mp4" | tail -c 4)" = ftyp ] || fail "the MP4 has no ftyp box"
"$program" render "$command" -o "$tmp/fireball.webm" --transparent -q || fail "render to WebM"
cmp -s -n 4 <(printf '\x1a\x45\xdf\xa3') "$tmp/fireball.webm" || fail "the WebM is no Matroska file"
shown=$(MANWIDTH=79 man -l -P cat "$tmp/root/usr/share/man/man1/kazanami-cli.1.gz" 2>/dev/null | sed 's/.\x08//g')
tr -s ' ' <<<"$shown" | grep -q 'Plays the command tick by tick' || fail "the man page does not read right"
for heading in 'check COMMAND' 'render COMMAND -o OUT' 'sheet COMMAND -o OUT'; do
  grep -q "^ *$heading\$" <<<"$shown" || fail "the man page does not read right: no $heading"
done
# Its sections, SEE ALSO last, naming the documents the package holds; the notation document
# (the game profiles' format) reads as it was written.
sections=$(grep -E '^[A-Z][A-Z ]+$' <<<"$shown" | tr '\n' ,)
[ "$sections" = "NAME,SYNOPSIS,DESCRIPTION,PROFILES,OPTIONS,EXIT STATUS,EXAMPLES,SEE ALSO," ] ||
  fail "the man page's sections are $sections"
see_also=$(sed -n '/^SEE ALSO$/,$p' <<<"$shown")
for named in "$doc/notation.md.gz" "$doc/skins.md.gz" "$doc/examples/"; do
  grep -qF "/$named" <<<"$see_also" || fail "SEE ALSO does not name /$named"
  [ -e "$tmp/root/$named" ] || fail "SEE ALSO names /$named, which the package lacks"
done
zcat "$tmp/root/$doc/notation.md.gz" | grep -q '^## Game profiles$' || fail "notation.md.gz has no Game profiles section"
"$program" --help | grep -qF "/$doc/notation.md.gz" || fail "--help does not point to /$doc/notation.md.gz"
# The notation examples translate for their games, each line a command.
for g in "${games[@]}"; do
  lines=$(grep -c . "$tmp/root/$doc/examples/notation-$g.txt")
  made=$("$program" translate --game "$g" -f "$tmp/root/$doc/examples/notation-$g.txt" 2>/dev/null | grep -c '^"') ||
    fail "translate --game $g -f notation-$g.txt"
  [ "$made" = "$lines" ] || fail "notation-$g.txt: $made commands for $lines lines"
done
offered=$(bash -c 'source "$1"; COMP_WORDS=(kazanami-cli ren); COMP_CWORD=1; _kazanami_cli; echo "${COMPREPLY[*]}"' \
  _ "$tmp/root/usr/share/bash-completion/completions/kazanami-cli")
[ "$offered" = render ] || fail "the bash completion offers '$offered'"
echo "package.deb: $(basename "$deb"): record, ${#files[@]} files and their use unpacked all right (Depends: $depends)"
