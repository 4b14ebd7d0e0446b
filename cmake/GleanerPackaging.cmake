# The Debian packages, made by CPack's DEB generator (./build.sh package, which builds the
# reference first and leaves the packages in <build>/packages):
#
#   gleaner                  the program and gleaner-cli, their manual pages, the desktop
#                            entry, the AppStream metadata and the icons
#   gleaner-gallery          the control gallery
#   libgleaner-controls-dev  the control library and the platform layer: headers, static
#                            libraries, the CMake package files and the API reference
#
# Each package is a group of install components. Dependencies are worked out from the shared
# libraries that the programs link (dpkg-shlibdeps); the development package names what its
# CMake package file looks for. The files that Debian asks of every package (its copyright
# file and changelog under /usr/share/doc, manual pages compressed, binaries stripped) are
# added to the staged files by GleanerDebianFiles.cmake, so that a plain cmake --install
# stays free of them.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME gleaner)
set(CPACK_PACKAGE_VENDOR "Copperkettle Software")
set(CPACK_PACKAGE_CONTACT "Copperkettle Software <packages@copperkettle.example>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_HOMEPAGE_URL ${GLEANER_MAKER_URL})
# Each package's description gives its own summary line; the project's one is not put before it.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "")
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/packages)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ONE_PER_GROUP)
set(CPACK_COMPONENTS_ALL Gleaner_Program Gleaner_Gallery Gleaner_Development Gleaner_Reference)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

set(CPACK_DEBIAN_PROGRAM_PACKAGE_NAME gleaner)
set(CPACK_DEBIAN_PROGRAM_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PROGRAM_DESCRIPTION [=[word lists for crossword compiling from text files
Gleaner turns a text file (plain text, a saved e-mail message or a web page)
into the sorted list of its distinct words, one word a line, for
crossword-compiling programs. Words are runs of the letters a to z,
lower-cased; text inside HTML tags and HTML character references is skipped,
and the minimum word length is chosen by the user.
.
The package holds the desktop program and gleaner-cli, the same conversion on
the command line, which reads compressed files and archives, counts words and
merges word lists.]=])

set(CPACK_DEBIAN_GALLERY_PACKAGE_NAME gleaner-gallery)
set(CPACK_DEBIAN_GALLERY_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_GALLERY_DESCRIPTION [=[window that shows every control of the Gleaner control library
The gallery has a page for each of the nine controls of the Gleaner control
library (a textured panel, a hyperlink label, a folder tree, a drawn scroll
bar, a check box with a label, a history combo box, a font tool bar, a
progress panel and a string grid), with settings that change its properties as
it runs and a log of the events it raises.]=])

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libgleaner-controls-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
# What GleanerConfig.cmake finds for its users: Qt 6 Widgets and SQLite.
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "qt6-base-dev, libsqlite3-dev")
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SUGGESTS "cmake")
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION [=[Gleaner control library and its platform layer (development files)
Nine reusable controls for programs written over the Gleaner platform layer, a
class library over Qt 6 Widgets: a textured panel, a hyperlink label, a folder
tree of the desktop's namespace, a drawn scroll bar, a check box with a label,
a combo box that keeps its history, a font tool bar, a panel of progress bars
and a string grid.
.
The package holds the headers, the static libraries, the CMake package Gleaner
(find_package(Gleaner) and the target gleaner::controls) and the API
reference.]=])

# Read by GleanerDebianFiles.cmake as the packages are made.
set(CPACK_GLEANER_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(CPACK_GLEANER_RELEASE_DATE ${GLEANER_RELEASE_DATE})
set(CPACK_GLEANER_COPYRIGHT ${GLEANER_COPYRIGHT})
set(CPACK_GLEANER_STRIP ${CMAKE_STRIP})
set(CPACK_GLEANER_REFERENCE_DIR ${GLEANER_INSTALL_REFERENCEDIR})
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/GleanerDebianFiles.cmake)

include(CPack)

cpack_add_component_group(program)
cpack_add_component_group(gallery)
cpack_add_component_group(development)
cpack_add_component(Gleaner_Program GROUP program)
cpack_add_component(Gleaner_Gallery GROUP gallery)
cpack_add_component(Gleaner_Development GROUP development)
cpack_add_component(Gleaner_Reference GROUP development)
