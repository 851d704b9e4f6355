# Test programs. Under the Windows toolchain each program runs under Wine in a prefix of its own
# (tools/wine-run.sh), copied from a template that the fixture "wine_prefix" makes once per
# build tree. One CTest test per program, so that each program starts Wine once.

set(VORLA_WINE_ROOT ${CMAKE_BINARY_DIR}/wine)
set(VORLA_TEST_TIMEOUT 240 CACHE STRING "Seconds a test program may run")

if(WIN32)
  add_test(NAME wine_prefix
           COMMAND ${CMAKE_SOURCE_DIR}/tools/wine-prefix.sh ${VORLA_WINE_ROOT})
  set_tests_properties(wine_prefix PROPERTIES FIXTURES_SETUP wine TIMEOUT 180)
endif()

# Registers a built program as a CTest test: under Wine in a prefix of its own, or natively, each
# time through the runner that judges it. GTEST: a GoogleTest program, judged also by GoogleTest's
# own end. RUNNER: a runner in tools/ that runs the program twice, as wine-run.sh would, in place of
# wine-run.sh (wine-bench.sh); the time limit then covers both runs.
# _vorla_register_program(<name> <timeout> [GTEST] [RUNNER <script>])
function(_vorla_register_program name timeout)
  cmake_parse_arguments(R "GTEST" "RUNNER" "" ${ARGN})
  set(_judge)
  if(R_GTEST)
    set(_judge --gtest)
  endif()
  if(WIN32)
    set(_runner wine-run.sh)
    set(_runs 1)
    if(R_RUNNER)
      set(_runner ${R_RUNNER})
      set(_runs 2)
    endif()
    add_test(NAME ${name}
             COMMAND ${CMAKE_SOURCE_DIR}/tools/${_runner} ${VORLA_WINE_ROOT} ${timeout} ${_judge}
                     $<TARGET_FILE:${name}>)
    math(EXPR _ctest_limit "${timeout} * ${_runs} + 30")
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wine TIMEOUT ${_ctest_limit})
  else()
    add_test(NAME ${name} COMMAND ${CMAKE_SOURCE_DIR}/tools/native-run.sh ${timeout} ${_judge} $<TARGET_FILE:${name}>)
    math(EXPR _ctest_limit "${timeout} + 30")
    set_tests_properties(${name} PROPERTIES TIMEOUT ${_ctest_limit})
  endif()
endfunction()

# vorla_add_test(<name> SOURCES ... [LIBS ...] [TIMEOUT seconds] [NO_GTEST_MAIN])
function(vorla_add_test name)
  cmake_parse_arguments(T "NO_GTEST_MAIN" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT ${VORLA_TEST_TIMEOUT})
  endif()
  add_executable(${name} ${T_SOURCES})
  if(T_NO_GTEST_MAIN)
    target_link_libraries(${name} PRIVATE ${T_LIBS} gtest gmock)
  else()
    target_link_libraries(${name} PRIVATE ${T_LIBS} gtest_main gmock)
  endif()
  if(WIN32)
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
  endif()
  _vorla_register_program(${name} ${T_TIMEOUT} GTEST)
endfunction()

# vorla_add_bench(<name> SOURCES ... [LIBS ...] [TIMEOUT seconds] [COUNT_REQUESTS])
# A benchmark: a plain program that prints its figures through bench/BenchReport.h. It runs like a
# test, labelled "bench" (ctest -L bench; tools/bench.sh prints their table), and passes when it
# runs to its end; nothing is asserted on the figures. COUNT_REQUESTS: a Wine benchmark that counts
# the wineserver requests of its operations (bench/BenchRequests.h) runs through tools/wine-bench.sh,
# a counting run first, with TIMEOUT seconds for each run.
function(vorla_add_bench name)
  cmake_parse_arguments(B "COUNT_REQUESTS" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT B_TIMEOUT)
    set(B_TIMEOUT ${VORLA_TEST_TIMEOUT})
  endif()
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS})
  # BenchReport.h: the figures' lines that tools/bench.sh gathers into its table.
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/bench)
  if(B_COUNT_REQUESTS AND WIN32)
    _vorla_register_program(${name} ${B_TIMEOUT} RUNNER wine-bench.sh)
  else()
    _vorla_register_program(${name} ${B_TIMEOUT})
  endif()
  set_tests_properties(${name} PROPERTIES LABELS bench)
endfunction()
