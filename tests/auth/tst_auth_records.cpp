#include "core/utils/PhoneFormatter.h"
#include "core/utils/UserRoles.h"
#include "features/auth/data/ApiEnvelope.h"
#include "features/auth/data/AuthApiException.h"
#include "features/auth/data/VerifyOtpResult.h"

#include <QJsonDocument>
#include <QTest>

class TestAuthRecords : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void envelopeRules_data();
    void envelopeRules();
    void signInResult_data();
    void signInResult();
    void copyWithKeepsOrReplacesThePicture();
    void phoneFormatter_data();
    void phoneFormatter();
    void roles();
};

void TestAuthRecords::envelopeRules_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("allowNullData");
    QTest::addColumn<bool>("succeeds");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("wait"); // -1: none
    QTest::addColumn<QString>("errorCode");

    const QString tooMany = QString::fromLatin1(ApiEnvelope::tooManyRequestsText);
    const QString invalid = QLatin1String(ApiEnvelope::invalidReplyText);
    QTest::newRow("429 without message or wait") << QByteArray(R"({"meta":{"status":429}})") << true << false
                                                 << tooMany << -1 << "";
    QTest::newRow("429 wait 45") << QByteArray(R"({"meta":{"status":429,"message":"Tunggu"},"data":{"retry_after_seconds":45}})")
                                 << true << false << "Tunggu" << 45 << "";
    QTest::newRow("429 wait 0") << QByteArray(R"({"meta":{"status":429},"data":{"retry_after_seconds":0}})") << true
                                << false << tooMany << -1 << "";
    QTest::newRow("429 wait -5") << QByteArray(R"({"meta":{"status":429},"data":{"retry_after_seconds":-5}})") << true
                                 << false << tooMany << -1 << "";
    QTest::newRow("429 wait 12.9") << QByteArray(R"({"meta":{"status":429},"data":{"retry_after_seconds":12.9}})")
                                   << true << false << tooMany << 12 << "";
    QTest::newRow("429 wait as text") << QByteArray(R"({"meta":{"status":429},"data":{"retry_after_seconds":"45"}})")
                                      << true << false << tooMany << -1 << "";
    QTest::newRow("status as text is no success") << QByteArray(R"({"meta":{"status":"200"},"data":{}})") << false
                                                  << false << invalid << -1 << "";
    QTest::newRow("status as a flag is no success") << QByteArray(R"({"meta":{"status":true},"data":{}})") << true
                                                    << false << invalid << -1 << "";
    QTest::newRow("null status counts as 200") << QByteArray(R"({"meta":{"status":null},"data":{}})") << false
                                               << true << "" << -1 << "";
    QTest::newRow("200 without data, allowed") << QByteArray(R"({"meta":{"status":200}})") << true << true << ""
                                               << -1 << "";
    QTest::newRow("200 without data, required") << QByteArray(R"({"meta":{"status":200}})") << false << false
                                                << invalid << -1 << "";
    QTest::newRow("data that is a list") << QByteArray(R"({"data":[1]})") << true << false << invalid << -1 << "";
    QTest::newRow("422 with code") << QByteArray(R"({"meta":{"status":422,"message":"Nomor belum terdaftar.","error_code":"PHONE_NOT_REGISTERED"}})")
                                   << true << false << "Nomor belum terdaftar." << -1 << "PHONE_NOT_REGISTERED";
    QTest::newRow("503 with only a top-level message") << QByteArray(R"({"message":"Server sibuk"})") << true
                                                       << true << "" << -1 << "";
    QTest::newRow("failing meta status, top-level message unread")
        << QByteArray(R"({"meta":{"status":503},"message":"Server sibuk"})") << true << false
        << QString::fromLatin1(ApiEnvelope::requestFailedText) << -1 << "";
    QTest::newRow("numeric message") << QByteArray(R"({"meta":{"status":400,"message":5}})") << true << false << "5"
                                     << -1 << "";
    QTest::newRow("no body") << QByteArray() << true << false << invalid << -1 << "";
    QTest::newRow("body is a list") << QByteArray("[]") << true << false << invalid << -1 << "";
    QTest::newRow("body is text") << QByteArray("\"ok\"") << true << false << invalid << -1 << "";
}

void TestAuthRecords::envelopeRules()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, allowNullData);
    QFETCH(bool, succeeds);
    QFETCH(QString, message);
    QFETCH(int, wait);
    QFETCH(QString, errorCode);

    try {
        ApiEnvelope::ensureSuccess(ApiEnvelope::asMap(body), allowNullData);
        QVERIFY2(succeeds, "the reply was taken for a success");
    } catch (const AuthApiException &error) {
        QVERIFY2(!succeeds, qPrintable(error.message()));
        QCOMPARE(error.message(), message);
        QCOMPARE(error.retryAfterSeconds().value_or(-1), wait);
        QCOMPARE(error.errorCode().value_or(QString()), errorCode);
    }
}

