/*
 * Plays the app's part in verifying a phone number by WhatsApp message: start a verification, poll
 * its status, then complete it with a password and sign in. A verification belongs to a phone
 * number and a device id together, and both go with each later step. Environment variables choose
 * the method and how many polls it takes until a number counts as verified; init() sets them
 * before the server starts, and a test that changes one calls start() again. The /dev/ routes
 * stand for what happens outside the app, such as the arrival of the message.
 */
#include "RouteTestClient.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>
#include <QUrlQuery>

namespace {

const QString kDevice = QStringLiteral("0b7e1f52-3c1d-4a8e-9f00-5d2c6b7a8e91");
// Has no account when a test begins: registration needs a free number, while the password reset
// test needs one that is unknown.
const QString kNewPhone = QStringLiteral("6281299990001");
// The demo member of data/demo.json.
const QString kMemberPhone = QStringLiteral("6281200000001");

// Adds a reader for the verification's own state, which is a word in the data, as opposed to the
// inherited status, which is the HTTP code.
struct Answer : RouteAnswer
{
    QString reported() const { return data().value(QLatin1String("status")).toString(); }
};

} // namespace

/// The stand-in service's verification by WhatsApp message: the method
/// setting, a verification from start to sign-in, and its controls.
class TestWaVerifyRoutes : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void methodFollowsTheSetting_data();
    void methodFollowsTheSetting();
    void registrationFromStartToSignIn();
    void incomingMessageVerifiesAtOnce();
    void resumeFindsOnlyThisDevicesVerification();
    void passwordResetOfAnUnknownNumber();
    void refusals_data();
    void refusals();

private:
    Answer call(const QByteArray &method, const QString &path, const QJsonObject &body = {});
    Answer status(const QString &phone, const QString &device = kDevice);

    RouteTestClient m_routes;
};

void TestWaVerifyRoutes::init()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    // Clears a value inherited from the shell that runs the tests; otherwise the default method
    // could not be checked.
    qunsetenv("ORVELIA_DEVSERVER_VERIFY_METHOD");
    // With 3, the first two status calls answer "pending" and the third "verified".
    qputenv("ORVELIA_DEVSERVER_WA_POLLS", "3");
    m_routes.start();
}

void TestWaVerifyRoutes::cleanup()
{
    m_routes.stop();
    // The environment belongs to the whole process, so what one test sets would reach the next one
    // if it were not removed here.
    qunsetenv("ORVELIA_DEVSERVER_VERIFY_METHOD");
    qunsetenv("ORVELIA_DEVSERVER_WA_POLLS");
}

Answer TestWaVerifyRoutes::call(const QByteArray &method, const QString &path, const QJsonObject &body)
{
    RouteRequest request;
    request.body = RouteTestClient::compact(body);
    // The braces build the local Answer around the RouteAnswer that send() returns, as its base
    // part.
    return { m_routes.send(method, path, request) };
}

// Asking is not neutral: each call counts as one poll and may be the one that turns the
// verification to "verified". An additional call in a test therefore shifts the results after it.
Answer TestWaVerifyRoutes::status(const QString &phone, const QString &device)
{
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("phone"), phone);
    query.addQueryItem(QStringLiteral("device_id"), device);
    return call("GET", QStringLiteral("/auth/wa-verify/status?") + query.toString(QUrl::FullyEncoded));
}

void TestWaVerifyRoutes::methodFollowsTheSetting_data()
{
    QTest::addColumn<QByteArray>("environment"); // empty: unset
    QTest::addColumn<QString>("method");

    QTest::newRow("otp unless told") << QByteArray() << "otp";
    QTest::newRow("message") << QByteArray("message") << "message";
    // A value the server does not know falls back to "otp" and does not stop it from starting.
    QTest::newRow("an unknown value") << QByteArray("sms") << "otp";
}

void TestWaVerifyRoutes::methodFollowsTheSetting()
{
    QFETCH(QByteArray, environment);
    QFETCH(QString, method);
    if (!environment.isEmpty())
        qputenv("ORVELIA_DEVSERVER_VERIFY_METHOD", environment);
    // init() has already started the server without this variable, so it is started again now that
    // the variable is in place.
    m_routes.start();
    QCOMPARE(call("GET", QStringLiteral("/auth/verify-method")).data().value("method").toString(), method);

    // The control call switches it while the stand-in runs.
    const QString other = method == QLatin1String("otp") ? QStringLiteral("message") : QStringLiteral("otp");
    // Switches to whichever method the row did not start with, so the rows together cover both
    // directions. Unlike the environment variable, an unknown name is refused here.
    QCOMPARE(call("POST", QStringLiteral("/dev/verify-method"), { { "method", other } }).status, 200);
    QCOMPARE(call("GET", QStringLiteral("/auth/verify-method")).data().value("method").toString(), other);
    QCOMPARE(call("POST", QStringLiteral("/dev/verify-method"), { { "method", "carrier pigeon" } }).status, 422);
}

