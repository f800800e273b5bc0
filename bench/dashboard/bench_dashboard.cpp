// The dashboard page of the app, on the wide layout (1280 x 800), against the
// stand-in service in this process and a small Pusher-protocol peer on the
// loopback interface. Two runs, each in a process of its own:
//
//  groups [N]   N groups (5000 by default). Memory (VmRSS, VmHWM, heap in
//               use), the requests the stand-in received (readings fetches,
//               channel authorisations) and the cards built: with the
//               dashboard loaded, after one scroll to the end of the page,
//               after scrolling on until every group is shown (bounded), and
//               back at the top of the page.
//  storm [S]    The demo user's groups, subscribed; then the peer closes
//               every connection with 4200 right after its greeting, for S
//               seconds (10 by default) of the client's own back-off, then
//               for 1000 reconnections forced at once (as a window made
//               active again does), twice. Memory before, during and after
//               each round, once the peer behaves again and every channel
//               is subscribed; connections and authorisations per phase.
//  idle [I] [S] The demo user's dashboard with I pending invitations (2 by
//               default), each ending in 90 minutes and so counting down,
//               left alone for S seconds (30 by default) once it has loaded
//               and rested: the process's CPU time (every thread, the
//               renderer's too) as a share of the wall time, and the frames
//               drawn. Run it under a display (xcb) for the GL renderer, with
//               QT_QUICK_BACKEND=software for the software one.
//
// Run: QT_QPA_PLATFORM=offscreen build/bench-bin/bench_dashboard groups 5000
//      QT_QPA_PLATFORM=offscreen build/bench-bin/bench_dashboard storm 10
//      xvfb-run -a -s '-screen 0 1280x800x24' build/bench-bin/bench_dashboard idle 2 30

#include "core/config/AppEnv.h"
#include "core/realtime/PusherClient.h"
#include "core/services/AppVersionService.h"
#include "core/theme/ThemeModeNotifier.h"
#include "core/utils/AppLibrary.h"
#include "core/utils/AppScope.h"
#include "features/auth/data/AuthTokenStorage.h"
#include "features/auth/presentation/screens/SplashScreenState.h"
#include "features/daily_reading/presentation/DashboardScreenState.h"
#include "features/group/data/GroupRealtimeService.h"
#include "features/tutorial/presentation/OnboardingState.h"

#include <DevServer.h>
#include <Engine.h>
#include <InMemorySecureStorage.h>

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QWebSocket>
#include <QWebSocketServer>

#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <cstdio>
#include <memory>

