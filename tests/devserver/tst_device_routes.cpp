/*
 * Checks device heartbeats, device logout and token revocation over the service's routes, and the
 * splitting of use into sessions on DemoDevices itself. For the route tests, init starts the
 * service with a callback that gathers its log lines, signIn fetches a token for one demo member,
 * and call sends the JSON with it. Logging out a device and logging out of the account are two
 * things here: the first changes the device's state and keeps the token, the second ends the
 * token.
 */
#include "DemoDevices.h"
#include "RouteTestClient.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

namespace {

// 32 lower-case hex digits, a form the service accepts; the upper-case and short ids in the table
// are made from it.
const QString kInstallId = QStringLiteral("0123456789abcdef0123456789abcdef");

using Answer = RouteAnswer;

} // namespace

/// The stand-in service's device reports and session revocation.
class TestDeviceRoutes : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void heartbeatChecksSessionAndInstallId_data();
    void heartbeatChecksSessionAndInstallId();
    void logoutMarksTheDeviceAndANewHeartbeatRevivesIt();
    void sessionsSplitAfterThirtyQuietMinutes();
    void authLogoutRevokesTheToken();

private:
    Answer call(const QByteArray &method, const QString &path, const QJsonObject &body = {},
                const QString &token = {});
    QString signIn();

    RouteTestClient m_routes;
    QStringList m_log;
};

void TestDeviceRoutes::init()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    // Emptied before the start, so that a log line left by an earlier row cannot satisfy the check
    // in the heartbeat test.
    m_log.clear();
    m_routes.start([this](const QString &line) { m_log.append(line); });
}

void TestDeviceRoutes::cleanup()
{
    m_routes.stop();
}

Answer TestDeviceRoutes::call(const QByteArray &method, const QString &path, const QJsonObject &body,
                              const QString &token)
{
    RouteRequest request;
    request.body = RouteTestClient::compact(body);
    request.authorization = RouteTestClient::bearer(token);
    return m_routes.send(method, path, request);
}

QString TestDeviceRoutes::signIn()
{
    return m_routes.signIn(QStringLiteral("6281200000001"), QStringLiteral("member123"));
}

void TestDeviceRoutes::heartbeatChecksSessionAndInstallId_data()
{
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<QString>("installId");
    QTest::addColumn<int>("status");

    QTest::newRow("recorded") << true << kInstallId << 200;
    QTest::newRow("no session") << false << kInstallId << 401;
    QTest::newRow("upper-case id") << true << kInstallId.toUpper() << 422;
    QTest::newRow("short id") << true << kInstallId.left(31) << 422;
    QTest::newRow("no id") << true << QString() << 422;
}

void TestDeviceRoutes::heartbeatChecksSessionAndInstallId()
{
    QFETCH(bool, signedIn);
    QFETCH(QString, installId);
    QFETCH(int, status);

    const QString token = signedIn ? signIn() : QString();
    QJsonObject body { { "app_version", "1.4.0" }, { "app_build", "22" } };
    // An empty cell means the field is left out, so that row tests a missing id and not an empty
    // text.
    if (!installId.isEmpty())
        body.insert("install_id", installId);
    const Answer answer = call("POST", QStringLiteral("/devices/heartbeat"), body, token);
    QCOMPARE(answer.status, status);
    if (status == 200) {
        QCOMPARE(answer.data().value("install_id").toString(), installId);
        QCOMPARE(answer.data().value("app_version").toString(), QStringLiteral("1.4.0"));
        QCOMPARE(answer.data().value("app_build").toString(), QStringLiteral("22"));
        QCOMPARE(answer.data().value("status").toString(), QStringLiteral("active"));
        QCOMPARE(answer.data().value("session_count").toInt(), 1);
        // The logged path has the /api/v1 prefix that the tests leave out of theirs. Other
        // requests, such as the sign-in, may be in the log too, hence contains().
        QVERIFY(m_log.contains(QStringLiteral("POST /api/v1/devices/heartbeat -> 200")));
    }
}