void TestWaVerifyRoutes::registrationFromStartToSignIn()
{
    // The number is sent in its local form, 081299990001, and looked up from here on as
    // 6281299990001: the server replaces the leading 0 with 62.
    const Answer started = call("POST", QStringLiteral("/auth/wa-verify/start"),
                                { { "purpose", "register" }, { "phone", "081299990001" }, { "name", "Yohanes" },
                                  { "device_id", kDevice } });
    QCOMPARE(started.status, 200);
    const QJsonObject info = started.data();
    QCOMPARE(info.value("status").toString(), QStringLiteral("pending"));
    QCOMPARE(info.value("purpose").toString(), QStringLiteral("register"));
    QVERIFY(info.value("system_number").toString().startsWith(QLatin1String("62")));
    QVERIFY(info.value("message_text").toString().contains(QLatin1Char('*')));
    // The link must carry the same number that is reported as the system number, followed by the
    // prepared text.
    QVERIFY(info.value("wa_url").toString().startsWith(
        QStringLiteral("https://wa.me/") + info.value("system_number").toString() + QStringLiteral("?text=")));

    // Completing too early is refused.
    const QJsonObject password { { "phone", kNewPhone }, { "device_id", kDevice }, { "password", "rahasia" },
                                 { "password_confirmation", "rahasia" } };
    // This early attempt must neither end the verification nor count as a poll, since the three
    // status calls after it still run their full course.
    QCOMPARE(call("POST", QStringLiteral("/auth/wa-verify/complete"), password).status, 422);

    QCOMPARE(status(kNewPhone).reported(), QStringLiteral("pending"));
    QCOMPARE(status(kNewPhone).reported(), QStringLiteral("pending"));
    QCOMPARE(status(kNewPhone).reported(), QStringLiteral("verified"));
    QCOMPARE(call("POST", QStringLiteral("/auth/wa-verify/resume"), { { "phone", kNewPhone }, { "device_id", kDevice } })
                 .reported(),
             QStringLiteral("verified"));

    // The same body that was refused before is accepted now; only the state of the verification
    // has changed.
    const Answer completed = call("POST", QStringLiteral("/auth/wa-verify/complete"), password);
    QCOMPARE(completed.status, 200);
    QVERIFY(!completed.data().value("token").toString().isEmpty());
    QCOMPARE(completed.data().value("user").toObject().value("name").toString(), QStringLiteral("Yohanes"));
    // The account holds the number in its 62 form, although registration sent it with a leading 0.
    QCOMPARE(completed.data().value("user").toObject().value("phone").toString(), kNewPhone);

    // The account signs in with the new password; the verification is over.
    const Answer login = call("POST", QStringLiteral("/auth/login"), { { "phone", kNewPhone }, { "password", "rahasia" } });
    QCOMPARE(login.status, 200);
    QCOMPARE(status(kNewPhone).reported(), QStringLiteral("none"));
    // A second registration of the same number is refused.
    const Answer again = call("POST", QStringLiteral("/auth/wa-verify/start"),
                              { { "purpose", "register" }, { "phone", kNewPhone }, { "name", "Yohanes" },
                                { "device_id", kDevice } });
    QCOMPARE(again.status, 422);
    QCOMPARE(again.body.value("meta").toObject().value("error_code").toString(), QStringLiteral("PHONE_ALREADY_REGISTERED"));
}

