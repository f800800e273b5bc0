#!/usr/bin/env bash
# Configures and builds into ./build (or $ORVELIA_BUILD_DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${ORVELIA_BUILD_DIR:-build}
generator=()
command -v ninja >/dev/null && [ ! -f "$build_dir/CMakeCache.txt" ] && generator=(-G Ninja)
cmake -S . -B "$build_dir" "${generator[@]}" -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE:-RelWithDebInfo}
cmake --build "$build_dir" --parallel "$(nproc)"
