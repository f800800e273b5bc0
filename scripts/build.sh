#!/usr/bin/env bash
# Configures and builds into ./build (or $ORVELIA_BUILD_DIR), with
# $CMAKE_BUILD_TYPE (RelWithDebInfo), extra configure arguments from
# $ORVELIA_CMAKE_ARGS and $ORVELIA_JOBS parallel jobs (all cores).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${ORVELIA_BUILD_DIR:-build}
generator=()
command -v ninja >/dev/null && [ ! -f "$build_dir/CMakeCache.txt" ] && generator=(-G Ninja)
read -r -a extra <<< "${ORVELIA_CMAKE_ARGS:-}"
cmake -S . -B "$build_dir" "${generator[@]}" -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE:-RelWithDebInfo} "${extra[@]}"
cmake --build "$build_dir" --parallel "${ORVELIA_JOBS:-$(nproc)}"
