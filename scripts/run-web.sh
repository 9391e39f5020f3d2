#!/usr/bin/env bash
# Builds the browser build and serves it on this machine; open the address it
# prints (PORT=8080 by default). Ctrl-C stops the server.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build-web.sh >/dev/null
port=${PORT:-8080}
echo "Hackmire in the browser: http://127.0.0.1:$port/hackmire.html"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build/web
