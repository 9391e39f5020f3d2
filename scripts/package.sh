#!/usr/bin/env bash
# Builds the release game and makes its Debian package, build/package/hackmire_<version>_amd64.deb,
# then lets lintian check it when lintian is installed. Install it with
# `sudo apt install ./build/package/hackmire_*.deb`.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/jobs.sh
scripts/setup.sh
cmake -S . -B build/package -G Ninja -DCMAKE_BUILD_TYPE=Release -DHACKMIRE_TESTS=OFF -DHACKMIRE_BENCH=OFF >/dev/null
cmake --build build/package -j "$hackmire_jobs"
(cd build/package && cpack -G DEB)
deb=$(ls build/package/hackmire_*_amd64.deb)
if command -v lintian >/dev/null; then
  lintian "$deb"
fi
echo "package: $deb"
