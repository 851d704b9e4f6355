#!/usr/bin/env bash
# The demo command: installs what is missing, builds everything, checks the platform the demo
# stands on, and runs the host program against the plug-in library: the whole calling order with
# a parameter change, mouse events and idle time, printed line by line.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD_DIR:-$top/build}

"$top/tools/build.sh"
"$top/tools/wine-prefix.sh" "$build/wine"
"$top/tools/wine-run.sh" "$build/wine" 120 "$build/bin/platform_smoke_test.exe"
"$top/tools/wine-run.sh" "$build/wine" 120 "$build/bin/oxil-host.exe" \
  "param 24 100" "down 20 20" "up 20 20" "setup B" "setup A" "wait 500"
