# One library per folder, one GoogleTest executable per library. The
# libraries are static, or shared with LORVAN_SHARED_LIBS (the dev preset):
# a hundred sanitized test programs that each held a static copy of the
# libraries below them took some 36 GB of disk and most of the link time.
#
#   lorvan_library(<target> SOURCES ... [DEPS ...] [PRIVATE_DEPS ...])
#   lorvan_test(<target> SOURCES ... [DEPS ...] [LABELS ...])
#   lorvan_add_subdirectories(FOLDERS <folder> ... [STILL_TO_COME <folder> ...])
#
# Headers are included by their path under src/ ("platform/json/json.h"),
# but a library's include root holds only its own folder's headers: the
# headers of another library are found only through a link to it (DEPS), so
# an include that the link graph does not allow does not compile.
# tools/check_layering.py checks the same rule and the folder order from the
# manifest that lorvan_write_layering_manifest() writes.

set(LORVAN_SRC_ROOT "${PROJECT_SOURCE_DIR}/src")
set(LORVAN_TEST_ROOT "${PROJECT_SOURCE_DIR}/tests")
set(LORVAN_INCLUDE_ROOTS "${PROJECT_BINARY_DIR}/include_roots")
set(LORVAN_GENERATED_ROOT "${PROJECT_BINARY_DIR}/generated")

# Warnings every library and test is built with. A warning is an error in
# the dev preset (LORVAN_WARNINGS_AS_ERRORS). The exceptions:
#   unused-parameter: overrides and callbacks keep the parameters of the
#     signature they implement, named for the reader.
set(LORVAN_WARNINGS -Wall -Wextra -Wno-unused-parameter)
if(LORVAN_WARNINGS_AS_ERRORS)
  list(APPEND LORVAN_WARNINGS -Werror)
endif()

