#!/usr/bin/env bash
# Installs what is missing, builds, lints every QML file and runs every test:
# the Windows program's under Wine; the suites that check the program as
# shipped (SHIPPED in their CMake files) in the optimised build, which is also
# the demo's and the benchmarks'; then every suite in a build with
# AddressSanitizer and UndefinedBehaviorSanitizer, where any report fails.
#
# ORVELIA_BUILD_DIR (build) and ORVELIA_SANITIZE_BUILD_DIR (build-asan) name
# the two build folders; ORVELIA_JOBS the parallel jobs (all cores).
# ORVELIA_SKIP_SANITIZERS=1 skips the sanitizer build and runs every suite in
# the optimised build instead (a quick local check; CI never sets it).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${ORVELIA_JOBS:-$(nproc)}
export ORVELIA_JOBS=$jobs
bash scripts/install-deps.sh
# The realtime server the realtime suites' fixture starts.
bash scripts/install-soketi.sh
test_set=shipped
[ "${ORVELIA_SKIP_SANITIZERS:-0}" = 1 ] && test_set=all
ORVELIA_CMAKE_ARGS="-DORVELIA_TEST_SET=$test_set -DORVELIA_DEBUG_INFO=none ${ORVELIA_CMAKE_ARGS:-}" \
    bash scripts/build.sh
build_dir=${ORVELIA_BUILD_DIR:-build}
cmake --build "$build_dir" --target all_qmllint
bash scripts/build-windows.sh
bash scripts/test-windows.sh
(cd "$build_dir" && ctest --output-on-failure --parallel "$jobs")

[ "${ORVELIA_SKIP_SANITIZERS:-0}" = 1 ] && exit 0

# The sanitizer build: a Debug build (quick to compile) whose every object
# and link carries -fsanitize=address,undefined; the test environment
# (cmake/OrveliaTesting.cmake) makes any report end its test with an error.
# The benchmarks are built in the optimised build only.
asan_dir=${ORVELIA_SANITIZE_BUILD_DIR:-build-asan}
ORVELIA_BUILD_DIR=$asan_dir CMAKE_BUILD_TYPE=Debug \
    ORVELIA_CMAKE_ARGS="-DORVELIA_SANITIZE=ON -DORVELIA_TEST_SET=all -DORVELIA_DEBUG_INFO=lines -DORVELIA_BUILD_BENCH=OFF" \
    bash scripts/build.sh
(cd "$asan_dir" && ctest --output-on-failure --parallel "$jobs")
