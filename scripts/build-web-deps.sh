#!/usr/bin/env bash
# Builds the libraries the browser build links, from Debian's own source
# packages, with emscripten. Emscripten's ports would download them, which this
# project never does; Debian's sources are the same versions the desktop uses.
#
# Everything lands under build/web-deps/ (sources and build trees while it
# runs, one prefix afterwards). A library whose stamp file exists is not built
# again, so a rerun costs nothing; delete build/web-deps/ to start over.
set -euo pipefail
cd "$(dirname "$0")/.."

root=$PWD/build/web-deps
src=$root/src
work=$root/work
prefix=$root/prefix
jobs=${HACKMIRE_JOBS:-$(nproc)}
export NODE_PATH=/usr/share/nodejs

need_packages=(emscripten dpkg-dev tcl cmake ninja-build make)
missing=()
for p in "${need_packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages: ${missing[*]}" >&2
    echo "Run: sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# apt-get source needs a deb-src entry; add one beside the machine's own list,
# in the same deb822 form, when none is there.
ensure_deb_src() {
  if grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ || grep -qs '^deb-src' /etc/apt/sources.list; then
    return
  fi
  if [ "$(id -u)" -ne 0 ]; then
    echo "No deb-src entry for apt-get source; add one (as root) and run again." >&2
    exit 1
  fi
  local suite
  suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
  cat > /etc/apt/sources.list.d/hackmire-src.sources <<EOF
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: $suite $suite-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  apt-get update -qq
}

mkdir -p "$src" "$work" "$prefix"

# Unpacks Debian source package $1 (patches applied) and prints its folder.
fetch() {
  local pkg=$1
  local dir
  dir=$(find "$src" -maxdepth 1 -mindepth 1 -type d -name "$pkg-*" | head -n 1)
  if [ -z "$dir" ]; then
    ensure_deb_src
    (cd "$src" && apt-get source -qq "$pkg" >/dev/null 2>&1) || {
      echo "apt-get source $pkg failed" >&2
      exit 1
    }
    dir=$(find "$src" -maxdepth 1 -mindepth 1 -type d -name "$pkg-*" | head -n 1)
  fi
  [ -n "$dir" ] || { echo "no source folder for $pkg" >&2; exit 1; }
  echo "$dir"
}

stamp() { echo "$root/.built-$1"; }
built() { [ -f "$(stamp "$1")" ]; }

cmake_lib() {
  local name=$1 dir=$2
  shift 2
  emcmake cmake -S "$dir" -B "$work/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >"$work/$name.log" 2>&1 \
    || { tail -n 30 "$work/$name.log" >&2; exit 1; }
  cmake --build "$work/$name" -j "$jobs" >>"$work/$name.log" 2>&1 \
    && cmake --install "$work/$name" >>"$work/$name.log" 2>&1 \
    || { tail -n 30 "$work/$name.log" >&2; exit 1; }
}

if ! built zlib; then
  echo "web deps: zlib"
  d=$(fetch zlib)
  rm -rf "$work/zlib" && cp -r "$d" "$work/zlib"
  # The configure script, not CMake: the tarball lacks the resource file its
  # CMake build asks for.
  (cd "$work/zlib" && emconfigure ./configure --static --prefix="$prefix" >"$work/zlib.log" 2>&1 &&
    emmake make -j "$jobs" libz.a >>"$work/zlib.log" 2>&1 && emmake make install >>"$work/zlib.log" 2>&1) \
    || { tail -n 30 "$work/zlib.log" >&2; exit 1; }
  touch "$(stamp zlib)"
fi

if ! built libpng; then
  echo "web deps: libpng"
  cmake_lib libpng "$(fetch libpng1.6)" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
    -DPNG_EXECUTABLES=OFF -DZLIB_ROOT="$prefix" -DZLIB_LIBRARY="$prefix/lib/libz.a" \
    -DZLIB_INCLUDE_DIR="$prefix/include" -DPNG_HARDWARE_OPTIMIZATIONS=OFF
  touch "$(stamp libpng)"
fi

