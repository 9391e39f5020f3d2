#!/usr/bin/env bash
# Builds the browser build and serves it on this machine with its files precompressed;
# open the address it prints. PORT sets the port (8080 by default). Ctrl-C stops the server.
set -euo pipefail
cd "$(dirname "$0")/.."
port=${PORT:-8080}
scripts/build-web.sh
encodings="gzip"
ls build/web/site/hackmire-*.wasm.br >/dev/null 2>&1 && encodings="brotli and gzip"
echo "run-web: serving build/web/site ($encodings precompressed) on port $port; Ctrl-C stops it"
echo "Hackmire in the browser: http://127.0.0.1:$port/"
exec python3 scripts/web-server.py --port "$port" build/web/site