void TestAuthRecords::signInResult_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("role");
    QTest::addColumn<bool>("mustChange");

    QTest::newRow("complete") << QByteArray(R"({"token":"t","must_change_password":true,"user":{"id":7,"name":"Ani","phone":"62812","role":"admin","profile_picture":"p.jpg"}})")
                              << "" << "admin" << true;
    QTest::newRow("missing role is member") << QByteArray(R"({"token":"t","user":{"id":"7"}})") << "" << "member"
                                            << false;
    QTest::newRow("empty role stays empty") << QByteArray(R"({"token":"t","user":{"role":""}})") << "" << ""
                                            << false;
    QTest::newRow("flag on the user is not read") << QByteArray(R"({"token":"t","user":{"must_change_password":true}})")
                                                  << "" << "member" << false;
    QTest::newRow("flag as text is not true") << QByteArray(R"({"token":"t","must_change_password":"true","user":{}})")
                                              << "" << "member" << false;
    QTest::newRow("no token") << QByteArray(R"({"user":{}})") << "Token tidak ditemukan dalam respons." << "" << false;
    QTest::newRow("empty token") << QByteArray(R"({"token":"","user":{}})") << "Token tidak ditemukan dalam respons."
                                 << "" << false;
    const QString noToken = QStringLiteral("Token tidak ditemukan dalam respons.");
    QTest::newRow("token false") << QByteArray(R"({"token":false,"user":{}})") << noToken << "" << false;
    QTest::newRow("token an object") << QByteArray(R"({"token":{},"user":{}})") << noToken << "" << false;
    QTest::newRow("token a number") << QByteArray(R"({"token":12,"user":{}})") << noToken << "" << false;
    QTest::newRow("token null") << QByteArray(R"({"token":null,"user":{}})") << noToken << "" << false;
    QTest::newRow("blank token") << QByteArray(R"({"token":"  ","user":{}})") << noToken << "" << false;
    QTest::newRow("token with a line break") << QByteArray(R"({"token":"a
X-Admin: 1","user":{}})") << noToken
                                             << "" << false;
    QTest::newRow("user not an object") << QByteArray(R"({"token":"t","user":[]})") << "Data pengguna tidak valid."
                                        << "" << false;
}

void TestAuthRecords::signInResult()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, failure);
    QFETCH(QString, role);
    QFETCH(bool, mustChange);

    const QJsonObject object = QJsonDocument::fromJson(data).object();
    if (!failure.isEmpty()) {
        try {
            VerifyOtpResult::fromJson(object);
            QFAIL("a format error was expected");
        } catch (const FormatError &error) {
            QCOMPARE(error.message(), failure);
        }
        return;
    }
    const VerifyOtpResult result = VerifyOtpResult::fromJson(object);
    QCOMPARE(result.role, role);
    QCOMPARE(result.mustChangePassword, mustChange);
    if (QTest::currentDataTag() == QByteArrayLiteral("complete")) {
        QCOMPARE(result.id, QStringLiteral("7"));
        QCOMPARE(result.profilePicture, std::optional<QString>(QStringLiteral("p.jpg")));
    } else {
        QVERIFY(!result.profilePicture);
    }
}

void TestAuthRecords::copyWithKeepsOrReplacesThePicture()
{
    VerifyOtpResult result;
    result.token = QStringLiteral("t");
    result.name = QStringLiteral("Lama");
    result.profilePicture = QStringLiteral("old.jpg");
    const VerifyOtpResult kept = result.copyWith(QStringLiteral("Baru"), QStringLiteral("62811"));
    QCOMPARE(kept.name, QStringLiteral("Baru"));
    QCOMPARE(kept.phone, QStringLiteral("62811"));
    QCOMPARE(kept.profilePicture, result.profilePicture);
    QCOMPARE(kept.token, result.token);
    const VerifyOtpResult replaced = result.copyWith(QStringLiteral("Baru"), QStringLiteral("62811"), QStringLiteral("new.jpg"));
    QCOMPARE(replaced.profilePicture, std::optional<QString>(QStringLiteral("new.jpg")));
}

void TestAuthRecords::phoneFormatter_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    QTest::newRow("08-12") << "08-12" << "62812";
    QTest::newRow("+62 812") << "+62 812" << "62812";
    QTest::newRow("812") << "812" << "62812";
    QTest::newRow("00812") << "00812" << "620812";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("letters only") << "abc" << "";
    QTest::newRow("full local number") << "0812-3456-7890" << "6281234567890";
    QTest::newRow("non-ASCII digits are dropped") << QStringLiteral("٠٨١٢") << "";
}

void TestAuthRecords::phoneFormatter()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(PhoneFormatter::format(input), expected);
}

void TestAuthRecords::roles()
{
    QVERIFY(isAdminRole(QStringLiteral("admin")));
    QVERIFY(isAdminRole(QStringLiteral("developer")));
    QVERIFY(!isAdminRole(QStringLiteral("Admin")));
    QVERIFY(!isAdminRole(QStringLiteral("moderator")));
    QVERIFY(!isAdminRole(std::nullopt));
    QVERIFY(isDeveloperRole(QStringLiteral("developer")));
    QVERIFY(!isDeveloperRole(QStringLiteral("admin")));
    QVERIFY(!isDeveloperRole(std::nullopt));
}

QTEST_GUILESS_MAIN(TestAuthRecords)
#include "tst_auth_records.moc"
