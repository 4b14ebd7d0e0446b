# Turns a window's stored layout (app/*.layout) into a C++ source that registers the layout
# text under its form class at start-up (RegisterLayout), so that the program carries its
# layouts inside it. Run at build time:
#
#   cmake -DLAYOUT=MainForm.layout -DCLASS_NAME=TMainForm1 -DOUTPUT=MainFormLayout.cpp
#         -DRESOURCES=<folder of the pictures> -DSETTINGS=<file of set() lines> -P EmbedLayout.cmake
#
# The layout files hold placeholders, filled in here:
#   @BITMAP:file.bmp@   the picture file's bytes as hex data, for Bitmap.Data and Glyph.Data
#   @ICON:file.bmp@     picture data of an icon for Picture.Data: the class name TIcon (its
#                       length byte, then the name), then the file's bytes, as hex
#   @TEXT:VARIABLE@     a build setting (from SETTINGS) as a quoted layout string
# The hex is written 64 digits a line, each line indented like the placeholder.

foreach(var LAYOUT CLASS_NAME OUTPUT RESOURCES SETTINGS)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "EmbedLayout.cmake: ${var} is not set")
  endif()
endforeach()

include(${SETTINGS})
file(READ ${LAYOUT} text)

string(REPEAT "[0-9a-f]" 64 hex_line)

# Hex digits as layout lines, each after a line break and Indent.
function(format_hex hex indent out)
  string(REGEX REPLACE "(${hex_line})" "\\1\n${indent}" hex "${hex}")
  string(REGEX REPLACE "\n${indent}$" "" hex "${hex}")
  set(${out} "${hex}" PARENT_SCOPE)
endfunction()

function(indent_of placeholder out)
  string(REGEX MATCH "\n( *)${placeholder}" found "${text}")
  set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()

string(REGEX MATCHALL "@BITMAP:[A-Za-z0-9_.-]+@" bitmaps "${text}")
list(REMOVE_DUPLICATES bitmaps)
foreach(placeholder IN LISTS bitmaps)
  string(REGEX REPLACE "^@BITMAP:(.*)@$" "\\1" name "${placeholder}")
  file(READ ${RESOURCES}/${name} hex HEX)
  indent_of("${placeholder}" indent)
  format_hex("${hex}" "${indent}" hex)
  string(REPLACE "${placeholder}" "${hex}" text "${text}")
endforeach()

string(REGEX MATCHALL "@ICON:[A-Za-z0-9_.-]+@" icons "${text}")
list(REMOVE_DUPLICATES icons)
foreach(placeholder IN LISTS icons)
  string(REGEX REPLACE "^@ICON:(.*)@$" "\\1" name "${placeholder}")
  file(READ ${RESOURCES}/${name} hex HEX)
  string(HEX "TIcon" class_hex)
  indent_of("${placeholder}" indent)
  format_hex("05${class_hex}${hex}" "${indent}" hex)
  string(REPLACE "${placeholder}" "${hex}" text "${text}")
endforeach()

string(REGEX MATCHALL "@TEXT:[A-Za-z0-9_]+@" texts "${text}")
list(REMOVE_DUPLICATES texts)
foreach(placeholder IN LISTS texts)
  string(REGEX REPLACE "^@TEXT:(.*)@$" "\\1" variable "${placeholder}")
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "EmbedLayout.cmake: ${LAYOUT} uses ${variable}, which is not set")
  endif()
  string(REPLACE "'" "''" quoted "${${variable}}")
  string(REPLACE "${placeholder}" "'${quoted}'" text "${text}")
endforeach()

if(text MATCHES "@[A-Z]+:[^@\n]*@")
  message(FATAL_ERROR "EmbedLayout.cmake: ${LAYOUT} has an unknown placeholder ${CMAKE_MATCH_0}")
endif()

get_filename_component(layout_name ${LAYOUT} NAME)
set(source "// Made from ${layout_name} at build time; edit that file instead.
#include \"platform/classes/Streaming.h\"

namespace {

const char LayoutText[] = R\"gleaner_layout(${text})gleaner_layout\";

[[maybe_unused]] const bool LayoutRegistered = (RegisterLayout(\"${CLASS_NAME}\", LayoutText), true);

}  // namespace
")
# Written only when it changes, so that an unchanged layout compiles nothing again.
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} old)
  if(old STREQUAL source)
    return()
  endif()
endif()
file(WRITE ${OUTPUT} "${source}")
