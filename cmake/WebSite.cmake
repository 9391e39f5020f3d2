# Lays out the web app in WEB_DIR/site after the program is linked (cmake -P, from
# hackmire_web_site): the program's files copied under names that carry the
# build, the page, service worker and manifest filled in with those names, the
# icons and the built-in promotion bundle, and a .gz (and .br when BROTLI is set)
# beside every file that shrinks. That folder is the app alone, as it is deployed.
# Beside it, WEB_DIR/hackmire-test.html: the same page, but taking every option,
# a script and a configuration from its address, for the tests; it is never deployed.
foreach(var WEB_DIR SOURCE_DIR ICON_DIR PROMO GZIP STAMP)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "WebSite.cmake: ${var} not set")
  endif()
endforeach()

# The build's name: the version and a digest of everything the app is made of.
# Any change gives new file names, so a file kept under an old name is never
# served for a newer page, and a new service worker, which replaces the cached
# app: a change to the page alone must reach players too.
set(digests "")
foreach(file "${WEB_DIR}/hackmire.js" "${WEB_DIR}/hackmire.wasm" "${WEB_DIR}/hackmire.data"
             "${SOURCE_DIR}/shell.html" "${SOURCE_DIR}/sw.js" "${SOURCE_DIR}/manifest.webmanifest"
             "${ICON_DIR}/icon-192.png" "${ICON_DIR}/icon-512.png" "${ICON_DIR}/icon-maskable-512.png"
             "${ICON_DIR}/loading.png" "${PROMO}")
  file(SHA256 "${file}" digest)
  string(APPEND digests "${digest}")
endforeach()
string(SHA256 digest "${digests}")
string(SUBSTRING "${digest}" 0 12 digest)
if(VERSION)
  # The file names keep to letters, digits, dots and dashes: 1.0.0+git354 is 1.0.0-git354 here.
  string(REPLACE "+" "-" version_in_name "${VERSION}")
  set(HACKMIRE_BUILD "${version_in_name}-${digest}")
else()
  set(HACKMIRE_BUILD "${digest}")
endif()

set(SITE "${WEB_DIR}/site")
file(MAKE_DIRECTORY "${SITE}")
file(GLOB stale "${SITE}/hackmire-*")
foreach(file ${stale})
  get_filename_component(name "${file}" NAME)
  string(FIND "${name}" "hackmire-${HACKMIRE_BUILD}." at)
  if(NOT at EQUAL 0)
    file(REMOVE "${file}")
  endif()
endforeach()

set(compressed "")
foreach(ext js wasm data)
  set(versioned "hackmire-${HACKMIRE_BUILD}.${ext}")
  configure_file("${WEB_DIR}/hackmire.${ext}" "${SITE}/${versioned}" COPYONLY)
  file(SIZE "${SITE}/${versioned}" size)
  string(TOUPPER "${ext}" key)
  set(HACKMIRE_${key} "${versioned}")
  set(HACKMIRE_${key}_BYTES ${size})
  list(APPEND compressed "${versioned}")
endforeach()

foreach(icon icon-192.png icon-512.png icon-maskable-512.png loading.png)
  configure_file("${ICON_DIR}/${icon}" "${SITE}/${icon}" COPYONLY)
endforeach()
# The built-in promotion bundle: fetched by the game after its first frame, from beside the page.
configure_file("${PROMO}" "${SITE}/promo.zip" COPYONLY)
set(HACKMIRE_TEST_PAGE false)
configure_file("${SOURCE_DIR}/shell.html" "${SITE}/hackmire.html" @ONLY)
set(HACKMIRE_TEST_PAGE true)
configure_file("${SOURCE_DIR}/shell.html" "${WEB_DIR}/hackmire-test.html" @ONLY)
configure_file("${SOURCE_DIR}/sw.js" "${SITE}/sw.js" @ONLY)
configure_file("${SOURCE_DIR}/manifest.webmanifest" "${SITE}/manifest.webmanifest" COPYONLY)
list(APPEND compressed hackmire.html sw.js manifest.webmanifest)

foreach(name ${compressed})
  set(file "${SITE}/${name}")
  execute_process(COMMAND "${GZIP}" -9 -n -k -f "${file}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip ${file} failed")
  endif()
  if(BROTLI)
    execute_process(COMMAND "${BROTLI}" -q 11 -k -f "${file}" RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "brotli ${file} failed")
    endif()
  else()
    file(REMOVE "${file}.br")
  endif()
endforeach()
file(WRITE "${STAMP}" "${HACKMIRE_BUILD}\n")
