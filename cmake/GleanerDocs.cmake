# The API reference (target docs, in <build>/docs/html): Doxygen over the control library's
# headers, the platform headers that its users meet and the pages under docs/pages, with a page
# for each control that gleaner-doc-pages makes from the gallery (its picture and the tables of
# its published properties and events). The headers' // comments are read as documentation
# through docs/doc_comments.py.
#
# Every warning is printed: a member of the library's controls without documentation, a
# reference that leads nowhere, a picture that is missing. With GLEANER_WERROR a warning fails
# the target. Members of the platform headers without documentation are only counted.

find_package(ZLIB REQUIRED)
add_executable(gleaner-doc-pages ${PROJECT_SOURCE_DIR}/docs/DocPages.cpp)
target_link_libraries(gleaner-doc-pages
  PRIVATE gleaner_gallery_pages gleaner_platform_testing ZLIB::ZLIB gleaner_warnings)

set(GLEANER_INSTALL_REFERENCEDIR ${CMAKE_INSTALL_DATADIR}/doc/libgleaner-controls-dev/html
  CACHE STRING "Where the API reference is installed, relative to the prefix")

find_package(Doxygen OPTIONAL_COMPONENTS dot)
find_package(Python3 COMPONENTS Interpreter)
if(NOT DOXYGEN_FOUND OR NOT Python3_Interpreter_FOUND)
  add_custom_target(docs
    COMMAND ${CMAKE_COMMAND} -E echo "The reference needs doxygen, graphviz and python3 (./build.sh package installs them)."
    COMMAND ${CMAKE_COMMAND} -E false)
  return()
endif()

set(GLEANER_DOCS_DIR ${PROJECT_BINARY_DIR}/docs)
set(GLEANER_DOCS_GENERATED_DIR ${GLEANER_DOCS_DIR}/generated)
set(GLEANER_DOCS_PICTURES_DIR ${GLEANER_DOCS_GENERATED_DIR}/pictures)
# (Doxygen takes the command unquoted: neither path may hold a space.)
set(GLEANER_DOCS_FILTER "${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/docs/doc_comments.py")
if(TARGET Doxygen::dot)
  set(GLEANER_DOCS_HAVE_DOT YES)
  get_target_property(dot Doxygen::dot IMPORTED_LOCATION)
  get_filename_component(GLEANER_DOCS_DOT_PATH ${dot} DIRECTORY)
else()
  set(GLEANER_DOCS_HAVE_DOT NO)
  set(GLEANER_DOCS_DOT_PATH "")
endif()

# The platform's headers that a user of the library meets: the classes its controls derive
# from, forms, graphics, the stored layouts and the registry classes.
file(GLOB gleaner_docs_control_headers ${PROJECT_SOURCE_DIR}/controls/*.h)
set(gleaner_docs_platform_headers
  platform/classes/Classes.h
  platform/classes/ClassInfo.h
  platform/classes/Components.h
  platform/classes/Objects.h
  platform/classes/Streaming.h
  platform/vcl/Controls.h
  platform/vcl/Forms.h
  platform/vcl/Graphics.h
  platform/vcl/StdCtrls.h
  platform/vcl/TreeView.h
  platform/vcl/Grids.h
  platform/registry/Registry.h)
list(TRANSFORM gleaner_docs_platform_headers PREPEND ${PROJECT_SOURCE_DIR}/)
# Of the units above whose classes have headers of their own, in the unit's folder, those headers.
foreach(unit Controls Forms Graphics StdCtrls)
  file(GLOB unit_headers ${PROJECT_SOURCE_DIR}/platform/vcl/${unit}/*.h)
  list(FILTER unit_headers EXCLUDE REGEX "Qt\\.h$")
  list(APPEND gleaner_docs_platform_headers ${unit_headers})
endforeach()
file(GLOB gleaner_docs_pages ${PROJECT_SOURCE_DIR}/docs/pages/*.md)
set(gleaner_docs_generated_pages ${GLEANER_DOCS_GENERATED_DIR}/pages/controls.md)
set(gleaner_docs_inputs ${gleaner_docs_control_headers} ${gleaner_docs_platform_headers}
    ${gleaner_docs_pages})
list(JOIN gleaner_docs_inputs " " GLEANER_DOCS_INPUT)
string(APPEND GLEANER_DOCS_INPUT " ${GLEANER_DOCS_GENERATED_DIR}/pages")
configure_file(${PROJECT_SOURCE_DIR}/docs/Doxyfile.in ${GLEANER_DOCS_DIR}/Doxyfile @ONLY)

# The controls' pictures and pages, from the gallery.
add_custom_command(
  OUTPUT ${gleaner_docs_generated_pages}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${GLEANER_DOCS_GENERATED_DIR}
  COMMAND gleaner-doc-pages ${GLEANER_DOCS_GENERATED_DIR}
  DEPENDS gleaner-doc-pages
  COMMENT "Painting the gallery's pages for the reference"
  VERBATIM)

# The reference; its stamp is written only when the warnings allow.
set(gleaner_docs_stamp ${GLEANER_DOCS_DIR}/reference.stamp)
add_custom_command(
  OUTPUT ${gleaner_docs_stamp}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${GLEANER_DOCS_DIR}/html ${gleaner_docs_stamp}
  COMMAND Doxygen::doxygen ${GLEANER_DOCS_DIR}/Doxyfile
  COMMAND ${CMAKE_COMMAND} -DLOG=${GLEANER_DOCS_DIR}/warnings.log -DSTRICT=${GLEANER_WERROR}
          -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DSTAMP=${gleaner_docs_stamp}
          -P ${CMAKE_CURRENT_LIST_DIR}/GleanerDocsCheck.cmake
  DEPENDS ${gleaner_docs_inputs} ${gleaner_docs_generated_pages} ${GLEANER_DOCS_DIR}/Doxyfile
          ${PROJECT_SOURCE_DIR}/docs/doc_comments.py ${CMAKE_CURRENT_LIST_DIR}/GleanerDocsCheck.cmake
          ${PROJECT_SOURCE_DIR}/examples/CMakeLists.txt ${PROJECT_SOURCE_DIR}/examples/main.cpp
  WORKING_DIRECTORY ${GLEANER_DOCS_DIR}
  COMMENT "Making the API reference"
  VERBATIM)
add_custom_target(docs DEPENDS ${gleaner_docs_stamp})

install(DIRECTORY ${GLEANER_DOCS_DIR}/html/
  DESTINATION ${GLEANER_INSTALL_REFERENCEDIR}
  COMPONENT Gleaner_Reference
  OPTIONAL)
