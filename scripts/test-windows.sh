#!/usr/bin/env bash
# Runs the Windows program's tests under Wine, on a virtual display (its
# windows need one). Expects scripts/build-windows.sh to have run.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${ORVELIA_WINDOWS_BUILD_DIR:-build-windows}
# Large enough for the main window at 168 DPI (2240 x 1400).
xvfb-run -a -s "-screen 0 2560x1600x24" \
    ctest --test-dir "$build_dir" --output-on-failure --parallel "$(nproc)"
