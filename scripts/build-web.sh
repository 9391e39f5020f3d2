#!/usr/bin/env bash
# Builds the browser build into build/web (hackmire.html, .js, .wasm, .data),
# making its libraries first when they are missing.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build-web-deps.sh
export NODE_PATH=/usr/share/nodejs
emcmake cmake --preset web >build/web-configure.log 2>&1 || { tail -n 30 build/web-configure.log >&2; exit 1; }
cmake --build --preset web -j "$(nproc)"
