#!/usr/bin/env bash
# Realtime benchmark: our client against the official JavaScript client
# (pusher-js from npm) on the same soketi server, in the same run.
# Trigger-to-callback latency of 1000 events (median, p99) and the time from
# start to "subscribed" for 50 groups. Needs a build with the benchmarks
# (bash scripts/build.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=$(cd "${ORVELIA_BUILD_DIR:-build}" && pwd)
bash scripts/install-soketi.sh
[ -d bench/realtime/node_modules/pusher-js ] || npm ci --prefix bench/realtime --no-audit --no-fund --loglevel=error
state=$(mktemp -d)
trap 'bash scripts/soketi.sh stop "$state"; rm -rf "$state"' EXIT
bash scripts/soketi.sh start "$state" >/dev/null
QT_QPA_PLATFORM=offscreen "$build_dir/bench-bin/bench_realtime" --soketi-port "$(cat "$state/port")" \
    --pusher-js-script "$PWD/bench/realtime/pusher-js-side.js" "$@"
