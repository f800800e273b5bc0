#include "RouteTestClient.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

namespace {

// The number user 1 holds at the start, in the stored form with 62 in front.
const QString kOwnPhone = QStringLiteral("6281200000001");
// Must belong to no seeded user, or the rows that move user 1 to it would be refused.
const QString kNewPhone = QStringLiteral("6281277770001");
// Must differ from each wrong code the tests send: "0000", "9999" and the counted ones from "0001"
// up.
const QString kCode = QStringLiteral("4321");

using Answer = RouteAnswer;

} // namespace

/// The stand-in service's own-account rules: profile, password and
/// notification settings, each refused as the real service refuses it.
class TestProfileRoutes : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void rules_data();
    void rules();
    void codeForANewNumberNeedsASession();
    void wrongCodesAreLimited_data();
    void wrongCodesAreLimited();
    void notificationSettingsFollowDefaultsUntilChanged();

private:
    Answer call(const QByteArray &method, const QString &path, const QJsonObject &body = {},
                const QString &token = {});

    RouteTestClient m_routes;
    // A session of user 1, made anew by init because the server is restarted.
    QString m_token;
};

void TestProfileRoutes::init()
{
    // The pattern matches any text, so a single logged warning fails the test. Qt Test drops the
    // pattern when a test function ends, which is why it is set here each time.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    m_routes.start();
    // With a fixed code the tests can send the right one without reading it from anywhere.
    m_routes.server().store().setFixedOtpCode(kCode);
    m_token = m_routes.server().store().createSession(1);
}

void TestProfileRoutes::cleanup()
{
    m_routes.stop();
}

// Leaving out the token makes a request without a session, which is how the 401 rows are sent.
Answer TestProfileRoutes::call(const QByteArray &method, const QString &path, const QJsonObject &body,
                               const QString &token)
{
    // Always a body, "{}" when empty.
    RouteRequest request;
    request.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
    request.authorization = RouteTestClient::bearer(token);
    return m_routes.send(method, path, request);
}