void TestWaVerifyRoutes::incomingMessageVerifiesAtOnce()
{
    // With 0, polling alone never verifies a number, which leaves the incoming message as the only
    // way. The five calls below go past the usual three to show it.
    qputenv("ORVELIA_DEVSERVER_WA_POLLS", "0");
    m_routes.start();
    QCOMPARE(call("POST", QStringLiteral("/auth/wa-verify/start"),
                  { { "purpose", "reset_password" }, { "phone", kMemberPhone }, { "device_id", kDevice } })
                 .status,
             200);
    for (int i = 0; i < 5; ++i)
        QCOMPARE(status(kMemberPhone).reported(), QStringLiteral("pending"));

    // The number is written with hyphens and a leading 0 and must still reach the verification of
    // 6281200000001.
    QCOMPARE(call("POST", QStringLiteral("/dev/wa-verify/incoming"), { { "phone", "0812-0000-0001" } }).status, 200);
    QCOMPARE(status(kMemberPhone).reported(), QStringLiteral("verified"));
    // No verification was started for this number, so there is nothing for a message to confirm.
    QCOMPARE(call("POST", QStringLiteral("/dev/wa-verify/incoming"), { { "phone", kNewPhone } }).status, 404);

    const Answer completed = call("POST", QStringLiteral("/auth/wa-verify/complete"),
                                  { { "phone", kMemberPhone }, { "device_id", kDevice }, { "password", "baru123" },
                                    { "password_confirmation", "baru123" } });
    QCOMPARE(completed.status, 200);
    // Signing in with the new password shows that completing a reset really changed the existing
    // account.
    QCOMPARE(call("POST", QStringLiteral("/auth/login"), { { "phone", kMemberPhone }, { "password", "baru123" } }).status,
             200);
}

void TestWaVerifyRoutes::resumeFindsOnlyThisDevicesVerification()
{
    QCOMPARE(call("POST", QStringLiteral("/auth/wa-verify/start"),
                  { { "purpose", "register" }, { "phone", kNewPhone }, { "name", "Yohanes" }, { "device_id", kDevice } })
                 .status,
             200);
    const Answer mine = call("POST", QStringLiteral("/auth/wa-verify/resume"), { { "phone", kNewPhone }, { "device_id", kDevice } });
    QCOMPARE(mine.reported(), QStringLiteral("pending"));
    // The link comes back on resuming, so an app that was closed in between can offer the message
    // again.
    QVERIFY(!mine.data().value("wa_url").toString().isEmpty());
    const Answer other = call("POST", QStringLiteral("/auth/wa-verify/resume"),
                              { { "phone", kNewPhone }, { "device_id", "another-device" } });
    // For another device the answer is an ordinary 200 with "none", not an error, and so gives no
    // hint that a verification is running elsewhere.
    QCOMPARE(other.status, 200);
    QCOMPARE(other.reported(), QStringLiteral("none"));
    QCOMPARE(status(kNewPhone, QStringLiteral("another-device")).reported(), QStringLiteral("none"));
}

void TestWaVerifyRoutes::passwordResetOfAnUnknownNumber()
{
    // Starting succeeds even though no account has this number; that becomes known only with the
    // first status call.
    QCOMPARE(call("POST", QStringLiteral("/auth/wa-verify/start"),
                  { { "purpose", "reset_password" }, { "phone", kNewPhone }, { "device_id", kDevice } })
                 .status,
             200);
    QCOMPARE(status(kNewPhone).reported(), QStringLiteral("not_registered"));
}

// Each row leaves out or spoils one field of an otherwise complete request, so the error can be
// tied to that field.
void TestWaVerifyRoutes::refusals_data()
{
    QTest::addColumn<QJsonObject>("body");
    QTest::addColumn<QString>("field");

    QTest::newRow("unknown purpose") << QJsonObject { { "purpose", "login" }, { "phone", kNewPhone }, { "device_id", kDevice } }
                                     << "purpose";
    QTest::newRow("no phone") << QJsonObject { { "purpose", "register" }, { "name", "A" }, { "device_id", kDevice } }
                              << "phone";
    QTest::newRow("no device") << QJsonObject { { "purpose", "register" }, { "name", "A" }, { "phone", kNewPhone } }
                               << "device_id";
    QTest::newRow("registration without a name")
        << QJsonObject { { "purpose", "register" }, { "phone", kNewPhone }, { "device_id", kDevice } } << "name";
}

void TestWaVerifyRoutes::refusals()
{
    QFETCH(QJsonObject, body);
    QFETCH(QString, field);
    const Answer answer = call("POST", QStringLiteral("/auth/wa-verify/start"), body);
    QCOMPARE(answer.status, 422);
    // Asks only that the field is among the errors, whatever its message says.
    QVERIFY(answer.body.value("errors").toObject().contains(field));
}

QTEST_MAIN(TestWaVerifyRoutes)
#include "tst_wa_verify_routes.moc"
