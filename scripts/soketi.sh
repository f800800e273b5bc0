#!/usr/bin/env bash
# Starts and stops the realtime server (soketi) for the tests and the demo,
# on 127.0.0.1 only, with the application of devserver/data/realtime.json
# (ORVELIA_REALTIME_SECRET replaces its secret, as it does for the stand-in).
#
#   scripts/soketi.sh start <state folder> [port]   port: a free one when not given
#   scripts/soketi.sh stop <state folder>
#
# The state folder receives config.json, soketi.log, pid and port; "stop"
# ends the process named in pid.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
command=${1:-}
state=${2:-}
[ -n "$command" ] && [ -n "$state" ] || { echo "usage: $0 start|stop <state folder> [port]" >&2; exit 2; }

free_port() {
    node -e 'const s = require("net").createServer(); s.listen(0, "127.0.0.1", () => { console.log(s.address().port); s.close(); });'
}

stop_server() {
    [ -f "$state/pid" ] || return 0
    local pid
    pid=$(cat "$state/pid")
    rm -f "$state/pid"
    kill -0 "$pid" 2>/dev/null || return 0
    kill -TERM "$pid" 2>/dev/null || true
    for _ in $(seq 100); do
        kill -0 "$pid" 2>/dev/null || return 0
        sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null || true
}

case "$command" in
start)
    bash "$root/scripts/install-soketi.sh"
    mkdir -p "$state"
    state=$(cd "$state" && pwd)
    stop_server
    port=${3:-$(free_port)}
    metrics_port=$(free_port)
    cluster_port=$(free_port)
    # Every listener and the cluster discovery stay on the loopback interface.
    node -e '
        const fs = require("fs");
        const [settingsPath, configPath, port, metricsPort, clusterPort] = process.argv.slice(1);
        const app = JSON.parse(fs.readFileSync(settingsPath, "utf8"));
        const config = {
            "host": "127.0.0.1",
            "port": Number(port),
            "metrics.enabled": false,
            "metrics.host": "127.0.0.1",
            "metrics.port": Number(metricsPort),
            "cluster.hostname": "127.0.0.1",
            "cluster.address": "127.0.0.1",
            "cluster.unicast": "127.0.0.1",
            "cluster.port": Number(clusterPort),
            "appManager.array.apps": [{
                id: String(app.app_id), key: app.key,
                secret: process.env.ORVELIA_REALTIME_SECRET || app.secret,
                maxConnections: -1, enableClientMessages: false, enabled: true,
                maxBackendEventsPerSecond: -1, maxClientEventsPerSecond: -1,
                maxReadRequestsPerSecond: -1, webhooks: [],
            }],
        };
        fs.writeFileSync(configPath, JSON.stringify(config, null, 2), { mode: 0o600 });
    ' "$root/devserver/data/realtime.json" "$state/config.json" "$port" "$metrics_port" "$cluster_port"
    setsid "$root/tools/soketi/node_modules/.bin/soketi" start --config="$state/config.json" \
        >"$state/soketi.log" 2>&1 </dev/null &
    echo $! >"$state/pid"
    echo "$port" >"$state/port"
    for _ in $(seq 300); do
        if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
            echo "soketi on 127.0.0.1:$port (pid $(cat "$state/pid"), log $state/soketi.log)"
            exit 0
        fi
        kill -0 "$(cat "$state/pid")" 2>/dev/null || break
        sleep 0.1
    done
    echo "soketi did not start; its log:" >&2
    cat "$state/soketi.log" >&2 || true
    stop_server
    exit 1
    ;;
stop)
    stop_server
    ;;
*)
    echo "usage: $0 start|stop <state folder> [port]" >&2
    exit 2
    ;;
esac