namespace {

constexpr int kMaria = 1;
// Upper bound of each single wait, in milliseconds. A run makes many waits one after another, so
// its total time can be far longer than this minute.
constexpr int kWaitMs = 60000;

// Builds one protocol message as compact JSON text. `data` goes in as given: an object stays an
// object, while a string stays a string even when its text is itself JSON, which is how the
// greeting and the subscription confirmation are sent. An empty `channel` leaves the key out
// altogether.
QString frame(const QString &event, const QJsonValue &data, const QString &channel = {})
{
    QJsonObject object { { QStringLiteral("event"), event }, { QStringLiteral("data"), data } };
    if (!channel.isEmpty())
        object.insert(QStringLiteral("channel"), channel);
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

/// A Pusher-protocol server on the loopback interface: greets every
/// connection and confirms every subscription, or, while `closeAfterGreeting`
/// is set, closes each connection with that code right after its greeting.
class Peer : public QObject
{
public:
    Peer()
        : m_server(QStringLiteral("bench"), QWebSocketServer::NonSecureMode)
    {
        // Port 0 lets the system pick a free port, so two runs side by side do not collide. The
        // app learns the number from port(), which means the peer has to exist before App writes
        // its settings.
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QWebSocketServer::newConnection, this, [this] {
            // One signal may stand for several waiting connections, so the queue is emptied until
            // it gives null.
            while (QWebSocket *socket = m_server.nextPendingConnection())
                greet(socket);
        });
    }

    // The connections close first, while the list their handlers change
    // still exists.
    ~Peer() override
    {
        m_server.close();
        // Deleting an open socket can make it emit `disconnected`, whose handler removes it from
        // m_open. Walking a copy keeps that removal from disturbing the loop, and a QPointer whose
        // socket has already gone gives null, which `delete` accepts.
        const QList<QPointer<QWebSocket>> open = m_open;
        for (const QPointer<QWebSocket> &socket : open)
            delete socket.data();
    }

    quint16 port() const { return m_server.serverPort(); }

    /// Closes every open connection with `code`, as a server going down does.
    void dropAll(int code)
    {
        // A copy again, for the same reason as in the destructor: close() may end a connection at
        // once and so change m_open in the middle of the loop.
        const QList<QPointer<QWebSocket>> open = m_open;
        for (QWebSocket *socket : open) {
            if (socket)
                refuse(socket, code);
        }
    }

    // These two totals only grow. Callers that want the figure for one phase remember the value at
    // its start and subtract.
    int connections = 0;
    int subscriptions = 0;
    // Zero means behave. Any other value is both the switch and the close code. It is read at each
    // greeting, so a change affects the next connection and leaves the standing ones alone.
    int closeAfterGreeting = 0;

private:
    void greet(QWebSocket *socket)
    {
        ++connections;
        m_open.append(socket);
        // Deletion waits for the event loop, because the socket is still inside its own signal
        // when this handler runs.
        connect(socket, &QWebSocket::disconnected, this, [this, socket] {
            m_open.removeAll(socket);
            socket->deleteLater();
        });
        // The socket is the context object here, so this handler ends with it. Text that is not a
        // JSON object gives an empty event name and is passed over without a reply.
        connect(socket, &QWebSocket::textMessageReceived, socket, [this, socket](const QString &text) {
            const QJsonObject message = QJsonDocument::fromJson(text.toUtf8()).object();
            const QString event = message.value(QLatin1String("event")).toString();
            if (event == QLatin1String("pusher:ping")) {
                socket->sendTextMessage(frame(QStringLiteral("pusher:pong"), QJsonObject()));
            } else if (event == QLatin1String("pusher:subscribe")) {
                // Any channel is confirmed without a look at the signature the client sends along,
                // which is why runGroups can answer authorisations with a made-up one.
                ++subscriptions;
                const QString channel = message.value(QLatin1String("data")).toObject().value(QLatin1String("channel")).toString();
                socket->sendTextMessage(frame(QStringLiteral("pusher_internal:subscription_succeeded"), QStringLiteral("{}"), channel));
            }
        });
        // The running count makes each socket id different: the first connection gets "1.1", the
        // second "2.1".
        const QJsonObject established { { QStringLiteral("socket_id"), QStringLiteral("%1.1").arg(connections) },
                                        { QStringLiteral("activity_timeout"), 120 } };
        // The payload is encoded twice, first to JSON text and then as a string inside the frame,
        // since the protocol carries the data of this event as a string.
        socket->sendTextMessage(frame(QStringLiteral("pusher:connection_established"),
                                      QString::fromUtf8(QJsonDocument(established).toJson(QJsonDocument::Compact))));
        // The refusal follows the greeting, so the client has been told it is connected before it
        // is turned away. That takes it through the whole connect path on every attempt.
        if (closeAfterGreeting)
            refuse(socket, closeAfterGreeting);
    }

    // Sends the error frame first and the close second, as nothing can be sent once closing has
    // begun. The cast is needed because 4200 lies in the range left to applications and has no
    // name in Qt's enum.
    static void refuse(QWebSocket *socket, int code)
    {
        socket->sendTextMessage(frame(QStringLiteral("pusher:error"),
                                      QJsonObject { { QStringLiteral("code"), code },
                                                    { QStringLiteral("message"), QStringLiteral("bench") } }));
        socket->close(QWebSocketProtocol::CloseCode(code), QStringLiteral("bench"));
    }

    QWebSocketServer m_server;
    // Connections accepted and not yet disconnected. Entries leave through the `disconnected`
    // handler.
    QList<QPointer<QWebSocket>> m_open;
};

struct Memory
{
    double rssMb = 0;
    double hwmMb = 0;
    double heapMb = 0;
};

// Takes one reading from the kernel (resident size and its peak) and one from the allocator. A
// status file that cannot be opened leaves the first two at zero. The peak does not come down when
// memory is given back, so a late VmHWM tells of the worst moment so far.
Memory memory()
{
    Memory result;
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            // "VmRSS:" and "VmHWM:" are both six characters long, so mid(6) leaves the number and
            // its unit. For "VmRSS:   204800 kB" the first word after trimming is 204800, which
            // gives 200.0 MB.
            const auto kb = [&line] { return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0; };
            if (line.startsWith("VmRSS:"))
                result.rssMb = kb();
            else if (line.startsWith("VmHWM:"))
                result.hwmMb = kb();
        }
    }
    const struct mallinfo2 heap = mallinfo2();
    // Large blocks are mapped on their own, outside the allocator's arenas, and are counted in
    // hblkhd. Without that term a big buffer would be missing from the heap figure.
    result.heapMb = double(heap.uordblks + heap.hblkhd) / (1024.0 * 1024.0);
    return result;
}

