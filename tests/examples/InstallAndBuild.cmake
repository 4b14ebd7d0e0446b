# cmake -P script: install the package's component into WORK_DIR/prefix, check that it holds
# none of the platform's test code (TESTING_LIBRARY, the build's testing library, names it) nor
# its own headers, then configure and build the example project against that prefix alone.

file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "failed (${result}): ${command}")
  endif()
endfunction()

set(config_args)
if(CONFIG)
  set(config_args --config ${CONFIG})
endif()

run(${CMAKE_COMMAND} --install ${GLEANER_BUILD_DIR} --prefix ${prefix}
    --component Gleaner_Development ${config_args})

file(GLOB_RECURSE installed_libraries ${prefix}/*.a)
if(NOT installed_libraries)
  message(FATAL_ERROR "no library was installed in ${prefix}")
endif()
run(${CMAKE_COMMAND} -DINCLUDE_ROOT=${prefix}/include/gleaner "-DLIBRARIES=${installed_libraries}"
    -DTESTING_LIBRARY=${TESTING_LIBRARY} -DNM=${NM}
    -P ${CMAKE_CURRENT_LIST_DIR}/NoTestCodeInstalled.cmake)
if(NOT EXISTS ${prefix}/include/gleaner/controls/ControlLibrary.h)
  message(FATAL_ERROR "the control library's registration header was not installed")
endif()

# Libraries built with sanitizers need them where they are linked too: the example gets the
# build's -fsanitize flags.
file(STRINGS ${GLEANER_BUILD_DIR}/CMakeCache.txt build_flags REGEX "^CMAKE_CXX_FLAGS:STRING=")
string(REGEX MATCHALL "-fsanitize=[^ ]+" sanitizer_flags "${build_flags}")
list(JOIN sanitizer_flags " " sanitizer_flags)

run(${CMAKE_COMMAND} -S ${EXAMPLE_SOURCE_DIR} -B ${WORK_DIR}/build -G ${GENERATOR}
    -DCMAKE_CXX_COMPILER=${CXX_COMPILER} -DCMAKE_PREFIX_PATH=${prefix}
    -DCMAKE_FIND_PACKAGE_PREFER_CONFIG=ON "-DCMAKE_CXX_FLAGS=${sanitizer_flags}")
run(${CMAKE_COMMAND} --build ${WORK_DIR}/build ${config_args})
