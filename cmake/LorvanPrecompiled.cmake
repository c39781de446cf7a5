# Precompiled headers shared by every library, program and test. Each TU of
# the project otherwise parses the same standard, Qt, JSON and coroutine
# headers again, and that parsing was most of a cold build's compile time.
#
# One carrier target per kind builds the header once; the others reuse it
# (REUSE_FROM). A reused header must agree with each user's flags, so the
# carriers take only include directories of the libraries they parse, not
# their definitions (the users' own definitions, such as Qt's per-test
# QT_TESTCASE_BUILDDIR, are then added on top). The test carrier defines the
# Qt module macros that <QTest> reads and GoogleTest's own, which every test
# program has.
option(LORVAN_PRECOMPILED_HEADERS "Share precompiled headers across targets (clang only)" ON)

set(LORVAN_PRECOMPILED_DIR "${CMAKE_CURRENT_LIST_DIR}/precompiled")
set(LORVAN_USE_PRECOMPILED OFF)
if(LORVAN_PRECOMPILED_HEADERS AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  set(LORVAN_USE_PRECOMPILED ON)
  # CMake's own form passes the header through -Xclang, which ccache cannot
  # read; clang's driver option says the same and ccache understands it.
  set(CMAKE_CXX_COMPILE_OPTIONS_USE_PCH -include-pch <PCH_FILE>)
  if(CCACHE_PROGRAM)
    # ccache caches the TUs that use a precompiled header only when told that
    # the header's build time and definitions do not matter (the header is
    # built without a timestamp below).
    set(CMAKE_CXX_COMPILER_LAUNCHER
        "${CMAKE_COMMAND}" -E env
        "CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime"
        "${CCACHE_PROGRAM}")
  endif()
endif()

function(lorvan_precompiled_carrier target header)
  add_library(${target} OBJECT "${LORVAN_PRECOMPILED_DIR}/carrier.cpp")
  target_precompile_headers(${target} PRIVATE "${LORVAN_PRECOMPILED_DIR}/${header}")
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  target_compile_options(${target} PRIVATE -Xclang -fno-pch-timestamp)
  foreach(library ${ARGN})
    target_include_directories(${target} SYSTEM PRIVATE $<TARGET_PROPERTY:${library},INTERFACE_INCLUDE_DIRECTORIES>)
  endforeach()
endfunction()

if(LORVAN_USE_PRECOMPILED)
  lorvan_precompiled_carrier(lorvan_precompiled_common common.h
    Qt6::Core Qt6::Gui Qt6::Widgets QCoro6::Core nlohmann_json::nlohmann_json)
endif()

# Called once the test frameworks are found.
function(lorvan_add_test_precompiled_carrier)
  if(LORVAN_USE_PRECOMPILED)
    lorvan_precompiled_carrier(lorvan_precompiled_test test.h
      Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Test QCoro6::Core nlohmann_json::nlohmann_json GTest::gmock GTest::gtest)
    target_compile_definitions(lorvan_precompiled_test PRIVATE QT_CORE_LIB QT_GUI_LIB QT_WIDGETS_LIB QT_TESTLIB_LIB)
    # GoogleTest's package passes its definitions as options.
    target_compile_options(lorvan_precompiled_test PRIVATE $<TARGET_PROPERTY:GTest::gtest,INTERFACE_COMPILE_OPTIONS>)
  endif()
endfunction()

# KIND is COMMON or TEST.
function(lorvan_use_precompiled_headers target kind)
  if(LORVAN_USE_PRECOMPILED)
    string(TOLOWER "${kind}" kind)
    target_precompile_headers(${target} REUSE_FROM lorvan_precompiled_${kind})
    # The header is built position-independent, as Qt has every target that
    # links it built; a library without Qt must match it.
    get_target_property(type ${target} TYPE)
    if(NOT type STREQUAL "EXECUTABLE")
      set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    endif()
  endif()
endfunction()
