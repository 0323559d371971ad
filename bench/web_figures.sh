#!/usr/bin/env bash
# The page's figures: its download size gzipped, and in headless Chromium (no GPU) the time
# to its first frame from a local server and the game's frame statistics.
#   bench/web_figures.sh SITE_DIR [SECONDS]
# SITE_DIR is build-web/site of `cmake --preset web`; SECONDS of the title screen for the
# frame statistics (30 unless given). Needs Debian's chromium and playwright-core from npm:
# NODE_PATH names the node_modules folder that has it.
set -euo pipefail
site=$(realpath "$1")
seconds=${2:-30}
total=0
for f in "$site"/*.html "$site"/*.js "$site"/*.css "$site"/*.webmanifest "$site"/*.png \
         "$site"/pekorin.wasm "$site"/pekorin.data; do
  size=$(gzip -9c "$f" | wc -c)
  total=$((total + size))
  printf '%-22s %9d bytes, %9d gzipped\n' "$(basename "$f")" "$(stat -c %s "$f")" "$size"
done
awk -v t="$total" 'BEGIN { printf "download, gzipped: %d bytes (%.2f MB)\n", t, t / 1048576 }'

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server --bind 127.0.0.1 --directory "$site" "$port" >/dev/null 2>&1 &
server=$!
trap 'kill $server 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  python3 -c "import urllib.request as u; u.urlopen('http://127.0.0.1:$port/')" 2>/dev/null && break
  sleep 0.1
done
node "$(dirname "$0")/web_figures.js" "http://127.0.0.1:$port/index.html" "$seconds"
