# Sourced by the test runners: how a GoogleTest program's run is judged beyond its exit code.
# A process that ends in the middle of a test (ExitProcess or exit from the code under test, a
# stack overflow that takes the process down quietly) can come back with exit code 0, so a run
# counts as passed only when GoogleTest itself got to its end:
#  - its premature-exit file (TEST_PREMATURE_EXIT_FILE, made when the tests start and removed when
#    they end) is gone,
#  - its output holds the closing summary ("[==========] N tests ... ran." and "[  PASSED  ]"),
#  - and no "[  FAILED  ]" line.
# gtest_verdict <name> <output file> <premature-exit file>: prints why a run failed and answers 1,
# or answers 0.
gtest_verdict() {
  local name=$1 output=$2 premature=$3
  if [ -e "$premature" ]; then
    echo "$name: ended in the middle of a test (GoogleTest's premature-exit file is left)" >&2
    return 1
  fi
  if ! tr -d '\r' <"$output" | grep -Eq '^\[==========\] [0-9]+ tests? from [0-9]+ test (suites?|cases?) ran\.' ||
     ! tr -d '\r' <"$output" | grep -q '^\[  PASSED  \] '; then
    echo "$name: ended before GoogleTest's closing summary" >&2
    return 1
  fi
  if tr -d '\r' <"$output" | grep -q '^\[  FAILED  \] '; then
    echo "$name: GoogleTest reports failed tests" >&2
    return 1
  fi
  return 0
}
