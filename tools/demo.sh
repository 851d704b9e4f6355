#!/usr/bin/env bash
# The demo command: installs what is missing, builds everything and runs it.
# Until the host program exists this runs the platform check that the demo will stand on.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD_DIR:-$top/build}

"$top/tools/build.sh"
"$top/tools/wine-prefix.sh" "$build/wine"
"$top/tools/wine-run.sh" "$build/wine" 120 "$build/bin/platform_smoke_test.exe"
