#include "core/config/AppEnv.h"
#include "core/network/ApiClientProvider.h"
#include "core/network/HttpResult.h"
#include "core/services/SessionManager.h"
#include "core/utils/AppScope.h"
#include "features/auth/data/AuthApiException.h"
#include "features/auth/data/AuthRemoteDataSource.h"
#include "features/auth/data/AuthTokenStorage.h"
#include "features/auth/presentation/providers/AuthNotifier.h"
#include "features/auth/presentation/providers/CurrentUserRole.h"

#include <Engine.h>
#include <InMemorySecureStorage.h>
#include <LoopbackServer.h>
#include <StallingServer.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <AuthOutcome.h>
#include <QTest>

namespace {

QJsonObject json(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

const char *signInData = R"({"meta":{"status":200},"data":{"token":"tok-1","must_change_password":false,
    "user":{"id":9,"name":"Maria","phone":"6281200000001","role":"moderator","profile_picture":null}}})";


} // namespace

class TestAuthRemote : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void repliesThroughTheClient_data();
    void repliesThroughTheClient();
    void signInRepliesAreReadStrictly_data();
    void signInRepliesAreReadStrictly();
    void transportFailures_data();
    void transportFailures();
    void requestBodiesAndHeaders();
    void validateSession_data();
    void validateSession();
    void validateSessionKeepsTheFlagOnTransportFailure();
    void deleteAccountJudgesTheStatusOnly_data();
    void deleteAccountJudgesTheStatusOnly();
    void uploadSendsTheFileUnderItsOwnName();
    void uploadFileNameOnEveryPlatform_data();
    void uploadFileNameOnEveryPlatform();

    void validationSendsNothing_data();
    void validationSendsNothing();
    void otpWaitStaysUntilTheNextRequest();
    void signInStoresTheSessionAndSendsAHeartbeat();
    void clearForgetsTheLastUser();
    void roleFromSignInOrStorage();

private:
    std::unique_ptr<Engine> m_engine;
    std::unique_ptr<AppScope> m_scope;
    std::unique_ptr<InMemorySecureStorage> m_storage;
    std::unique_ptr<LoopbackServer> m_server;
};

void TestAuthRemote::init()
{
    m_server = std::make_unique<LoopbackServer>();
    QVERIFY(m_server->isListening());
    AppEnv::loadFromText(QStringLiteral("API_BASE_URL=") + m_server->baseUrl().toString() + QStringLiteral("/api/v1"));
    m_engine = std::make_unique<Engine>(EngineProject(QStringLiteral("data")));
    m_scope = std::make_unique<AppScope>(m_engine.get());
    m_storage = std::make_unique<InMemorySecureStorage>(m_engine.get());
    AuthRemoteDataSource::lastMustChangePassword = false;
}

void TestAuthRemote::cleanup()
{
    m_scope.reset();
    m_storage.reset();
    m_engine.reset();
    m_server.reset();
    AppEnv::reset();
}

void TestAuthRemote::repliesThroughTheClient_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("message"); // empty: success
    QTest::addColumn<QString>("code");

    QTest::newRow("success") << 200 << QByteArray(signInData) << "" << "";
    QTest::newRow("HTTP 404 whose body says 200 is a success") << 404 << QByteArray(signInData) << "" << "";
    QTest::newRow("HTTP 200 whose body says 422 fails")
        << 200 << QByteArray(R"({"meta":{"status":422,"message":"Nomor belum terdaftar.","error_code":"PHONE_NOT_REGISTERED"}})")
        << "Nomor belum terdaftar." << "PHONE_NOT_REGISTERED";
    QTest::newRow("200 without data") << 200 << QByteArray(R"({"meta":{"status":200}})")
                                      << "Respons server tidak valid." << "";
    QTest::newRow("no token") << 200 << QByteArray(R"({"data":{"user":{}}})") << "Token tidak ditemukan dalam respons."
                              << "";
    QTest::newRow("503 with only a top-level message") << 503 << QByteArray(R"({"message":"Server sedang sibuk"})")
                                                       << "Server sedang sibuk" << "";
    QTest::newRow("503 meta message first") << 503 << QByteArray(R"({"meta":{"message":"Pemeliharaan"},"message":"x"})")
                                            << "Pemeliharaan" << "";
    QTest::newRow("503 without a body") << 503 << QByteArray() << "Terjadi kesalahan. Silakan coba lagi." << "";
    QTest::newRow("body that is not JSON") << 200 << QByteArray("<html>") << "Respons server tidak valid." << "";
    // A body past the limit is dropped as it arrives, whatever it holds.
    QTest::newRow("reply over 32 MB")
        << 200 << QByteArray(R"({"meta":{"status":200},"data":{"filler":")") + QByteArray(33 * 1024 * 1024, 'x') + "\"}}"
        << QString::fromUtf8(HttpError::tooLargeNotice) << "";
}

