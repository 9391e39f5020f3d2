#!/usr/bin/env bash
# Builds the browser build into build/web and lays the app out alone in build/web/site, the
# folder to deploy: the page hackmire.html, its manifest, icons and service worker, and the
# program's script, wasm and data under names that carry the build, each with its .gz (and
# .br where brotli is installed). The tests' page, build/web/hackmire-test.html, stays outside. Its libraries are made first when
# missing. The promotion bundle and the icons are drawn by a desktop build: DESKTOP_BUILD
# names its folder; without it an existing desktop build under build/ is used, and only when
# there is none is build/host made for them.
set -euo pipefail
caller=$PWD
cd "$(dirname "$0")/.."
mkdir -p build

say() { echo "build-web: $*"; }

# A native (not emscripten) build tree under build/, the one with a bundle first.
find_desktop_build() {
  local tree fallback=""
  for tree in build/host build/release build/test build/*/; do
    tree=${tree%/}
    [ -f "$tree/CMakeCache.txt" ] || continue
    grep -q '^CMAKE_TOOLCHAIN_FILE.*Emscripten' "$tree/CMakeCache.txt" && continue
    if [ -f "$tree/promo.zip" ]; then echo "$tree"; return; fi
    [ -n "$fallback" ] || fallback=$tree
  done
  echo "${fallback:-build/host}"
}

if [ -n "${DESKTOP_BUILD:-}" ]; then
  case $DESKTOP_BUILD in
    /*) host=$DESKTOP_BUILD ;;
    *) host=$caller/$DESKTOP_BUILD ;;
  esac
else
  host=$(find_desktop_build)
fi

say "libraries (the first time they are built from Debian's sources: a few minutes)"
scripts/build-web-deps.sh

if [ ! -f "$host/CMakeCache.txt" ]; then
  say "no desktop build to draw the promotion bundle and icons: configuring one in $host"
  scripts/setup.sh
  cmake -S . -B "$host" -G Ninja -DCMAKE_BUILD_TYPE=Release -DHACKMIRE_TESTS=OFF -DHACKMIRE_BENCH=OFF >/dev/null
fi
host=$(cd "$host" && pwd)
say "promotion bundle and icons from the desktop build in $host"
SDL_VIDEODRIVER=offscreen cmake --build "$host" -j "${HACKMIRE_JOBS:-$(nproc)}" --target promo_bundle app_icons >build/web-desktop.log 2>&1 ||
  { tail -n 30 build/web-desktop.log >&2; exit 1; }

export NODE_PATH=/usr/share/nodejs
say "configuring build/web"
emcmake cmake --preset web -DHACKMIRE_PROMO_BUNDLE="$host/promo.zip" -DHACKMIRE_ICON_DIR="$host/icons" \
  >build/web-configure.log 2>&1 || { tail -n 30 build/web-configure.log >&2; exit 1; }
say "compiling and linking the page (log: build/web-compile.log)"
cmake --build --preset web -j "${HACKMIRE_JOBS:-$(nproc)}" >build/web-compile.log 2>&1 ||
  { tail -n 40 build/web-compile.log >&2; exit 1; }
say "done: build/web/site/hackmire.html, build $(cat build/web/web-site.stamp)"
