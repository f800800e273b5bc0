/*
 * Runs the heartbeat, device logout and session revocation code against a local HTTP server and
 * checks the requests that arrive, then checks which application states count as a return to the
 * foreground. init() builds a new engine, scope, token store and server for each test and data
 * row, points API_BASE_URL at that server and fixes the clock, so time moves only when a test
 * changes m_now. The tests then call the services and judge them by recorded requests, captured
 * console lines and stored settings. cleanup() takes the overrides back and destroys the objects.
 */
#include "InMemorySecureStorage.h"
#include "LoopbackServer.h"

#include "DevServer.h"
#include "core/config/AppEnv.h"
#include "core/services/DeviceActivityService.h"
#include "core/services/ForegroundWatcher.h"
#include "core/services/NotificationService.h"
#include "core/utils/AppScope.h"
#include "core/utils/Clock.h"
#include "features/auth/data/AuthRepository.h"
#include "features/auth/data/AuthTokenStorage.h"

#include <Engine.h>

#include <QCoroTask>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

const QString kToken = QStringLiteral("tok-42");
const QDateTime kStart(QDate(2025, 3, 10), QTime(9, 0));

/// Keeps every message written while it lives, and still lets QtTest see them.
class MessageLog
{
public:
    // The state is static because qInstallMessageHandler() takes a plain function pointer. Only
    // one log may therefore live at a time: a second would store handle() as s_previous, and
    // handle() would then call itself without end. Clearing the list keeps lines of an earlier log
    // out of this one.
    MessageLog()
    {
        s_lines.clear();
        s_previous = qInstallMessageHandler(&MessageLog::handle);
    }
    ~MessageLog() { qInstallMessageHandler(s_previous); }

    QStringList lines() const { return s_lines; }
    bool hasLineStartingWith(const QString &start) const
    {
        return std::any_of(s_lines.cbegin(), s_lines.cend(), [&start](const QString &line) { return line.startsWith(start); });
    }

private:
    // Passing the message on keeps the failOnWarning() rule from init() in force while a log is
    // alive, since QtTest applies it in the handler that was installed before.
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        s_lines.append(message);
        if (s_previous)
            s_previous(type, context, message);
    }

    static inline QtMessageHandler s_previous = nullptr;
    static inline QStringList s_lines;
};

// Runs an event loop until the task has finished, so the steps of a test stay in order. The task
// is moved because a QCoro task cannot be copied.
void await(QCoro::Task<> task)
{
    QCoro::waitFor(std::move(task));
}

} // namespace

/// Heartbeat throttle, install id, device logout and session revocation
/// against the loopback server, and the return to the foreground.
class TestDeviceActivity : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void heartbeatThrottle_data();
    void heartbeatThrottle();
    void heartbeatReportsThisInstallation();
    void installIdSurvivesARestart();
    void unregisterLogsTheDeviceOutThenRevokesTheSession();
    void withoutASessionNothingIsSent();
    void failuresOnlyReachTheConsoleAndNeverTheToken();
    void heartbeatAfterSigningInAgain();
    void foregroundReturns_data();
    void foregroundReturns();

private:
    void restart();
    // Counts from zero in each test and data row, because init() creates a new server.
    QList<RecordedRequest> heartbeats() const { return m_server->requestsTo(QStringLiteral("/devices/heartbeat")); }

    // Lives as long as the test object, so an install id saved in the settings is still there
    // after restart().
    QTemporaryDir m_preferences;
    // The scope and the store are both built with this raw pointer, so the engine has to outlive
    // them.
    std::unique_ptr<Engine> m_engine;
    std::unique_ptr<AppScope> m_scope;
    std::unique_ptr<InMemorySecureStorage> m_store;
    std::unique_ptr<LoopbackServer> m_server;
    // The time that the Clock source returns. Tests move it forward instead of sleeping.
    QDateTime m_now;
};

