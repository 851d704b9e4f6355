#!/usr/bin/env bash
# Runs one natively built test program with a time limit. A crash, a hang or a non-zero exit fails
# the run with the program's name; with --gtest, so does a GoogleTest program that did not get to
# its own end (tools/test-verdict.sh).
# usage: native-run.sh <seconds> [--gtest] <program> [arguments...]
set -uo pipefail
usage="usage: $0 <seconds> [--gtest] <program> [arguments...]"
[ $# -ge 2 ] || { echo "$usage" >&2; exit 2; }
source "$(dirname "$0")/test-verdict.sh"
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

work=$(mktemp -d "${TMPDIR:-/tmp}/${name}.XXXXXX")
trap 'rm -rf "$work"' EXIT
run_judged "$name" "$limit" "$gtest" "$work/output.txt" "$work/premature-exit" "$work/premature-exit" \
  "$program" "$@"
