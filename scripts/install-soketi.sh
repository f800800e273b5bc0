#!/usr/bin/env bash
# Installs the realtime server (soketi, from npm) that the tests and the demo
# run beside the stand-in service, into tools/soketi/node_modules. Does
# nothing when it is there already.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=tools/soketi
[ -x "$dir/node_modules/.bin/soketi" ] && exit 0

if ! command -v npm >/dev/null; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    echo "Installing: nodejs npm"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends nodejs npm
fi
echo "Installing soketi into $dir (npm)"
# The lock file pins every package; the package file's "overrides" replace
# the WebSocket engine soketi names (a git dependency) with its npm build.
npm ci --prefix "$dir" --no-audit --no-fund --loglevel=error