void TestProfileRoutes::rules_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QJsonObject>("body");
    // A code is sent to the new number first.
    QTest::addColumn<bool>("codeSent");
    // When false, the request under test goes out with an empty token; a code asked for beforehand
    // still uses m_token.
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<int>("status");

    const QString profile = QStringLiteral("/user/profile");
    const QString verify = QStringLiteral("/user/password/verify");
    const QString change = QStringLiteral("/user/password/change");
    const QString settings = QStringLiteral("/user/notification-settings");

    QTest::newRow("profile: no session") << QByteArray("PUT") << profile
            << QJsonObject { { "name", "Maria" }, { "phone_number", kOwnPhone } } << false << false << 401;
    QTest::newRow("profile: blank name") << QByteArray("PUT") << profile
            << QJsonObject { { "name", "  " }, { "phone_number", kOwnPhone } } << false << true << 422;
    // The same number in local form: 081200000001 has 0 where 6281200000001 has 62. It counts as
    // unchanged, so no code is needed.
    QTest::newRow("profile: name with the own number") << QByteArray("PUT") << profile
            << QJsonObject { { "name", "Maria L" }, { "phone_number", "081200000001" } } << false << true << 200;
    // A code was sent but the request doesn't carry it, so having asked for one is not enough.
    QTest::newRow("profile: new number without a code") << QByteArray("PUT") << profile
            << QJsonObject { { "name", "Maria" }, { "phone_number", kNewPhone } } << true << true << 422;
    QTest::newRow("profile: new number, wrong code") << QByteArray("PUT") << profile
            << QJsonObject { { "name", "Maria" }, { "phone_number", kNewPhone }, { "otp_code", "0000" } }
            << true << true << 422;
    // The value is the one the server would hand out, but none was requested for this number, so
    // it proves nothing.
    QTest::newRow("profile: new number, code never sent") << QByteArray("PUT") << profile
            << QJsonObject { { "name", "Maria" }, { "phone_number", kNewPhone }, { "otp_code", kCode } }
            << false << true << 422;
    QTest::newRow("profile: new number with its code") << QByteArray("PUT") << profile
            << QJsonObject { { "name", "Maria" }, { "phone_number", kNewPhone }, { "otp_code", kCode } }
            << true << true << 200;
    QTest::newRow("profile: another user's number") << QByteArray("PUT") << profile
            << QJsonObject { { "name", "Maria" }, { "phone_number", "6281200000002" }, { "otp_code", kCode } }
            << false << true << 422;

    QTest::newRow("verify: wrong password") << QByteArray("POST") << verify
            << QJsonObject { { "password", "member12" } } << false << true << 422;
    QTest::newRow("verify: right password") << QByteArray("POST") << verify
            << QJsonObject { { "password", "member123" } } << false << true << 200;

    QTest::newRow("change: wrong current password") << QByteArray("POST") << change
            << QJsonObject { { "password", "rahasia1" }, { "password_confirmation", "rahasia1" },
                             { "current_password", "salah123" } } << false << true << 422;
    // Neither current_password nor otp_code is given; either one can serve as proof, as
    // wrongCodesAreLimited shows with a code.
    QTest::newRow("change: no proof") << QByteArray("POST") << change
            << QJsonObject { { "password", "rahasia1" }, { "password_confirmation", "rahasia1" } }
            << false << true << 422;
    // The confirmation matches and the current password is right, which leaves the length as the
    // reason for the refusal.
    QTest::newRow("change: short") << QByteArray("POST") << change
            << QJsonObject { { "password", "abc" }, { "password_confirmation", "abc" },
                             { "current_password", "member123" } } << false << true << 422;
    QTest::newRow("change: mismatch") << QByteArray("POST") << change
            << QJsonObject { { "password", "rahasia1" }, { "password_confirmation", "rahasia2" },
                             { "current_password", "member123" } } << false << true << 422;
    QTest::newRow("change: with the current password") << QByteArray("POST") << change
            << QJsonObject { { "password", "rahasia1" }, { "password_confirmation", "rahasia1" },
                             { "current_password", "member123" } } << false << true << 200;

    // Both keys are known and have the right type; a request may change just one setting.
    QTest::newRow("settings: two keys") << QByteArray("PUT") << settings
            << QJsonObject { { "quiet_enabled", false }, { "quiet_sunday", true } } << false << true << 422;
    // The key appears in the GET answer but can't be set directly.
    QTest::newRow("settings: unknown key") << QByteArray("PUT") << settings
            << QJsonObject { { "follows_system_defaults", false } } << false << true << 422;
    QTest::newRow("settings: flag as text") << QByteArray("PUT") << settings
            << QJsonObject { { "chat_notification_enabled", "false" } } << false << true << 422;
    QTest::newRow("settings: hour out of range") << QByteArray("PUT") << settings
            << QJsonObject { { "quiet_start", "24:00" } } << false << true << 422;
    // Only the start is sent, so it is compared with the end already stored; the row relies on
    // that being 05:00.
    QTest::newRow("settings: start equals end") << QByteArray("PUT") << settings
            << QJsonObject { { "quiet_start", "05:00" } } << false << true << 422;
    QTest::newRow("settings: one key") << QByteArray("PUT") << settings
            << QJsonObject { { "quiet_start", "22:30" } } << false << true << 200;
    QTest::newRow("settings: no session") << QByteArray("GET") << settings << QJsonObject() << false << false << 401;
}

void TestProfileRoutes::rules()
{
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(QJsonObject, body);
    QFETCH(bool, codeSent);
    QFETCH(bool, signedIn);
    QFETCH(int, status);

    // Asked for with the session, because a number without an account gets 404 otherwise.
    if (codeSent)
        QCOMPARE(call("POST", QStringLiteral("/auth/otp/request"), { { "phone", kNewPhone } }, m_token).status, 200);
    // A copy, so the request below can't alter it and the two states can be compared.
    const DemoUser before = *m_routes.server().store().userById(1);
    const Answer answer = call(method, path, body, signedIn ? m_token : QString());
    QCOMPARE(answer.status, status);
    const DemoUser after = *m_routes.server().store().userById(1);
    if (path == QLatin1String("/user/profile")) {
        if (status == 200) {
            QCOMPARE(after.name, body.value("name").toString().trimmed());
            // Compared with the stored number and not the sent one, since the sent one may be in
            // local form.
            QCOMPARE(answer.body.value("data").toObject().value("user").toObject().value("phone").toString(), after.phone);
        } else {
            QCOMPARE(after.name, before.name);
            QCOMPARE(after.phone, before.phone);
        }
    }
    // The new password must work exactly when the change was accepted; after a refusal it must
    // not.
    if (path == QLatin1String("/user/password/change"))
        QCOMPARE(m_routes.server().store().checkPassword(after, QStringLiteral("rahasia1")), status == 200);
}

void TestProfileRoutes::codeForANewNumberNeedsASession()
{
    QCOMPARE(call("POST", QStringLiteral("/auth/otp/request"), { { "phone", kNewPhone } }).status, 404);
    QCOMPARE(call("POST", QStringLiteral("/auth/otp/request"), { { "phone", kNewPhone } }, m_token).status, 200);
}

