#!/usr/bin/env bash
# Compares the browser build's optimisation choices in one run: -O3, -Os and -Oz, and -Oz
# with a further wasm-opt pass, each a build of its own under build/web-opt/, their wasm's
# size (raw, gzip, brotli) and the same busy play (tests/web/busy.txt at 1280x720) in the
# system's headless Chromium, the variants taking turns for several rounds. A benchmark:
# scripts/test.sh does not run it. Prints "name: value" lines.
#
# usage: scripts/web-opt-bench.sh [ROUNDS]   (default 3)
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-3}
jobs=${HACKMIRE_JOBS:-$(nproc)}

# The page build first: it makes the libraries and finds the desktop build for the bundle.
scripts/build-web.sh >&2
promo=$(sed -n 's/^HACKMIRE_PROMO_BUNDLE:FILEPATH=//p' build/web/CMakeCache.txt)
icons=$(sed -n 's/^HACKMIRE_ICON_DIR:PATH=//p' build/web/CMakeCache.txt)

export NODE_PATH=/usr/share/nodejs
variants=(O3 Os Oz Oz-wasm-opt)
mkdir -p build/web-opt
for v in "${variants[@]}"; do
  case $v in
    O3) opt=-O3 wasm="" ;;
    Os) opt=-Os wasm="" ;;
    Oz) opt=-Oz wasm="" ;;
    Oz-wasm-opt) opt=-Oz wasm="-Oz --converge" ;;
  esac
  dir=build/web-opt/$v
  echo "web-opt-bench: building $v in $dir" >&2
  emcmake cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DHACKMIRE_TESTS=OFF -DHACKMIRE_BENCH=OFF \
    -DHACKMIRE_WEB_OPT="$opt" -DHACKMIRE_WASM_OPT="$wasm" -DHACKMIRE_PROMO_BUNDLE="$promo" \
    -DHACKMIRE_ICON_DIR="$icons" >"$dir.log" 2>&1 || { tail -n 30 "$dir.log" >&2; exit 1; }
  cmake --build "$dir" -j "$jobs" --target hackmire_page >>"$dir.log" 2>&1 || { tail -n 30 "$dir.log" >&2; exit 1; }
done

smoke=build/web-smoke
if [ ! -d "$smoke/node_modules/puppeteer-core" ]; then
  mkdir -p "$smoke" && cp tests/web/package.json "$smoke/"
  (cd "$smoke" && PUPPETEER_SKIP_DOWNLOAD=1 npm install --no-audit --no-fund --silent)
fi
cp tests/web/optbench.mjs tests/web/browser.mjs "$smoke/"

port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
# Each variant's app folder with the tests' page beside it, which takes the bench's options.
rm -rf build/web-opt/served
for v in "${variants[@]}"; do
  mkdir -p "build/web-opt/served/$v"
  cp -a "build/web-opt/$v/site/." "build/web-opt/$v/hackmire-test.html" "build/web-opt/served/$v/"
done
python3 scripts/web-server.py --port "$port" --quiet build/web-opt/served >/dev/null 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/O3/hackmire-test.html')" 2>/dev/null && break
  sleep 0.1
done

for v in "${variants[@]}"; do
  wasm=$(ls build/web-opt/$v/site/hackmire-*.wasm)
  echo "${v}_wasm_mb: $(stat -c %s "$wasm" | awk '{printf "%.2f", $1 / 1e6}')"
  echo "${v}_wasm_gzip_mb: $(stat -c %s "$wasm.gz" | awk '{printf "%.2f", $1 / 1e6}')"
  [ -f "$wasm.br" ] && echo "${v}_wasm_brotli_mb: $(stat -c %s "$wasm.br" | awk '{printf "%.2f", $1 / 1e6}')"
done
node "$smoke/optbench.mjs" "http://127.0.0.1:$port" "$rounds" "${variants[@]}"
