# Sourced by the test runners: runs a test program and judges its run (run_judged), a GoogleTest
# program's also beyond its exit code (gtest_verdict).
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

# run_judged <name> <seconds> <gtest: 0 or 1> <output file> <premature-exit file> <that file as the
# program names it> <command...>: runs the command with the time limit, prints why the run failed,
# and answers its exit code (1 for a GoogleTest program that did not get to its own end). Only a
# GoogleTest program's run uses the two files.
run_judged() {
  local name=$1 limit=$2 gtest=$3 output=$4 premature=$5 premature_named=$6 rc
  shift 6
  if [ "$gtest" -eq 1 ]; then
    # Into a file, not a pipe: a pipe would stay open as long as any process that inherited it
    # (a wineserver, a peer the test started) and keep the reader waiting.
    TEST_PREMATURE_EXIT_FILE="$premature_named" timeout --kill-after=10 "$limit" "$@" >"$output"
    rc=$?
    cat "$output"
  else
    timeout --kill-after=10 "$limit" "$@"
    rc=$?
  fi
  if [ "$rc" -eq 124 ] || [ "$rc" -eq 137 ]; then
    echo "$name: did not end within $limit s" >&2
  elif [ "$rc" -ne 0 ]; then
    echo "$name: ended with exit code $rc" >&2
  elif [ "$gtest" -eq 1 ] && ! gtest_verdict "$name" "$output" "$premature"; then
    rc=1
  fi
  return "$rc"
}
