# The Gleaner program: its windows with their stored layouts (the library gleaner_forms, which
# the window tests link too), the executable, and its desktop entry, AppStream metadata and icons.
if(GLEANER_CONVERSION_ONLY)
  return()
endif()

# --- Settings of the build ---------------------------------------------------------------------
set(GLEANER_CROSSWORD_PROGRAM "Qxw" CACHE STRING
  "The crossword-compiling program that the word lists are made for (help text, about box)")
set(GLEANER_CROSSWORD_PROGRAM_URL "https://www.quinapalus.com/qxw.html" CACHE STRING
  "The web address of that program")
set(GLEANER_CROSSWORD_PROGRAM_DOMAIN "quinapalus.com" CACHE STRING
  "The domain name of that program's web site")
set(GLEANER_MAKER_URL "https://copperkettle.example/" CACHE STRING
  "The maker's web address (about box)")
set(GLEANER_COPYRIGHT "Copyright © 2026 Copperkettle Software" CACHE STRING
  "The copyright line of the about box")
set(GLEANER_APP_ID "example.copperkettle.Gleaner" CACHE STRING
  "The program's id on the desktop: the names of its desktop entry, metadata and icon")
set(GLEANER_SCREENSHOT_URL "${GLEANER_MAKER_URL}screenshots/" CACHE STRING
  "The web folder of the program's screenshots that its metadata names (the docs target makes them)")

set(gleaner_generated ${CMAKE_CURRENT_BINARY_DIR}/generated)

# The settings as the layout generator reads them (rewritten only when they change).
set(gleaner_settings_file ${gleaner_generated}/settings.cmake)
set(gleaner_settings "")
set(GLEANER_AFFILIATION "Copperkettle Software is not affiliated with ${GLEANER_CROSSWORD_PROGRAM} or ${GLEANER_CROSSWORD_PROGRAM_DOMAIN}. This product is not officially endorsed by ${GLEANER_CROSSWORD_PROGRAM_DOMAIN}")
foreach(var GLEANER_CROSSWORD_PROGRAM GLEANER_CROSSWORD_PROGRAM_URL GLEANER_MAKER_URL
            GLEANER_COPYRIGHT GLEANER_AFFILIATION)
  string(APPEND gleaner_settings "set(${var} [==[${${var}}]==])\n")
endforeach()
file(CONFIGURE OUTPUT ${gleaner_settings_file} CONTENT "${gleaner_settings}")

# ... and as the program's sources read them.
function(gleaner_cxx_string value out)
  string(REPLACE "\\" "\\\\" value "${value}")
  string(REPLACE "\"" "\\\"" value "${value}")
  set(${out} "\"${value}\"" PARENT_SCOPE)
endfunction()
gleaner_cxx_string("${GLEANER_CROSSWORD_PROGRAM}" GLEANER_CROSSWORD_PROGRAM_CXX)
gleaner_cxx_string("${GLEANER_CROSSWORD_PROGRAM_URL}" GLEANER_CROSSWORD_PROGRAM_URL_CXX)
gleaner_cxx_string("${GLEANER_CROSSWORD_PROGRAM_DOMAIN}" GLEANER_CROSSWORD_PROGRAM_DOMAIN_CXX)
gleaner_cxx_string("${GLEANER_MAKER_URL}" GLEANER_MAKER_URL_CXX)
gleaner_cxx_string("${GLEANER_COPYRIGHT}" GLEANER_COPYRIGHT_CXX)
gleaner_cxx_string("${GLEANER_APP_ID}" GLEANER_APP_ID_CXX)
gleaner_cxx_string("${PROJECT_VERSION}" GLEANER_VERSION_CXX)
file(CONFIGURE OUTPUT ${gleaner_generated}/app/ProgramSettings.h CONTENT [==[
// Settings of the build (CMake cache variables GLEANER_*); the about box has the same ones in
// its layout.
#pragma once

namespace ProgramSettings {
inline constexpr const char* CrosswordProgram = @GLEANER_CROSSWORD_PROGRAM_CXX@;
inline constexpr const char* CrosswordProgramUrl = @GLEANER_CROSSWORD_PROGRAM_URL_CXX@;
inline constexpr const char* CrosswordProgramDomain = @GLEANER_CROSSWORD_PROGRAM_DOMAIN_CXX@;
inline constexpr const char* MakerUrl = @GLEANER_MAKER_URL_CXX@;
inline constexpr const char* Copyright = @GLEANER_COPYRIGHT_CXX@;
inline constexpr const char* AppId = @GLEANER_APP_ID_CXX@;
inline constexpr const char* Version = @GLEANER_VERSION_CXX@;
}  // namespace ProgramSettings
]==] @ONLY)

