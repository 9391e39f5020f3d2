#!/usr/bin/env bash
# Times a first visit's start on a slow phone held sideways, in the system's headless Chromium
# (tests/web/startbench.mjs): each page given takes its turn, a fresh browser context each round
# (nothing cached), under Chromium's throttling at Lighthouse's simulated slow 4G and four times
# slower processor. Prints "name: value" lines per page, named by its folder: the first game
# frame after navigation (median and each run) and the bytes transferred before it. A benchmark:
# scripts/test.sh does not run it. The machine's load moves the figures: it is printed first.
#
# usage: scripts/web-start-bench.sh [ROUNDS] [SITE_FOLDER...]
#   (default 3 rounds, build/web/site; START_BENCH_SCREEN=844x390@1.75 sets the screen)
set -euo pipefail
caller=$PWD
cd "$(dirname "$0")/.."
rounds=${1:-3}
shift $(( $# < 1 ? $# : 1 ))
sites=("$@")
[ ${#sites[@]} -gt 0 ] || sites=(build/web/site)
smoke=build/web-smoke
driver=startbench.mjs
. scripts/web-bench-sites.sh
echo "load_average: $(cut -d' ' -f1-3 /proc/loadavg)"
node "$smoke/startbench.mjs" "http://127.0.0.1:$port" "$rounds" "${names[@]}"
echo "load_average_after: $(cut -d' ' -f1-3 /proc/loadavg)"
