#!/usr/bin/env bash
# The test command: installs what is missing, builds both DLLs and every test program, and runs
# every test under Wine. Extra arguments go to ctest (for example -R channel).
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD_DIR:-$top/build}

"$top/tools/build.sh"
cd "$build"
ctest -j"$(nproc)" --output-on-failure "$@"