void TestDeviceActivity::initTestCase()
{
    // A QSettings object made without arguments finds its place by the organisation name, so this
    // has to be set before the first use.
    QCoreApplication::setOrganizationName(QStringLiteral("OrveliaTests"));
    // Each test process files its preferences apart: the suites run in parallel.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_preferences.path());
}

void TestDeviceActivity::init()
{
    // QtTest drops this rule when a test function ends, so it is set here for each one and not in
    // initTestCase().
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    // The tests of this run share one settings directory, so an id saved by an earlier test would
    // otherwise be found again.
    QSettings().remove(QLatin1String(DeviceActivityService::installIdKey));
    m_now = kStart;
    // The lambda reads the member at each call, so changing m_now is enough to move the clock.
    Clock::setSourceForTesting([this] { return m_now; });
    m_engine = std::make_unique<Engine>(EngineProject(QStringLiteral("data")));
    m_scope = std::make_unique<AppScope>(m_engine.get());
    m_store = std::make_unique<InMemorySecureStorage>(m_engine.get());
    // Each test starts signed in; those that need no session empty or clear this entry.
    m_store->setEntry(QStringLiteral("auth_token"), kToken);
    m_server = std::make_unique<LoopbackServer>();
    // The address comes from the server object, so the server has to be created first.
    AppEnv::loadFromText(QStringLiteral("API_BASE_URL=") + m_server->baseUrl().toString());
    for (const QString &path : { QStringLiteral("/devices/heartbeat"), QStringLiteral("/devices/logout"),
                                 QStringLiteral("/auth/logout") })
        m_server->on("POST", path, 200, QJsonObject { { "meta", QJsonObject { { "status", 200 } } } });
}

void TestDeviceActivity::cleanup()
{
    // The source captures this object, so it is taken out before the rest is torn down.
    Clock::setSourceForTesting({});
    m_server.reset();
    m_store.reset();
    m_scope.reset();
    m_engine.reset();
    AppEnv::reset();
}

// Stands for a new run of the app: the scope is new, while the engine, the token store, the server
// and the saved settings stay. Pointers taken from the old scope must not be used afterwards.
void TestDeviceActivity::restart()
{
    // Without this reset the assignment below would build the second scope while the first is
    // still alive.
    m_scope.reset();
    m_scope = std::make_unique<AppScope>(m_engine.get());
}

// Each row is a script of steps and the number of heartbeats that must reach the server, whatever
// it answers to them.
void TestDeviceActivity::heartbeatThrottle_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("sent");

    // beat: an unforced heartbeat (a return to the foreground); force: a
    // forced one; wait N: N seconds pass; fail/ok: the server's answers
    // from now on; logout: a device logout; signout: the token is gone.
    QTest::newRow("forced ones are always sent") << QStringList { "force", "force", "wait 1", "force" } << 3;
    QTest::newRow("two returns within 5 minutes") << QStringList { "beat", "wait 240", "beat" } << 1;
    // This row and the next fix the edge of the window: after 299 s a heartbeat is still held
    // back, after exactly 300 s it is sent.
    QTest::newRow("a return 299 s after a success") << QStringList { "beat", "wait 299", "beat" } << 1;
    QTest::newRow("a return 5 minutes after a success") << QStringList { "beat", "wait 300", "beat" } << 2;
    QTest::newRow("forced within 5 minutes") << QStringList { "beat", "wait 60", "force" } << 2;
    // The 503 leaves no success recorded, so the beat 1 s later is sent. That one succeeds, so the
    // beat another second later is held back: two requests in all.
    QTest::newRow("a failed one is tried again at once")
        << QStringList { "fail", "beat", "ok", "wait 1", "beat", "wait 1", "beat" } << 2;
    // The clock does not move in this row, so only the logout can let the second beat through.
    QTest::newRow("a device logout lets the next one through") << QStringList { "beat", "logout", "beat" } << 2;
    // Forcing skips the throttle but not the need for a token.
    QTest::newRow("no session, no heartbeat") << QStringList { "signout", "beat", "force" } << 0;
}

