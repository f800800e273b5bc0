/*
 * Ends a session in different ways and checks what is left in the server's records, the secure
 * store and the page stack. init() starts a loopback server, points the API address at it, scripts
 * its replies and stores a signed-in user; buildRoot() adds the real QML window for the tests that
 * need pages. A session ends either through 401 replies to ordinary requests or by a direct call
 * to handleSessionExpired(). Both paths run as coroutines, so the tests wait on signals and on
 * isBusy() before they compare, and cleanup() waits as well before it destroys what a sign-out
 * uses.
 */
#include "InMemorySecureStorage.h"
#include "LoopbackServer.h"
#include "StallingServer.h"

#include "core/config/AppEnv.h"
#include "core/network/ApiClientProvider.h"
#include "core/network/HttpClient.h"
#include "core/services/AppNavigator.h"
#include "core/services/SessionManager.h"
#include "core/utils/AppScope.h"
#include "core/widgets/SnackBarHost.h"

#include <Engine.h>

#include <QCoroTask>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// A distinctive text, so that searching the logged lines for it can show whether the token was
// written there.
const QString kToken = QStringLiteral("secret-token-7f3a");

/// Keeps every message written while it lives, and still lets QtTest see them.
class MessageLog
{
public:
    // Qt's message handler is a plain function and cannot carry an object, so the lines and the
    // earlier handler are static. Keep one log alive at a time: a second would clear the lines of
    // the first and make handle() forward to itself.
    MessageLog()
    {
        s_lines.clear();
        m_previous = qInstallMessageHandler(&MessageLog::handle);
        s_previous = m_previous;
    }
    ~MessageLog() { qInstallMessageHandler(m_previous); }

    QStringList lines() const { return s_lines; }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        s_lines.append(message);
        // Passing the message on keeps Qt Test's own handler at work, and with it failOnWarning(),
        // while this log is installed.
        if (s_previous)
            s_previous(type, context, message);
    }

    QtMessageHandler m_previous = nullptr;
    static inline QtMessageHandler s_previous = nullptr;
    static inline QStringList s_lines;
};

// Port 0 lets the system choose a free port. Once the probe is closed nobody listens there, so a
// connection is refused at once instead of timing out. Use the number straight away, as the system
// may hand it out again.
quint16 closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    // Read while the probe still listens; after close() serverPort() returns 0.
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

} // namespace

/// Session expiry through the app's real root window: one sign-out for a
/// burst of rejected requests, the login page in place of every page, the
/// notice, and the same outcome when the server cannot be reached.
class TestSessionManager : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void burstOf401RepliesEndsInOneSignOut();
    void unreachableServerStillEndsTheSession_data();
    void unreachableServerStillEndsTheSession();
    void withoutARootTheSessionIsStillCleared();

private:
    void storeSession();
    void buildRoot();
    QObject *navigator() const;
    void waitUntilIdle();

    // Removes itself with the test object, so the settings files do not outlive the run.
    QTemporaryDir m_preferences;
    std::unique_ptr<Engine> m_engine;
    std::unique_ptr<AppScope> m_scope;
    std::unique_ptr<InMemorySecureStorage> m_store;
    std::unique_ptr<LoopbackServer> m_server;
    // A guarded pointer: the window goes with the engine in cleanup(), and navigator() answers
    // null from then on, as it does before buildRoot().
    QPointer<QQuickWindow> m_window;
};

void TestSessionManager::initTestCase()
{
    // The install id of a sign-out lives in the preferences, under the test's own name.
    QCoreApplication::setOrganizationName(QStringLiteral("OrveliaTests"));
    // Each test process files its preferences apart: the suites run in parallel.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_preferences.path());
    // The style has to be chosen before the first Qt Quick Controls type is loaded, so it is set
    // once, ahead of every window.
    QQuickStyle::setStyle(QStringLiteral("Material"));
}

void TestSessionManager::init()
{
    // This covers the warnings of the real root window too, so a faulty binding in a page fails
    // the test.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    m_engine = std::make_unique<Engine>(EngineProject(QStringLiteral("data")));
    m_scope = std::make_unique<AppScope>(m_engine.get());
    m_store = std::make_unique<InMemorySecureStorage>(m_engine.get());
    m_server = std::make_unique<LoopbackServer>();
    // The address contains the port the server was given, so the server has to exist first.
    AppEnv::loadFromText(QStringLiteral("API_BASE_URL=") + m_server->baseUrl().toString());
    m_server->on("GET", QStringLiteral("/user"), 401, QJsonObject { { "message", "Unauthenticated." } });
    m_server->on("POST", QStringLiteral("/devices/logout"), 200, QJsonObject());
    m_server->on("POST", QStringLiteral("/auth/logout"), 200, QJsonObject());
    storeSession();
}

