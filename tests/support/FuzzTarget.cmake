# Fuzz targets: one program for each parser, built from a file that defines
# LLVMFuzzerTestOneInput, with a seed corpus in the repository.
#
#   gleaner_fuzz_target(NAME SOURCES file... LIBRARIES target... CORPUS folder)
#
# With GLEANER_FUZZ (the fuzz preset: clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) the program is a libFuzzer one, built by the
# target `fuzz` and run by `./build.sh fuzz`; build/<preset>/fuzz-targets/NAME
# tells the script the program and its corpus. In every other build a small
# driver (FuzzReplay.cpp) replays the corpus as an ordinary test, so that
# every input that once failed stays a case of the suites.
option(GLEANER_FUZZ "Build the fuzz targets with libFuzzer (clang)" OFF)
if(GLEANER_FUZZ AND NOT TARGET fuzz)
  add_custom_target(fuzz)
endif()
set(GLEANER_FUZZ_REPLAY ${CMAKE_CURRENT_LIST_DIR}/FuzzReplay.cpp)

function(gleaner_fuzz_target name)
  cmake_parse_arguments(PARSE_ARGV 1 FUZZ "" "CORPUS" "SOURCES;LIBRARIES")
  add_executable(${name} ${FUZZ_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${FUZZ_LIBRARIES} gleaner_warnings)
  if(GLEANER_FUZZ)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    add_dependencies(fuzz ${name})
    file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/fuzz-targets/${name}
         CONTENT "$<TARGET_FILE:${name}>\n${FUZZ_CORPUS}\n")
  else()
    target_sources(${name} PRIVATE ${GLEANER_FUZZ_REPLAY})
    add_test(NAME ${name} COMMAND ${name} ${FUZZ_CORPUS})
  endif()
endfunction()