void TestDeviceActivity::heartbeatThrottle()
{
    QFETCH(QStringList, steps);
    QFETCH(int, sent);

    // Can be kept for the whole script, since no step replaces the scope.
    DeviceActivityService *devices = DeviceActivityService::instance();
    // Created only by a "fail" step and kept until the function ends, so the failure line can
    // still be checked after the last step.
    std::unique_ptr<MessageLog> log;
    for (const QString &step : std::as_const(steps)) {
        if (step == QLatin1String("beat")) {
            await(devices->heartbeat());
        } else if (step == QLatin1String("force")) {
            await(devices->heartbeat(true));
        } else if (step.startsWith(QLatin1String("wait "))) {
            // Skips the five characters of "wait ", so "wait 300" adds 300 seconds.
            m_now = m_now.addSecs(step.mid(5).toInt());
        } else if (step == QLatin1String("fail")) {
            log = std::make_unique<MessageLog>();
            m_server->on("POST", QStringLiteral("/devices/heartbeat"), 503, QJsonObject());
        } else if (step == QLatin1String("ok")) {
            // Answers 201 where init() uses 200; the row expects this to count as a success as
            // well.
            m_server->on("POST", QStringLiteral("/devices/heartbeat"), 201, QJsonObject());
        } else if (step == QLatin1String("logout")) {
            await(devices->logout());
        } else if (step == QLatin1String("signout")) {
            m_store->clearEntries();
        }
    }
    QCOMPARE(heartbeats().size(), sent);
    if (log)
        QVERIFY(log->hasLineStartingWith(QStringLiteral("[Device] heartbeat gagal: ")));
}

void TestDeviceActivity::heartbeatReportsThisInstallation()
{
    await(DeviceActivityService::instance()->heartbeat(true));
    QCOMPARE(heartbeats().size(), 1);
    const RecordedRequest request = heartbeats().first();
    QCOMPARE(request.header("Authorization"), "Bearer " + kToken.toUtf8());
    QCOMPARE(request.header("Accept"), QByteArray("application/json"));
    QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));

    // The exact bytes: the keys in the service's order, not sorted.
    const QString installId = request.json().toObject().value("install_id").toString();
    // The id must be 32 lowercase hexadecimal digits, which also means it needs no escaping in the
    // JSON text below.
    QVERIFY2(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(installId).hasMatch(), qPrintable(installId));
    // The id is taken from the request and put into the expected text, so this comparison fixes
    // all the rest: the order of the keys, no spaces, and the build number as a string.
    QCOMPARE(request.body, R"({"install_id":")" + installId.toLatin1() + R"(","app_version":"1.4.0","app_build":"22"})");
    QCOMPARE(QSettings().value(QLatin1String(DeviceActivityService::installIdKey)).toString(), installId);
}

void TestDeviceActivity::installIdSurvivesARestart()
{
    // init() removed the saved id, so this call has to create one.
    const QString first = QCoro::waitFor(DeviceActivityService::instance()->installId());
    QCOMPARE(QCoro::waitFor(DeviceActivityService::instance()->installId()), first);

    // A sign-out and a new run keep the same installation.
    await(NotificationService::instance()->unregisterToken(m_scope->get<AuthTokenStorage>()));
    restart();
    m_store->setEntry(QStringLiteral("auth_token"), kToken);
    await(DeviceActivityService::instance()->heartbeat());
    QCOMPARE(heartbeats().size(), 1); // a new run starts without a recorded success
    QCOMPARE(heartbeats().first().json().toObject().value("install_id").toString(), first);
    QCOMPARE(m_server->requestsTo(QStringLiteral("/devices/logout")).first().json().toObject().value("install_id").toString(),
             first);

    // A different installation gets a different id.
    QSettings().remove(QLatin1String(DeviceActivityService::installIdKey));
    // This scope has already sent the first id, so an id merely remembered in memory would fail
    // here.
    QVERIFY(QCoro::waitFor(DeviceActivityService::instance()->installId()) != first);
}

