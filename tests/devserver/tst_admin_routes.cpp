/*
 * Sends requests to the admin and developer routes of a server in the same process and checks the
 * status codes, the JSON and the stored accounts. Qt Test runs init before and cleanup after each
 * test function, and again for each row of a data table, so the service is started and stopped
 * around every one. signInAs turns a role into a session token by password, and call sends a
 * request with that token; a test then reads the answer or looks straight into the store. The ids,
 * counts and passwords expected here depend on the demo data and have to change with it.
 */
#include "RouteTestClient.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

#include <memory>

namespace {

using Answer = RouteAnswer;

// Demo accounts by role: id and password.
struct Account
{
    int id;
    const char *phone;
    const char *password;
};
// Keyed by role because the rule table names its actors that way. The passwords must match the
// demo data the service starts with, or signInAs comes back empty.
const QMap<QString, Account> kAccounts {
    { "member", { 1, "6281200000001", "member123" } },
    { "moderator", { 2, "6281200000002", "moderator123" } },
    { "admin", { 3, "6281200000003", "admin123" } },
    { "developer", { 4, "6281200000004", "developer123" } },
};

} // namespace

/// The stand-in service's user management: who may change, block and reset
/// whom, what a reset does to the account, and the never-signed-in list.
class TestAdminRoutes : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void userListCarriesDeviceSummaries();
    void roleRules_data();
    void roleRules();
    void resetHandsOutATemporaryPasswordAndEndsSessions();
    void blockingEndsSessionsAndRefusesSignIn();
    void neverSignedInAccounts();
    void deviceActivityOfOneUser();

private:
    Answer call(const QByteArray &method, const QString &path, const QJsonObject &body = {},
                const QString &token = {});
    QString signInAs(const QString &role);

    RouteTestClient m_routes;
};

void TestAdminRoutes::init()
{
    // The pattern matches any message, so one Qt warning fails the running test. Qt Test forgets
    // such patterns when a test function ends, which is why this stands in init and not in a
    // one-time setup.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    // Rows of roleRules replace passwords and roles, yet later rows sign in with the original
    // ones, so the tests need each start to bring the demo data back.
    m_routes.start();
}

void TestAdminRoutes::cleanup()
{
    m_routes.stop();
}

Answer TestAdminRoutes::call(const QByteArray &method, const QString &path, const QJsonObject &body,
                             const QString &token)
{
    RouteRequest request;
    request.body = RouteTestClient::compact(body);
    request.authorization = RouteTestClient::bearer(token);
    return m_routes.send(method, path, request);
}

QString TestAdminRoutes::signInAs(const QString &role)
{
    // For a role that is not in the map, value() gives an account with null strings, so the
    // sign-in is tried with empty credentials.
    const Account account = kAccounts.value(role);
    return m_routes.signIn(QLatin1String(account.phone), QLatin1String(account.password));
}

void TestAdminRoutes::userListCarriesDeviceSummaries()
{
    const Answer answer = call("GET", QStringLiteral("/admin/users?per_page=1000"), {}, signInAs("admin"));
    QCOMPARE(answer.status, 200);
    const QJsonArray users = answer.data().value("data").toArray();
    // Indexed by id so that the checks do not depend on the order of the list. An id that is
    // missing gives an empty object, and its comparisons then fail without a crash.
    QHash<int, QJsonObject> byId;
    for (const QJsonValue &user : users)
        byId.insert(user.toObject().value("id").toInt(), user.toObject());
    QVERIFY(byId.size() >= 6);

    // Demo history: Maria active on Android, Yohanes idle on iOS, Ruth with
    // no connected device left, Lukas logged out, Daniel never reported.
    const auto device = [&](int id) { return byId.value(id).value("device").toObject(); };
    QCOMPARE(device(1).value("device_status").toString(), QStringLiteral("active"));
    QCOMPARE(device(1).value("platforms").toArray(), QJsonArray({ "android" }));
    QCOMPARE(device(2).value("device_status").toString(), QStringLiteral("inactive"));
    QCOMPARE(device(3).value("device_status").toString(), QStringLiteral("uninstalled"));
    QCOMPARE(device(5).value("device_status").toString(), QStringLiteral("logged_out"));
    QCOMPARE(device(6).value("device_status").toString(), QStringLiteral("unknown"));
    QCOMPARE(byId.value(10).value("is_blocked").toBool(), true);
    QVERIFY(!byId.value(10).value("block_reason").toString().isEmpty());
    for (const QJsonObject &user : std::as_const(byId)) {
        QVERIFY(!user.contains("password_hash"));
        QVERIFY(!user.contains("password_salt"));
    }

    const Answer page = call("GET", QStringLiteral("/admin/users?per_page=2"), {}, signInAs("admin"));
    QCOMPARE(page.data().value("data").toArray().size(), 2);
}

