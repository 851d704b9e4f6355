#!/usr/bin/env bash
# Runs one program under Wine in a private copy of the template prefix, with a time limit.
# The copy's wineserver is ended and the copy removed afterwards. A crash, a hang or a non-zero
# exit fails the run with the program's name.
# usage: wine-run.sh <wine-root> <seconds> <program.exe> [arguments...]
set -uo pipefail
[ $# -ge 3 ] || { echo "usage: $0 <wine-root> <seconds> <program.exe> [arguments...]" >&2; exit 2; }
source "$(dirname "$0")/wine-env.sh" "$(cd "$1" && pwd)"
limit=$2
program=$3
shift 3
name=$(basename "$program")
template="$wine_root/template"
[ -f "$template/.ready" ] || { echo "$name: no template prefix in $template (run tools/wine-prefix.sh)" >&2; exit 2; }

mkdir -p "$wine_root/runs"
prefix=$(mktemp -d "$wine_root/runs/${name%.exe}.XXXXXX")
cleanup() {
  WINEPREFIX="$prefix" timeout 20 "$WINESERVER" -k >/dev/null 2>&1
  WINEPREFIX="$prefix" timeout 20 "$WINESERVER" -w >/dev/null 2>&1
  rm -rf "$prefix"
}
trap cleanup EXIT

# Hard links are enough for what Wine only reads; the registry files it rewrites are private.
cp -al "$template/." "$prefix/"
for reg in "$prefix"/*.reg; do
  cp --remove-destination "$template/$(basename "$reg")" "$reg"
done
export WINEPREFIX="$prefix"

timeout --kill-after=10 "$limit" "$WINE" "$program" "$@"
rc=$?
if [ $rc -eq 124 ] || [ $rc -eq 137 ]; then
  echo "$name: did not end within $limit s" >&2
elif [ $rc -ne 0 ]; then
  echo "$name: ended with exit code $rc" >&2
fi
exit $rc