void TestAuthRemote::repliesThroughTheClient()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, message);
    QFETCH(QString, code);
    m_server->on("POST", QStringLiteral("/api/v1/auth/login"), status, body,
                 {{"Content-Type", "application/json"}});
    AuthRemoteDataSource remote;
    const AuthOutcome outcome = outcomeOf(remote.login(QStringLiteral("62812"), QStringLiteral("rahasia")));
    QCOMPARE(outcome.failed, !message.isEmpty());
    QCOMPARE(outcome.message, message);
    QCOMPARE(outcome.code.value_or(QString()), code);
}

void TestAuthRemote::signInRepliesAreReadStrictly_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("message");

    const QString noToken = QStringLiteral("Token tidak ditemukan dalam respons.");
    const QString invalid = QStringLiteral("Respons server tidak valid.");
    const QByteArray user = R"("user":{"id":1,"name":"Maria","phone":"62812","role":"member"})";
    QTest::newRow("token false") << R"({"meta":{"status":200},"data":{"token":false,)" + user + "}}" << noToken;
    QTest::newRow("token an object") << R"({"meta":{"status":200},"data":{"token":{},)" + user + "}}" << noToken;
    QTest::newRow("token a number") << R"({"meta":{"status":200},"data":{"token":12345,)" + user + "}}" << noToken;
    QTest::newRow("status as text") << R"({"meta":{"status":"200"},"data":{"token":"tok-1",)" + user + "}}"
                                    << invalid;
}

void TestAuthRemote::signInRepliesAreReadStrictly()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, message);
    m_server->on("POST", QStringLiteral("/api/v1/auth/login"), 200, body);
    m_server->on("GET", QStringLiteral("/api/v1/groups"), 200, json(R"({"meta":{"status":200}})"));

    AuthNotifier *notifier = m_scope->get<AuthNotifier>();
    QVERIFY(!QCoro::waitFor(notifier->login(QStringLiteral("62812"), QStringLiteral("rahasia"))));
    QCOMPARE(notifier->errorText(), message);
    QVERIFY(!notifier->state().lastVerifyResult);
    // Nothing was stored, and the next call carries no token at all.
    QVERIFY(m_storage->keysOf(QStringLiteral("write")).isEmpty());
    QVERIFY(QCoro::waitFor(ApiClientProvider::shared().get(QStringLiteral("/groups"))).isReply());
    QCOMPARE(m_server->requestsTo(QStringLiteral("/api/v1/groups")).value(0).header("authorization"), QByteArray());
    QVERIFY(m_server->requestsTo(QStringLiteral("/api/v1/devices/heartbeat")).isEmpty());
}

void TestAuthRemote::transportFailures_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("no connection") << 0 << "Tidak dapat terhubung ke server. Periksa koneksi internet.";
    QTest::newRow("time-out") << 1 << "Koneksi timeout. Periksa jaringan Anda.";
}

