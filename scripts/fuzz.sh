#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/targets with clang (ASan and UBSan on) and runs every
# target at once for SECONDS (default 60) each, seeded from fuzz/corpus/<target>/. New inputs
# gather in build/fuzz/corpus/<target>/; a finding is kept in build/fuzz/findings/<target>/
# and fails the run. Add a finding to fuzz/corpus/<target>/ once mended: the test suite
# replays those files, so it stays mended.
#
#   scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/jobs.sh
seconds=${1:-60}
case "$seconds" in ''|*[!0-9]*) echo "usage: scripts/fuzz.sh [SECONDS]" >&2; exit 2;; esac

scripts/setup.sh --fuzz
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DHACKMIRE_FUZZ=ON -DHACKMIRE_TESTS=OFF -DHACKMIRE_BENCH=OFF >/dev/null
targets=()
for src in fuzz/targets/*_fuzz.cpp; do targets+=("$(basename "$src" .cpp)"); done
cmake --build build/fuzz -j "$hackmire_jobs" --target "${targets[@]}"

export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
# A leak found at exit is a finding too, and a hung input is one after 10 s.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1} UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
pids=()
for target in "${targets[@]}"; do
  name=${target%_fuzz}
  mkdir -p "build/fuzz/corpus/$name" "build/fuzz/findings/$name"
  build/fuzz/"$target" -max_total_time="$seconds" -print_final_stats=1 -timeout=10 -rss_limit_mb=4096 \
    -artifact_prefix="build/fuzz/findings/$name/" "build/fuzz/corpus/$name" "fuzz/corpus/$name" \
    >"build/fuzz/$name.log" 2>&1 &
  pids+=($!)
done

failed=0
total=0
for i in "${!targets[@]}"; do
  name=${targets[$i]%_fuzz}
  if ! wait "${pids[$i]}"; then
    failed=$((failed + 1))
    echo "fuzz: $name found a problem (build/fuzz/$name.log, build/fuzz/findings/$name/):" >&2
    grep -m 3 -E "ERROR|fuzz check failed|runtime error|SUMMARY" "build/fuzz/$name.log" >&2 || tail -5 "build/fuzz/$name.log" >&2
  fi
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "build/fuzz/$name.log" | grep -o '[0-9]*$' || echo 0)
  total=$((total + ${runs:-0}))
  printf 'fuzz: %-13s %10s executions\n' "$name" "${runs:-0}"
done
echo "fuzz: ${#targets[@]} targets, ${seconds} s each, $total executions, $failed findings"
[ "$failed" -eq 0 ]