# --- The windows -------------------------------------------------------------------------------
set(gleaner_layout_sources "")
foreach(form MainForm HelpForm AboutForm)
  set(layout ${CMAKE_CURRENT_LIST_DIR}/${form}.layout)
  set(source ${gleaner_generated}/${form}Layout.cpp)
  file(STRINGS ${layout} first_line LIMIT_COUNT 1)
  string(REGEX REPLACE "^object [A-Za-z0-9_]+: ([A-Za-z0-9_]+).*$" "\\1" form_class "${first_line}")
  add_custom_command(
    OUTPUT ${source}
    COMMAND ${CMAKE_COMMAND} -DLAYOUT=${layout} -DCLASS_NAME=${form_class} -DOUTPUT=${source}
            -DRESOURCES=${PROJECT_SOURCE_DIR}/resources -DSETTINGS=${gleaner_settings_file}
            -P ${CMAKE_CURRENT_LIST_DIR}/EmbedLayout.cmake
    DEPENDS ${layout} ${CMAKE_CURRENT_LIST_DIR}/EmbedLayout.cmake ${gleaner_settings_file}
            ${PROJECT_SOURCE_DIR}/resources/tile.bmp ${PROJECT_SOURCE_DIR}/resources/help.bmp
            ${PROJECT_SOURCE_DIR}/resources/about.bmp ${PROJECT_SOURCE_DIR}/resources/icon32.bmp
    COMMENT "Embedding ${form}.layout"
    VERBATIM)
  list(APPEND gleaner_layout_sources ${source})
endforeach()

# An object library, so that the layouts' start-up registration is linked into every program
# and test that uses the windows.
add_library(gleaner_forms OBJECT
  ${CMAKE_CURRENT_LIST_DIR}/MainForm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HelpForm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AboutForm.cpp
  ${gleaner_layout_sources})
target_include_directories(gleaner_forms PUBLIC ${gleaner_generated})
target_link_libraries(gleaner_forms
  PUBLIC gleaner::controls gleaner::platform gleaner::conversion
  PRIVATE gleaner_warnings)
# Compressed inputs, decompressed into the input pane.
target_link_libraries(gleaner_forms PUBLIC gleaner::archive)

if(NOT GLEANER_BUILD_PROGRAMS)
  return()
endif()

# --- The program -------------------------------------------------------------------------------
add_executable(gleaner ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
target_link_libraries(gleaner PRIVATE gleaner_forms gleaner_warnings)
install(TARGETS gleaner RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT Gleaner_Program)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/gleaner.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
        COMPONENT Gleaner_Program)

# The desktop entry, the AppStream metadata and the icon: the icon theme's scalable drawing and
# a picture at each of its fixed sizes.
configure_file(${CMAKE_CURRENT_LIST_DIR}/gleaner.desktop.in
               ${gleaner_generated}/${GLEANER_APP_ID}.desktop @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/gleaner.metainfo.xml.in
               ${gleaner_generated}/${GLEANER_APP_ID}.metainfo.xml @ONLY)
install(FILES ${gleaner_generated}/${GLEANER_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT Gleaner_Program)
install(FILES ${gleaner_generated}/${GLEANER_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT Gleaner_Program)
set(GLEANER_ICON_SIZES 16 22 24 32 48 64 128 256 CACHE INTERNAL "The sizes of the icon's pictures")
foreach(size ${GLEANER_ICON_SIZES})
  install(FILES ${PROJECT_SOURCE_DIR}/resources/gleaner-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${GLEANER_APP_ID}.png COMPONENT Gleaner_Program)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/resources/gleaner.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${GLEANER_APP_ID}.svg COMPONENT Gleaner_Program)