// roleRules runs once for each row. A 403 row sends input that is otherwise valid, so the refusal
// comes from who asks and whom it concerns; the 422 rows use an actor who may change the target,
// so the input is at fault.
void TestAdminRoutes::roleRules_data()
{
    QTest::addColumn<QString>("actor");
    QTest::addColumn<int>("target");
    QTest::addColumn<QString>("action"); // "reset", or a JSON change for PUT
    QTest::addColumn<int>("status");

    // Targets: 1 member, 2 moderator, 3 admin (Ruth), 4 developer (Daniel).
    QTest::newRow("member cannot edit") << "member" << 2 << R"({"name":"X"})" << 403;
    QTest::newRow("moderator cannot reset") << "moderator" << 1 << "reset" << 403;
    QTest::newRow("admin renames a member") << "admin" << 1 << R"({"name":"Maria S."})" << 200;
    QTest::newRow("admin makes a moderator") << "admin" << 1 << R"({"role":"moderator"})" << 200;
    // An admin may hand out moderator, as the row above shows, but not their own rank. A developer
    // is bound the same way one step up: admin yes, developer no.
    QTest::newRow("admin cannot make an admin") << "admin" << 1 << R"({"role":"admin"})" << 403;
    QTest::newRow("admin cannot demote a developer") << "admin" << 4 << R"({"role":"member"})" << 403;
    QTest::newRow("admin resets a moderator") << "admin" << 2 << "reset" << 200;
    QTest::newRow("admin cannot reset a developer") << "admin" << 4 << "reset" << 403;
    QTest::newRow("admin cannot reset herself") << "admin" << 3 << "reset" << 403;
    QTest::newRow("admin cannot block herself") << "admin" << 3 << R"({"is_blocked":true,"block_reason":"x"})" << 403;
    QTest::newRow("admin cannot change her own role") << "admin" << 3 << R"({"role":"member"})" << 403;
    QTest::newRow("developer makes an admin") << "developer" << 1 << R"({"role":"admin"})" << 200;
    QTest::newRow("developer resets an admin") << "developer" << 3 << "reset" << 200;
    QTest::newRow("developer cannot hand out developer") << "developer" << 1 << R"({"role":"developer"})" << 403;
    QTest::newRow("developer cannot reset himself") << "developer" << 4 << "reset" << 403;
    QTest::newRow("developer cannot block himself") << "developer" << 4 << R"({"is_blocked":1,"block_reason":"x"})" << 403;
    // Two spaces count as no reason, so the text must be trimmed before it is tested for being
    // empty.
    QTest::newRow("blocking needs a reason") << "admin" << 1 << R"({"is_blocked":true,"block_reason":"  "})" << 422;
    QTest::newRow("unknown role") << "developer" << 1 << R"({"role":"superuser"})" << 422;
    QTest::newRow("empty role") << "developer" << 1 << R"({"role":""})" << 422;
    // Account 2's number in another spelling: drop the dashes, put 62 for the leading 0, and it
    // equals the stored one. The check for duplicates therefore has to compare numbers in one
    // common form.
    QTest::newRow("number of another account") << "admin" << 1 << R"({"phone_number":"0812-0000-0002"})" << 422;
    QTest::newRow("unknown account") << "admin" << 999 << R"({"name":"X"})" << 404;
}

