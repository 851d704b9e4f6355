#!/usr/bin/env bash
# Runs a benchmark that counts wineserver requests (bench/BenchRequests.h) under Wine twice, each
# time as wine-run.sh runs a program. First the counting run, with the server's trace on: for each
# label it counts the requests of the marking thread between the markers of every round. Then the
# normal run, which gets the counts in VORLA_BENCH_REQUESTS and reports them beside its times.
# usage: wine-bench.sh <wine-root> <seconds> <program.exe> [arguments...]
set -uo pipefail
[ $# -ge 3 ] || { echo "usage: $0 <wine-root> <seconds> <program.exe> [arguments...]" >&2; exit 2; }
tools=$(cd "$(dirname "$0")" && pwd)
name=$(basename "$3")
mkdir -p "$1/runs"
trace=$(mktemp "$1/runs/${name%.exe}.trace.XXXXXX")
trap 'rm -f "$trace"' EXIT

# The trace is the wineserver's, on the stderr that the program's own messages share.
VORLA_BENCH_COUNTING=1 WINEDEBUG=-all,+server "$tools/wine-run.sh" "$@" >/dev/null 2>"$trace"
rc=$?
if [ $rc -ne 0 ]; then
  grep -av '^[0-9a-f]*: ' "$trace" | tail -n 40 >&2
  echo "$name: the counting run failed" >&2
  exit $rc
fi

# A request line is "<thread>: <request>( <fields> )"; its reply, "<thread>: <request>() = ...".
counts=$(tr -d '\r' <"$trace" | awk -v program="$name" '
  /^[0-9a-f]+: [a-z_0-9]+\( / {
    thread = substr($0, 1, index($0, ":") - 1)
    if ($0 ~ /^[0-9a-f]+: open_event\( .*name=L"VorlaBenchRequests\.(begin|end)\./) {
      label = $0
      sub(/.*name=L"VorlaBenchRequests\./, "", label)
      sub(/".*/, "", label)
      which = substr(label, 1, index(label, ".") - 1)
      label = substr(label, index(label, ".") + 1)
      if (which == "begin") {
        open[thread] = label
        n[thread] = 0
        if (!(label in rounds)) order[++labels] = label
      } else if (thread in open && open[thread] == label) {
        rounds[label] = rounds[label] (rounds[label] == "" ? "" : " ") n[thread]
        delete open[thread]
      }
      next
    }
    if (thread in open) n[thread]++
  }
  END {
    for (i = 1; i <= labels; i++) {
      label = order[i]
      k = split(rounds[label], each, " ")
      least = each[1]
      for (j = 2; j <= k; j++) if (each[j] + 0 < least + 0) least = each[j]
      for (j = 2; j <= k; j++) if (each[j] != each[1]) {
        printf "%s: the rounds of %s made %s requests; reporting %s\n", program, label, rounds[label], least > "/dev/stderr"
        break
      }
      if (k > 0) printf "%s%s=%s", (i > 1 ? " " : ""), label, least
    }
  }')

VORLA_BENCH_REQUESTS="$counts" exec "$tools/wine-run.sh" "$@"