# The include root of a library in src/: a tree under the build folder with a
# link to each header of the library's folder, leaving out the folders below
# it that hold libraries of their own.
function(lorvan_include_root target out)
  file(RELATIVE_PATH folder "${LORVAN_SRC_ROOT}" "${CMAKE_CURRENT_SOURCE_DIR}")
  set(root "${LORVAN_INCLUDE_ROOTS}/${target}")
  file(REMOVE_RECURSE "${root}")
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  foreach(header ${headers})
    set(owned TRUE)
    get_filename_component(dir "${header}" DIRECTORY)
    while(dir)
      if(EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt")
        set(owned FALSE)
        break()
      endif()
      get_filename_component(dir "${dir}" DIRECTORY)
    endwhile()
    if(owned)
      get_filename_component(link_dir "${root}/${folder}/${header}" DIRECTORY)
      file(MAKE_DIRECTORY "${link_dir}")
      file(CREATE_LINK "${CMAKE_CURRENT_SOURCE_DIR}/${header}" "${root}/${folder}/${header}" SYMBOLIC)
    endif()
  endforeach()
  set(${out} "${root}" PARENT_SCOPE)
endfunction()

# Records a target of src/ for the layering check.
function(lorvan_record_target target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  file(RELATIVE_PATH folder "${LORVAN_SRC_ROOT}" "${CMAKE_CURRENT_SOURCE_DIR}")
  set(sources "")
  foreach(source ${ARG_SOURCES})
    if(IS_ABSOLUTE "${source}")
      list(APPEND sources "\"${source}\"")
    else()
      list(APPEND sources "\"${CMAKE_CURRENT_SOURCE_DIR}/${source}\"")
    endif()
  endforeach()
  set(deps "")
  foreach(dep ${ARG_DEPS})
    list(APPEND deps "\"${dep}\"")
  endforeach()
  set(private_deps "")
  foreach(dep ${ARG_PRIVATE_DEPS})
    list(APPEND private_deps "\"${dep}\"")
  endforeach()
  list(JOIN sources ", " sources)
  list(JOIN deps ", " deps)
  list(JOIN private_deps ", " private_deps)
  set_property(GLOBAL APPEND PROPERTY LORVAN_LIBRARY_RECORDS
    "{\"name\": \"${target}\", \"folder\": \"${folder}\", \"sources\": [${sources}], \"deps\": [${deps}], \"private_deps\": [${private_deps}]}")
endfunction()

# A library of headers only (no .cpp among its SOURCES) is an interface
# library: its users get its include root and its DEPS.
function(lorvan_library target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  list(FILTER ARG_SOURCES EXCLUDE REGEX "^$")
  set(compiled ${ARG_SOURCES})
  list(FILTER compiled INCLUDE REGEX "\\.cpp$")
  if(compiled)
    if(LORVAN_SHARED_LIBS)
      add_library(${target} SHARED ${ARG_SOURCES})
    else()
      add_library(${target} STATIC ${ARG_SOURCES})
    endif()
    set(public PUBLIC)
  else()
    add_library(${target} INTERFACE ${ARG_SOURCES})
    set(public INTERFACE)
  endif()
  string(FIND "${CMAKE_CURRENT_SOURCE_DIR}/" "${LORVAN_SRC_ROOT}/" at)
  if(at EQUAL 0)
    lorvan_include_root(${target} root)
    target_include_directories(${target} ${public} "${root}")
    lorvan_record_target(${target} SOURCES ${ARG_SOURCES} DEPS ${ARG_DEPS} PRIVATE_DEPS ${ARG_PRIVATE_DEPS})
  endif()
  if(compiled)
    target_link_libraries(${target} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
    target_compile_options(${target} PRIVATE ${LORVAN_WARNINGS})
    lorvan_use_precompiled_headers(${target} COMMON)
  else()
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# Qt Widgets, Gui and Core first among a program's libraries. The dynamic
# linker looks each symbol a library needs up in the libraries in this
# order, and most of them are Qt's own: behind Qt Charts, Network, DBus and
# the rest, each lookup first tried them all (about an eighth of the start's
# relocation work).
function(lorvan_link_qt_first target)
  target_link_options(${target} PRIVATE
    $<TARGET_LINKER_FILE:Qt6::Widgets> $<TARGET_LINKER_FILE:Qt6::Gui> $<TARGET_LINKER_FILE:Qt6::Core>)
endfunction()

# The program itself: an executable over the libraries it links.
function(lorvan_program target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS})
  lorvan_link_qt_first(${target})
  target_compile_options(${target} PRIVATE ${LORVAN_WARNINGS})
  lorvan_use_precompiled_headers(${target} COMMON)
  lorvan_record_target(${target} SOURCES ${ARG_SOURCES} PRIVATE_DEPS ${ARG_DEPS})
endfunction()

# What every test process runs with: offscreen Qt, the sanitizers' options
# (leaks checked, the known leaks of the system's libraries suppressed,
# stacks printed) and one time zone, so that no test depends on the
# machine's.
set(LORVAN_TEST_ENVIRONMENT
  "QT_QPA_PLATFORM=offscreen"
  "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0"
  "LSAN_OPTIONS=suppressions=${LORVAN_TEST_ROOT}/lsan.supp:print_suppressions=0"
  "UBSAN_OPTIONS=print_stacktrace=1"
  "TZ=UTC")

function(lorvan_test target)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_include_directories(${target} PRIVATE "${LORVAN_TEST_ROOT}")
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} test_support GTest::gmock GTest::gtest)
  target_compile_options(${target} PRIVATE ${LORVAN_WARNINGS})
  lorvan_use_precompiled_headers(${target} TEST)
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
      ENVIRONMENT_MODIFICATION "LORVAN_TEST_LOG_DIR=set:${PROJECT_BINARY_DIR}/test-logs")
  # The environment is a list, and gtest_discover_tests flattens the values
  # of its PROPERTIES: only the first entry would reach the tests. So it is
  # set on the discovered tests by a script CTest runs after discovering
  # them, which passes the list whole.
  set(environment_script "${CMAKE_CURRENT_BINARY_DIR}/${target}_environment.cmake")
  file(WRITE "${environment_script}"
    "if(DEFINED ${target}_TESTS AND NOT \"\${${target}_TESTS}\" STREQUAL \"\")\n"
    "  set_tests_properties(\${${target}_TESTS} PROPERTIES ENVIRONMENT [==[${LORVAN_TEST_ENVIRONMENT}]==])\n"
    "endif()\n")
  # A binary whose tests start the stand-in program several times (each start
  # seeds its fixtures, tens of seconds under the sanitizers) outlasts the
  # preset's default limit; its own limit holds over it. Its tests also
  # start first (their cost is their limit), so that the longest ones do not
  # start last and keep the run going on one core.
  if(ARG_TIMEOUT)
    file(APPEND "${environment_script}"
      "if(DEFINED ${target}_TESTS AND NOT \"\${${target}_TESTS}\" STREQUAL \"\")\n"
      "  set_tests_properties(\${${target}_TESTS} PROPERTIES TIMEOUT ${ARG_TIMEOUT} COST ${ARG_TIMEOUT})\n"
      "endif()\n")
  endif()
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${environment_script}")
endfunction()