QString memoryText()
{
    const Memory m = memory();
    return QStringLiteral("VmRSS %1 MB, VmHWM %2 MB, heap in use %3 MB")
            .arg(m.rssMb, 0, 'f', 1)
            .arg(m.hwmMb, 0, 'f', 1)
            .arg(m.heapMb, 0, 'f', 1);
}

void print(const QString &line)
{
    std::printf("%s\n", qPrintable(line));
    // Flushed line by line, so that progress shows at once and finished lines survive when the
    // output goes to a pipe and the run is stopped.
    std::fflush(stdout);
}

/// Waits for `done`; says so when it did not come in time.
template<typename Done>
void waitOrSay(Done done, const char *what)
{
    // A wait that runs out does not end the benchmark. The run goes on and its later figures have
    // to be read together with the line printed here.
    if (!QTest::qWaitFor(done, kWaitMs))
        print(QStringLiteral("    (not in time: %1)").arg(QLatin1String(what)));
}

/// Lets the event loop run for a moment so the requests under way end.
void settle(int ms = 500)
{
    QTest::qWait(ms);
}

// Counts through the visual tree, the item itself included. Hidden cards count too, since the
// figure is about what has been built and takes memory, not about what is on screen.
int countCards(QQuickItem *item)
{
    int cards = item->objectName().startsWith(QLatin1String("dashboardGroupCard:")) ? 1 : 0;
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children)
        cards += countCards(child);
    return cards;
}

// Depth-first search of the visual tree; the first match wins and null means none. `item` must not
// be null. It follows childItems() because an item made by a view need not be a QObject child of
// the item it is shown in.
QQuickItem *findItem(QQuickItem *item, const QString &name)
{
    if (item->objectName() == name)
        return item;
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children) {
        if (QQuickItem *found = findItem(child, name))
            return found;
    }
    return nullptr;
}

/// The app's root window signed in as the demo user, over the stand-in and
/// the peer, showing the dashboard.
class App
{
public:
    // Prepares everything the app reads when it starts; the window itself comes later, in open().
    // The server must already have its data loaded and be listening, because its address and its
    // user kMaria are read here, and the user is dereferenced without a check.
    App(DevServer &server, const Peer &peer)
    {
        QCoreApplication::setOrganizationName(QStringLiteral("OrveliaBench"));
        // Redirects the user's settings to the temporary directory. This has to come before the
        // first QSettings object is made, or the run would read and write the preferences of the
        // person running it.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_preferences.path());
        SplashScreenState::setMinimumDisplayForTesting(0);
        OnboardingGate::setSuppressedForTesting(true);
        AppVersionService::setPackageInfoSourceForTesting([]() -> QCoro::Task<PackageInfo> {
            co_return PackageInfo { QStringLiteral("1.0.0"), QStringLiteral("1") };
        });
        // The environment is filled in before the engine and the scope are created, so nothing
        // built from here on can see other addresses.
        AppEnv::loadFromText(QStringLiteral("API_BASE_URL=%1\nREVERB_HOST=127.0.0.1\nREVERB_PORT=%2\n"
                                            "REVERB_APP_KEY=bench\nREVERB_SCHEME=http\n")
                                     .arg(server.baseUrl().toString())
                                     .arg(peer.port()));
        engine = std::make_unique<Engine>(EngineProject(QStringLiteral("data")));
        scope = std::make_unique<AppScope>(engine.get());
        store = std::make_unique<InMemorySecureStorage>(engine.get());
        const DemoUser user = *server.store().userById(kMaria);
        store->setEntry(QLatin1String(AuthTokenStorage::keyToken), server.store().createSession(kMaria));
        store->setEntry(QLatin1String(AuthTokenStorage::keyLastActivityTime),
                        AuthTokenStorage::formatActivityTime(QDateTime::currentDateTime()));
        store->setEntry(QLatin1String(AuthTokenStorage::keyUserName), user.name);
        store->setEntry(QLatin1String(AuthTokenStorage::keyUserPhone), user.phone);
        store->setEntry(QLatin1String(AuthTokenStorage::keyUserRole), user.role);
        scope->get<ThemeModeNotifier>()->set(ThemeModeNotifier::Light);
    }

