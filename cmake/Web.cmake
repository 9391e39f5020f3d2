# The browser build's libraries, made by scripts/build-web-deps.sh from Debian's
# source packages under build/web-deps/prefix. They are given the desktop
# packages' target names here, so the rest of the build reads the same on both.
set(HACKMIRE_WEB_PREFIX "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH
  "Where scripts/build-web-deps.sh installed the browser build's libraries")
if(NOT EXISTS "${HACKMIRE_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "No browser libraries in ${HACKMIRE_WEB_PREFIX}: run scripts/build-web-deps.sh first")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH "${HACKMIRE_WEB_PREFIX}")

set(SDL2_DIR "${HACKMIRE_WEB_PREFIX}/lib/cmake/SDL2")
set(SDL2_ttf_DIR "${HACKMIRE_WEB_PREFIX}/lib/cmake/SDL2_ttf")
set(SDL2_image_DIR "${HACKMIRE_WEB_PREFIX}/lib/cmake/SDL2_image")
set(box2d_DIR "${HACKMIRE_WEB_PREFIX}/lib/cmake/box2d")
find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
find_package(SDL2_image REQUIRED CONFIG)
find_package(box2d REQUIRED CONFIG)

function(hackmire_web_target name)
  cmake_parse_arguments(arg "" "" "LINK;INCLUDE" ${ARGN})
  if(TARGET ${name})
    return()
  endif()
  add_library(${name} INTERFACE IMPORTED)
  if(arg_LINK)
    target_link_libraries(${name} INTERFACE ${arg_LINK})
  endif()
  if(arg_INCLUDE)
    target_include_directories(${name} INTERFACE ${arg_INCLUDE})
  endif()
endfunction()

# The static exports carry "-static" names; SDL_ttf and SDL_image also need
# FreeType, libpng and zlib named, since their exports leave them out.
set(_p "${HACKMIRE_WEB_PREFIX}")
hackmire_web_target(SDL2::SDL2 LINK SDL2::SDL2-static)
hackmire_web_target(SDL2_ttf::SDL2_ttf LINK SDL2_ttf::SDL2_ttf-static ${_p}/lib/libfreetype.a ${_p}/lib/libz.a)
hackmire_web_target(SDL2_image::SDL2_image LINK SDL2_image::SDL2_image-static ${_p}/lib/libpng16.a ${_p}/lib/libz.a)
hackmire_web_target(PNG::PNG LINK ${_p}/lib/libpng16.a ${_p}/lib/libz.a INCLUDE ${_p}/include)
hackmire_web_target(SQLite::SQLite3 LINK ${_p}/lib/libsqlite3.a INCLUDE ${_p}/include)
hackmire_web_target(nlohmann_json::nlohmann_json INCLUDE ${_p}/include)
hackmire_web_target(PkgConfig::LIBZIP LINK ${_p}/lib/libzip.a ${_p}/lib/libz.a INCLUDE ${_p}/include)
# One thread in the browser build: nothing to link.
hackmire_web_target(Threads::Threads)

# How the game's own code is optimised: the release build's -O3 unless named here (-Os, -Oz),
# and a further pass of binaryen's wasm-opt over the linked wasm with HACKMIRE_WASM_OPT's
# flags. scripts/web-opt-bench.sh compares them.
set(HACKMIRE_WEB_OPT "" CACHE STRING "Optimisation flag for the browser build's code and link, e.g. -Oz")
set(HACKMIRE_WASM_OPT "" CACHE STRING "wasm-opt flags for a pass over the linked wasm, e.g. -Oz --converge")
if(HACKMIRE_WEB_OPT)
  add_compile_options(${HACKMIRE_WEB_OPT})
  add_link_options(${HACKMIRE_WEB_OPT})
endif()

include(${CMAKE_CURRENT_LIST_DIR}/FontTools.cmake)

# The game's script, wasm and data: the files the game reads at start and the runtime settings
# the host in src/app/main.cpp relies on. The page around them is made by hackmire_web_site.
function(hackmire_web_program target)
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  # The fonts carry only what the game draws: every character of the texts written in its
  # sources (scripts/font-glyphs.py lists them), so a new text or symbol is cut in by itself.
  # Each cut font is then read back, and one that lacks a drawable character fails the build
  # instead of drawing an empty box.
  hackmire_fonttools_python(font_python)
  if(NOT font_python)
    message(FATAL_ERROR "The page's fonts are cut by pyftsubset: install fonttools")
  endif()
  set(font_dir /usr/share/fonts/truetype/dejavu)
  set(drawn ${CMAKE_CURRENT_BINARY_DIR}/fonts/drawn.txt)
  set(glyph_tool ${CMAKE_SOURCE_DIR}/scripts/font-glyphs.py)
  file(GLOB_RECURSE drawn_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.cpp ${CMAKE_SOURCE_DIR}/src/*.h)
  add_custom_command(OUTPUT ${drawn}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/fonts
    COMMAND ${font_python} ${glyph_tool} drawn --out ${drawn} ${CMAKE_SOURCE_DIR}/src
    DEPENDS ${glyph_tool} ${drawn_sources}
    COMMENT "Listing the characters the game draws"
    VERBATIM)
  set(subsets)
  foreach(font DejaVuSans DejaVuSans-Bold)
    set(subset ${CMAKE_CURRENT_BINARY_DIR}/fonts/${font}.ttf)
    # Hinting and kerning stay: the labels then look exactly as on the desktop. The cut is
    # checked under a name of its own and only then takes the font's name, so a failed check
    # leaves no font behind for the next build to take as done.
    add_custom_command(OUTPUT ${subset}
      COMMAND ${HACKMIRE_PYFTSUBSET} ${font_dir}/${font}.ttf --text-file=${drawn} "--layout-features=*"
              --notdef-outline --output-file=${subset}.cut
      COMMAND ${font_python} ${glyph_tool} check --text ${drawn} ${subset}.cut
      COMMAND ${CMAKE_COMMAND} -E rename ${subset}.cut ${subset}
      DEPENDS ${font_dir}/${font}.ttf ${drawn} ${glyph_tool}
      COMMENT "Keeping the glyphs the game draws of ${font}"
      VERBATIM)
    list(APPEND subsets ${subset})
    # At the same path as on a Debian desktop, so the code that opens it is the same.
    target_link_options(${target} PRIVATE "SHELL:--preload-file ${subset}@${font_dir}/${font}.ttf")
  endforeach()
  if(HACKMIRE_WASM_OPT)
    find_program(HACKMIRE_WASM_OPT_TOOL wasm-opt REQUIRED)
    separate_arguments(wasm_opt_flags UNIX_COMMAND "${HACKMIRE_WASM_OPT}")
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${HACKMIRE_WASM_OPT_TOOL} ${wasm_opt_flags} --strip-debug --strip-producers
              $<TARGET_FILE_DIR:${target}>/${target}.wasm -o $<TARGET_FILE_DIR:${target}>/${target}.wasm
      COMMENT "wasm-opt ${HACKMIRE_WASM_OPT}" VERBATIM)
  endif()
  # The canvas's pixel budget: the ratio SDL sizes the backing store by (web/pixel-budget.js).
  target_link_options(${target} PRIVATE "SHELL:--js-library ${CMAKE_SOURCE_DIR}/web/pixel-budget.js")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/pixel-budget.js)
  add_custom_target(${target}_fonts DEPENDS ${subsets})
  add_dependencies(${target} ${target}_fonts)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${subsets})
  target_link_options(${target} PRIVATE
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=67108864
    -sTOTAL_STACK=1048576
    -sFORCE_FILESYSTEM=1
    -lidbfs.js
    -sEXPORTED_RUNTIME_METHODS=FS,callMain
    # SDL 2.26 calls these from its JavaScript without declaring them. Read
    # from a file: a "$" on the command line would meet the shell.
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library-functions.json")
endfunction()

# The installable web app around the program: the page, its manifest and icons, the service
# worker that keeps it playable offline, the program's files under names that carry the build
# (so a browser may keep them for good), each compressed beside itself for the server.
function(hackmire_web_site target program icon_dir promo)
  find_program(HACKMIRE_GZIP gzip REQUIRED)
  find_program(HACKMIRE_BROTLI brotli)
  if(NOT HACKMIRE_BROTLI)
    message(STATUS "brotli not found: the page is precompressed with gzip only")
  endif()
  set(web ${CMAKE_SOURCE_DIR}/web)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/web-site.stamp)
  set(icons ${icon_dir}/icon-192.png ${icon_dir}/icon-512.png ${icon_dir}/icon-maskable-512.png ${icon_dir}/loading.png)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DWEB_DIR=${CMAKE_CURRENT_BINARY_DIR} -DSOURCE_DIR=${web}
            -DVERSION=${HACKMIRE_VERSION} -DICON_DIR=${icon_dir} -DPROMO=${promo} -DGZIP=${HACKMIRE_GZIP}
            "-DBROTLI=${HACKMIRE_BROTLI}" -DSTAMP=${stamp} -P ${CMAKE_SOURCE_DIR}/cmake/WebSite.cmake
    DEPENDS $<TARGET_FILE:${program}> ${CMAKE_SOURCE_DIR}/cmake/WebSite.cmake ${web}/shell.html ${web}/sw.js
            ${web}/manifest.webmanifest ${icons} ${promo}
    COMMENT "Laying out the web app and compressing its files")
  add_custom_target(${target} ALL DEPENDS ${stamp})
  add_dependencies(${target} ${program})
endfunction()

# clang 14 on the experimental coroutine header it alone has, and on routines
# that start a fresh one of their kind at their end: that is no recursion,
# each pass is a new coroutine started after the old one suspended.
add_compile_options(-Wno-deprecated-experimental-coroutine -Wno-infinite-recursion)