void TestAuthRemote::transportFailures()
{
    QFETCH(int, kind);
    QFETCH(QString, message);
    std::unique_ptr<StallingServer> stalling;
    if (kind == 0) {
        m_server.reset(); // nothing listens on that port any more
    } else {
        stalling = std::make_unique<StallingServer>();
        AppEnv::loadFromText(QStringLiteral("API_BASE_URL=") + stalling->baseUrl().toString());
        HttpClient::setTimeoutScaleForTesting(0.01);
    }
    AuthRemoteDataSource remote;
    const AuthOutcome outcome = outcomeOf(remote.requestOtp(QStringLiteral("62812")));
    HttpClient::setTimeoutScaleForTesting(1.0);
    QVERIFY(outcome.failed);
    QCOMPARE(outcome.message, message);
}

void TestAuthRemote::requestBodiesAndHeaders()
{
    m_server->on("POST", QStringLiteral("/api/v1/auth/password/set"), 200, json(R"({"meta":{"status":200}})"));
    m_server->on("POST", QStringLiteral("/api/v1/auth/otp/verify"), 200, QByteArray(signInData));
    AuthRemoteDataSource remote;
    QVERIFY(!outcomeOf(remote.setPassword(QStringLiteral("abcdef"), QStringLiteral("abcdeg"), QStringLiteral("T"))).failed);
    const VerifyOtpResult result = QCoro::waitFor(remote.verifyOtp(QStringLiteral("1 34"), QStringLiteral("62812")));
    QCOMPARE(result.token, QStringLiteral("tok-1"));
    QCOMPARE(result.role, QStringLiteral("moderator"));

    const RecordedRequest set = m_server->requestsTo(QStringLiteral("/api/v1/auth/password/set")).value(0);
    QCOMPARE(set.header("authorization"), QByteArray("Bearer T"));
    QCOMPARE(set.body, QByteArray(R"({"password":"abcdef","password_confirmation":"abcdeg"})"));
    const RecordedRequest verify = m_server->requestsTo(QStringLiteral("/api/v1/auth/otp/verify")).value(0);
    QCOMPARE(verify.body, QByteArray(R"({"phone":"62812","code":"1 34"})"));
    QVERIFY(verify.header("authorization").isEmpty());
}

void TestAuthRemote::validateSession_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<bool>("mustChange");
    QTest::newRow("no meta") << QByteArray(R"({"message":"Unauthenticated."})") << true << false;
    QTest::newRow("meta 401") << QByteArray(R"({"meta":{"status":401}})") << false << false;
    QTest::newRow("must change") << QByteArray(R"({"meta":{"status":200},"data":{"must_change_password":true}})") << true
                                 << true;
    QTest::newRow("not an object") << QByteArray("[]") << false << true; // flag kept from before
    QTest::newRow("status as text") << QByteArray(R"({"meta":{"status":"200"},"data":{}})") << false << true;
}

void TestAuthRemote::validateSession()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, valid);
    QFETCH(bool, mustChange);
    AuthRemoteDataSource::lastMustChangePassword = true;
    m_server->on("GET", QStringLiteral("/api/v1/auth/validate"), 401, body);
    AuthRemoteDataSource remote;
    QCOMPARE(QCoro::waitFor(remote.validateSession(QStringLiteral("T"))), valid);
    QCOMPARE(AuthRemoteDataSource::lastMustChangePassword, mustChange);
    QCOMPARE(m_server->requests().value(0).header("authorization"), QByteArray("Bearer T"));
}

void TestAuthRemote::validateSessionKeepsTheFlagOnTransportFailure()
{
    AuthRemoteDataSource::lastMustChangePassword = true;
    m_server->on("GET", QStringLiteral("/api/v1/auth/validate"), 500, json(R"({"meta":{"status":200}})"));
    AuthRemoteDataSource remote;
    QVERIFY(!QCoro::waitFor(remote.validateSession(QStringLiteral("T"))));
    QVERIFY(AuthRemoteDataSource::lastMustChangePassword);
}