void TestAdminRoutes::roleRules()
{
    QFETCH(QString, actor);
    QFETCH(int, target);
    QFETCH(QString, action);
    QFETCH(int, status);

    const QString token = signInAs(actor);
    // An empty token would make the service answer as for a signed-out caller and hide the rule
    // under test, so a failed sign-in stops the row here.
    QVERIFY(!token.isEmpty());
    const QString path = QStringLiteral("/admin/users/%1").arg(target);
    const Answer answer = action == QLatin1String("reset")
            ? call("POST", path + QStringLiteral("/reset-password"), {}, token)
            : call("PUT", path, QJsonDocument::fromJson(action.toUtf8()).object(), token);
    QCOMPARE(answer.status, status);
    if (status == 200 && action != QLatin1String("reset")) {
        // The change is kept, and the rest of the account with it.
        const QJsonObject change = QJsonDocument::fromJson(action.toUtf8()).object();
        // Read from the store and not from the answer, so the check covers what was saved.
        const std::optional<DemoUser> user = m_routes.server().store().userById(target);
        QVERIFY(user);
        if (change.contains("name"))
            QCOMPARE(user->name, change.value("name").toString());
        if (change.contains("role"))
            QCOMPARE(user->role, change.value("role").toString());
        // The id is the last digit of the phone number, which works for targets 1 to 9; the rows
        // that get here all use 1.
        QCOMPARE(user->phone, QStringLiteral("628120000000%1").arg(target));
    }
}

void TestAdminRoutes::resetHandsOutATemporaryPasswordAndEndsSessions()
{
    const QString memberToken = signInAs("member");
    // Shows that the token works before the reset, so the 401 further down is the reset's doing.
    QCOMPARE(call("GET", QStringLiteral("/user"), {}, memberToken).status, 200);

    const Answer reset = call("POST", QStringLiteral("/admin/users/1/reset-password"), {}, signInAs("admin"));
    QCOMPARE(reset.status, 200);
    const QString temporary = reset.data().value("temporary_password").toString();
    QVERIFY(temporary.size() >= 8);
    const QDateTime expires = QDateTime::fromString(reset.data().value("expires_at").toString(), Qt::ISODate);
    // 24 hours are 86400 seconds, so an expiry 86341 to 86459 seconds ahead passes, which leaves
    // room for the time the request took. A date that cannot be read makes secsTo() give 0, and
    // that is far outside the limit.
    QVERIFY(qAbs(QDateTime::currentDateTimeUtc().secsTo(expires) - 24 * 3600) < 60);

    // The old session is over, the old password no longer works, and the
    // temporary one signs in with the forced change.
    QCOMPARE(call("GET", QStringLiteral("/user"), {}, memberToken).status, 401);
    QVERIFY(m_routes.signIn(QStringLiteral("6281200000001"), QStringLiteral("member123")).isEmpty());
    const Answer login = call("POST", QStringLiteral("/auth/login"),
                              { { "phone", "6281200000001" }, { "password", temporary } });
    QCOMPARE(login.status, 200);
    QCOMPARE(login.data().value("must_change_password").toBool(), true);

    // After 24 hours it is refused.
    DemoUser *user = m_routes.server().store().editableUser(1);
    // The store is changed directly to put the expiry one second into the past, so the test need
    // not wait a day. The login above must come first, while the password is still valid.
    user->temporaryPasswordExpiresAt = QDateTime::currentDateTimeUtc().addSecs(-1);
    const Answer late = call("POST", QStringLiteral("/auth/login"),
                             { { "phone", "6281200000001" }, { "password", temporary } });
    QCOMPARE(late.status, 401);
}

