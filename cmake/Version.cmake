# The build's version, in one place: the project's version, and when the source is a git
# checkout, "+git" and the number of commits since its tag v<version> (since the root commit
# while there is no such tag), so that every later commit gives a later version: 1.0.0+git354.
# dpkg orders these as they grow, so a newer package installs over an older one. Without git
# (a source tarball) the version is the project's alone, or what -DHACKMIRE_VERSION says.
# HACKMIRE_VERSION_DATE (YYYY-MM-DD) and HACKMIRE_VERSION_DATE_RFC2822 are the last commit's
# date, or the release date without git.

# Also runs as a script (cmake -DPROJECT_VERSION=1.0.0 -DSOURCE=DIR -P Version.cmake), which
# prints the version: the tests check the count on repositories of their own.
if(CMAKE_SCRIPT_MODE_FILE)
  set(source "${SOURCE}")
else()
  set(source "${CMAKE_SOURCE_DIR}")
  set(HACKMIRE_VERSION "" CACHE STRING "The version to build as; empty counts commits with git")
endif()
set(hackmire_version_given "${HACKMIRE_VERSION}")
set(HACKMIRE_VERSION_DATE "${HACKMIRE_RELEASE_DATE}")
set(HACKMIRE_VERSION_DATE_RFC2822 "${HACKMIRE_RELEASE_DATE_RFC2822}")

find_package(Git QUIET)
set(hackmire_count "")
if(GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --absolute-git-dir
    WORKING_DIRECTORY ${source} OUTPUT_VARIABLE git_dir RESULT_VARIABLE git_failed
    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(NOT git_failed)
    execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse -q --verify "refs/tags/v${PROJECT_VERSION}"
      WORKING_DIRECTORY ${source} RESULT_VARIABLE no_tag OUTPUT_QUIET ERROR_QUIET)
    if(no_tag)
      set(range HEAD)
    else()
      set(range "v${PROJECT_VERSION}..HEAD")
    endif()
    execute_process(COMMAND ${GIT_EXECUTABLE} rev-list --count ${range}
      WORKING_DIRECTORY ${source} OUTPUT_VARIABLE hackmire_count RESULT_VARIABLE count_failed
      OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(count_failed)
      set(hackmire_count "")
    endif()
    execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --is-shallow-repository
      WORKING_DIRECTORY ${source} OUTPUT_VARIABLE shallow OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(shallow STREQUAL "true")
      message(WARNING "A shallow clone counts only the commits it holds: the version ends in +git${hackmire_count}. "
                      "`git fetch --unshallow` (in CI: a clone of the whole history) gives the true count.")
    endif()
    execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%cd --date=format:%Y-%m-%d
      WORKING_DIRECTORY ${source} OUTPUT_VARIABLE day OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%cd "--date=format:%a, %d %b %Y %H:%M:%S %z"
      WORKING_DIRECTORY ${source} OUTPUT_VARIABLE day_rfc2822 OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(day MATCHES "^[0-9]+-[0-9]+-[0-9]+$" AND day_rfc2822)
      set(HACKMIRE_VERSION_DATE "${day}")
      set(HACKMIRE_VERSION_DATE_RFC2822 "${day_rfc2822}")
    endif()
    # A new commit, a checkout or a rebase moves HEAD, and configuring again takes the new count.
    if(NOT CMAKE_SCRIPT_MODE_FILE)
      if(EXISTS "${git_dir}/logs/HEAD")
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${git_dir}/logs/HEAD")
      endif()
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${git_dir}/HEAD")
    endif()
  endif()
endif()

if(hackmire_version_given)
  set(HACKMIRE_VERSION "${hackmire_version_given}")
elseif(hackmire_count MATCHES "^[0-9]+$" AND NOT hackmire_count EQUAL 0)
  set(HACKMIRE_VERSION "${PROJECT_VERSION}+git${hackmire_count}")
else()
  set(HACKMIRE_VERSION "${PROJECT_VERSION}")
endif()
# The cache keeps only what was given; the counted version is worked out anew each time.
set(HACKMIRE_VERSION "${HACKMIRE_VERSION}")
if(CMAKE_SCRIPT_MODE_FILE)
  message("${HACKMIRE_VERSION}")
else()
  message(STATUS "Hackmire version ${HACKMIRE_VERSION}")
endif()
