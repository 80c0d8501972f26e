#!/usr/bin/env bash
# Installs every Debian package the project needs, the Japanese locale that Wine needs for
# Japanese file names, and the web page's npm packages (each into its own folder's
# node_modules, exactly as its committed package-lock.json says). Safe to run again: it does
# nothing when all is there.
set -euo pipefail

packages=(
  cmake g++ clang clang-format clang-tidy libclang-rt-14-dev googletest libbenchmark-dev pkg-config
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-x86-64-dev binutils-mingw-w64-x86-64
  wine64 fonts-wine xvfb xdotool xclip imagemagick fonts-ipafont-gothic fonts-morisawa-bizud-gothic locales python3
  libgif-dev libwebp-dev libpng-dev libfreetype-dev libfontconfig-dev
  libavcodec-dev libavformat-dev libswscale-dev libavutil-dev
  dpkg-dev file man-db lintian openbox x11-utils
  emscripten node-acorn chromium black flake8
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
# npm: Debian's package, unless an npm is there already (a Node.js from elsewhere brings its
# own, and its package refuses Debian's npm beside it).
command -v npm >/dev/null || missing+=(npm)

sudo_cmd=()
[ "$(id -u)" = 0 ] || sudo_cmd=(sudo)

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

if ! locale -a 2>/dev/null | grep -qi '^ja_JP\.utf-\?8$'; then
  echo "setup: generating the ja_JP.UTF-8 locale"
  "${sudo_cmd[@]}" localedef -i ja_JP -f UTF-8 ja_JP.UTF-8
fi

# npm packages of the web page (src/web: the GIF encoder it vendors) and of its browser tests
# (tests/web: playwright-core, which drives Debian's chromium and downloads no browser).
# A folder is installed again only when its lock file changed since the last install.
for dir in src/web tests/web; do
  folder="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/$dir"
  [ -f "$folder/package-lock.json" ] || continue
  stamp="$folder/node_modules/.package-lock.json"
  if [ ! -f "$stamp" ] || [ "$folder/package-lock.json" -nt "$stamp" ]; then
    echo "setup: installing the npm packages of $dir"
    (cd "$folder" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --ignore-scripts >/dev/null) ||
      { echo "setup: npm ci failed in $dir"; exit 1; }
  fi
done
