#!/usr/bin/env bash
# Installs what is missing, builds, lints every QML file and runs every test:
# the Windows program's under Wine first, then the main suite.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
build_dir=${ORVELIA_BUILD_DIR:-build}
cmake --build "$build_dir" --target all_qmllint
bash scripts/build-windows.sh
bash scripts/test-windows.sh
cd "$build_dir"
ctest --output-on-failure --parallel "$(nproc)"