# Adds the FOLDERS in the given order, which is the order of building: a
# folder links only folders above it. A listed folder without a
# CMakeLists.txt fails the configure step unless it is also named after
# STILL_TO_COME (a folder whose issue has not landed keeps its place in the
# order meanwhile). The order of src/ is recorded for the layering check.
function(lorvan_add_subdirectories)
  cmake_parse_arguments(ARG "" "" "FOLDERS;STILL_TO_COME" ${ARGN})
  file(RELATIVE_PATH here "${LORVAN_SRC_ROOT}" "${CMAKE_CURRENT_SOURCE_DIR}")
  foreach(dir ${ARG_STILL_TO_COME})
    if(NOT dir IN_LIST ARG_FOLDERS)
      message(FATAL_ERROR "${dir} is still to come but has no place in the FOLDERS list.")
    endif()
  endforeach()
  foreach(dir ${ARG_FOLDERS})
    if(here STREQUAL "")
      set_property(GLOBAL APPEND PROPERTY LORVAN_FOLDER_ORDER "${dir}")
    endif()
    if(EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt")
      if(dir IN_LIST ARG_STILL_TO_COME)
        message(WARNING "${dir} has landed: take it off the STILL_TO_COME list.")
      endif()
      add_subdirectory(${dir})
    elseif(NOT dir IN_LIST ARG_STILL_TO_COME)
      message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR}/${dir} has no CMakeLists.txt: "
                          "create the folder or name it after STILL_TO_COME.")
    endif()
  endforeach()
endfunction()

# Adds each listed subdirectory that already has a CMakeLists.txt: the test
# folders, which come with the folders they test.
function(lorvan_add_existing_subdirectories)
  foreach(dir ${ARGN})
    if(EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt")
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()

# The manifest tools/check_layering.py reads: the folder order of src/ and
# each library's folder, sources and links, and the program's entry.
function(lorvan_write_layering_manifest path)
  get_property(order GLOBAL PROPERTY LORVAN_FOLDER_ORDER)
  get_property(records GLOBAL PROPERTY LORVAN_LIBRARY_RECORDS)
  set(quoted "")
  foreach(dir ${order})
    list(APPEND quoted "\"${dir}\"")
  endforeach()
  list(JOIN quoted ", " quoted)
  list(JOIN records ",\n    " records)
  file(CONFIGURE OUTPUT "${path}" CONTENT
    "{\n  \"src\": \"${LORVAN_SRC_ROOT}\",\n  \"generated\": \"${LORVAN_GENERATED_ROOT}\",\n  \"order\": [${quoted}],\n  \"libraries\": [\n    ${records}\n  ]\n}\n"
    @ONLY)
endfunction()
