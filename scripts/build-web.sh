#!/usr/bin/env bash
# Builds the browser build into build/web (hackmire.html, .js, .wasm, .data),
# making its libraries first when they are missing. The page packs the
# promotion bundle a desktop build draws: DESKTOP_BUILD names that build's
# folder (default build/host, made here when missing).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build-web-deps.sh
host=${DESKTOP_BUILD:-build/host}
if [ ! -f "$host/promo.zip" ]; then
  scripts/setup.sh
  cmake -S . -B "$host" -G Ninja -DCMAKE_BUILD_TYPE=Release -DHACKMIRE_TESTS=OFF -DHACKMIRE_BENCH=OFF >/dev/null
  cmake --build "$host" -j "$(nproc)" --target promo_bundle
fi
export NODE_PATH=/usr/share/nodejs
emcmake cmake --preset web -DHACKMIRE_PROMO_BUNDLE="$PWD/$host/promo.zip" >build/web-configure.log 2>&1 ||
  { tail -n 30 build/web-configure.log >&2; exit 1; }
cmake --build --preset web -j "$(nproc)"
