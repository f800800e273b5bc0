// Realtime benchmark: our Pusher-protocol client (through the app's
// GroupRealtimeService) beside the official JavaScript client on the same
// soketi server in the same run. Both are authorised by the stand-in service
// in this process, and both receive the same events, sent by the stand-in's
// trigger client (on a thread of its own) through the server's HTTP API with the send time (the
// monotonic clock, which both sides read) in the payload.
//
// Figures: time from start (no connection yet) to "subscribed" for every
// group, and trigger-to-callback latency (median, p99) of sequential events.

#include "InMemorySecureStorage.h"

#include "DevServer.h"
#include "core/config/AppEnv.h"
#include "core/utils/AppScope.h"
#include "features/group/data/GroupRealtimeService.h"

#include <Engine.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// The first events are sent and awaited like the rest but left out of the latencies, so that
// first-use costs do not weigh on the figures.
constexpr int kWarmUp = 20;
constexpr int kFirstGroup = 1001;
constexpr int kMaria = 1;
constexpr auto kActivity = "GroupActivityCreated";

// Successful subscriptions of our client, counted by quietHandler() from the log. The JavaScript
// side reports its own.
int s_subscribed = 0;

// Does two jobs: it keeps debug and info lines out of the report and takes the count of
// subscriptions from them. The count hangs on the exact wording of the log line; if that text
// changes or the line is switched off, the wait for our groups runs into its time limit.
void quietHandler(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (message.startsWith(QLatin1String("[Realtime] subscription succeeded: ")))
        ++s_subscribed;
    else if (type != QtDebugMsg && type != QtInfoMsg)
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

// A steady clock does not jump when the system time is corrected. Its zero point is arbitrary, so
// only differences between two readings mean anything.
qint64 monotonicNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
}

// Keeps this thread's events going until `condition` holds. The condition is tested ahead of the
// time limit, so a result that arrives at the last moment still counts. Waiting for events instead
// of spinning leaves the processor to the clients being measured.
bool waitUntil(const std::function<bool()> &condition, int timeoutMs = 60000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
}

struct Figures
{
    double subscribeMs = 0;
    std::vector<qint64> latenciesNs;

    // Takes the nearest measured value, without interpolation, from a sorted copy. For 1000
    // latencies the median is index 0.5 * 999 + 0.5 = 500, and p99 is 989.01 + 0.5, cut to 989,
    // counted from zero. No latencies give 0.
    double percentileMs(double fraction) const
    {
        if (latenciesNs.empty())
            return 0;
        std::vector<qint64> sorted = latenciesNs;
        std::sort(sorted.begin(), sorted.end());
        const size_t index = std::min(sorted.size() - 1, size_t(fraction * double(sorted.size() - 1) + 0.5));
        return double(sorted[index]) / 1e6;
    }
};

