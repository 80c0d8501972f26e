#!/usr/bin/env bash
# Builds the web page (the web preset: emscripten) and serves its folder, build/web/site, on
# 127.0.0.1 as a static host does (the build's gzip copies to browsers that take them; see
# src/web/serve.py), printing the address. KAZANAMI_WEB_PORT chooses the port (default 8080).
# Ctrl+C stops the server.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
bash tools/setup.sh
cmake --preset web >/dev/null
cmake --build --preset web -j "$(nproc)" >build/web-build.log 2>&1 || { tail -n 40 build/web-build.log; exit 1; }
port=${KAZANAMI_WEB_PORT:-8080}
echo "Kazanami on the web (the folder build/web/site; Ctrl+C stops):"
exec python3 src/web/serve.py build/web/site "$port"
