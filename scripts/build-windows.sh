#!/usr/bin/env bash
# Cross-builds the Windows program and its tests into ./build-windows (or
# $ORVELIA_WINDOWS_BUILD_DIR) with MinGW-w64. A build folder of its own: the
# native build is not touched.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${ORVELIA_WINDOWS_BUILD_DIR:-build-windows}
generator=()
command -v ninja >/dev/null && [ ! -f "$build_dir/CMakeCache.txt" ] && generator=(-G Ninja)
cmake -S src/host/win32 -B "$build_dir" "${generator[@]}" \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchain-mingw-w64.cmake" \
    -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE:-RelWithDebInfo}
cmake --build "$build_dir" --parallel "$(nproc)"