void TestSessionManager::cleanup()
{
    // A test that fails halfway leaves its function early; restoring the scale here keeps its
    // short timeouts away from the next test.
    HttpClient::setTimeoutScaleForTesting(1.0);
    // A sign-out still in flight talks to the server and the store, so it must end before they are
    // destroyed.
    if (m_scope && SessionManager::instance())
        waitUntilIdle();
    m_engine.reset(); // the window and the QML engine first
    m_scope.reset();
    m_store.reset();
    m_server.reset();
    AppEnv::reset();
}

void TestSessionManager::storeSession()
{
    m_store->setEntry(QStringLiteral("auth_token"), kToken);
    // The tests do not judge the age of this fixed time; the session ends through a 401 or a
    // direct call.
    m_store->setEntry(QStringLiteral("last_activity_time"), QStringLiteral("2025-03-10T08:00:00.000"));
    m_store->setEntry(QStringLiteral("user_name"), QStringLiteral("Rut"));
    m_store->setEntry(QStringLiteral("user_phone"), QStringLiteral("6281200000001"));
    m_store->setEntry(QStringLiteral("user_role"), QStringLiteral("member"));
}

void TestSessionManager::buildRoot()
{
    QQmlEngine *qml = m_engine->qmlEngine();
    // Lets QML find the app's module among the resources built into the program. It must be set
    // before the component below is loaded.
    qml->addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(qml, QUrl(QStringLiteral("qrc:/Orvelia/MyApp.qml")));
    auto *window = qobject_cast<QQuickWindow *>(component.create());
    QVERIFY2(window, qPrintable(component.errorString()));
    m_engine->setView(window);
    m_window = window;
    window->resize(900, 700);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
}

QObject *TestSessionManager::navigator() const
{
    return m_window ? m_window->findChild<QObject *>(QStringLiteral("appNavigator")) : nullptr;
}

// Polls while the event loop runs, which the replies of a sign-out need. The limit of 15 s is
// longer than the 5 s that QTRY_VERIFY allows.
void TestSessionManager::waitUntilIdle()
{
    QTRY_VERIFY_WITH_TIMEOUT(!SessionManager::instance()->isBusy(), 15000);
}

// Three rejections at once must fold into one sign-out, and the folding must not last: the end of
// the test repeats the case with a fresh session and expects a second one.
void TestSessionManager::burstOf401RepliesEndsInOneSignOut()
{
    buildRoot();
    AppNavigator *pages = m_scope->get<AppNavigator>();
    SnackBarHost *snackBars = m_scope->get<SnackBarHost>();
    QVERIFY(pages->hasCurrentState());
    QVERIFY(snackBars->hasCurrentState());
    const QUrl page = AppNavigator::pageUrl(QStringLiteral("features/auth/presentation/screens/OtpScreen.qml"));
    pages->push(page);
    pages->push(page);
    // The start page plus two pushes. The depth of 1 checked later can then only come from a real
    // replacement.
    QTRY_COMPARE(navigator()->property("depth").toInt(), 3);
    snackBars->show(QStringLiteral("Pesan lama"));
    // Both spies exist before the first request, so no signal of the sign-out can be missed.
    QSignalSpy replaced(pages, &AppNavigator::replaceAllRequested);
    QSignalSpy busy(SessionManager::instance(), &SessionManager::busyChanged);

    // Three requests in flight at once, all rejected.
    const HttpClient &client = ApiClientProvider::shared();
    QCoro::Task<HttpResult> first = client.get(QStringLiteral("/user"));
    QCoro::Task<HttpResult> second = client.get(QStringLiteral("/user"));
    QCoro::Task<HttpResult> third = client.get(QStringLiteral("/user"));
    QCOMPARE(QCoro::waitFor(std::move(first)).status(), 401);
    QCOMPARE(QCoro::waitFor(std::move(second)).status(), 401);
    QCOMPARE(QCoro::waitFor(std::move(third)).status(), 401);
    // The sign-out starts once the rejected token is found still stored.
    QTRY_VERIFY(!busy.isEmpty());
    // Useful only after the wait above: before the sign-out has started isBusy() is false as well,
    // and this would return at once.
    waitUntilIdle();

    // One device logout, then one revocation, each with the session's token.
    const QList<RecordedRequest> signOut { m_server->requestsTo(QStringLiteral("/devices/logout"))
                                           + m_server->requestsTo(QStringLiteral("/auth/logout")) };
    QCOMPARE(signOut.size(), 2);
    // signOut is put together path by path, so its order proves nothing. This list follows the
    // server's own record and shows which request arrived first.
    QStringList order;
    for (const RecordedRequest &request : m_server->requests())
        order.append(request.path);
    order.removeAll(QStringLiteral("/user"));
    QCOMPARE(order, QStringList({ "/devices/logout", "/auth/logout" }));
    for (const RecordedRequest &request : signOut)
        QCOMPARE(request.header("Authorization"), "Bearer " + kToken.toUtf8());

    // One clearing of the stored session.
    QCOMPARE(m_store->keysOf(QStringLiteral("delete")).count(QStringLiteral("auth_token")), 1);
    QVERIFY(m_store->entries().isEmpty());

    // The login page is the only page; nothing to go back to.
    QCOMPARE(replaced.count(), 1);
    QTRY_COMPARE(navigator()->property("depth").toInt(), 1);
    auto *current = navigator()->property("currentItem").value<QQuickItem *>();
    QVERIFY(current);
    QCOMPARE(current->objectName(), QStringLiteral("loginScreen"));
    QCOMPARE(current->property("title").toString(), QStringLiteral("Masuk"));

    // One notice, in place of the message that was showing.
    QCOMPARE(snackBars->text(), QStringLiteral("Sesi Anda telah berakhir. Silakan masuk kembali."));
    // Zero means that the old message was dropped and does not wait behind the notice.
    QCOMPARE(snackBars->queuedCount(), 0);
    QVERIFY(snackBars->floating());
    QVERIFY(snackBars->bold());
    QCOMPARE(snackBars->backgroundColor(), QColor(0xBF, 0x36, 0x0C));
    QCOMPARE(snackBars->textColor(), QColor(Qt::white));

    // After the hold-off, a late 401 of a new session signs out again.
    storeSession();
    // Without this the wait below would be satisfied by signals left from the first sign-out.
    busy.clear();
    QVERIFY(QCoro::waitFor(client.get(QStringLiteral("/user"))).isReply());
    QTRY_VERIFY(!busy.isEmpty());
    waitUntilIdle();
    // Totals since the start of the test, one from each sign-out.
    QCOMPARE(m_server->requestsTo(QStringLiteral("/auth/logout")).size(), 2);
    QCOMPARE(replaced.count(), 2);
    QVERIFY(m_store->entries().isEmpty());
}

