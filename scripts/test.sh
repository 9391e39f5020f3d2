#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and
# runs every test headless, the browser build's smoke test in headless
# Chromium included (before the unit tests, so that their summary ends the run).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/jobs.sh
scripts/setup.sh
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DHACKMIRE_SANITIZE=ON -DHACKMIRE_WERROR=ON >/dev/null
cmake --build build/test -j "$hackmire_jobs"
scripts/web-smoke.sh build/test/hackmire
ctest --test-dir build/test --output-on-failure -j "$hackmire_jobs"
