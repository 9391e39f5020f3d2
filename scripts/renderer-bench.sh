#!/usr/bin/env bash
# The frame work of the two ways a window draws, side by side on this machine: the GPU renderer
# and the game's own software renderer, each playing the same seeded bot game in a window under
# Xvfb (whose OpenGL is llvmpipe, drawn by the processor) or on $DISPLAY when BENCH_DISPLAY=1.
# Each line: the renderer the game chose, its work a frame (mean, median, 95th percentile) and
# the processor time of the whole run.
#
# usage: scripts/renderer-bench.sh [GAME_BINARY] [WxH ...]   (default build/test/hackmire, 1280x720)
set -euo pipefail
caller=$PWD
cd "$(dirname "$0")/.."
game=${1:-build/test/hackmire}
case $game in /*) ;; *) game=$caller/$game ;; esac
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1280x720)
frames=${BENCH_FRAMES:-1200}
[ -x "$game" ] || { echo "renderer-bench: no game at $game" >&2; exit 1; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
run() {
  local size=$1 choice=$2
  local log=$out/$size-$choice.log
  local start=(env SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 "$game" --renderer "$choice" --size "$size"
               --autoplay --seed 4 --frames "$frames" --prefs "$out/prefs-$choice.sqlite" --verbose)
  if [ "${BENCH_DISPLAY:-0}" = 1 ]; then
    /usr/bin/time -f 'cpu %U %S' -o "$out/time" "${start[@]}" >"$log" 2>&1
  else
    xvfb-run -a -s "-screen 0 $(echo "$size" | tr x ' ' | awk '{print $1+64 "x" $2+64}')x24" \
      /usr/bin/time -f 'cpu %U %S' -o "$out/time" "${start[@]}" >"$log" 2>&1
  fi
  local chose work cpu
  chose=$(grep -m1 'hackmire: renderer: ' "$log" | sed 's/^hackmire: renderer: //')
  work=$(grep -m1 'hackmire: frame work: ' "$log" | sed 's/^hackmire: frame work: //')
  cpu=$(awk '{printf "%.1f s", $2 + $3}' "$out/time")
  printf '%-10s %-9s %-70s cpu %s\n' "$size" "$choice" "$work" "$cpu"
  echo "           chose: $chose"
}
for size in "${sizes[@]}"; do
  for choice in gpu software auto; do run "$size" "$choice"; done
done