    ~App()
    {
        // The explicit resets take the engine down first. Left to the members' own order it would
        // be the reverse: store, scope, engine. AppEnv is global rather than a member, so it has
        // to be reset by hand.
        engine.reset();
        scope.reset();
        store.reset();
        AppEnv::reset();
    }

    // Creates the root window and waits until the dashboard can be measured. False covers a
    // component that fails to load, a window that is not exposed and a dashboard that is not ready
    // in time; only the first prints its own reason.
    bool open(const QSize &size)
    {
        QQmlEngine *qml = engine->qmlEngine();
        AppLibrary::addImportPaths(qml);
        QQmlComponent component(qml, QUrl(QStringLiteral("qrc:/Orvelia/MyApp.qml")));
        auto *root = qobject_cast<QQuickWindow *>(component.create());
        if (!root) {
            print(component.errorString());
            return false;
        }
        engine->setView(root);
        window = root;
        // Sized before it is shown, so the first layout is already the wide one and no cards are
        // built for another width.
        root->resize(size);
        root->show();
        if (!QTest::qWaitForWindowExposed(root))
            return false;
        return QTest::qWaitFor(
                [&] {
                    QObject *navigator = window->findChild<QObject *>(QStringLiteral("appNavigator"));
                    QQuickItem *page = this->page();
                    // The order of the tests matters: a page is found only through the navigator,
                    // so once `page` is set the navigator is not null either. The last test asks
                    // for at least one group, so a user without groups would run into the time
                    // limit.
                    return page && page->objectName() == QLatin1String("dashboardScreen")
                            && !navigator->property("busy").toBool() && state() && !state()->isLoading()
                            && state()->groupCount() > 0;
                },
                kWaitMs);
    }

    // Looked up anew at each call, as the navigator's current item changes while the app moves
    // from its first page to the dashboard. Null before the window exists or while there is no
    // current page.
    QQuickItem *page() const
    {
        QObject *navigator = window ? window->findChild<QObject *>(QStringLiteral("appNavigator")) : nullptr;
        return navigator ? navigator->property("currentItem").value<QQuickItem *>() : nullptr;
    }
    // Null when there is no page or when the current page has no `screenState` of this type, which
    // is why open() tests it on every poll.
    DashboardScreenState *state() const
    {
        return page() ? page()->property("screenState").value<DashboardScreenState *>() : nullptr;
    }

    QTemporaryDir m_preferences;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<AppScope> scope;
    std::unique_ptr<InMemorySecureStorage> store;
    // A QPointer, so it turns null if the window is destroyed elsewhere, for instance while the
    // engine goes down.
    QPointer<QQuickWindow> window;
};

// Filled in by the request observer each run installs. runStorm does not count readings, so that
// field stays zero there.
struct Requests
{
    int total = 0;
    int readings = 0;
    int authorisations = 0;
};

