// The official JavaScript client's side of the realtime benchmark. It gets
// its settings as JSON in argv[2], subscribes every group's private channel
// (authorised by the stand-in service), prints {"subscribed_ms": ...} when
// all are subscribed, then prints "got <id>" for each activity event on the
// latency group, whose latency it measures against the "sent_ns" the sender
// put in (both sides read the same monotonic clock). A line "done" on stdin
// makes it print {"latencies_ns": [...]} and end.
const Pusher = require('pusher-js');
const readline = require('readline');

const settings = JSON.parse(process.argv[2]);
const latencies = [];
const started = process.hrtime.bigint();
const pusher = new Pusher(settings.key, {
    cluster: 'local',
    wsHost: '127.0.0.1',
    wsPort: settings.port,
    forceTLS: false,
    enabledTransports: ['ws'],
    disableStats: true,
    channelAuthorization: {
        endpoint: settings.authEndpoint,
        transport: 'ajax',
        headers: { Authorization: 'Bearer ' + settings.token, Accept: 'application/json' },
    },
});

let subscribed = 0;
for (const id of settings.groups) {
    const channel = pusher.subscribe('private-group.' + id);
    channel.bind('pusher:subscription_succeeded', () => {
        subscribed += 1;
        if (subscribed === settings.groups.length) {
            const ms = Number(process.hrtime.bigint() - started) / 1e6;
            process.stdout.write(JSON.stringify({ subscribed_ms: ms }) + '\n');
        }
    });
    channel.bind('pusher:subscription_error', (error) => {
        process.stderr.write('subscription error on ' + id + ': ' + JSON.stringify(error) + '\n');
        process.exit(1);
    });
    if (String(id) === String(settings.latencyGroup)) {
        channel.bind('GroupActivityCreated', (data) => {
            const payload = typeof data === 'string' ? JSON.parse(data) : data;
            latencies.push(Number(process.hrtime.bigint() - BigInt(payload.sent_ns)));
            process.stdout.write('got ' + payload.history.id + '\n');
        });
    }
}

readline.createInterface({ input: process.stdin }).on('line', (line) => {
    if (line.trim() === 'done') {
        process.stdout.write(JSON.stringify({ latencies_ns: latencies }) + '\n', () => {
            pusher.disconnect();
            process.exit(0);
        });
    }
});
