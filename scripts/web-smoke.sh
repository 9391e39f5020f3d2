#!/usr/bin/env bash
# Builds the browser build and plays it in headless Chromium: the page's own
# screenshot of a seeded, scripted run must match the desktop headless one,
# the swipe must score, a reload must keep the stored career, and a second tab
# must wait for the first.
#
# It also checks the installable web app: the manifest parses and is linked, the service
# worker registers and controls the page, a reload with the network off starts the game
# with its saves, the "turn sideways" cover pauses the round, and a download shows its
# progress and, when it fails, a retry that works.
#
# usage: scripts/web-smoke.sh [DESKTOP_BINARY]   (default: build/test/hackmire, built when missing)
set -euo pipefail
caller=$PWD
cd "$(dirname "$0")/.."
mkdir -p build
if [ $# -ge 1 ]; then
  case $1 in
    /*) desktop=$1 ;;
    *) desktop=$caller/$1 ;;
  esac
else
  desktop=$PWD/build/test/hackmire
  if [ ! -x "$desktop" ]; then
    echo "web smoke: building the desktop game in build/test first"
    scripts/setup.sh
    cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DHACKMIRE_SANITIZE=ON -DHACKMIRE_WERROR=ON >/dev/null
    SDL_VIDEODRIVER=offscreen cmake --build build/test -j "${HACKMIRE_JOBS:-$(nproc)}" --target hackmire
  fi
fi
[ -x "$desktop" ] || { echo "web smoke: no desktop binary at $desktop" >&2; exit 1; }

need=(chromium npm python3)
missing=()
for p in "${need[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || command -v "$p" >/dev/null || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages: ${missing[*]}; run: sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
  DEBIAN_FRONTEND=noninteractive apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

echo "web smoke: building the page (log: build/web-build.log)"
DESKTOP_BUILD=$(dirname "$desktop") scripts/build-web.sh >build/web-build.log 2>&1 || { tail -n 30 build/web-build.log >&2; exit 1; }

# The driver, from npm once; the browser is the system's (none is downloaded).
smoke=build/web-smoke
mkdir -p "$smoke"
if [ ! -d "$smoke/node_modules/puppeteer-core" ]; then
  cp tests/web/package.json "$smoke/"
  (cd "$smoke" && PUPPETEER_SKIP_DOWNLOAD=1 npm install --no-audit --no-fund --silent) ||
    { echo "web smoke: npm install of puppeteer-core failed" >&2; exit 1; }
fi
cp tests/web/smoke.mjs tests/web/browser.mjs "$smoke/"

out=$(mktemp -d)
[ -n "${WEB_SMOKE_KEEP:-}" ] && echo "web smoke: files kept in $out"
trap 'kill "$server" 2>/dev/null || true; [ -n "${WEB_SMOKE_KEEP:-}" ] || rm -rf "$out"' EXIT

shot_frame=120
args=(--headless --size 960x540 --frames 150 --seed 7 --scene 1)
# A headless run keeps a throwaway store unless told where the saves are: the page's own.
career=(--headless --size 960x540 --frames 2600 --seed 7 --scene 1 --prefs /saves/prefs.sqlite)
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$desktop" "${args[@]}" --prefs "$out/desktop.sqlite" \
  --script tests/web/swipe.txt --screenshot "$out/desktop.png@$shot_frame" --state-out "$out/desktop.json" \
  >"$out/desktop.log" 2>&1 || { cat "$out/desktop.log" >&2; exit 1; }

# A career past its first game, whose lesson would hold off the round's rhythm and its game
# over: the store the runs that need those start from, on the desktop and in the page. The
# page's SQLite has no shared memory, so the copy leaves WAL mode for a rollback journal.
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$desktop" --headless --size 844x390 --seed 7 --frames 3000 --scene 1 \
  --prefs "$out/seasoned.sqlite" --script tests/web/seasoned.txt >"$out/seasoned.log" 2>&1 || { cat "$out/seasoned.log" >&2; exit 1; }
python3 -c 'import sqlite3, sys; c = sqlite3.connect(sys.argv[1]); c.execute("PRAGMA journal_mode=DELETE"); c.close()' "$out/seasoned.sqlite"

# The app's folder deployed as a host would have it, with the tests' page (which takes every
# option from its address) and the files the page fetches over http beside it.
served=$out/site
mkdir -p "$served/smoke-files"
cp -a build/web/site/. "$served/"
cp build/web/hackmire-test.html "$served/"
cp "$(dirname "$desktop")/promo.zip" "$served/smoke-files/promo.zip"

# A free port on the loopback address, then the page's files served from it.
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 scripts/web-server.py --port "$port" --quiet "$served" >"$out/http.log" 2>&1 &
server=$!
for _ in $(seq 50); do
  python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/hackmire.html')" 2>/dev/null && break
  sleep 0.1
done

json() { python3 -c 'import json,sys; print(json.dumps(sys.argv[1:]))' "$@"; }
WEB_SMOKE_OUT=$out WEB_SMOKE_ARGS=$(json "${args[@]}") WEB_SMOKE_SCRIPT=tests/web/swipe.txt \
WEB_SMOKE_SHOT_FRAME=$shot_frame WEB_SMOKE_DESKTOP=$desktop WEB_SMOKE_SEASONED=$out/seasoned.sqlite WEB_SMOKE_SERVED=$served WEB_SMOKE_CAREER_ARGS=$(json "${career[@]}") \
WEB_SMOKE_CAREER_SCRIPT=tests/web/career.txt WEB_SMOKE_BUSY_SCRIPT=tests/web/busy.txt WEB_SMOKE_SERVER_PID=$server \
  timeout 600 node "$smoke/smoke.mjs" "http://127.0.0.1:$port/hackmire-test.html" "$out/desktop.png" "$out/desktop.json"
