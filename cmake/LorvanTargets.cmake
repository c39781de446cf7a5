# One static library per folder, one GoogleTest executable per library.
#
#   lorvan_library(<target> SOURCES ... [DEPS ...] [PRIVATE_DEPS ...])
#   lorvan_test(<target> SOURCES ... [DEPS ...] [LABELS ...])
#
# A library's include root is src/, so headers are included by their path
# under src/ ("platform/json/json.h"); DEPS are the only libraries it may use.

set(LORVAN_SRC_ROOT "${PROJECT_SOURCE_DIR}/src")
set(LORVAN_TEST_ROOT "${PROJECT_SOURCE_DIR}/tests")

function(lorvan_library target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${target} STATIC ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC "${LORVAN_SRC_ROOT}" "${PROJECT_BINARY_DIR}/generated")
  target_link_libraries(${target} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
endfunction()

function(lorvan_test target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_include_directories(${target} PRIVATE "${LORVAN_TEST_ROOT}")
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} test_support GTest::gmock GTest::gtest)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  if(NOT ARG_LABELS)
    set(ARG_LABELS unit)
  endif()
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES
      LABELS "${ARG_LABELS}"
      # Every test's log lines are kept and checked for secrets after the
      # run (tests/platform/log).
      FIXTURES_REQUIRED lorvan_test_logs
      ENVIRONMENT_MODIFICATION "LORVAN_TEST_LOG_DIR=set:${PROJECT_BINARY_DIR}/test-logs"
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=1:abort_on_error=0;LSAN_OPTIONS=suppressions=${LORVAN_TEST_ROOT}/lsan.supp:print_suppressions=0;UBSAN_OPTIONS=print_stacktrace=1;TZ=UTC")
endfunction()

# Adds each listed subdirectory that already has a CMakeLists.txt, in the
# given order, so that folders come into being without editing this list.
function(lorvan_add_existing_subdirectories)
  foreach(dir ${ARGN})
    if(EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt")
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()