int runGroups(int groupCount)
{
    DevServer server;
    server.setRequestLog([](const QString &) {});
    QString error;
    if (!server.loadData(DevServer::defaultDataPath(), &error) || server.listen() == 0) {
        print(QStringLiteral("stand-in: ") + error);
        return 1;
    }
    Requests requests;
    server.setRequestObserver([&requests](const ApiRequest &request, const ApiReply &) {
        ++requests.total;
        if (request.path == QLatin1String("/readings"))
            ++requests.readings;
        else if (request.path == QLatin1String(GroupRealtimeService::authPath))
            ++requests.authorisations;
    });
    server.setReplyOverride([groupCount](const ApiRequest &request) -> std::optional<ApiReply> {
        if (request.path == QLatin1String("/groups")) {
            QJsonArray groups;
            for (int id = 1; id <= groupCount; ++id)
                groups.append(QJsonObject { { "id", id }, { "name", QStringLiteral("Grup %1").arg(id) } });
            return ApiReply::ok(groups);
        }
        if (request.path == QLatin1String("/readings"))
            return ApiReply::plain(QJsonObject { { "data", QJsonArray() } });
        if (request.path == QLatin1String(GroupRealtimeService::authPath))
            return ApiReply::plain(QJsonObject { { "auth", QStringLiteral("bench:signature") } });
        return std::nullopt;
    });
    Peer peer;
    print(QStringLiteral("dashboard, %1 groups, wide layout 1280x800").arg(groupCount));
    print(QStringLiteral("  at start: %1").arg(memoryText()));

    App app(server, peer);
    QElapsedTimer clock;
    // Started before the window opens and not restarted, so each reported time is the total since
    // then, waits and settling included.
    clock.start();
    if (!app.open(QSize(1280, 800))) {
        print(QStringLiteral("the dashboard did not load"));
        return 1;
    }
    QQuickItem *body = nullptr;
    if (!QTest::qWaitFor([&] { return (body = findItem(app.page(), QStringLiteral("dashboardTabletBody"))); }, kWaitMs)) {
        print(QStringLiteral("no wide layout"));
        return 1;
    }
    DashboardScreenState *state = app.state();
    // Loaded: the plans of the shown groups fetched, their channels subscribed.
    const auto loaded = [&] {
        // Both counters run from the start and so does the number of shown groups. With 20 groups
        // shown, 20 fetches and 20 subscriptions are needed; when 20 more appear, the totals have
        // to reach 40.
        return requests.readings >= state->shownGroupCount() && peer.subscriptions >= state->shownGroupCount();
    };
    const auto report = [&](const QString &when) {
        // Settling first lets requests under way end, so they are in the counts and their buffers
        // are less likely to be in the memory figure.
        settle();
        print(QStringLiteral("  %1 (%2 ms): %3").arg(when).arg(clock.elapsed()).arg(memoryText()));
        print(QStringLiteral("    groups %1, shown %2, cards built %3").arg(state->groupCount()).arg(state->shownGroupCount())
                      .arg(countCards(body)));
        print(QStringLiteral("    requests %1: readings fetches %2, channel authorisations %3; subscriptions %4")
                      .arg(requests.total)
                      .arg(requests.readings)
                      .arg(requests.authorisations)
                      .arg(peer.subscriptions));
    };
    waitOrSay(loaded, "plans and subscriptions of the shown groups");
    report(QStringLiteral("loaded"));

    // The page's scrolled range, its margins and a list's origin included.
    const auto scrollTo = [body](bool end) {
        // With origin 0, margins of 16 and 24, content 3000 high and a body of 800, the range runs
        // from -16 to 2224. Content only 500 high would put the bottom at -276, above the top, and
        // std::max then keeps the page at -16.
        const qreal top = body->property("originY").toReal() - body->property("topMargin").toReal();
        const qreal bottom = body->property("originY").toReal() + body->property("contentHeight").toReal()
                + body->property("bottomMargin").toReal() - body->height();
        body->setProperty("contentY", end ? std::max(top, bottom) : top);
    };
    // Once to the end of the page.
    const auto toTheEnd = [&] {
        // Remembered before the scroll, because growth beyond this number is the sign that the
        // page has added groups. The result is false when none are added in time or when their
        // plans and channels do not follow.
        const int shown = state->shownGroupCount();
        scrollTo(true);
        return QTest::qWaitFor([&] { return state->shownGroupCount() > shown; }, kWaitMs)
                && QTest::qWaitFor(loaded, kWaitMs);
    };
    toTheEnd();
    report(QStringLiteral("scrolled to the end once"));

    // On to the last group, within a bound of rounds and time.
    QElapsedTimer scrolling;
    scrolling.start();
    int rounds = 0;
    // The time bound is tested between rounds only, so a round that has begun still runs to its
    // end.
    while (state->shownGroupCount() < state->groupCount() && rounds < 1000 && scrolling.elapsed() < 120000) {
        if (!toTheEnd())
            break;
        ++rounds;
    }
    report(QStringLiteral("scrolled on %1 more times").arg(rounds));

    // Back to the first cards, at most a screen at a time as a user would.
    int steps = 0;
    for (; steps < 100000; ++steps) {
        // Read again at every step, as a list may move its origin while it builds cards above the
        // view. With the top at 0, a body 800 high and a start at 2000, the positions are 1200,
        // 400 and 0, which makes three steps.
        const qreal top = body->property("originY").toReal() - body->property("topMargin").toReal();
        const qreal y = body->property("contentY").toReal();
        if (y <= top + 0.5)
            break;
        body->setProperty("contentY", std::max(top, y - body->height()));
        // Gives the event loop one turn, in which the page can build the cards for the new
        // position. Without it the loop would run to the top before anything was laid out.
        QTest::qWait(0);
    }
    // Removes the half pixel the loop tolerates.
    scrollTo(false);
    report(QStringLiteral("back at the top in %1 steps").arg(steps));
    return 0;
}

