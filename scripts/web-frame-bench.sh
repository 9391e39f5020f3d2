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
driver=framebench.mjs
. scripts/web-bench-sites.sh
echo "load_average: $(cut -d' ' -f1-3 /proc/loadavg)"
node "$smoke/framebench.mjs" "http://127.0.0.1:$port" "$rounds" "$seconds" "${names[@]}"
echo "load_average_after: $(cut -d' ' -f1-3 /proc/loadavg)"
