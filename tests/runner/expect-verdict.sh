#!/bin/sh
# Runs a test runner on a program that misbehaves: passes when the runner fails the run and its
# verdict names what happened.
# usage: expect-verdict.sh <verdict pattern> <runner> [runner arguments...]
pattern=$1
shift
output=$("$@" 2>&1)
code=$?
printf '%s\n' "$output"
if [ $code -eq 0 ]; then
  echo "expect-verdict: the runner passed the run"
  exit 1
fi
printf '%s\n' "$output" | grep -Eq "$pattern" || { echo "expect-verdict: no verdict matching: $pattern"; exit 1; }
