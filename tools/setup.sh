#!/usr/bin/env bash
# Installs what the build and the tests need on a Debian 12 machine. Safe to run again:
# every step first checks whether its work is already done.
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
deps="$top/.deps"

step() { current_step=$1; echo "setup: $1"; }
trap 'echo "setup: FAILED at step: ${current_step:-start}" >&2' ERR

sudo_if_needed() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

packages=(g++-mingw-w64-x86-64-posix wine64 googletest dpkg-dev cmake make g++ python3)
# The fuzz targets (tools/fuzz.sh): clang with libFuzzer and the sanitizer runtimes of the same LLVM.
packages+=(clang-14 libclang-rt-14-dev)
# The demo (tools/demo.sh): an X display of its own, and screenshots of it.
packages+=(xvfb imagemagick)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

# expat comes as Debian's source package, so apt must know the deb-src entries.
sources=/etc/apt/sources.list.d/debian.sources
need_src=0
if [ -f "$sources" ]; then
  grep -q '^Types:.*deb-src' "$sources" || need_src=1
elif ! grep -rqs '^deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  need_src=2
fi

if [ ${#missing[@]} -gt 0 ] || [ $need_src -eq 1 ] || [ ! -d "$deps/expat" ]; then
  if [ $need_src -eq 1 ]; then
    step "enable deb-src in $sources"
    sudo_if_needed sed -i 's/^Types: deb$/Types: deb deb-src/' "$sources"
  elif [ $need_src -eq 2 ]; then
    step "add a deb-src entry for bookworm"
    echo "deb-src http://deb.debian.org/debian bookworm main" \
      | sudo_if_needed tee /etc/apt/sources.list.d/oxilaudio-src.list >/dev/null
  fi
  step "apt-get update"
  sudo_if_needed apt-get update -qq
fi

if [ ${#missing[@]} -gt 0 ]; then
  step "install packages: ${missing[*]}"
  sudo_if_needed env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if [ ! -f "$deps/expat/expat/lib/xmlparse.c" ]; then
  step "fetch expat sources (apt-get source expat/bookworm)"
  rm -rf "$deps/expat-src"
  mkdir -p "$deps/expat-src"
  (cd "$deps/expat-src" && apt-get source -qq --download-only expat/bookworm >/dev/null \
     && dpkg-source -x ./expat_*.dsc unpacked >/dev/null)
  rm -rf "$deps/expat"
  mv "$deps/expat-src/unpacked" "$deps/expat"
  rm -rf "$deps/expat-src"
fi

step "check tools"
for tool in x86_64-w64-mingw32-g++-posix x86_64-w64-mingw32-windres /usr/lib/wine/wine64 /usr/lib/wine/wineserver clang++-14 \
            Xvfb import compare; do
  command -v "$tool" >/dev/null || { echo "setup: missing $tool after install" >&2; false; }
done
[ -f /usr/src/googletest/CMakeLists.txt ] || { echo "setup: googletest sources missing" >&2; false; }
compgen -G '/usr/lib/llvm-14/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a' >/dev/null \
  || { echo "setup: libFuzzer missing (libclang-rt-14-dev)" >&2; false; }
echo "setup: done"