if ! built freetype-truetype; then
  echo "web deps: freetype"
  d=$(fetch freetype)
  # The page opens only its two TrueType fonts, hinted by their own instructions: the CFF,
  # Type 1, bitmap-font and SDF drivers, the autohinter and the glyph-name tables would be a
  # quarter of a megabyte of the program downloaded for nothing. A module left out of this
  # list is dropped by the link.
  cat > "$d/include/freetype/config/ftmodule.h" <<'EOF2'
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
FT_USE_MODULE( FT_Renderer_Class, ft_raster1_renderer_class )
EOF2
  # zlib required: FreeType's own inflate would clash with libz in one link.
  cmake_lib freetype "$d" -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON \
    -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
  touch "$(stamp freetype-truetype)"
fi

if ! built sdl2-lean; then
  echo "web deps: SDL2"
  # The game is played by touch and mouse: no joysticks, rumble, sensors or battery.
  cmake_lib sdl2 "$(fetch libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_THREADS=OFF \
    -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF \
    -DSDL_SENSOR=OFF -DSDL_POWER=OFF
  touch "$(stamp sdl2-lean)"
fi

if ! built sdl2_ttf; then
  echo "web deps: SDL2_ttf"
  cmake_lib sdl2_ttf "$(fetch libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
    -DSDL2TTF_SAMPLES=OFF -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a" \
    -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2" -DSDL2_DIR="$prefix/lib/cmake/SDL2"
  touch "$(stamp sdl2_ttf)"
fi

if ! built sdl2_image; then
  echo "web deps: SDL2_image"
  # Linked in: the browser cannot load libpng at run time.
  cmake_lib sdl2_image "$(fetch libsdl2-image)" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF \
    -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_PNG_SHARED=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_TIF=OFF \
    -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF \
    -DPNG_LIBRARY="$prefix/lib/libpng.a" -DPNG_PNG_INCLUDE_DIR="$prefix/include" \
    -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include" \
    -DSDL2_DIR="$prefix/lib/cmake/SDL2"
  touch "$(stamp sdl2_image)"
fi

if ! built box2d; then
  echo "web deps: Box2D"
  cmake_lib box2d "$(fetch box2d)" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF \
    -DBOX2D_BUILD_DOCS=OFF
  touch "$(stamp box2d)"
fi

if ! built libzip; then
  echo "web deps: libzip"
  # Its type checks run test programs, which this node cannot start: give
  # wasm32's sizes instead.
  sizes=()
  for t in INT8_T:1 UINT8_T:1 INT16_T:2 UINT16_T:2 INT32_T:4 UINT32_T:4 INT64_T:8 UINT64_T:8 \
           SHORT:2 INT:4 LONG:4 LONG_LONG:8; do
    sizes+=("-D${t%%:*}_LIBZIP_run_result=${t##*:}" "-D${t%%:*}_LIBZIP=${t##*:}" "-DHAVE_${t%%:*}_LIBZIP=TRUE")
  done
  sizes+=(-DSIZEOF_OFF_T_run_result=8 -DSIZEOF_OFF_T=8 -DHAVE_SIZEOF_OFF_T=TRUE
          -DSIZEOF_SIZE_T_run_result=4 -DSIZEOF_SIZE_T=4 -DHAVE_SIZEOF_SIZE_T=TRUE)
  rm -rf "$work/libzip"
  cmake_lib libzip "$(fetch libzip)" "${sizes[@]}" -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF \
    -DENABLE_GNUTLS=OFF -DENABLE_OPENSSL=OFF -DENABLE_MBEDTLS=OFF -DENABLE_COMMONCRYPTO=OFF \
    -DENABLE_WINDOWS_CRYPTO=OFF -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF \
    -DBUILD_DOC=OFF -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
  touch "$(stamp libzip)"
fi