void TestDeviceRoutes::logoutMarksTheDeviceAndANewHeartbeatRevivesIt()
{
    const QString token = signIn();
    const QJsonObject beat { { "install_id", kInstallId }, { "app_version", "1.4.0" }, { "app_build", "22" } };
    QCOMPARE(call("POST", QStringLiteral("/devices/heartbeat"), beat, token).status, 200);

    const Answer out = call("POST", QStringLiteral("/devices/logout"), { { "install_id", kInstallId } }, token);
    QCOMPARE(out.status, 200);
    QCOMPARE(out.data().value("status").toString(), QStringLiteral("logged_out"));
    QVERIFY(!out.data().value("logged_out_at").toString().isEmpty());

    // Logging out again, or a device never seen, is no error.
    QCOMPARE(call("POST", QStringLiteral("/devices/logout"), { { "install_id", kInstallId } }, token).status, 200);
    // Well-formed but never reported, so it is accepted; the "x" below fails on its form.
    const QString unseen = QStringLiteral("ffffffffffffffffffffffffffffffff");
    QCOMPARE(call("POST", QStringLiteral("/devices/logout"), { { "install_id", unseen } }, token).status, 200);
    QCOMPARE(call("POST", QStringLiteral("/devices/logout"), { { "install_id", "x" } }, token).status, 422);

    const Answer back = call("POST", QStringLiteral("/devices/heartbeat"), beat, token);
    QCOMPARE(back.data().value("status").toString(), QStringLiteral("active"));
    // Logging out closed the first session, so this heartbeat opens a second at once, without any
    // quiet time. The token still works, since a device logout does not end it.
    QCOMPARE(back.data().value("session_count").toInt(), 2);
}

// Works on the class directly and hands in the times, so no waiting is needed. The second report
// comes 29 minutes after the first and stays in its session; the third comes at minute 61, 32
// minutes after the second, and opens a new one.
void TestDeviceRoutes::sessionsSplitAfterThirtyQuietMinutes()
{
    DemoDevices devices;
    const QDateTime start(QDate(2025, 3, 10), QTime(8, 0), Qt::UTC);
    devices.heartbeat(1, kInstallId, QStringLiteral("1.4.0"), QStringLiteral("22"), start);
    devices.heartbeat(1, kInstallId, QStringLiteral("1.4.0"), QStringLiteral("22"), start.addSecs(29 * 60));
    QCOMPARE(devices.sessionsOf(1).size(), 1);
    QCOMPARE(devices.sessionsOf(1).first().lastSeenAt, start.addSecs(29 * 60));

    devices.heartbeat(1, kInstallId, QStringLiteral("1.4.1"), QStringLiteral("23"), start.addSecs(61 * 60));
    const QList<DemoDevices::Session> sessions = devices.sessionsOf(1);
    QCOMPARE(sessions.size(), 2);
    QCOMPARE(sessions.first().startedAt, start.addSecs(61 * 60)); // newest first
    QCOMPARE(devices.devicesOf(1).size(), 1);
    QCOMPARE(devices.devicesOf(1).first().appVersion, QStringLiteral("1.4.1"));
    QVERIFY(devices.devicesOf(2).isEmpty());
}

void TestDeviceRoutes::authLogoutRevokesTheToken()
{
    const QString token = signIn();
    QVERIFY(!token.isEmpty());
    QCOMPARE(call("GET", QStringLiteral("/user"), {}, token).status, 200);

    QCOMPARE(call("POST", QStringLiteral("/auth/logout"), {}, token).status, 200);
    QCOMPARE(call("GET", QStringLiteral("/user"), {}, token).status, 401);
    // A revoked token counts as no session, so a second logout gives 401, whereas repeating a
    // device logout gives 200.
    QCOMPARE(call("POST", QStringLiteral("/auth/logout"), {}, token).status, 401);
}

QTEST_GUILESS_MAIN(TestDeviceRoutes)
#include "tst_device_routes.moc"
