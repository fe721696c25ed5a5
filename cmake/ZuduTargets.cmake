# Shared conventions for the project's targets.
#
# Every folder of a layer (and every component of platform/) is one static library whose sources
# are listed in its CMakeLists.txt; tests/<layer>/ (and tests/platform/<component>/) is one
# GoogleTest executable. Headers are included by their path from the repository root, for example
# "platform/text/code_page.h".
#
# The layers are kept by the build. A library does not see the repository root: it sees an
# include root of its own that holds only its own folder, plus the roots of the libraries it links.
# Including a header of a library that is not linked fails to compile, and a library may link only
# libraries of its own floor or below (checked when the project is configured):
#   0 platform   1 foundation, plugins, capture, viewer   2 lookup, server   3 documents   4 ui

include(GoogleTest)

set(ZUDU_WARNINGS -Wall -Wextra -Wno-unused-parameter)
# Warnings fail the project's own build (not third_party's); -DZUDU_WARNINGS_AS_ERRORS=OFF for a
# compiler whose new warnings are not yet dealt with. Checking builds keep them as warnings: the
# sanitizers' instrumentation makes GCC's flow warnings (maybe-uninitialized) fire falsely inside
# the standard library's headers.
if(ZUDU_SANITIZE)
  set(warnings_as_errors_default OFF)
else()
  set(warnings_as_errors_default ON)
endif()
option(ZUDU_WARNINGS_AS_ERRORS "Treat warnings in the project's own code as errors"
  ${warnings_as_errors_default})
if(ZUDU_WARNINGS_AS_ERRORS)
  list(APPEND ZUDU_WARNINGS -Werror)
endif()

set(ZUDU_INCLUDE_ROOTS "${CMAKE_BINARY_DIR}/include_roots")

# zudu_publish_headers(<target> <folder or header>...): makes the named folders or headers of the
# repository (paths from its root) visible to <target> and to whatever links it, through an include
# root of the target's own that holds links to them.
function(zudu_publish_headers target)
  set(root "${ZUDU_INCLUDE_ROOTS}/${target}")
  foreach(path IN LISTS ARGN)
    get_filename_component(parent "${root}/${path}" DIRECTORY)
    file(MAKE_DIRECTORY "${parent}")
    if(NOT EXISTS "${root}/${path}")
      file(CREATE_LINK "${PROJECT_SOURCE_DIR}/${path}" "${root}/${path}" SYMBOLIC)
    endif()
  endforeach()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE "${root}")
  elseif(type STREQUAL "STATIC_LIBRARY" OR type STREQUAL "OBJECT_LIBRARY")
    target_include_directories(${target} PUBLIC "${root}")
  else()
    target_include_directories(${target} PRIVATE "${root}")
  endif()
endfunction()

# zudu_set_floor(<target> <floor>): the target's floor, for the check of its links.
function(zudu_set_floor target floor)
  set_property(TARGET ${target} PROPERTY ZUDU_FLOOR ${floor})
  set_property(GLOBAL APPEND PROPERTY ZUDU_LAYERED_TARGETS ${target})
endfunction()

# zudu_add_library(<name> FLOOR <n> [HEADERS <folders>...] [SOURCES <files>...] [LINK <libs>...]):
# a static library of the listed sources (paths relative to the calling folder), publishing the
# headers of HEADERS (default: the calling folder). Without sources it is a header-only library.
function(zudu_add_library name)
  cmake_parse_arguments(ARG "" "FLOOR" "HEADERS;SOURCES;LINK" ${ARGN})
  if(NOT DEFINED ARG_FLOOR)
    message(FATAL_ERROR "zudu_add_library(${name}): FLOOR is missing")
  endif()
  if(NOT ARG_HEADERS)
    file(RELATIVE_PATH ARG_HEADERS "${PROJECT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")
  endif()
  if(ARG_SOURCES)
    add_library(${name} STATIC ${ARG_SOURCES})
    target_compile_options(${name} PRIVATE ${ZUDU_WARNINGS})
    target_link_libraries(${name} PUBLIC ${ARG_LINK})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${ARG_LINK})
  endif()
  zudu_publish_headers(${name} ${ARG_HEADERS})
  zudu_set_floor(${name} ${ARG_FLOOR})
endfunction()

# Called once at the end of the project: no layered target links one of a higher floor.
function(zudu_check_floors)
  get_property(targets GLOBAL PROPERTY ZUDU_LAYERED_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(floor ${target} ZUDU_FLOOR)
    get_target_property(links ${target} LINK_LIBRARIES)
    get_target_property(interface_links ${target} INTERFACE_LINK_LIBRARIES)
    foreach(linked IN LISTS links interface_links)
      if(TARGET "${linked}")
        get_target_property(linked_floor ${linked} ZUDU_FLOOR)
        if(linked_floor AND linked_floor GREATER floor)
          message(FATAL_ERROR "${target} (floor ${floor}) links ${linked} (floor ${linked_floor}): "
                              "a library uses only its own floor and those below")
        endif()
      endif()
    endforeach()
  endforeach()
endfunction()

# zudu_add_gtest(<name> SOURCES <files>... [LINK <libs>...]): the listed test files (relative to
# the calling folder) as one test executable, registered with CTest test by test. Discovery runs
# at test time, so executables that need a display are fine. Tests see the whole repository.
function(zudu_add_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINK" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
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