void TestAuthRemote::deleteAccountJudgesTheStatusOnly_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("message");
    QTest::newRow("200") << 200 << QByteArray("not json") << "";
    QTest::newRow("wrong password: the server's text is not shown")
        << 422 << QByteArray(R"({"meta":{"status":422,"message":"Password salah."}})") << "Gagal menghapus akun.";
    QTest::newRow("201 is not 200") << 201 << QByteArray() << "Gagal menghapus akun.";
    QTest::newRow("server fault keeps its text") << 500 << QByteArray(R"({"message":"Rusak"})") << "Rusak";
}

void TestAuthRemote::deleteAccountJudgesTheStatusOnly()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, message);
    m_server->on("DELETE", QStringLiteral("/api/v1/user/account"), status, body);
    AuthRemoteDataSource remote;
    const AuthOutcome outcome = outcomeOf(remote.deleteAccount(QStringLiteral("T"), QStringLiteral("pw")));
    QCOMPARE(outcome.message, message);
    const RecordedRequest request = m_server->requests().value(0);
    QCOMPARE(request.body, QByteArray(R"({"confirmation":"HAPUS","password":"pw"})"));
    QCOMPARE(request.header("x-app-version"), QByteArray("1.4.0"));
    QCOMPARE(request.header("accept"), QByteArray("application/json"));
    QCOMPARE(request.header("authorization"), QByteArray("Bearer T"));
}

void TestAuthRemote::uploadSendsTheFileUnderItsOwnName()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("foto saya.png"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("PNGDATA");
    file.close();
    m_server->on("POST", QStringLiteral("/api/v1/user/profile-picture"), 200,
                 json(R"({"meta":{"status":200},"data":{"user":{"id":1,"name":"A","phone":"62","role":"member","profile_picture":"p/1.png"}}})"));
    AuthRemoteDataSource remote;
    const VerifyOtpResult result = QCoro::waitFor(remote.uploadProfilePicture(path, QStringLiteral("T")));
    QCOMPARE(result.token, QStringLiteral("T"));
    QCOMPARE(result.profilePicture, std::optional<QString>(QStringLiteral("p/1.png")));
    const RecordedRequest request = m_server->requests().value(0);
    QVERIFY(request.header("content-type").startsWith("multipart/form-data"));
    QVERIFY(request.body.contains("name=\"profile_picture\"; filename=\"foto saya.png\""));
    QVERIFY(!request.body.contains(dir.path().toUtf8()));
    QVERIFY(request.body.contains("PNGDATA"));

    // A name with a quote and a line break stays one parameter of the part.
    m_server->clearRequests();
    const QString odd = dir.filePath(QStringLiteral("foto \"1\"\nX-Sisipan: ya.png"));
    QVERIFY(QFile::copy(path, odd));
    QCoro::waitFor(remote.uploadProfilePicture(odd, QStringLiteral("T")));
    const QByteArray oddBody = m_server->requests().value(0).body;
    QVERIFY(oddBody.contains("name=\"profile_picture\"; filename=\"foto %221%22%0AX-Sisipan: ya.png\"\r\n"));
    QVERIFY(!oddBody.contains("\nX-Sisipan"));

    // A file that cannot be read fails with the generic text and sends nothing.
    m_server->clearRequests();
    const AuthOutcome missing = outcomeOf(remote.uploadProfilePicture(dir.filePath(QStringLiteral("none.png")), QStringLiteral("T")));
    QCOMPARE(missing.message, QStringLiteral("Terjadi kesalahan. Silakan coba lagi."));
    QVERIFY(m_server->requests().isEmpty());
}

void TestAuthRemote::uploadFileNameOnEveryPlatform_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    QTest::newRow("unix") << "/home/ani/Gambar/a.jpg" << "a.jpg";
    QTest::newRow("windows") << "C:\\Users\\Ani\\Pictures\\b.png" << "b.png";
    QTest::newRow("mixed") << "C:/Users\\Ani/c d.jpeg" << "c d.jpeg";
    QTest::newRow("bare name") << "foto.jpg" << "foto.jpg";
}