if ! built sqlite-lean; then
  echo "web deps: SQLite"
  d=$(fetch sqlite3)
  # The source package has no amalgamation: generate sqlite3.c with the host's
  # tools, then compile that one file for the browser. One thread only there,
  # and no WAL: its shared-memory index needs mmap, which the browser's file
  # system only imitates; a rollback journal needs nothing of the kind.
  # The store is one table read and written by a few plain statements, with a
  # CHECK and the integrity check: the SQL it never says (views, triggers, CTEs,
  # window and JSON and date functions, ALTER, ANALYZE, virtual tables, UTF-16,
  # EXPLAIN) is left out of the parser and the library, which are generated with
  # the same flags; the file format is untouched. Built for size: the store's work
  # at start is a few milliseconds, and -Os takes a sixth off the page's download.
  sqlite_opts=(-DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_OMIT_WAL
    -DSQLITE_OMIT_ALTERTABLE -DSQLITE_OMIT_ANALYZE -DSQLITE_OMIT_AUTHORIZATION
    -DSQLITE_OMIT_AUTOINCREMENT -DSQLITE_OMIT_COMPILEOPTION_DIAGS -DSQLITE_OMIT_COMPLETE
    -DSQLITE_OMIT_CTE -DSQLITE_OMIT_DATETIME_FUNCS -DSQLITE_OMIT_DECLTYPE -DSQLITE_OMIT_DEPRECATED
    -DSQLITE_OMIT_EXPLAIN -DSQLITE_OMIT_GET_TABLE -DSQLITE_OMIT_INCRBLOB
    -DSQLITE_OMIT_INTROSPECTION_PRAGMAS -DSQLITE_OMIT_JSON -DSQLITE_OMIT_LOCALTIME
    -DSQLITE_OMIT_PROGRESS_CALLBACK -DSQLITE_OMIT_REINDEX -DSQLITE_OMIT_SCHEMA_VERSION_PRAGMAS
    -DSQLITE_OMIT_SHARED_CACHE -DSQLITE_OMIT_TCL_VARIABLE -DSQLITE_OMIT_TRACE -DSQLITE_OMIT_TRIGGER
    -DSQLITE_OMIT_UPSERT -DSQLITE_OMIT_UTF16 -DSQLITE_OMIT_VIEW -DSQLITE_OMIT_VIRTUALTABLE
    -DSQLITE_OMIT_WINDOWFUNC -DSQLITE_OMIT_FOREIGN_KEY -DSQLITE_OMIT_COMPOUND_SELECT
    -DSQLITE_OMIT_AUTOMATIC_INDEX -DSQLITE_OMIT_XFER_OPT -DSQLITE_OMIT_DESERIALIZE
    -DSQLITE_OMIT_FLAG_PRAGMAS -DSQLITE_OMIT_BLOB_LITERAL -DSQLITE_OMIT_LIKE_OPTIMIZATION
    -DSQLITE_OMIT_OR_OPTIMIZATION -DSQLITE_OMIT_BETWEEN_OPTIMIZATION -DSQLITE_OMIT_POPEN
    -DSQLITE_OMIT_LOOKASIDE -DSQLITE_OMIT_QUICKBALANCE -DSQLITE_OMIT_TRUNCATE_OPTIMIZATION
    -DSQLITE_OMIT_CASE_SENSITIVE_LIKE_PRAGMA -DSQLITE_UNTESTABLE -DSQLITE_DEFAULT_MEMSTATUS=0)
  rm -rf "$work/sqlite-host" && mkdir -p "$work/sqlite-host"
  (cd "$work/sqlite-host" && "$d/configure" >"$work/sqlite.log" 2>&1 &&
    make sqlite3.c OPTS="${sqlite_opts[*]}" >>"$work/sqlite.log" 2>&1) || { tail -n 30 "$work/sqlite.log" >&2; exit 1; }
  emcc -Os -c "$work/sqlite-host/sqlite3.c" -o "$work/sqlite-host/sqlite3.o" "${sqlite_opts[@]}" \
    >>"$work/sqlite.log" 2>&1 || { tail -n 30 "$work/sqlite.log" >&2; exit 1; }
  emar rcs "$prefix/lib/libsqlite3.a" "$work/sqlite-host/sqlite3.o"
  cp "$work/sqlite-host/sqlite3.h" "$prefix/include/"
  touch "$(stamp sqlite-lean)"
fi

if ! built json; then
  echo "web deps: nlohmann-json"
  d=$(fetch nlohmann-json3)
  mkdir -p "$prefix/include"
  cp -r "$d/single_include/nlohmann" "$prefix/include/"
  touch "$(stamp json)"
fi

# Every stamp is in place, so nothing reads the sources or build trees again;
# they are a few hundred megabytes a build machine's disk may not spare.
rm -rf "$src" "$work"
echo "web deps ready in $prefix"