void TestDeviceActivity::unregisterLogsTheDeviceOutThenRevokesTheSession()
{
    await(NotificationService::instance()->unregisterToken(m_scope->get<AuthTokenStorage>()));

    QStringList order;
    for (const RecordedRequest &request : m_server->requests())
        order.append(request.method + ' ' + request.path);
    // The order matters because both requests carry the token that the second one revokes.
    QCOMPARE(order, QStringList({ "POST /devices/logout", "POST /auth/logout" }));

    const RecordedRequest logout = m_server->requestsTo(QStringLiteral("/devices/logout")).first();
    QCOMPARE(logout.header("Authorization"), "Bearer " + kToken.toUtf8());
    // Asked for after the logout, the id is still the one that was sent: logging the device out
    // does not change it.
    const QByteArray installId = QCoro::waitFor(DeviceActivityService::instance()->installId()).toLatin1();
    QCOMPARE(logout.body, R"({"install_id":")" + installId + R"("})");

    const RecordedRequest revoke = m_server->requestsTo(QStringLiteral("/auth/logout")).first();
    QCOMPARE(revoke.header("Authorization"), "Bearer " + kToken.toUtf8());
    QCOMPARE(revoke.header("Accept"), QByteArray("application/json"));
    QCOMPARE(revoke.header("Content-Type"), QByteArray("application/json"));
    QVERIFY(revoke.body.isEmpty());
    // Clearing the stored session is the caller's step.
    QCOMPARE(m_store->entry(QStringLiteral("auth_token")), kToken);
}

void TestDeviceActivity::withoutASessionNothingIsSent()
{
    // An entry that is present but empty counts as no session. The first two calls meet this case,
    // the last one meets a missing entry.
    m_store->setEntry(QStringLiteral("auth_token"), QString());
    await(DeviceActivityService::instance()->heartbeat(true));
    await(DeviceActivityService::instance()->logout());
    m_store->clearEntries();
    await(NotificationService::instance()->unregisterToken(m_scope->get<AuthTokenStorage>()));
    QVERIFY(m_server->requests().isEmpty());
}

void TestDeviceActivity::failuresOnlyReachTheConsoleAndNeverTheToken()
{
    // The error replies contain the token too, so a log line that printed the reply body would be
    // caught below, just like one that printed the request header.
    for (const QString &path : { QStringLiteral("/devices/heartbeat"), QStringLiteral("/devices/logout"),
                                 QStringLiteral("/auth/logout") })
        m_server->on("POST", path, 500, QJsonObject { { "token", kToken } });

    MessageLog log;
    await(DeviceActivityService::instance()->heartbeat(true));
    // The failed device logout must not stop the revocation; the checks below expect a line from
    // both.
    await(NotificationService::instance()->unregisterToken(m_scope->get<AuthTokenStorage>()));

    QVERIFY(log.hasLineStartingWith(QStringLiteral("[Device] heartbeat gagal: ")));
    QVERIFY(log.hasLineStartingWith(QStringLiteral("[Device] logout gagal: ")));
    QVERIFY(log.hasLineStartingWith(QStringLiteral("[Auth] revoke token failed: ")));
    for (const QString &line : log.lines())
        QVERIFY2(!line.contains(kToken) && !line.contains(QLatin1String("Bearer")), qPrintable(line));
    // A failed attempt leaves no success time, so it cannot hold back the next heartbeat.
    QVERIFY(!DeviceActivityService::instance()->lastHeartbeat());
}