void TestAuthRemote::uploadFileNameOnEveryPlatform()
{
    QFETCH(QString, path);
    QFETCH(QString, name);
    QCOMPARE(AuthRemoteDataSource::uploadFileName(path), name);
}

void TestAuthRemote::validationSendsNothing_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("login, blank phone") << "login" << QStringList{"   ", "pw"} << "Masukkan nomor WhatsApp Anda.";
    QTest::newRow("login, empty password") << "login" << QStringList{"0812", ""} << "Masukkan password Anda.";
    QTest::newRow("register, blank name") << "register" << QStringList{" ", "0812"} << "Masukkan Nama Lengkap Anda.";
    QTest::newRow("register, blank phone") << "register" << QStringList{"Ani", " "} << "Masukkan Nomor WhatsApp Anda.";
    QTest::newRow("otp request, blank phone") << "requestOtp" << QStringList{" "} << "Masukkan nomor WhatsApp Anda.";
    QTest::newRow("verify, blank phone") << "verifyOtp" << QStringList{"1234", " "} << "Nomor telepon tidak ditemukan.";
    QTest::newRow("verify, three digits") << "verifyOtp" << QStringList{"123", "0812"} << "Masukkan 4 digit kode OTP.";
    QTest::newRow("password of five") << "setPassword" << QStringList{"abcde", "abcde"} << "Password minimal harus 6 karakter.";
    QTest::newRow("password mismatch") << "setPassword" << QStringList{"abcdef", "abcdeg"}
                                       << "Password dan konfirmasi password tidak cocok.";
}

void TestAuthRemote::validationSendsNothing()
{
    QFETCH(QString, call);
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    AuthNotifier *notifier = m_scope->get<AuthNotifier>();
    bool ok = true;
    if (call == QLatin1String("login"))
        ok = QCoro::waitFor(notifier->login(arguments[0], arguments[1]));
    else if (call == QLatin1String("register"))
        ok = QCoro::waitFor(notifier->registerUser(arguments[0], arguments[1]));
    else if (call == QLatin1String("requestOtp"))
        ok = QCoro::waitFor(notifier->requestOtp(arguments[0]));
    else if (call == QLatin1String("verifyOtp"))
        ok = QCoro::waitFor(notifier->verifyOtp(arguments[0], arguments[1]));
    else
        ok = QCoro::waitFor(notifier->setPassword(arguments[0], arguments[1], QStringLiteral("T")));
    QVERIFY(!ok);
    QCOMPARE(notifier->state().error, std::optional<QString>(message));
    QVERIFY(!notifier->state().isLoading);
    QTest::qWait(20);
    QVERIFY(m_server->requests().isEmpty());
}

void TestAuthRemote::otpWaitStaysUntilTheNextRequest()
{
    m_server->enqueue("POST", QStringLiteral("/api/v1/auth/otp/request"),
                      LoopbackReply::json(429, json(R"({"meta":{"status":429},"data":{"retry_after_seconds":45}})")));
    m_server->enqueue("POST", QStringLiteral("/api/v1/auth/otp/request"),
                      LoopbackReply::json(200, json(R"({"meta":{"status":200}})"), {}, 50));
    AuthNotifier *notifier = m_scope->get<AuthNotifier>();
    QVERIFY(!QCoro::waitFor(notifier->requestOtp(QStringLiteral("0812"))));
    QCOMPARE(notifier->state().retryAfterSeconds, std::optional<int>(45));
    // A failed validation elsewhere leaves the wait alone.
    QVERIFY(!QCoro::waitFor(notifier->verifyOtp(QStringLiteral("12"), QStringLiteral("0812"))));
    QCOMPARE(notifier->state().retryAfterSeconds, std::optional<int>(45));

    auto next = notifier->requestOtp(QStringLiteral("0812"));
    QVERIFY(notifier->state().isLoading);
    QVERIFY(!notifier->state().retryAfterSeconds); // cleared before the call
    QVERIFY(QCoro::waitFor(std::move(next)));
    QVERIFY(!notifier->state().error);
}