int runStorm(int seconds)
{
    DevServer server;
    server.setRequestLog([](const QString &) {});
    QString error;
    if (!server.loadData(DevServer::defaultDataPath(), &error) || server.listen() == 0) {
        print(QStringLiteral("stand-in: ") + error);
        return 1;
    }
    Requests requests;
    server.setRequestObserver([&requests](const ApiRequest &request, const ApiReply &) {
        ++requests.total;
        if (request.path == QLatin1String(GroupRealtimeService::authPath))
            ++requests.authorisations;
    });
    Peer peer;
    App app(server, peer);
    if (!app.open(QSize(1280, 800))) {
        print(QStringLiteral("the dashboard did not load"));
        return 1;
    }
    DashboardScreenState *state = app.state();
    const int groups = state->groupCount();
    GroupRealtimeService *realtime = GroupRealtimeService::instance();
    // Waits on authorisation requests rather than subscriptions, since a refused channel is asked
    // for but does not get subscribed. The client is fetched after this, once the service has one.
    if (!QTest::qWaitFor([&] { return realtime->client() && requests.authorisations >= groups; }, kWaitMs)) {
        print(QStringLiteral("the groups' channels were not authorised"));
        return 1;
    }
    PusherClient *client = realtime->client();
    // The last authorisation request may be seen before its subscription reaches the peer. The
    // pause lets those arrive, as the count taken next is the target of every later recovery.
    settle(1000);
    // The channels the service authorises (it may refuse some of the demo's).
    const int channels = peer.subscriptions;
    print(QStringLiteral("reconnect storm: %1 groups, %2 channels subscribed; the peer closes with 4200 after each greeting")
                  .arg(groups)
                  .arg(channels));
    print(QStringLiteral("  before: %1").arg(memoryText()));

    // Runs one step and prints what it cost. Connections and authorisations are differences from
    // the start of the step, while the memory is the state right at its end.
    const auto phase = [&](const QString &name, auto &&run) {
        const int connections = peer.connections;
        const int authorisations = requests.authorisations;
        QElapsedTimer clock;
        clock.start();
        run();
        print(QStringLiteral("  %1 (%2 ms): %3").arg(name).arg(clock.elapsed()).arg(memoryText()));
        print(QStringLiteral("    connections %1, channel authorisations %2")
                      .arg(peer.connections - connections)
                      .arg(requests.authorisations - authorisations));
    };
    const auto behave = [&] {
        // The peer has to behave before the retry; in the other order the new connection could
        // still be turned away.
        peer.closeAfterGreeting = 0;
        const int subscriptions = peer.subscriptions;
        client->retryNow();
        waitOrSay([&] {
            // Being connected is not enough, as subscriptions follow the greeting one by one. The
            // total must grow by a full set: with 8 channels and 30 subscriptions so far, it waits
            // for 38.
            return client->state() == PusherClient::State::Connected && peer.subscriptions >= subscriptions + channels;
        }, "every channel subscribed again");
        settle(2000);
    };

    // Set before the standing connection is dropped, so that the first reconnection already meets
    // the refusal.
    peer.closeAfterGreeting = 4200;
    phase(QStringLiteral("during, %1 s of the client's own back-off").arg(seconds), [&] {
        // The standing connection is dropped by the peer as a restarting server does.
        peer.dropAll(4200);
        QTest::qWait(seconds * 1000);
    });
    phase(QStringLiteral("after, peer behaving again"), behave);

    // The second round makes the memory figures readable: growth that happens once shows after
    // round 1 only, while growth with every reconnection shows again after round 2.
    for (int round = 1; round <= 2; ++round) {
        peer.closeAfterGreeting = 4200;
        phase(QStringLiteral("during, round %1: 1000 reconnections forced at once").arg(round), [&] {
            peer.dropAll(4200);
            QElapsedTimer bound;
            bound.start();
            for (int i = 0; i < 1000 && bound.elapsed() < 120000; ++i) {
                // Each pass starts from a closed connection. Retrying before the last close has
                // arrived could leave two attempts overlapping, and the count would no longer be
                // one connection per pass.
                waitOrSay([&] { return client->state() == PusherClient::State::Unavailable; }, "the close");
                // Taken before the retry, so a connection that comes in quickly is not missed.
                const int before = peer.connections;
                client->retryNow();
                waitOrSay([&] { return peer.connections > before; }, "a new connection");
            }
            // The loop ends on a new connection, whose refusal is still on its way. Waiting for it
            // keeps that last close inside this phase.
            waitOrSay([&] { return client->state() == PusherClient::State::Unavailable; }, "the last close");
        });
        phase(QStringLiteral("after, round %1, peer behaving again").arg(round), behave);
    }
    print(QStringLiteral("  requests in all %1, channel authorisations %2").arg(requests.total).arg(requests.authorisations));
    return 0;
}

