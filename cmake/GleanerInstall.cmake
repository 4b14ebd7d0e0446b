# Installs the platform layer and the control library as the CMake package
# Gleaner, so that another project can
#
#   find_package(Gleaner REQUIRED)
#   target_link_libraries(app PRIVATE gleaner::controls)
#
# Everything here belongs to the component Gleaner_Development, which can be
# installed on its own: cmake --install <build> --component Gleaner_Development

include(CMakePackageConfigHelpers)

set(GLEANER_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/Gleaner CACHE STRING
  "Where the Gleaner CMake package files are installed, relative to the prefix")
set(gleaner_include_root ${CMAKE_INSTALL_INCLUDEDIR}/gleaner)

install(TARGETS gleaner_platform gleaner_controls
  EXPORT GleanerTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Gleaner_Development
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Gleaner_Development)

# The public headers keep their folders (platform/vcl/Controls.h, ...), so
# that the installed includes read as they do in this repository. The Qt
# bridge headers (the *Qt.h of each unit), the registry's store, the system table and the
# namespace's places are the platform's own, and its test code (platform/testing, the library
# gleaner_platform_testing) is for this repository's tests: they stay behind.
foreach(tree platform controls)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/${tree}
    DESTINATION ${gleaner_include_root}
    COMPONENT Gleaner_Development
    FILES_MATCHING
    PATTERN "*.h"
    PATTERN "*Qt.h" EXCLUDE
    PATTERN "RegistryStore.h" EXCLUDE
    PATTERN "SystemTables.h" EXCLUDE
    PATTERN "ShellPlaces.h" EXCLUDE
    PATTERN "testing" EXCLUDE)
endforeach()

install(EXPORT GleanerTargets
  NAMESPACE gleaner::
  FILE GleanerTargets.cmake
  DESTINATION ${GLEANER_INSTALL_CMAKEDIR}
  COMPONENT Gleaner_Development)

configure_package_config_file(
  ${CMAKE_CURRENT_LIST_DIR}/GleanerConfig.cmake.in
  ${PROJECT_BINARY_DIR}/GleanerConfig.cmake
  INSTALL_DESTINATION ${GLEANER_INSTALL_CMAKEDIR})
write_basic_package_version_file(
  ${PROJECT_BINARY_DIR}/GleanerConfigVersion.cmake
  VERSION ${PROJECT_VERSION}
  COMPATIBILITY SameMajorVersion)
install(FILES
  ${PROJECT_BINARY_DIR}/GleanerConfig.cmake
  ${PROJECT_BINARY_DIR}/GleanerConfigVersion.cmake
  DESTINATION ${GLEANER_INSTALL_CMAKEDIR}
  COMPONENT Gleaner_Development)
