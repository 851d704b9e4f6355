#!/usr/bin/env bash
# Runs every benchmark (the CTest label "bench") one after another and prints one table of their
# figures: each figure, its floor, the ratio and the aim the benchmark states (bench/BenchReport.h).
# The benchmarks run under Wine from build/ (built as tools/build.sh builds it); those that also
# build natively run a second time from a plain native build in build-bench/, without sanitizers.
# usage: tools/bench.sh [--wine-only] [ctest arguments, for example -R preset]
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD_DIR:-$top/build}
native=${BENCH_NATIVE_BUILD_DIR:-$top/build-bench}
jobs=$(nproc); [ "$jobs" -le 8 ] || jobs=8

wine_only=0
if [ "${1:-}" = "--wine-only" ]; then
  wine_only=1
  shift
fi

logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

quietly() {  # runs a step, showing its output only when it fails
  local log=$1
  shift
  "$@" >"$log" 2>&1 || { tail -n 40 "$log" >&2; echo "bench: failed: $*" >&2; exit 1; }
}

# Runs the benchmarks of one tree one at a time, so that they do not disturb each other's times.
# The fixtures they need run too; only the benchmarks themselves come into the table.
run_benchmarks() {
  local tree=$1 label=$2
  (cd "$tree" && ctest -N -L bench -FA '.*' "${@:3}" | sed -n 's/^ *Test *#[0-9]*: *//p' | tr '\n' ' ') >"$logs/$label.names"
  (cd "$tree" && ctest -j1 -V -L bench "${@:3}") >"$logs/$label.log" 2>&1 || true
}

echo "bench: building under $build" >&2
quietly "$logs/build.log" "$top/tools/build.sh"
echo "bench: running the benchmarks under Wine" >&2
run_benchmarks "$build" wine "$@"

if [ $wine_only -eq 0 ]; then
  echo "bench: building the native benchmarks under $native" >&2
  quietly "$logs/native-configure.log" cmake -S "$top" -B "$native" -DCMAKE_BUILD_TYPE=Release
  targets=$(cd "$native" && ctest -N -L bench | sed -n 's/^ *Test *#[0-9]*: *//p')
  if [ -n "$targets" ]; then
    # shellcheck disable=SC2086
    quietly "$logs/native-build.log" cmake --build "$native" -j"$jobs" --target $targets
    echo "bench: running the benchmarks natively" >&2
    run_benchmarks "$native" native "$@"
  fi
fi

# ctest -V prefixes each line of a test's output with the test's number; "Start N: name" names it
# and "Test #N: name ... Passed" (or Failed) ends it.
table=$(for label in wine native; do
  [ -f "$logs/$label.log" ] || continue
  tr -d '\r' <"$logs/$label.log" | awk -F'\t' -v build="$label" -v benchmarks="$(cat "$logs/$label.names")" '
    /^ *Start +[0-9]+: / {
      s = $0; sub(/^ *Start +/, "", s); n = s + 0; sub(/^[0-9]+: /, "", s); name[n] = s; order[++count] = n
    }
    /^[0-9]+: BENCH\t/ {
      n = substr($1, 1, index($1, ":") - 1) + 0; figures[n]++
      floor = $5 == "-" ? "-" : sprintf("%.4g %s (%s)", $6, $4, $5)
      ratio = $7 == "-" ? "-" : sprintf("%.2f", $7)
      verdict = $9 == "-" ? "" : " (" $9 ")"
      rows[n] = rows[n] sprintf("%s\t%s\t%s\t%.4g %s\t%s\t%s\t%s%s\n", name[n], build, $2, $3, $4, floor, ratio, $8, verdict)
    }
    / Test +#[0-9]+: / {
      s = $0; sub(/^.* Test +#/, "", s); n = s + 0
      if ($0 !~ / Passed/) failed[n] = 1
    }
    END {
      for (i = 1; i <= count; i++) {
        n = order[i]
        printf "%s", rows[n]
        if (failed[n]) printf "%s\t%s\tFAILED (see ctest -L bench -V)\t-\t-\t-\t-\n", name[n], build
        else if (!figures[n] && (" " benchmarks " ") ~ (" " name[n] " ")) printf "%s\t%s\t(reports no figures through BenchReport.h)\t-\t-\t-\t-\n", name[n], build
      }
    }'
done)

{ printf 'benchmark\tbuild\tfigure\tvalue\tfloor\tratio\taim\n'; [ -z "$table" ] || printf '%s\n' "$table"; } | awk -F'\t' '
  { for (i = 1; i <= NF; i++) { cell[NR, i] = $i; if (length($i) > width[i]) width[i] = length($i) } ; fields[NR] = NF }
  END {
    for (r = 1; r <= NR; r++) {
      line = ""
      for (i = 1; i <= fields[r]; i++) line = line sprintf(i < fields[r] ? "%-" width[i] "s  " : "%s", cell[r, i])
      print line
    }
  }'

if grep -q 'FAILED' <<<"$table"; then
  exit 1
fi
