#!/usr/bin/env bash
# The test command: installs what is missing, builds both DLLs and every test program, and runs
# every test under Wine; then builds the pure code (value types, preset formats, catalogue, ...)
# natively with AddressSanitizer and UndefinedBehaviorSanitizer and runs its tests once more; last
# it runs each fuzz target a few seconds (FUZZ_SECONDS, default 5; tools/fuzz.sh runs them longer).
# Extra arguments go to both ctest runs (for example -R images), and then no fuzz target runs.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD_DIR:-$top/build}

native=${NATIVE_BUILD_DIR:-$top/build-native}

"$top/tools/build.sh"
(cd "$build" && ctest -j"$(nproc)" --output-on-failure "$@")

cmake -S "$top" -B "$native" -DCMAKE_BUILD_TYPE=Debug -DVORLA_SANITIZE=ON >/dev/null
cmake --build "$native" -j"$(nproc)"
(cd "$native" && ctest -j"$(nproc)" --output-on-failure -LE bench "$@")

if [ $# -eq 0 ]; then
  "$top/tools/fuzz.sh" "${FUZZ_SECONDS:-5}"
fi