// Against the stand-in: heartbeat, sign-out, sign-in again and the
// heartbeats after it, all taken.
void TestDeviceActivity::heartbeatAfterSigningInAgain()
{
    DevServer standIn;
    standIn.setRequestLog([](const QString &) {});
    QString error;
    QVERIFY2(standIn.loadData(DevServer::defaultDataPath(), &error), qPrintable(error));
    QVERIFY(standIn.listen() != 0);
    QStringList answers;
    QStringList bodies;
    // Both lists grow together, so one index means one request in each. Index 0 is the first
    // sign-in and index 1 the heartbeat after it, whose body is the model for the comparison at
    // the end.
    standIn.setRequestObserver([&](const ApiRequest &request, const ApiReply &reply) {
        answers.append(QStringLiteral("%1 %2 -> %3").arg(QString::fromLatin1(request.method), request.path).arg(reply.status));
        bodies.append(QString::fromUtf8(request.body));
    });
    // Replaces the address loaded by init(), so the requests go to this server and not to
    // m_server.
    AppEnv::loadFromText(QStringLiteral("API_BASE_URL=") + standIn.baseUrl().toString());
    AuthRepositoryImpl repository;
    const auto signIn = [&] {
        QCoro::waitFor(repository.login(QStringLiteral("6281200000001"), QStringLiteral("member123")));
    };
    const auto heartbeatsTaken = [&] {
        return answers.count(QStringLiteral("POST /devices/heartbeat -> 200"));
    };

    m_store->clearEntries();
    signIn();
    // The test makes no heartbeat call here: signing in starts one that login() does not wait for,
    // so the check has to poll.
    QTRY_COMPARE(heartbeatsTaken(), 1);
    await(NotificationService::instance()->unregisterToken(m_scope->get<AuthTokenStorage>()));
    // unregisterToken() leaves the stored token in place, so the sign-out is completed here.
    QVERIFY(QCoro::waitFor(m_scope->get<AuthTokenStorage>()->clearToken()));
    signIn();
    // The clock has not moved since the first heartbeat, so that earlier success must not hold
    // this one back.
    QTRY_COMPARE(heartbeatsTaken(), 2);
    // This heartbeat is not forced, so the time has to pass the throttle window first.
    m_now = m_now.addSecs(DeviceActivityService::throttleSeconds + 1);
    await(DeviceActivityService::instance()->heartbeat());
    QVERIFY2(heartbeatsTaken() == 3, qPrintable(answers.join(QLatin1Char('\n'))));
    // Each carried the installation's record, the same each time.
    QCOMPARE(bodies.count(bodies.at(1)), 3);
    for (const QString &answer : std::as_const(answers))
        QVERIFY2(answer.endsWith(QLatin1String("-> 200")), qPrintable(answers.join(QLatin1Char('\n'))));
}

void TestDeviceActivity::foregroundReturns_data()
{
    QTest::addColumn<QList<int>>("states");
    QTest::addColumn<int>("returns");

    const int active = Qt::ApplicationActive;
    const int inactive = Qt::ApplicationInactive;
    const int hidden = Qt::ApplicationHidden;
    const int suspended = Qt::ApplicationSuspended;
    QTest::newRow("first activation at start") << QList<int> { active } << 0;
    QTest::newRow("back after losing the focus") << QList<int> { active, inactive, active } << 1;
    // Hidden followed by suspended is a single absence, so the two returns are the activations
    // after inactive and after suspended.
    QTest::newRow("two returns") << QList<int> { active, inactive, active, hidden, suspended, active } << 2;
    QTest::newRow("active twice in a row") << QList<int> { active, active } << 0;
    QTest::newRow("leaving only") << QList<int> { active, inactive, hidden, suspended } << 0;
    // Being inactive before the first activation is part of starting up, so that activation is no
    // return.
    QTest::newRow("inactive before ever active") << QList<int> { inactive, active } << 0;
}

void TestDeviceActivity::foregroundReturns()
{
    QFETCH(QList<int>, states);
    QFETCH(int, returns);

    QCOMPARE(QGuiApplication::applicationState(), Qt::ApplicationInactive); // no window yet
    ForegroundWatcher watcher;
    QSignalSpy resumed(&watcher, &ForegroundWatcher::resumed);
    // The states go straight to the watcher, without the window system. The count is read with no
    // event loop in between, so resumed has to be emitted during the call.
    for (int state : std::as_const(states))
        watcher.applicationStateChanged(Qt::ApplicationState(state));
    QCOMPARE(resumed.count(), returns);
}

// Creates a GUI application, which foregroundReturns() needs for the application state.
QTEST_MAIN(TestDeviceActivity)
#include "tst_device_activity.moc"