void TestProfileRoutes::wrongCodesAreLimited_data()
{
    QTest::addColumn<QString>("flow");
    QTest::newRow("new number on the profile") << "profile";
    QTest::newRow("password change by code") << "password";
    QTest::newRow("sign-in code") << "sign-in";
}

// Guessing a code: after the last wrong code allowed the code is gone, so
// even the right one is refused until a new one is requested.
void TestProfileRoutes::wrongCodesAreLimited()
{
    QFETCH(QString, flow);

    // The profile flow proves the number being moved to, the other two the number user 1 already
    // has.
    const QString phone = flow == QLatin1String("profile") ? kNewPhone : kOwnPhone;
    // Sends one code down the route of the chosen flow. Sign-in goes without a token, as the code
    // itself is the proof there.
    const auto attempt = [&](const QString &code) {
        if (flow == QLatin1String("profile"))
            return call("PUT", QStringLiteral("/user/profile"),
                        { { "name", "Maria" }, { "phone_number", phone }, { "otp_code", code } }, m_token);
        if (flow == QLatin1String("password"))
            return call("POST", QStringLiteral("/user/password/change"),
                        { { "password", "rahasia1" }, { "password_confirmation", "rahasia1" }, { "otp_code", code } },
                        m_token);
        return call("POST", QStringLiteral("/auth/otp/verify"), { { "phone", phone }, { "code", code } });
    };
    const auto requestCode = [&] {
        return call("POST", QStringLiteral("/auth/otp/request"), { { "phone", phone } }, m_token).status;
    };

    QCOMPARE(requestCode(), 200);
    // Uses up all attempts but one. If the limit were 5, "0001" to "0004" would get 422 and "9999"
    // below, the fifth, 429.
    for (int i = 1; i < DemoStore::maxOtpAttempts; ++i)
        QCOMPARE(attempt(QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'))).status, 422);
    const Answer last = attempt(QStringLiteral("9999"));
    QCOMPARE(last.status, 429);
    QCOMPARE(last.message(), QStringLiteral("Terlalu banyak percobaan. Silakan minta kode OTP baru."));
    const Answer afterwards = attempt(kCode);
    QCOMPARE(afterwards.status, 422);
    QCOMPARE(afterwards.body.value("meta").toObject().value("error_code").toString(), QStringLiteral("OTP_EXPIRED"));
    QCOMPARE(m_routes.server().store().userById(1)->phone, kOwnPhone);

    // A new code (once the wait between codes is over) starts afresh.
    m_routes.server().store().consumeOtp(phone);
    QCOMPARE(requestCode(), 200);
    // One wrong code gets 422 and not 429, which shows that the count did not carry over from the
    // old code.
    QCOMPARE(attempt(QStringLiteral("0000")).status, 422);
    QCOMPARE(attempt(kCode).status, 200);
    if (flow == QLatin1String("profile"))
        QCOMPARE(m_routes.server().store().userById(1)->phone, kNewPhone);
}

void TestProfileRoutes::notificationSettingsFollowDefaultsUntilChanged()
{
    const QString path = QStringLiteral("/user/notification-settings");
    // Kept whole, to be compared with the settings after the reset.
    const QJsonObject initial = call("GET", path, {}, m_token).body.value("data").toObject();
    QVERIFY(initial.value("follows_system_defaults").toBool());

    const Answer changed = call("PUT", path, { { "quiet_enabled", false } }, m_token);
    QCOMPARE(changed.status, 200);
    // A single change of one's own is enough to clear the flag.
    QVERIFY(!changed.body.value("data").toObject().value("follows_system_defaults").toBool());
    QVERIFY(!changed.body.value("data").toObject().value("quiet_enabled").toBool());
    // Another user is not touched.
    const QString other = m_routes.server().store().createSession(2);
    // User 2 still has quiet_enabled on, so the change was stored for user 1 alone.
    QVERIFY(call("GET", path, {}, other).body.value("data").toObject().value("quiet_enabled").toBool());

    const Answer reset = call("POST", path + QStringLiteral("/reset"), {}, m_token);
    QCOMPARE(reset.status, 200);
    // Comparing the whole object covers the flag as well as each setting.
    QCOMPARE(reset.body.value("data").toObject(), initial);
}

// The class is declared in a .cpp file, so its moc output has to be included after it for the
// slots to be found.
QTEST_MAIN(TestProfileRoutes)
#include "tst_profile_routes.moc"
