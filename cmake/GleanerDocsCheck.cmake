# cmake -P script, run after Doxygen by the target docs: prints the warnings of LOG, the
# platform headers' undocumented members as one count, and fails when STRICT is set and a
# warning remains; writes STAMP when it does not fail.

file(STRINGS ${LOG} lines)
list(REMOVE_DUPLICATES lines)
set(warnings "")
set(undocumented 0)
foreach(line IN LISTS lines)
  string(REPLACE "${SOURCE_DIR}/" "" line "${line}")
  if(line MATCHES "^platform/.* is not documented\\.$")
    math(EXPR undocumented "${undocumented} + 1")
  else()
    string(APPEND warnings "${line}\n")
  endif()
endforeach()

if(undocumented)
  message(STATUS "The reference: ${undocumented} members of the platform headers have no documentation")
endif()
if(warnings)
  message(NOTICE "${warnings}")
  if(STRICT)
    message(FATAL_ERROR "The reference has warnings (above), which GLEANER_WERROR makes errors.")
  endif()
endif()
file(TOUCH ${STAMP})