void TestAuthRemote::signInStoresTheSessionAndSendsAHeartbeat()
{
    m_server->on("POST", QStringLiteral("/api/v1/auth/login"), 200, QByteArray(signInData));
    m_server->on("POST", QStringLiteral("/api/v1/devices/heartbeat"), 200, json(R"({"meta":{"status":200}})"));
    AuthNotifier *notifier = m_scope->get<AuthNotifier>();
    QVERIFY(QCoro::waitFor(notifier->login(QStringLiteral(" 6281200000001 "), QStringLiteral(" "))));
    QCOMPARE(notifier->state().lastVerifyResult->name, QStringLiteral("Maria"));
    QCOMPARE(m_storage->entry(QStringLiteral("auth_token")), QStringLiteral("tok-1"));
    QCOMPARE(m_storage->entry(QStringLiteral("user_name")), QStringLiteral("Maria"));
    QCOMPARE(m_storage->entry(QStringLiteral("user_role")), QStringLiteral("moderator"));
    QVERIFY(!m_storage->entry(QStringLiteral("last_activity_time")).isEmpty());

    const RecordedRequest login = m_server->requestsTo(QStringLiteral("/api/v1/auth/login")).value(0);
    // The phone is sent trimmed, the password as typed.
    QCOMPARE(login.body, QByteArray(R"({"phone":"6281200000001","password":" "})"));

    QTRY_COMPARE(m_server->requestsTo(QStringLiteral("/api/v1/devices/heartbeat")).size(), 1);
    QCOMPARE(m_server->requestsTo(QStringLiteral("/api/v1/devices/heartbeat")).value(0).header("authorization"),
             QByteArray("Bearer tok-1"));
}

void TestAuthRemote::clearForgetsTheLastUser()
{
    m_server->on("POST", QStringLiteral("/api/v1/auth/login"), 200, QByteArray(signInData));
    AuthNotifier *notifier = m_scope->get<AuthNotifier>();
    QVERIFY(QCoro::waitFor(notifier->login(QStringLiteral("0812"), QStringLiteral("pw"))));
    QCOMPARE(notifier->userName(), QStringLiteral("Maria"));
    // The session-expiry road ends the session and forgets the user.
    QCoro::waitFor(SessionManager::instance()->handleSessionExpired());
    QVERIFY(m_storage->entries().isEmpty());
    QVERIFY(!notifier->state().lastVerifyResult);
    QVERIFY(notifier->userName().isEmpty());
    notifier->updateUserInfo(QStringLiteral("X"), QStringLiteral("62"));
    QVERIFY(!notifier->state().lastVerifyResult);
}

void TestAuthRemote::roleFromSignInOrStorage()
{
    // Fresh start with a stored role and no sign-in: the stored role.
    m_storage->setEntry(QStringLiteral("user_role"), QStringLiteral("moderator"));
    CurrentUserRole *role = m_scope->get<CurrentUserRole>();
    QCOMPARE(QCoro::waitFor(role->value()), QStringLiteral("moderator"));

    // A sign-in's role wins over the stored one.
    m_server->on("POST", QStringLiteral("/api/v1/auth/login"), 200,
                 json(R"({"data":{"token":"t","user":{"role":"developer"}}})"));
    QVERIFY(QCoro::waitFor(m_scope->get<AuthNotifier>()->login(QStringLiteral("0812"), QStringLiteral("pw"))));
    QTRY_COMPARE(role->role(), QStringLiteral("developer"));
    QVERIFY(role->isAdmin());
    QVERIFY(role->isDeveloper());

    // Nothing stored and no sign-in: member.
    m_scope->get<AuthNotifier>()->clear();
    m_storage->clearEntries();
    QTRY_COMPARE(role->role(), QStringLiteral("member"));
}

QTEST_GUILESS_MAIN(TestAuthRemote)
#include "tst_auth_remote.moc"
