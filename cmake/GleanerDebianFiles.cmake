# Run by CPack once the files of the packages are staged, before it makes them: adds what
# Debian asks of every binary package and a plain install leaves out (the work of debhelper's
# dh_strip, dh_compress, dh_installdocs and dh_installchangelogs in a Debian source package).
#
# In each package's tree: the copyright file and the changelog in /usr/share/doc/<package>,
# the changelog and the manual pages compressed with gzip -9n, executables stripped of their
# symbols and static libraries of their debugging sections.

find_program(GLEANER_GZIP gzip REQUIRED)

function(gleaner_run)
  execute_process(COMMAND ${ARGN} COMMAND_ERROR_IS_FATAL ANY)
endfunction()

function(gleaner_gzip file)
  gleaner_run(${GLEANER_GZIP} -9nf ${file})
endfunction()

# "Copyright © 2026 Copperkettle Software" gives "2026 Copperkettle Software".
string(REGEX REPLACE "^Copyright *(©|\\([Cc]\\))? *" "" holder "${CPACK_GLEANER_COPYRIGHT}")
set(version ${CPACK_PACKAGE_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE})
# The release day at noon, as a Debian changelog gives dates (RFC 5322).
string(REGEX MATCH "^([0-9]+)-([0-9]+)-([0-9]+)$" valid "${CPACK_GLEANER_RELEASE_DATE}")
if(NOT valid)
  message(FATAL_ERROR "GLEANER_RELEASE_DATE is not YYYY-MM-DD: ${CPACK_GLEANER_RELEASE_DATE}")
endif()
execute_process(COMMAND date -u -R -d "${CPACK_GLEANER_RELEASE_DATE} 12:00:00"
  OUTPUT_VARIABLE date OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)

foreach(group program gallery development)
  string(TOUPPER ${group} GROUP)
  set(package ${CPACK_DEBIAN_${GROUP}_PACKAGE_NAME})
  set(root ${CPACK_TEMPORARY_DIRECTORY}/${group})
  if(NOT IS_DIRECTORY ${root}/usr)
    message(FATAL_ERROR "nothing staged for ${package} in ${root}")
  endif()

  if(group STREQUAL "development" AND NOT EXISTS ${root}/usr/${CPACK_GLEANER_REFERENCE_DIR}/index.html)
    message(FATAL_ERROR "the API reference is missing from ${package}: build the target docs first")
  endif()

  set(doc ${root}/usr/share/doc/${package})
  configure_file(${CPACK_GLEANER_SOURCE_DIR}/cmake/debian/copyright.in ${doc}/copyright @ONLY)
  configure_file(${CPACK_GLEANER_SOURCE_DIR}/cmake/debian/changelog.in ${doc}/changelog.Debian
                 @ONLY)
  gleaner_gzip(${doc}/changelog.Debian)

  file(GLOB_RECURSE pages ${root}/usr/share/man/*)
  list(FILTER pages EXCLUDE REGEX "\\.gz$")
  foreach(page ${pages})
    gleaner_gzip(${page})
  endforeach()

  file(GLOB programs ${root}/usr/bin/*)
  foreach(program ${programs})
    gleaner_run(${CPACK_GLEANER_STRIP} --remove-section=.comment --remove-section=.note
                --strip-unneeded ${program})
  endforeach()
  file(GLOB_RECURSE archives ${root}/usr/lib/*.a)
  foreach(archive ${archives})
    gleaner_run(${CPACK_GLEANER_STRIP} --strip-debug --remove-section=.comment
                --remove-section=.note --enable-deterministic-archives ${archive})
  endforeach()
endforeach()
