#!/usr/bin/env bash
# Builds the release game with Debian's hardening flags and makes its Debian package,
# build/package/hackmire_<version>_amd64.deb, then has lintian check it: an error fails the
# script. Install it with `sudo apt install ./build/package/hackmire_*.deb`.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/jobs.sh
scripts/setup.sh
# What this script needs beyond the build: lintian, and dpkg-buildflags (dpkg-dev).
missing=()
for p in lintian dpkg-dev; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages: ${missing[*]}; run: sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# Debian's own flags with every hardening feature: stack protector, fortified calls, format
# checks, full RELRO with BIND_NOW, PIE.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)
cmake -S . -B build/package -G Ninja -DCMAKE_BUILD_TYPE=Release -DHACKMIRE_TESTS=OFF -DHACKMIRE_BENCH=OFF \
  -DHACKMIRE_HARDEN=ON "-DCMAKE_CXX_FLAGS=$cxxflags" "-DCMAKE_EXE_LINKER_FLAGS=$ldflags" \
  "-DCMAKE_SHARED_LINKER_FLAGS=$ldflags" >/dev/null
cmake --build build/package -j "$hackmire_jobs"
rm -f build/package/hackmire_*_amd64.deb
(cd build/package && cpack -G DEB)
deb=$(ls build/package/hackmire_*_amd64.deb)
# Errors fail the package; warnings and the pedantic notes are shown.
lintian --fail-on error -E -I --pedantic "$deb"
echo "package: $deb"
