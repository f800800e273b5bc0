#!/usr/bin/env bash
# Installs what is missing, builds, lints every QML file and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# The realtime server the realtime suites' fixture starts.
bash scripts/install-soketi.sh
bash scripts/build.sh
build_dir=${ORVELIA_BUILD_DIR:-build}
cmake --build "$build_dir" --target all_qmllint
cd "$build_dir"
ctest --output-on-failure --parallel "$(nproc)"
