# Shared conventions for the project's targets.
#
# Every folder of a layer (and every component of platform/) is one static library made of the
# .cpp files in it; tests/<layer>/ (and tests/platform/<component>/) is one GoogleTest executable
# made of its *_test.cpp files. Headers are included from the repository root, for example
# "platform/text/code_page.h".

include(GoogleTest)

set(ZUDU_WARNINGS -Wall -Wextra -Wno-unused-parameter)

# zudu_add_library(<name> [RECURSE] [DIR <folder>] [LINK <libs>...] [EXCLUDE <regex>]): RECURSE
# takes the .cpp files of the folder's sub-folders too (a layer split into folders by job).
function(zudu_add_library name)
  cmake_parse_arguments(ARG "RECURSE" "DIR;EXCLUDE" "LINK" ${ARGN})
  if(NOT ARG_DIR)
    set(ARG_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  endif()
  if(ARG_RECURSE)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${ARG_DIR}/*.cpp")
  else()
    file(GLOB sources CONFIGURE_DEPENDS "${ARG_DIR}/*.cpp")
  endif()
  if(ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${ARG_EXCLUDE}")
  endif()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
    target_compile_options(${name} PRIVATE ${ZUDU_WARNINGS})
    target_link_libraries(${name} PUBLIC ${ARG_LINK})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${name} INTERFACE ${ARG_LINK})
  endif()
endfunction()

# zudu_add_gtest(<name> [DIR <folder>] [LINK <libs>...]): the *_test.cpp files of the folder (plus
# any support .cpp files in its support/ subfolder) as one test executable, registered with CTest
# test by test. Discovery runs at test time, so executables that need a display are fine.
function(zudu_add_gtest name)
  cmake_parse_arguments(ARG "" "DIR" "LINK" ${ARGN})
  if(NOT ARG_DIR)
    set(ARG_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  endif()
  file(GLOB sources CONFIGURE_DEPENDS "${ARG_DIR}/*_test.cpp" "${ARG_DIR}/support/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
  target_compile_options(${name} PRIVATE ${ZUDU_WARNINGS})
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${name} PRIVATE ${ARG_LINK} zudu_test_support GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    ZUDU_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    ZUDU_BUILD_PROGRAM_DIR="${ZUDU_PROGRAM_DIR}"
    ZUDU_TEST_BINARY_DIR="${CMAKE_BINARY_DIR}/tests")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)
endfunction()

# zudu_add_benchmark_smoke(<target> [ARGS <arguments>...]): the benchmark program run once as a
# test, with arguments that pick its smallest sizes and a short minimum time, so that a benchmark
# that no longer runs, or whose work fails, fails the tests. The full runs stay manual. A Google
# Benchmark case that fails reports "ERROR OCCURRED" and still exits with 0, so that text fails
# the test too.
function(zudu_add_benchmark_smoke target)
  cmake_parse_arguments(ARG "" "" "ARGS" ${ARGN})
  add_test(NAME ${target}_smoke COMMAND ${target} ${ARG_ARGS})
  set_tests_properties(${target}_smoke PROPERTIES
    LABELS benchmark_smoke
    FAIL_REGULAR_EXPRESSION "ERROR OCCURRED")
endfunction()