/// The stand-in's demo data with `count` more groups, all with Maria as owner.
QJsonObject benchData(int count)
{
    QFile file(DevServer::defaultDataPath());
    file.open(QIODevice::ReadOnly);
    QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    QJsonArray groups = root.value(QLatin1String("groups")).toArray();
    // Ids run from kFirstGroup, so 50 groups take 1001 to 1050. The join code is padded to three
    // digits to keep the codes distinct and even: index 7 gives "BENCH007".
    for (int i = 0; i < count; ++i) {
        groups.append(QJsonObject {
                { QStringLiteral("id"), kFirstGroup + i },
                { QStringLiteral("name"), QStringLiteral("Grup uji %1").arg(i + 1) },
                { QStringLiteral("owner_id"), kMaria },
                { QStringLiteral("join_code"), QJsonObject { { QStringLiteral("code"), QStringLiteral("BENCH%1").arg(i, 3, 10, QLatin1Char('0')) } } },
        });
    }
    // toArray() gave a copy, so the longer list has to be put back into the root.
    root.insert(QStringLiteral("groups"), groups);
    return root;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("soketi-port"), QStringLiteral("Port of the running soketi."),
                                        QStringLiteral("port"));
    const QCommandLineOption scriptOption(QStringLiteral("pusher-js-script"),
                                          QStringLiteral("The JavaScript client's side (pusher-js-side.js)."),
                                          QStringLiteral("file"));
    const QCommandLineOption eventsOption(QStringLiteral("events"), QStringLiteral("Events measured (1000)."),
                                          QStringLiteral("n"), QStringLiteral("1000"));
    const QCommandLineOption groupsOption(QStringLiteral("groups"), QStringLiteral("Groups subscribed (50)."),
                                          QStringLiteral("n"), QStringLiteral("50"));
    parser.addOptions({ portOption, scriptOption, eventsOption, groupsOption });
    parser.process(app);
    const int soketiPort = parser.value(portOption).toInt();
    const int events = parser.value(eventsOption).toInt();
    const int groupCount = parser.value(groupsOption).toInt();
    // Text that is not a number reads as 0 and is caught here as well. showHelp() ends the process
    // with code 2 and does not return.
    if (soketiPort <= 0 || !parser.isSet(scriptOption) || events <= 0 || groupCount <= 0)
        parser.showHelp(2);
    // Installed before our client exists, as a subscription logged earlier would be missing from
    // the count.
    qInstallMessageHandler(quietHandler);

    DevServer server;
    server.setRequestLog([](const QString &) {});
    QString error;
    if (!server.store().loadJson(benchData(groupCount), &error) || server.listen(0) == 0) {
        std::fprintf(stderr, "stand-in service: %s\n", qPrintable(error));
        return 1;
    }
    RealtimeSettings realtime = server.realtime().settings();
    realtime.port = soketiPort;
    server.realtime().setSettings(realtime);
    const QString token = server.store().createSession(kMaria);
    AppEnv::loadFromText(QStringLiteral("API_BASE_URL=%1\nREVERB_HOST=127.0.0.1\nREVERB_PORT=%2\nREVERB_APP_KEY=%3\n")
                                 .arg(server.baseUrl().toString())
                                 .arg(soketiPort)
                                 .arg(realtime.key));

    // The sender has a thread of its own, so that handling its HTTP replies
    // never delays the receiving side: ours shares this thread, the
    // JavaScript client has its own process.
    QThread senderThread;
    // Created without a parent, because an object with one cannot be moved to another thread. The
    // `finished` connection deletes it in place of a parent.
    auto *sender = new RealtimeTrigger;
    sender->setSettings(realtime);
    sender->moveToThread(&senderThread);
    QObject::connect(&senderThread, &QThread::finished, sender, &QObject::deleteLater);
    senderThread.start();
    // Stops the thread on every way out of main, the early returns included, since destroying a
    // QThread that still runs aborts the program. It is declared after the thread and so is
    // destroyed before it.
    struct StopSender
    {
        QThread &thread;
        ~StopSender()
        {
            thread.quit();
            thread.wait();
        }
    } stopSender { senderThread };

    const QString latencyGroup = QString::number(kFirstGroup);
    // Starts at -1 so that event 0 is not taken for received before it is sent.
    int lastId = -1;
    // Sends event `id` to the latency group and waits until `received` says it arrived.
    const auto runEvents = [&](const std::function<bool(int)> &received) {
        for (int id = 0; id < kWarmUp + events; ++id) {
            QMetaObject::invokeMethod(sender, [sender, latencyGroup, id] {
                // The clock is read on the sender's thread right before sending, so the hop
                // between threads is not part of the latency. The time travels as a string because
                // a JSON number is commonly read as a double, exact only up to 2^53, which in
                // nanoseconds is about 104 days.
                const QJsonObject payload { { QStringLiteral("history"), QJsonObject { { QStringLiteral("id"), id } } },
                                            { QStringLiteral("sent_ns"), QString::number(monotonicNs()) } };
                sender->toGroup(latencyGroup, QLatin1String(kActivity), payload);
            });
            if (!waitUntil([&] { return received(id); }, 20000)) {
                std::fprintf(stderr, "event %d did not arrive\n", id);
                return false;
            }
        }
        return true;
    };

    // Ours.
    Figures ours;
    {
        Engine engine(EngineProject(QStringLiteral("data")));
        AppScope scope(&engine);
        InMemorySecureStorage storage(&engine);
        // Stored before the first subscription, whose authorisation needs it.
        storage.setEntry(QStringLiteral("auth_token"), token);
        GroupRealtimeService *service = GroupRealtimeService::instance();

        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < groupCount; ++i) {
            const QString id = QString::number(kFirstGroup + i);
            service->subscribeGroup(id, [&ours, &lastId](const QVariantMap &payload) {
                const qint64 sent = payload.value(QStringLiteral("sent_ns")).toString().toLongLong();
                const int id = payload.value(QStringLiteral("history")).toMap().value(QStringLiteral("id")).toInt();
                // The latency is stored before lastId is set, so once the waiting loop sees the
                // id, its figure is already in the list. All groups share this callback, but the
                // events go to the first group only.
                if (id >= kWarmUp)
                    ours.latenciesNs.push_back(monotonicNs() - sent);
                lastId = id;
            }, {});
        }
        if (!waitUntil([&] { return s_subscribed == groupCount; })) {
            std::fprintf(stderr, "ours: only %d of %d groups subscribed\n", s_subscribed, groupCount);
            return 1;
        }
        ours.subscribeMs = double(timer.nsecsElapsed()) / 1e6;
        if (!runEvents([&](int id) { return lastId == id; }))
            return 1;
        // Ends our connection, so that the events sent for the other client no longer reach this
        // callback.
        service->disconnect();
    }

    // The official JavaScript client.
    Figures theirs;
    QProcess node;
    node.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QStringList lines;
    QByteArray pending;
    QObject::connect(&node, &QProcess::readyReadStandardOutput, [&] {
        pending += node.readAllStandardOutput();
        qsizetype end;
        // Output arrives in pieces that need not end at a line break. After "got 1\ngot" the first
        // line is taken and "got" stays in `pending` until the rest comes.
        while ((end = pending.indexOf('\n')) >= 0) {
            lines.append(QString::fromUtf8(pending.left(end)));
            pending.remove(0, end + 1);
        }
    });
    QJsonArray groupIds;
    for (int i = 0; i < groupCount; ++i)
        groupIds.append(kFirstGroup + i);
    const QJsonObject settings { { QStringLiteral("key"), realtime.key },
                                 { QStringLiteral("port"), soketiPort },
                                 { QStringLiteral("authEndpoint"), server.baseUrl().toString() + QStringLiteral("/broadcasting/auth") },
                                 { QStringLiteral("token"), token },
                                 { QStringLiteral("groups"), groupIds },
                                 { QStringLiteral("latencyGroup"), kFirstGroup } };
    node.start(QStringLiteral("node"), { parser.value(scriptOption),
                                         QString::fromUtf8(QJsonDocument(settings).toJson(QJsonDocument::Compact)) });
    // Gives the first line that is a JSON object with this key, or an empty object. Plain lines
    // such as "got 5" do not parse as JSON and are passed over.
    const auto jsonLine = [&](const char *key) -> QJsonObject {
        for (const QString &line : std::as_const(lines)) {
            const QJsonObject object = QJsonDocument::fromJson(line.toUtf8()).object();
            if (object.contains(QLatin1String(key)))
                return object;
        }
        return {};
    };
    // The wait also ends when node cannot be started or exits early, so such a failure does not
    // take the full minute. The second test then tells that case from success.
    if (!waitUntil([&] { return !jsonLine("subscribed_ms").isEmpty() || node.state() == QProcess::NotRunning; })
        || jsonLine("subscribed_ms").isEmpty()) {
        std::fprintf(stderr, "pusher-js: the groups were not subscribed\n");
        return 1;
    }
    theirs.subscribeMs = jsonLine("subscribed_ms").value(QLatin1String("subscribed_ms")).toDouble();
    // contains() compares whole lines, so "got 1" is not found in "got 10". This polling sets only
    // the pace of the events; the latencies themselves are taken in the other process.
    if (!runEvents([&](int id) { return lines.contains(QStringLiteral("got %1").arg(id)); }))
        return 1;
    // Asks the script for its latencies, which it sends back as a single JSON line.
    node.write("done\n");
    if (!waitUntil([&] { return !jsonLine("latencies_ns").isEmpty(); })) {
        std::fprintf(stderr, "pusher-js: no figures\n");
        return 1;
    }
    const QJsonArray measured = jsonLine("latencies_ns").value(QLatin1String("latencies_ns")).toArray();
    // Skips the same warm-up events as on our side. This relies on the script listing one latency
    // per event in the order received.
    for (qsizetype i = kWarmUp; i < measured.size(); ++i)
        theirs.latenciesNs.push_back(qint64(measured.at(i).toDouble()));
    node.waitForFinished(10000);

    std::printf("Realtime through soketi on 127.0.0.1: %d events to one group, %d groups subscribed\n", events,
                groupCount);
    std::printf("%-34s %14s %14s\n", "", "ours (Qt)", "pusher-js");
    std::printf("%-34s %11.1f ms %11.1f ms\n", "start to all groups subscribed", ours.subscribeMs, theirs.subscribeMs);
    std::printf("%-34s %11.3f ms %11.3f ms\n", "trigger to callback, median", ours.percentileMs(0.5),
                theirs.percentileMs(0.5));
    std::printf("%-34s %11.3f ms %11.3f ms\n", "trigger to callback, p99", ours.percentileMs(0.99),
                theirs.percentileMs(0.99));
    // All three figures must be at least as good for the favourable line. The verdict is text
    // only: the exit code is 0 either way.
    const bool notSlower = ours.subscribeMs <= theirs.subscribeMs && ours.percentileMs(0.5) <= theirs.percentileMs(0.5)
            && ours.percentileMs(0.99) <= theirs.percentileMs(0.99);
    std::printf("%s\n", notSlower ? "ours is not slower on any figure" : "ours is slower on at least one figure");
    AppEnv::reset();
    return 0;
}