void TestAdminRoutes::blockingEndsSessionsAndRefusesSignIn()
{
    const QString memberToken = signInAs("member");
    const Answer blocked = call("PUT", QStringLiteral("/admin/users/1"),
                                { { "is_blocked", true }, { "block_reason", "  Spam  " } }, signInAs("admin"));
    QCOMPARE(blocked.status, 200);
    QCOMPARE(blocked.data().value("block_reason").toString(), QStringLiteral("Spam"));
    QCOMPARE(call("GET", QStringLiteral("/user"), {}, memberToken).status, 401);
    const Answer login = call("POST", QStringLiteral("/auth/login"),
                              { { "phone", "6281200000001" }, { "password", "member123" } });
    // The right password on a blocked account gives 403, while the old session above gives 401.
    QCOMPARE(login.status, 403);

    const Answer unblocked = call("PUT", QStringLiteral("/admin/users/1"),
                                  { { "is_blocked", false }, { "block_reason", "" } }, signInAs("admin"));
    QCOMPARE(unblocked.status, 200);
    // isNull() is true for a JSON null only; a missing key is undefined and an empty text is a
    // string, so both would fail.
    QVERIFY(unblocked.data().value("block_reason").isNull());
    QVERIFY(!m_routes.signIn(QStringLiteral("6281200000001"), QStringLiteral("member123")).isEmpty());
}

void TestAdminRoutes::neverSignedInAccounts()
{
    QCOMPARE(call("GET", QStringLiteral("/developer/never-logged-in"), {}, signInAs("admin")).status, 403);

    const QString token = signInAs("developer");
    const Answer list = call("GET", QStringLiteral("/developer/never-logged-in"), {}, token);
    QCOMPARE(list.status, 200);
    QList<int> ids;
    for (const QJsonValue &entry : list.list())
        ids.append(entry.toObject().value("id").toInt());
    QCOMPARE(ids, QList<int>({ 7, 8, 9 }));
    const QJsonObject first = list.list().first().toObject();
    for (const char *key : { "name", "phone", "created_at", "active_groups_count", "pending_invites_count" })
        QVERIFY2(first.contains(QLatin1String(key)), key);

    // An account that did sign in is not deleted here.
    QCOMPARE(call("DELETE", QStringLiteral("/developer/never-logged-in/1"), {}, token).status, 422);
    QVERIFY(m_routes.server().store().userById(1));

    const Answer removed = call("DELETE", QStringLiteral("/developer/never-logged-in/8"), {}, token);
    QCOMPARE(removed.status, 200);
    QVERIFY(!m_routes.server().store().userById(8));
    // An unknown account gives 404 and one that has signed in 422, so a caller can tell the two
    // apart. Of 7, 8 and 9 the list is then left with two.
    QCOMPARE(call("DELETE", QStringLiteral("/developer/never-logged-in/8"), {}, token).status, 404);
    QCOMPARE(call("GET", QStringLiteral("/developer/never-logged-in"), {}, token).list().size(), 2);
}

void TestAdminRoutes::deviceActivityOfOneUser()
{
    QCOMPARE(call("GET", QStringLiteral("/admin/users/1/devices"), {}, signInAs("moderator")).status, 403);
    const Answer maria = call("GET", QStringLiteral("/admin/users/1/devices"), {}, signInAs("admin"));
    QCOMPARE(maria.status, 200);
    const QJsonObject data = maria.data();
    QCOMPARE(data.value("device_status").toString(), QStringLiteral("active"));
    QCOMPARE(data.value("devices").toArray().size(), 2);
    QCOMPARE(data.value("sessions").toArray().size(), 45);
    // Newest first.
    const QJsonArray sessions = data.value("sessions").toArray();
    // Text comparison gives the order in time as long as the stamps share one ISO format and time
    // zone. The comparison is strict, so equal times would fail.
    QVERIFY(sessions.first().toObject().value("started_at").toString()
            > sessions.last().toObject().value("started_at").toString());

    const Answer own = call("GET", QStringLiteral("/user/devices"), {}, signInAs("moderator"));
    QCOMPARE(own.status, 200);
    QCOMPARE(own.data().value("device_status").toString(), QStringLiteral("inactive"));
}

QTEST_GUILESS_MAIN(TestAdminRoutes)
#include "tst_admin_routes.moc"
