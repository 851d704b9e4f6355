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

# The runner that runs a program and judges its run, under Wine in a prefix of its own or natively;
# its arguments follow: <seconds> [--gtest] <program> [arguments...].
if(WIN32)
  set(VORLA_RUN_PROGRAM ${CMAKE_SOURCE_DIR}/tools/wine-run.sh ${VORLA_WINE_ROOT})
else()
  set(VORLA_RUN_PROGRAM ${CMAKE_SOURCE_DIR}/tools/native-run.sh)
endif()

# vorla_test_limit(<test> <seconds>): CTest's time limit for a test whose runner gives its program
# <seconds> in all, with room for the runner's own work; under Wine the test needs the template prefix.
function(vorla_test_limit test seconds)
  math(EXPR _ctest_limit "${seconds} + 30")
  set_tests_properties(${test} PROPERTIES TIMEOUT ${_ctest_limit})
  if(WIN32)
    set_tests_properties(${test} PROPERTIES FIXTURES_REQUIRED wine)
  endif()
endfunction()

# Registers a built program as a CTest test, run through the runner that judges it. GTEST: a
# GoogleTest program, judged also by GoogleTest's own end. COUNT_REQUESTS <bool>: under Wine, the
# program runs through tools/wine-bench.sh, a counting run and then the normal one, and the time
# limit covers both runs; natively it runs once, as any other.
# _vorla_register_program(<name> <timeout> [GTEST] [COUNT_REQUESTS <bool>])
function(_vorla_register_program name timeout)
  cmake_parse_arguments(R "GTEST" "COUNT_REQUESTS" "" ${ARGN})
  set(_judge)
  if(R_GTEST)
    set(_judge --gtest)
  endif()
  set(_runner ${VORLA_RUN_PROGRAM})
  set(_runs 1)
  if(R_COUNT_REQUESTS AND WIN32)
    set(_runner ${CMAKE_SOURCE_DIR}/tools/wine-bench.sh ${VORLA_WINE_ROOT})
    set(_runs 2)
  endif()
  add_test(NAME ${name} COMMAND ${_runner} ${timeout} ${_judge} $<TARGET_FILE:${name}>)
  math(EXPR _seconds "${timeout} * ${_runs}")
  vorla_test_limit(${name} ${_seconds})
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
  _vorla_register_program(${name} ${B_TIMEOUT} COUNT_REQUESTS ${B_COUNT_REQUESTS})
  set_tests_properties(${name} PROPERTIES LABELS bench)
endfunction()
