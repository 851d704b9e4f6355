#!/usr/bin/env bash
# Fuzzing: builds the fuzz targets of fuzz/ natively with clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer in build-fuzz/, writes their seed corpus with the writers under test,
# and runs each target for the given time, each input under a time limit of its own.
# usage: tools/fuzz.sh [seconds per target, default 60] [target ...]   (tools/fuzz.sh --list)
# Each target's corpus grows in build-fuzz/corpus/<target> and is kept between runs. An input that
# makes a target fail is kept in build-fuzz/crashes/<target>/, and the command fails naming it.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
fuzz=${FUZZ_BUILD_DIR:-$top/build-fuzz}
jobs=$(nproc); [ "$jobs" -le 8 ] || jobs=8

seconds=60
if [ $# -gt 0 ] && [[ $1 =~ ^[0-9]+$ ]]; then
  seconds=$1
  shift
fi

"$top/tools/setup.sh" >/dev/null
echo "fuzz: building the fuzz targets in $fuzz"
cmake -S "$top/fuzz" -B "$fuzz" -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null
cmake --build "$fuzz" -j"$jobs" >/dev/null

all=$(cd "$fuzz/bin" && ls fuzz_* | grep -v '^fuzz_seeds$')
if [ "${1:-}" = "--list" ]; then
  echo "$all"
  exit 0
fi
targets=${*:-$all}

rm -rf "$fuzz/seeds"
"$fuzz/bin/fuzz_seeds" "$top" "$fuzz/seeds"

failed=0
for target in $targets; do
  [ -x "$fuzz/bin/$target" ] || { echo "fuzz: no target $target (tools/fuzz.sh --list)" >&2; exit 2; }
  mkdir -p "$fuzz/corpus/$target" "$fuzz/seeds/$target" "$fuzz/crashes/$target" "$fuzz/logs"
  log="$fuzz/logs/$target.log"
  # The first folder takes the new inputs; the seeds are only read. An input that takes longer than
  # the timeout fails the run: the large seeds (fuzz/MakeSeeds.cpp) take a reader in linear time a
  # tenth of it, and one whose time grows with the square of its input several times it.
  # A run counts only when libFuzzer got to its end and printed its closing statistics: a target that
  # ends the process itself (exit(0) from code under test) must not pass for a finished run.
  if "$fuzz/bin/$target" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 -print_final_stats=1 \
       -artifact_prefix="$fuzz/crashes/$target/" "$fuzz/corpus/$target" "$fuzz/seeds/$target" >"$log" 2>&1 &&
     grep -q '^Done [0-9]* runs in ' "$log" && grep -q '^stat::number_of_executed_units: ' "$log"; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    inputs=$(ls "$fuzz/corpus/$target" | wc -l)
    printf 'fuzz: %-24s %10s runs in %s s, corpus %s inputs\n' "$target" "${runs:-?}" "$seconds" "$inputs"
  else
    failed=1
    tail -n 40 "$log" >&2
    crash=$(sed -n 's/.*Test unit written to \(.*\)$/\1/p' "$log" | tail -n 1)
    echo "fuzz: $target FAILED; input: ${crash:-none written}; log: $log" >&2
    [ -z "$crash" ] || echo "fuzz: to repeat it: $fuzz/bin/$target $crash" >&2
  fi
done
exit $failed
