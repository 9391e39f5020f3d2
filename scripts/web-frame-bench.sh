#!/usr/bin/env bash
# Times the page's animation frames on a phone held sideways in the system's headless Chromium
# (tests/web/framebench.mjs): each page given takes its turn, a fresh page each round, while the
# bot plays. Prints "name: value" lines per page, named by its folder: the frame rate, the
# median and 99th percentile frame, the canvas's backing store, the page's own split of a frame
# (step, drawing calls, present) and the share of frames shown. A benchmark: scripts/test.sh
# does not run it. The machine's load moves the figures: it is printed first.
#
# usage: scripts/web-frame-bench.sh [ROUNDS] [SECONDS] [SITE_FOLDER...]
#   (default 3 rounds of 10 s, build/web/site; FRAME_BENCH_SCREEN=844x390@3 sets the screen)
set -euo pipefail
caller=$PWD
cd "$(dirname "$0")/.."
rounds=${1:-3}
seconds=${2:-10}
shift $(( $# < 2 ? $# : 2 ))
sites=("$@")
[ ${#sites[@]} -gt 0 ] || sites=(build/web/site)

smoke=build/web-smoke
if [ ! -d "$smoke/node_modules/puppeteer-core" ]; then
  mkdir -p "$smoke" && cp tests/web/package.json "$smoke/"
  (cd "$smoke" && PUPPETEER_SKIP_DOWNLOAD=1 npm install --no-audit --no-fund --silent)
fi
cp tests/web/framebench.mjs "$smoke/"

# The pages side by side under one server, each in a folder of its own (copies: the server
# serves no links).
served=$(mktemp -d)
names=()
for site in "${sites[@]}"; do
  case $site in /*) ;; *) site=$caller/$site ;; esac
  [ -f "$site/hackmire.html" ] || { echo "web-frame-bench: no hackmire.html in $site" >&2; exit 1; }
  name=$(basename "$(dirname "$site")")-$(basename "$site")
  cp -r "$site" "$served/$name"
  names+=("$name")
done
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 scripts/web-server.py --port "$port" --quiet "$served" >/dev/null 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true; rm -rf "$served"' EXIT
for _ in $(seq 50); do
  python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/${names[0]}/hackmire.html')" 2>/dev/null && break
  sleep 0.1
done
echo "load_average: $(cut -d' ' -f1-3 /proc/loadavg)"
node "$smoke/framebench.mjs" "http://127.0.0.1:$port" "$rounds" "$seconds" "${names[@]}"
echo "load_average_after: $(cut -d' ' -f1-3 /proc/loadavg)"
