#!/usr/bin/env bash
# Builds the two programs in Release (build-deb/, without tests and benchmarks, with Debian's
# hardening flags) and packs them with what an installation adds into the Debian package
# build-deb/zun-programmer_<version>_<architecture>.deb. The package's path is the one line on
# standard output; the build's progress goes to standard error.
#   scripts/build-deb.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-deb}
# Through ccache when it is there: the package's objects then come from the cache whenever the
# same sources were built for a package before.
launcher=()
if command -v ccache > /dev/null; then
  export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
# Debian's compiler and linker flags (stack protector, fortified functions, read-only
# relocations, immediate binding), as a package built by dpkg-buildpackage gets them; without
# debug information, which the package strips anyway.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all DEB_CFLAGS_MAINT_STRIP=-g DEB_CXXFLAGS_MAINT_STRIP=-g
mkdir -p "$build"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" \
      -DCMAKE_INSTALL_PREFIX=/usr -DZUN_BUILD_TESTS=OFF -DZUN_BUILD_BENCHMARKS=OFF \
      -DCMAKE_C_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CFLAGS)" \
      -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
      -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" > "$build/configure.log" \
  || { cat "$build/configure.log"; exit 1; }
cmake --build "$build" >&2
rm -f "$build"/zun-programmer_*.deb
(cd "$build" && cpack -G DEB > cpack.log) || { cat "$build/cpack.log"; exit 1; }
ls "$PWD/$build"/zun-programmer_*.deb