/// CPU time of the whole process (every thread), user and system, in ms.
double processCpuMs()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    // Each time is split into whole seconds and left-over microseconds. User time of 1 s and
    // 500000 us with system time of 0 s and 250000 us gives 1000 + 750 = 1750 ms.
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0
            + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
}

int runIdle(int invitations, int seconds)
{
    DevServer server;
    server.setRequestLog([](const QString &) {});
    QString error;
    if (!server.loadData(DevServer::defaultDataPath(), &error) || server.listen() == 0) {
        print(QStringLiteral("stand-in: ") + error);
        return 1;
    }
    // Fixed once and captured by value, so a repeated fetch returns the same end times and the
    // countdowns do not jump back.
    const QDateTime opened = QDateTime::currentDateTimeUtc();
    server.setReplyOverride([invitations, opened](const ApiRequest &request) -> std::optional<ApiReply> {
        if (request.path != QLatin1String("/groups/invitations/pending"))
            return std::nullopt;
        QJsonArray list;
        for (int i = 0; i < invitations; ++i) {
            // Each invitation ends 17.37 s after the one before it: the first 5400 s after
            // `opened`, the second 5417.37 s, the third 5434.74 s. The odd milliseconds keep the
            // cards from changing their second at the same instant.
            list.append(QJsonObject {
                    { "invite_id", QStringLiteral("%1-1").arg(100 + i) },
                    { "group_id", 100 + i },
                    { "group_name", QStringLiteral("Grup Undangan %1").arg(i + 1) },
                    { "description", QJsonValue::Null },
                    { "invited_by_name", QStringLiteral("Ruth Wijaya") },
                    { "invited_by_profile_picture", QJsonValue::Null },
                    { "role", "member" },
                    // Different seconds, as invitations made at different times have.
                    { "expires_at", opened.addSecs(90 * 60 + 17 * i).addMSecs(370 * i).toString(Qt::ISODateWithMs) },
            });
        }
        return ApiReply::ok(list);
    });
    Peer peer;
    App app(server, peer);
    if (!app.open(QSize(1280, 800))) {
        print(QStringLiteral("the dashboard did not load"));
        return 1;
    }
    QQuickItem *page = app.page();
    const auto cards = [&] {
        int shown = 0;
        std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
            // A hidden item hides everything beneath it, so its whole branch can be skipped.
            // Unlike countCards(), this counts what is shown, because only visible countdowns
            // belong to the case measured. With no invitations the wait below is over at once.
            if (!item->isVisible())
                return;
            if (item->objectName() == QLatin1String("pendingInvitationCard"))
                ++shown;
            for (QQuickItem *child : item->childItems())
                walk(child);
        };
        walk(page);
        return shown;
    };
    waitOrSay([&] { return cards() == invitations; }, "the invitation cards");
    // At rest: the first pictures, fetches and the onboarding check are done.
    settle(3000);

    std::atomic<int> frames = 0;
    // The signal may come from the render thread. A direct connection counts it there, hence the
    // atomic; a queued one would wake the GUI thread for every frame and add to the CPU time being
    // measured.
    QObject::connect(app.window, &QQuickWindow::frameSwapped, app.window, [&frames] { ++frames; },
                     Qt::DirectConnection);
    // Read after all the setup, so loading and settling are left out and only the difference over
    // the wait counts.
    const double cpuAtStart = processCpuMs();
    QElapsedTimer wall;
    wall.start();
    QTest::qWait(seconds * 1000);
    const double cpuMs = processCpuMs() - cpuAtStart;
    const double wallMs = double(wall.elapsed());
    // Every graphics API other than the software one is labelled GL here.
    const QString renderer = app.window->rendererInterface()->graphicsApi() == QSGRendererInterface::Software
            ? QStringLiteral("software") : QStringLiteral("GL");
    print(QStringLiteral("dashboard at rest, %1 invitation cards counting down, %2 renderer, platform %3, %4 s:")
                  .arg(cards())
                  .arg(renderer, QGuiApplication::platformName())
                  .arg(wallMs / 1000.0, 0, 'f', 1));
    print(QStringLiteral("  CPU %1 ms = %2 % of one core; %3 frames (%4 a second)")
                  .arg(cpuMs, 0, 'f', 0)
                  .arg(100.0 * cpuMs / wallMs, 0, 'f', 2)
                  .arg(frames.load())
                  .arg(1000.0 * frames.load() / wallMs, 0, 'f', 2));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    // The style has to be chosen before any QML that uses the controls is loaded, so it stands
    // ahead of all the runs.
    QQuickStyle::setStyle(QStringLiteral("Material"));
    const QStringList arguments = application.arguments();
    const QString mode = arguments.value(1, QStringLiteral("groups"));
    bool given = false;
    const int value = arguments.value(2).toInt(&given);
    // A missing, unreadable or non-positive number falls back to the default, and a large one is
    // cut: "groups abc" runs 5000 groups, "groups 50000" runs 20000.
    if (mode == QLatin1String("groups"))
        return runGroups(given && value > 0 ? qMin(value, 20000) : 5000);
    if (mode == QLatin1String("storm"))
        return runStorm(given && value > 0 ? qMin(value, 120) : 10);
    if (mode == QLatin1String("idle")) {
        const int seconds = arguments.value(3).toInt();
        // Zero is a valid count here, the dashboard without invitations, so only a missing or
        // unreadable number gives 2. A missing third argument reads as 0 seconds and becomes 30.
        return runIdle(given ? qBound(0, value, 20) : 2, seconds > 0 ? qMin(seconds, 600) : 30);
    }
    print(QStringLiteral("usage: bench_dashboard groups [count] | storm [seconds] | idle [invitations] [seconds]"));
    // A wrong mode ends with 2, a run that could not be carried out with 1.
    return 2;
}