void TestSessionManager::unreachableServerStillEndsTheSession_data()
{
    QTest::addColumn<bool>("stalls");
    QTest::newRow("connection refused") << false;
    // Here the clients' own timeouts end the wait. In the row above the connection fails by
    // itself, because nobody listens on the port.
    QTest::newRow("server never answers") << true;
}

void TestSessionManager::unreachableServerStillEndsTheSession()
{
    QFETCH(bool, stalls);

    buildRoot();
    StallingServer stalling(StallingServer::Mode::Silent);
    const QString unreachable = stalls ? stalling.baseUrl().toString()
                                       : QStringLiteral("http://127.0.0.1:%1").arg(closedPort());
    // Loaded after the root is built, so the window still starts with the loopback server's
    // address and the sign-out meets the dead one.
    AppEnv::loadFromText(QStringLiteral("API_BASE_URL=") + unreachable);
    // The sign-out's own clients wait 15 s and 5 s; here 150 ms and 50 ms.
    HttpClient::setTimeoutScaleForTesting(0.01);

    // Starts after the window is up, so it holds the sign-out's messages and not those of
    // start-up.
    MessageLog log;
    // Called directly, since a server that cannot be reached sends no 401 to set it off.
    QCoro::waitFor(SessionManager::instance()->handleSessionExpired());

    QVERIFY(m_store->entries().isEmpty());
    QTRY_COMPARE(navigator()->property("depth").toInt(), 1);
    QCOMPARE(navigator()->property("currentItem").value<QQuickItem *>()->objectName(), QStringLiteral("loginScreen"));
    QCOMPARE(m_scope->get<SnackBarHost>()->text(), QStringLiteral("Sesi Anda telah berakhir. Silakan masuk kembali."));
    if (stalls)
        QVERIFY(stalling.connectionCount() >= 1);

    const QStringList lines = log.lines();
    // Compares the beginning only, as the reason after the colon may differ between a refused
    // connection and a timeout.
    const auto has = [&lines](const QString &start) {
        return std::any_of(lines.cbegin(), lines.cend(), [&start](const QString &line) { return line.startsWith(start); });
    };
    // Both lines are required: a failed device logout must not keep the revocation from being
    // tried. As warnings fail the test, the lines have to be logged at another level.
    QVERIFY2(has(QStringLiteral("[Device] logout gagal: ")), qPrintable(lines.join('\n')));
    QVERIFY2(has(QStringLiteral("[Auth] revoke token failed: ")), qPrintable(lines.join('\n')));
    for (const QString &line : lines)
        QVERIFY2(!line.contains(kToken), qPrintable(line));
}

void TestSessionManager::withoutARootTheSessionIsStillCleared()
{
    // No buildRoot() here. The page change and the notice are then left out, while the revocation
    // and the clearing of the store still take place.
    QSignalSpy replaced(m_scope->get<AppNavigator>(), &AppNavigator::replaceAllRequested);
    QCoro::waitFor(SessionManager::instance()->handleSessionExpired());
    QVERIFY(m_store->entries().isEmpty());
    QCOMPARE(replaced.count(), 0);
    QVERIFY(!m_scope->get<SnackBarHost>()->showing());
    QCOMPARE(m_server->requestsTo(QStringLiteral("/auth/logout")).size(), 1);
    // The coroutine was awaited to its end, so this needs no polling.
    QVERIFY(!SessionManager::instance()->isBusy());
}

QTEST_MAIN(TestSessionManager)
#include "tst_session_manager.moc"
