# cmake -P script: the installed development files hold none of the platform's test code and none
# of its own headers.
#
#   cmake -DINCLUDE_ROOT=<prefix>/include/gleaner "-DLIBRARIES=<installed .a>;..."
#         -DTESTING_LIBRARY=<build>/platform/testing/libgleaner_platform_testing.a [-DNM=nm]
#         -P NoTestCodeInstalled.cmake
#
# Headers: nothing of platform/testing, no test hook or test shell, no Qt bridge header, neither
# the registry's store nor the system table nor the namespace's places. Symbols: no function or object that the testing
# library defines (its strong external symbols, read with nm) is defined by an installed library.
# Inline functions and template instances (weak symbols) may be in both.

foreach(variable INCLUDE_ROOT LIBRARIES TESTING_LIBRARY)
  if(NOT ${variable})
    message(FATAL_ERROR "NoTestCodeInstalled.cmake needs ${variable}")
  endif()
endforeach()
if(NOT NM)
  set(NM nm)
endif()
if(NOT IS_DIRECTORY ${INCLUDE_ROOT})
  message(FATAL_ERROR "no installed headers in ${INCLUDE_ROOT}")
endif()
if(NOT EXISTS ${TESTING_LIBRARY})
  message(FATAL_ERROR "the testing library ${TESTING_LIBRARY} is not built")
endif()

file(GLOB_RECURSE internal_headers
  ${INCLUDE_ROOT}/platform/testing/*
  ${INCLUDE_ROOT}/*TestHooks.h
  ${INCLUDE_ROOT}/*TestShell.h
  ${INCLUDE_ROOT}/*Qt.h
  ${INCLUDE_ROOT}/*RegistryStore.h
  ${INCLUDE_ROOT}/*SystemTables.h
  ${INCLUDE_ROOT}/*ShellPlaces.h)
if(internal_headers)
  message(FATAL_ERROR "the platform's own or test headers were installed: ${internal_headers}")
endif()

# The strong external symbols that Library defines (nm's types T, D, B, R), one per line.
function(strong_symbols library out)
  execute_process(COMMAND ${NM} --defined-only --extern-only --format=posix ${library}
    OUTPUT_VARIABLE listing RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${NM} failed (${result}) on ${library}")
  endif()
  string(REGEX MATCHALL "\n[^ \n]+ [TDBR] " matches "\n${listing}")
  list(TRANSFORM matches REPLACE "^\n([^ ]+) . $" "\\1")
  set(${out} ${matches} PARENT_SCOPE)
endfunction()

strong_symbols(${TESTING_LIBRARY} test_symbols)
# The check reads the listing as it should: the mouse hook is one of the testing library's.
list(FILTER test_symbols INCLUDE REGEX ".")
set(mouse_hook ${test_symbols})
list(FILTER mouse_hook INCLUDE REGEX "SendMouse")
if(NOT mouse_hook)
  message(FATAL_ERROR "no test hook read from ${TESTING_LIBRARY}")
endif()

set(installed_symbols)
foreach(library ${LIBRARIES})
  strong_symbols(${library} symbols)
  list(APPEND installed_symbols ${symbols})
endforeach()
list(JOIN installed_symbols "\n" installed_text)
set(installed_text "\n${installed_text}\n")

set(found)
foreach(symbol ${test_symbols})
  string(FIND "${installed_text}" "\n${symbol}\n" at)
  if(at GREATER_EQUAL 0)
    list(APPEND found ${symbol})
  endif()
endforeach()
if(found)
  list(JOIN found "\n  " found)
  message(FATAL_ERROR "the installed libraries define test code:\n  ${found}")
endif()
list(LENGTH test_symbols count)
message(STATUS "none of the ${count} symbols of the testing library is installed")
