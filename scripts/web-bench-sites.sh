# Sourced by the page's benchmarks: serves the site folders given in "${sites[@]}" (relative to
# $caller) side by side under one local server, each in a folder of its own, and sets $port and
# "${names[@]}" (the folders' names under it). The driver script, and browser.mjs that it imports,
# are copied beside the npm packages in $smoke. Needs $caller, $smoke and the driver's name in $driver.
if [ ! -d "$smoke/node_modules/puppeteer-core" ]; then
  mkdir -p "$smoke" && cp tests/web/package.json "$smoke/"
  (cd "$smoke" && PUPPETEER_SKIP_DOWNLOAD=1 npm install --no-audit --no-fund --silent)
fi
cp "tests/web/$driver" tests/web/browser.mjs "$smoke/"

# Copies, since the server serves no links.
served=$(mktemp -d)
names=()
for site in "${sites[@]}"; do
  case $site in /*) ;; *) site=$caller/$site ;; esac
  [ -f "$site/hackmire.html" ] || { echo "$(basename "$0"): no hackmire.html in $site" >&2; exit 1; }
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
