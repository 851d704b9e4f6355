#!/usr/bin/env bash
# Runs one program under Wine in a private copy of the template prefix, with a time limit.
# The copy's wineserver is ended and the copy removed afterwards. A crash, a hang or a non-zero
# exit fails the run with the program's name; with --gtest, so does a GoogleTest program that did
# not get to its own end (tools/test-verdict.sh).
# usage: wine-run.sh <wine-root> <seconds> [--gtest] <program.exe> [arguments...]
set -uo pipefail
usage="usage: $0 <wine-root> <seconds> [--gtest] <program.exe> [arguments...]"
[ $# -ge 3 ] || { echo "$usage" >&2; exit 2; }
tools=$(dirname "$0")
source "$tools/wine-env.sh" "$(cd "$1" && pwd)"
source "$tools/test-verdict.sh"
limit=$2
shift 2
gtest=0
if [ "$1" = "--gtest" ]; then
  gtest=1
  shift
fi
[ $# -ge 1 ] || { echo "$usage" >&2; exit 2; }
program=$1
shift
name=$(basename "$program")
template="$wine_root/template"
[ -f "$template/.ready" ] || { echo "$name: no template prefix in $template (run tools/wine-prefix.sh)" >&2; exit 2; }

mkdir -p "$wine_root/runs"
prefix=$(mktemp -d "$wine_root/runs/${name%.exe}.XXXXXX")
# A wineserver is found by its prefix folder's device and inode: one that outlived its prefix would
# serve a new prefix that gets the same inode. So the server is surely gone before its folder is,
# and a new prefix starts by ending any server that answers for it.
end_server() {
  WINEPREFIX="$1" timeout 20 "$WINESERVER" -k >/dev/null 2>&1
  if ! WINEPREFIX="$1" timeout 20 "$WINESERVER" -w >/dev/null 2>&1; then
    WINEPREFIX="$1" timeout 20 "$WINESERVER" -k9 >/dev/null 2>&1
    WINEPREFIX="$1" timeout 20 "$WINESERVER" -w >/dev/null 2>&1
  fi
}
cleanup() {
  end_server "$prefix"
  rm -rf "$prefix"
}
trap cleanup EXIT

# Hard links are enough for what Wine only reads; the registry files it rewrites are private.
cp -al "$template/." "$prefix/"
for reg in "$prefix"/*.reg; do
  cp --remove-destination "$template/$(basename "$reg")" "$reg"
done
end_server "$prefix"
export WINEPREFIX="$prefix"

# A GoogleTest program's premature-exit file lies where the Windows program can write: C:\ of this
# prefix.
run_judged "$name" "$limit" "$gtest" "$prefix/gtest-output.txt" "$prefix/drive_c/gtest-premature-exit" \
  'C:\gtest-premature-exit' "$WINE" "$program" "$@"
