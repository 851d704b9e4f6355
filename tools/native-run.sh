#!/usr/bin/env bash
# Runs one natively built test program with a time limit. A crash, a hang or a non-zero exit fails
# the run with the program's name; with --gtest, so does a GoogleTest program that did not get to
# its own end (tools/gtest-verdict.sh).
# usage: native-run.sh <seconds> [--gtest] <program> [arguments...]
set -uo pipefail
usage="usage: $0 <seconds> [--gtest] <program> [arguments...]"
[ $# -ge 2 ] || { echo "$usage" >&2; exit 2; }
source "$(dirname "$0")/gtest-verdict.sh"
limit=$1
shift
gtest=0
if [ "$1" = "--gtest" ]; then
  gtest=1
  shift
fi
[ $# -ge 1 ] || { echo "$usage" >&2; exit 2; }
program=$1
shift
name=$(basename "$program")

if [ $gtest -eq 1 ]; then
  work=$(mktemp -d "${TMPDIR:-/tmp}/${name}.XXXXXX")
  trap 'rm -rf "$work"' EXIT
  premature="$work/premature-exit"
  output="$work/output.txt"
  TEST_PREMATURE_EXIT_FILE="$premature" timeout --kill-after=10 "$limit" "$program" "$@" >"$output"
  rc=$?
  cat "$output"
else
  timeout --kill-after=10 "$limit" "$program" "$@"
  rc=$?
fi
if [ $rc -eq 124 ] || [ $rc -eq 137 ]; then
  echo "$name: did not end within $limit s" >&2
elif [ $rc -ne 0 ]; then
  echo "$name: ended with exit code $rc" >&2
elif [ $gtest -eq 1 ] && ! gtest_verdict "$name" "$output" "$premature"; then
  rc=1
fi
exit $rc
