# What a desktop install holds beyond the game itself: its data files, the menu entry, icons and
# AppStream metadata, the package's documents, and the Debian package made of it all by CPack.
# The game finds its data from its own folder, so every path here is relative to the prefix.

set(HACKMIRE_HOMEPAGE "https://hackmire.org" CACHE STRING "The game's web page, named in its metadata")
set(HACKMIRE_SCREENSHOTS "${HACKMIRE_HOMEPAGE}/docs" CACHE STRING
  "Web folder holding the README's screenshots (docs/), for software centres")
# Who makes the game and holds its copyright (LICENSE).
set(HACKMIRE_DEVELOPER "The Hackmire developers")
set(HACKMIRE_MAINTAINER "Hackmire developers <maintainers@hackmire.org>" CACHE STRING
  "Maintainer of the package, \"Name <address>\"")

set(HACKMIRE_DATADIR "${CMAKE_INSTALL_DATADIR}/hackmire")
set(HACKMIRE_DOCDIR "${CMAKE_INSTALL_DATADIR}/doc/hackmire")

# The binary goes to bin/, and to games/ in the Debian package, where a game's binary belongs:
# the folder is read when the tree is installed, from a variable that cpack sets (below). Both
# sit one level under the prefix, so the data and libraries are found alike from either.
install(CODE "if(NOT DEFINED HACKMIRE_INSTALL_BINDIR)
  set(HACKMIRE_INSTALL_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
endif()")
install(TARGETS hackmire RUNTIME DESTINATION "\${HACKMIRE_INSTALL_BINDIR}")
# A stripped install (the package's) also drops the compilers' notes, as Debian's dh_strip does.
find_program(HACKMIRE_OBJCOPY NAMES objcopy)
if(HACKMIRE_OBJCOPY)
  install(CODE "if(CMAKE_INSTALL_DO_STRIP)
  execute_process(COMMAND \"${HACKMIRE_OBJCOPY}\" --remove-section=.comment --remove-section=.note
    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${HACKMIRE_INSTALL_BINDIR}/hackmire\" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR \"objcopy could not drop .comment from the game\")
  endif()
endif()")
endif()
install(FILES ${PROMO_BUNDLE} DESTINATION ${HACKMIRE_DATADIR})

# A shared-library build installs its libraries in a folder of their own, which the game and
# each library find relative to themselves wherever the tree was installed.
if(HACKMIRE_SHARED)
  set(private_libdir "${CMAKE_INSTALL_LIBDIR}/hackmire")
  file(RELATIVE_PATH lib_from_bin "${CMAKE_INSTALL_FULL_BINDIR}" "${CMAKE_INSTALL_PREFIX}/${private_libdir}")
  set_target_properties(hackmire PROPERTIES INSTALL_RPATH "$ORIGIN/${lib_from_bin}")
  set_target_properties(hackmire_platform hackmire_web hackmire_game PROPERTIES INSTALL_RPATH "$ORIGIN")
  install(TARGETS hackmire_platform hackmire_web hackmire_game LIBRARY DESTINATION ${private_libdir})
endif()

# The menu's icons, drawn at build time beside the web app's (app_icons), under the theme's names.
foreach(size 48 128 256 512)
  install(FILES ${ICON_DIR}/icon-${size}.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    RENAME ${HACKMIRE_APP_ID}.png)
endforeach()

# Texts that carry the version, the id and the addresses above.
set(desktop_file ${CMAKE_BINARY_DIR}/desktop/${HACKMIRE_APP_ID}.desktop)
set(metainfo_file ${CMAKE_BINARY_DIR}/desktop/${HACKMIRE_APP_ID}.metainfo.xml)
configure_file(data/hackmire.desktop.in ${desktop_file} @ONLY)
configure_file(data/hackmire.metainfo.xml.in ${metainfo_file} @ONLY)
configure_file(data/copyright.in ${CMAKE_BINARY_DIR}/desktop/copyright @ONLY)
configure_file(data/changelog.in ${CMAKE_BINARY_DIR}/desktop/changelog @ONLY)
configure_file(data/hackmire.6.in ${CMAKE_BINARY_DIR}/desktop/hackmire.6 @ONLY)
install(FILES ${desktop_file} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${metainfo_file} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_BINARY_DIR}/desktop/copyright DESTINATION ${HACKMIRE_DOCDIR})

# Debian keeps changelogs and manual pages compressed, without a time stamp in the header.
find_program(GZIP gzip REQUIRED)
set(compressed)
foreach(file changelog hackmire.6)
  set(gz ${CMAKE_BINARY_DIR}/desktop/${file}.gz)
  add_custom_command(OUTPUT ${gz}
    COMMAND ${GZIP} -9 -n -c ${CMAKE_BINARY_DIR}/desktop/${file} > ${gz}
    DEPENDS ${CMAKE_BINARY_DIR}/desktop/${file})
  list(APPEND compressed ${gz})
endforeach()
install(FILES ${CMAKE_BINARY_DIR}/desktop/changelog.gz DESTINATION ${HACKMIRE_DOCDIR})
install(FILES ${CMAKE_BINARY_DIR}/desktop/hackmire.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
add_custom_target(desktop_files ALL DEPENDS ${compressed})

# cpack -G DEB in a release build: hackmire_<version>_amd64.deb, its dependencies read off the
# binary by dpkg-shlibdeps.
set(CPACK_PACKAGE_NAME hackmire)
set(CPACK_PACKAGE_VERSION "${HACKMIRE_VERSION}")
set(CPACK_PACKAGE_VENDOR "${HACKMIRE_DEVELOPER}")
set(CPACK_PACKAGE_CONTACT "${HACKMIRE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "slice flying ragdoll stickmen apart with a blade")
set(CPACK_PACKAGE_DESCRIPTION "Ragdoll stickmen fly across the screen and you slice them apart with a blade
you drag through them. Cut blue stickmen call waves, cut ghosts raise a rain
of stickmen, and a circular saw nearly stops time. Around the games: a career
of experience, levels and coins, shops of blades and cutting boards, and
missions, in English and Russian.")
set(CPACK_PACKAGE_HOMEPAGE_URL "${HACKMIRE_HOMEPAGE}")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${HACKMIRE_MAINTAINER}")
# The labels' font is opened by path or through fontconfig, never linked, so shlibdeps cannot see it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_CUSTOM_INSTALL_VARIABLES "HACKMIRE_INSTALL_BINDIR=games")
set(CPACK_GENERATOR DEB)
include(CPack)
