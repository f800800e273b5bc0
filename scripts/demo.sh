#!/usr/bin/env bash
# Installs what is missing, builds, starts the realtime server and the stand-in
# service with its demo data and opens the app against them. Without a desktop
# it runs under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/install-soketi.sh
bash scripts/build.sh
build_dir=$(cd "${ORVELIA_BUILD_DIR:-build}" && pwd)
run_dir=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; bash scripts/soketi.sh stop "$run_dir/soketi"; rm -rf "$run_dir"' EXIT

# The realtime server on the port that the app's .env and the stand-in's
# devserver/data/realtime.json name.
realtime_port=$(node -e 'console.log(require("./devserver/data/realtime.json").port)')
bash scripts/soketi.sh start "$run_dir/soketi" "$realtime_port"

"$build_dir/bin/orvelia-devserver" --port 8000 >"$run_dir/devserver.log" 2>&1 &
echo "Stand-in service on http://127.0.0.1:8000 (log: $run_dir/devserver.log)"
for _ in $(seq 50); do
    (exec 3<>/dev/tcp/127.0.0.1/8000) 2>/dev/null && break
    sleep 0.1
done

app=("$build_dir/bin/orvelia")
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No desktop found: the app runs under Xvfb."
    app=(xvfb-run -a -s "-screen 0 1600x1000x24" "${app[@]}")
fi

# The session token lives in the desktop's keyring. Without a session bus
# there is none: start a bus and a keyring for this run only, unlocked with a
# random password, instead of keeping the token anywhere in the clear.
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
    mkdir -p "$run_dir/keyring" "${HOME:-/root}/.cache"
    ORVELIA_KEYRING_DIR="$run_dir/keyring" dbus-run-session -- bash -c '
        head -c 24 /dev/urandom | base64 |
            XDG_DATA_HOME="$ORVELIA_KEYRING_DIR" gnome-keyring-daemon --unlock --components=secrets >/dev/null
        exec "$@"' bash "${app[@]}"
else
    "${app[@]}"
fi
