#!/usr/bin/env bash
# Audits the browser build's first load as a phone on a mobile network sees it: builds the
# page, serves it as scripts/run-web.sh does, runs Lighthouse (pinned, from npm) in the
# system's Chromium with its mobile form factor and simulated slow-4G throttling, and prints
# the four category scores and the load's figures as "name: value" lines. A benchmark, not a
# test: scripts/test.sh does not run it and no test asserts its figures.
#
# The machine's other work moves the figures from run to run, so it runs Lighthouse several
# times (WEB_AUDIT_RUNS, 3 by default) and prints each figure's median.
#
# WEB_AUDIT_SITE names a page already laid out (another checkout's build/web/site, say) to audit
# instead of building this tree's: two builds audited in turn on the same machine in the same
# minutes compare, where figures from different hours do not.
#
# The phone is held sideways, as the game is played: Lighthouse's own phone (412x823, pixel
# ratio 1.75) turned, 823x412. WEB_AUDIT_HELD=upright holds it upright instead, where the page
# shows its "turn sideways" cover. WEB_AUDIT_FLAGS adds Lighthouse flags.
#
# usage: scripts/web-audit.sh [FOLDER_FOR_THE_LIGHTHOUSE_REPORTS]
set -euo pipefail
caller=$PWD
cd "$(dirname "$0")/.."
keep=${1:-}
[ -z "$keep" ] || case $keep in /*) ;; *) keep=$caller/$keep ;; esac
runs=${WEB_AUDIT_RUNS:-3}
case ${WEB_AUDIT_HELD:-sideways} in
  sideways) held="--screenEmulation.width=823 --screenEmulation.height=412" ;;
  upright) held="" ;;
  *) echo "web-audit: WEB_AUDIT_HELD is sideways or upright, not ${WEB_AUDIT_HELD}" >&2; exit 2 ;;
esac

site=build/web/site
if [ -n "${WEB_AUDIT_SITE:-}" ]; then
  case $WEB_AUDIT_SITE in /*) site=$WEB_AUDIT_SITE ;; *) site=$caller/$WEB_AUDIT_SITE ;; esac
  [ -f "$site/hackmire.html" ] || { echo "web-audit: no hackmire.html in $site" >&2; exit 1; }
else
  scripts/build-web.sh >&2
fi

audit=build/web-audit
mkdir -p "$audit"
if [ ! -x "$audit/node_modules/.bin/lighthouse" ] || ! cmp -s tests/web/audit/package.json "$audit/package.json"; then
  echo "web-audit: installing Lighthouse from npm into $audit" >&2
  cp tests/web/audit/package.json "$audit/"
  (cd "$audit" && npm install --no-audit --no-fund --silent) || { echo "web-audit: npm install of lighthouse failed" >&2; exit 1; }
fi

port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 scripts/web-server.py --port "$port" --quiet "$site" &
server=$!
out=$(mktemp -d)
trap 'kill "$server" 2>/dev/null || true; rm -rf "$out"' EXIT
for _ in $(seq 50); do
  python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/hackmire.html')" 2>/dev/null && break
  sleep 0.1
done

# The browser is the system's; chrome-launcher gives it a new, empty profile folder. The
# sandbox needs a user namespace that root does not get, so only root goes without it.
flags="--headless=new --disable-gpu --disable-quic --no-first-run --disable-background-networking"
flags+=" --disable-component-update --disable-sync"
[ "$(id -u)" -ne 0 ] || flags+=" --no-sandbox"
echo "web-audit: Lighthouse $(node -p "require('./$audit/node_modules/lighthouse/package.json').version") on http://127.0.0.1:$port/hackmire.html, the phone held ${WEB_AUDIT_HELD:-sideways}" >&2
for run in $(seq "$runs"); do
  echo "web-audit: run $run of $runs" >&2
  CHROME_PATH=${CHROMIUM:-/usr/bin/chromium} "$audit/node_modules/.bin/lighthouse" "http://127.0.0.1:$port/hackmire.html" \
    --quiet --output=json --output-path="$out/report-$run.json" --chrome-flags="$flags" \
    --only-categories=performance,accessibility,best-practices,seo --form-factor=mobile --throttling-method=simulate \
    $held ${WEB_AUDIT_FLAGS:-} \
    || { echo "web-audit: lighthouse failed" >&2; exit 1; }
done
if [ -n "$keep" ]; then
  mkdir -p "$keep" && cp "$out"/report-*.json "$keep/"
fi
node tests/web/audit/summary.mjs "$out"/report-*.json
