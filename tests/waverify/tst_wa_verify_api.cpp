/*
 * Runs WaVerifyApi against a loopback server whose replies each test scripts with on(), then
 * compares the returned value or failure, the requests the server recorded and the entries in an
 * in-memory secure storage. The API objects are created without arguments: base URL, app version,
 * device id and timeout scale reach them through process-wide state. init() therefore sets up that
 * state for each row and cleanup() puts it back. Calls are coroutines, run to their end with
 * QCoro::waitFor or, where a failure is expected, through outcomeOf.
 */
#include "core/config/AppEnv.h"
#include "core/network/HttpClient.h"
#include "core/services/AppVersionService.h"
#include "core/utils/AppScope.h"
#include "features/auth/data/AuthApiException.h"
#include "features/auth/data/DeviceIdService.h"
#include "features/auth/data/WaVerifyApi.h"
#include "features/auth/presentation/providers/AuthNotifier.h"

#include <Engine.h>
#include <InMemorySecureStorage.h>
#include <LoopbackServer.h>
#include <StallingServer.h>

#include <QJsonDocument>
#include <QRegularExpression>
#include <QSettings>
#include <QTcpServer>
#include <QTemporaryDir>
#include <AuthOutcome.h>
#include <QTest>

namespace {

// Lower case and without braces, as the id is sent. The third group starts with the version digit
// 4 and the fourth with a variant digit 8, 9, a or b; 0b7e1f52-3c1d-4a8e-9f00-5d2c6b7a8e91 fits.
const QRegularExpression uuidV4(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));


// Port 0 lets the system pick a free port, which is released again, so a connection to it is
// refused at once. The number is free just at that moment: ask for it right before use and do not
// keep it.
quint16 closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

const QString startPath = QStringLiteral("/auth/wa-verify/start");
// The expected request bodies below spell this number out, so both have to change together.
const QString phone = QStringLiteral("6281234567890");

} // namespace

/// The WhatsApp-verification client against a scripted loopback server:
/// how refusals and transport failures become messages, what each call
/// sends, the device id, and the sign-in that completes a verification.
class TestWaVerifyApi : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs once for the whole class, unlike init(), which runs before each row.
    void initTestCase();
    void init();
    void cleanup();

    void refusalsBecomeAccountFailures_data();
    void refusalsBecomeAccountFailures();
    void serverAndTransportFailures_data();
    void serverAndTransportFailures();
    void startSendsTheDocumentedBody_data();
    void startSendsTheDocumentedBody();
    void repliesAreReadAsText();
    void verifyMethodNeverFails_data();
    void verifyMethodNeverFails();
    void deviceId_data();
    void deviceId();
    void completeSignsInWithoutTouchingTheUserState();
    void completeWithoutATokenStoresNothing();

private:
    void useBaseUrl(const QString &baseUrl);

    // Lives as long as the test object and is deleted with it, so settings written here stay out
    // of the user's own.
    QTemporaryDir m_preferences;
    // Scope and storage are built on a raw pointer to the engine. Members are destroyed in reverse
    // order, so keep the engine declared before them.
    std::unique_ptr<Engine> m_engine;
    std::unique_ptr<AppScope> m_scope;
    std::unique_ptr<InMemorySecureStorage> m_storage;
    std::unique_ptr<LoopbackServer> m_server;
};

void TestWaVerifyApi::initTestCase()
{
    // Organisation name and path must be in place before the first QSettings is created, because
    // setPath does not affect existing objects.
    QCoreApplication::setOrganizationName(QStringLiteral("OrveliaTests"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_preferences.path());
}

void TestWaVerifyApi::init()
{
    m_server = std::make_unique<LoopbackServer>();
    QVERIFY(m_server->isListening());
    // The API's paths are relative to this prefix, which is why the scripted paths below all begin
    // with /api/v1.
    useBaseUrl(m_server->baseUrl().toString() + QStringLiteral("/api/v1"));
    m_engine = std::make_unique<Engine>(EngineProject(QStringLiteral("data")));
    m_scope = std::make_unique<AppScope>(m_engine.get());
    m_storage = std::make_unique<InMemorySecureStorage>(m_engine.get());
    // The id is cached for the process. Without this reset a later row would keep the id of an
    // earlier one and write nothing to its fresh storage, where the body checks look it up.
    DeviceIdService::resetForTesting();
    // A fixed version makes the X-App-Version header predictable: the tests expect exactly 9.8.7.
    AppVersionService::setPackageInfoSourceForTesting([]() -> QCoro::Task<PackageInfo> {
        co_return PackageInfo { QStringLiteral("9.8.7"), QStringLiteral("65") };
    });
}

void TestWaVerifyApi::cleanup()
{
    // Undoes the shortened timeout of the "stalled" row. cleanup() also runs after a failed check,
    // so the scale cannot leak into later rows.
    HttpClient::setTimeoutScaleForTesting(1.0);
    AppVersionService::setPackageInfoSourceForTesting({});
    // Scope and storage go before the engine they point to.
    m_scope.reset();
    m_storage.reset();
    m_engine.reset();
    m_server.reset();
    AppEnv::reset();
    DeviceIdService::resetForTesting();
}

// May be called again inside a test, after init(), to aim at another address; it has to happen
// before the request is made.
void TestWaVerifyApi::useBaseUrl(const QString &baseUrl)
{
    AppEnv::loadFromText(QStringLiteral("API_BASE_URL=") + baseUrl);
}

// The rows fix the order in which a message is looked for: the first field error (422 alone),
// meta.message, the top-level message, then a fixed text chosen by status.
void TestWaVerifyApi::refusalsBecomeAccountFailures_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("wait"); // -1: none
    QTest::addColumn<QString>("code"); // empty: none

    // "phone" comes first in the text although "name" sorts before it. QJsonObject sorts its keys,
    // so walking one would give "Nama wajib."; the order has to come from the raw reply.
    QTest::newRow("422: first message of the first field, in the reply's order")
        << 422
        << QByteArray(R"({"meta":{"message":"Data tidak valid."},"errors":{"phone":["Nomor salah.","Kedua"],"name":["Nama wajib."]}})")
        << "Nomor salah." << -1 << "";
    // A null at the top level counts as no errors and the search goes on in meta. "zeta" before
    // "alpha" again rules out sorted keys.
    QTest::newRow("422: field errors under meta when the top level has none")
        << 422 << QByteArray(R"({"meta":{"message":"x","errors":{"zeta":["Z dulu"],"alpha":["A"]}},"errors":null})")
        << "Z dulu" << -1 << "";
    QTest::newRow("422: an empty errors object keeps the meta message")
        << 422 << QByteArray(R"({"meta":{"message":"Data tidak valid."},"errors":{}})") << "Data tidak valid." << -1 << "";
    QTest::newRow("422: an empty errors object, top-level message")
        << 422 << QByteArray(R"({"message":"Pesan atas","errors":{}})") << "Pesan atas" << -1 << "";
    QTest::newRow("422: an empty errors object and no message")
        << 422 << QByteArray(R"({"errors":{}})") << "Permintaan gagal." << -1 << "";
    // A field error counts when it is a list. "teks" is passed over and the general message is
    // used.
    QTest::newRow("422: a first field error that is a single text")
        << 422 << QByteArray(R"({"message":"Pesan atas","errors":{"phone":"teks"}})") << "Pesan atas" << -1 << "";
    // The search stops at the first field. "Nama wajib." is not picked up from the second one, and
    // with no message present the fixed text remains.
    QTest::newRow("422: a first field error that is an empty list")
        << 422 << QByteArray(R"({"errors":{"phone":[],"name":["Nama wajib."]}})") << "Permintaan gagal." << -1 << "";
    QTest::newRow("400: field errors count only for 422")
        << 400 << QByteArray(R"({"meta":{"message":"Salah."},"errors":{"phone":["Nomor salah."]}})") << "Salah." << -1
        << "";
    // 429 has a fixed text of its own, while the wait is read the same way as for other statuses.
    QTest::newRow("429: a wait given as a number")
        << 429 << QByteArray(R"({"data":{"retry_after_seconds":45}})") << "Terlalu banyak percobaan. Coba lagi nanti."
        << 45 << "";
    // "45" as text gives the same 45 as the number would, and a status other than 429 may carry a
    // wait too.
    QTest::newRow("400: a wait given as text")
        << 400 << QByteArray(R"({"data":{"retry_after_seconds":"45"}})") << "Permintaan gagal." << 45 << "";
    // An unreadable wait becomes no wait; it does not turn the refusal into another kind of
    // failure.
    QTest::newRow("429: a wait that is no number")
        << 429 << QByteArray(R"({"data":{"retry_after_seconds":"segera"}})")
        << "Terlalu banyak percobaan. Coba lagi nanti." << -1 << "";
    QTest::newRow("an error code at the top level is not read")
        << 409 << QByteArray(R"({"message":"Konflik","error_code":"TOP_LEVEL"})") << "Konflik" << -1 << "";
    QTest::newRow("the error code in meta is")
        << 403 << QByteArray(R"({"meta":{"message":"Ditolak","error_code":"PHONE_BLOCKED"}})") << "Ditolak" << -1
        << "PHONE_BLOCKED";
    // Neither a message nor a code can be read from HTML, so the parse error must end in the fixed
    // text and not surface itself.
    QTest::newRow("a body that is no JSON") << 404 << QByteArray("<html>Not Found</html>") << "Permintaan gagal." << -1
                                            << "";
    QTest::newRow("a blank message counts as none")
        << 400 << QByteArray(R"({"meta":{"message":"  "}})") << "Permintaan gagal." << -1 << "";
}

// One scripted refusal per row. start() stands in for the calls that share this error handling.
void TestWaVerifyApi::refusalsBecomeAccountFailures()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, message);
    QFETCH(int, wait);
    QFETCH(QString, code);
    m_server->on("POST", QStringLiteral("/api/v1/auth/wa-verify/start"), status, body);

    const WaVerifyApi api;
    const AuthOutcome outcome = outcomeOf(api.start(phone, WaVerifyPurpose::Register, QStringLiteral("Maria")));
    QVERIFY(outcome.failed);
    QCOMPARE(outcome.message, message);
    // -1 becomes an empty optional, so a wait of 0 seconds would still differ from having no wait.
    QCOMPARE(outcome.wait, wait < 0 ? std::optional<int>() : std::optional<int>(wait));
    QCOMPARE(outcome.code, code.isEmpty() ? std::optional<QString>() : std::optional<QString>(code));
}

// Here the reply, if there is one, has no say: each kind of trouble maps to one of the constants
// in WaVerifyApi.
void TestWaVerifyApi::serverAndTransportFailures_data()
{
    QTest::addColumn<QString>("server"); // "503", "500", "closed", "stalled"
    QTest::addColumn<QString>("message");

    // The server's own message and its MAINTENANCE code must both be dropped, unlike in the 403
    // row above, where they are passed on.
    QTest::newRow("503 with a message of its own") << "503" << QString::fromUtf8(WaVerifyApi::genericText);
    QTest::newRow("500 without a body") << "500" << QString::fromUtf8(WaVerifyApi::genericText);
    QTest::newRow("nobody listening") << "closed" << QString::fromUtf8(WaVerifyApi::noConnectionText);
    QTest::newRow("no answer in time") << "stalled" << QString::fromUtf8(WaVerifyApi::timeoutText);
}

void TestWaVerifyApi::serverAndTransportFailures()
{
    QFETCH(QString, server);
    QFETCH(QString, message);
    // Declared outside the branches because it has to live until the call below has run into its
    // timeout; the other rows leave it idle.
    StallingServer stalling;
    if (server == QLatin1String("503")) {
        m_server->on("GET", QStringLiteral("/api/v1/auth/wa-verify/status"), 503,
                     QByteArray(R"({"meta":{"message":"Sedang pemeliharaan","error_code":"MAINTENANCE"}})"));
    } else if (server == QLatin1String("500")) {
        m_server->on("GET", QStringLiteral("/api/v1/auth/wa-verify/status"), 500, QByteArray());
    } else if (server == QLatin1String("closed")) {
        // The /api/v1 prefix can be left out, as no request gets as far as a path.
        useBaseUrl(QStringLiteral("http://127.0.0.1:%1").arg(closedPort()));
    } else {
        QVERIFY(stalling.isListening());
        useBaseUrl(stalling.baseUrl().toString());
        // 20 s become 40 ms.
        HttpClient::setTimeoutScaleForTesting(0.002);
    }

    const WaVerifyApi api;
    const AuthOutcome outcome = outcomeOf(api.status(phone));
    QVERIFY(outcome.failed);
    QCOMPARE(outcome.message, message);
    // Holds for the four rows alike: a wait or a code belongs to refusals, not to outages.
    QCOMPARE(outcome.wait, std::optional<int>());
    QCOMPARE(outcome.code, std::optional<QString>());
}

// The bodies are compared as text, so the order of the keys and the missing blanks are part of
// what is expected.
void TestWaVerifyApi::startSendsTheDocumentedBody_data()
{
    QTest::addColumn<QString>("name");
    // The enum travels through the table as an int and is cast back in the test.
    QTest::addColumn<int>("purpose");
    QTest::addColumn<QString>("expected"); // the body with DEVICE in place of the device id

    QTest::newRow("registration with a name")
        << "Maria" << int(WaVerifyPurpose::Register)
        << R"({"purpose":"register","phone":"6281234567890","name":"Maria","device_id":"DEVICE"})";
    // The key itself is missing, which differs from sending "name":"".
    QTest::newRow("an empty name is not sent")
        << "" << int(WaVerifyPurpose::Register) << R"({"purpose":"register","phone":"6281234567890","device_id":"DEVICE"})";
    QTest::newRow("password reset")
        << "" << int(WaVerifyPurpose::ResetPassword)
        << R"({"purpose":"reset_password","phone":"6281234567890","device_id":"DEVICE"})";
}

void TestWaVerifyApi::startSendsTheDocumentedBody()
{
    QFETCH(QString, name);
    QFETCH(int, purpose);
    QFETCH(QString, expected);
    m_server->on("POST", QStringLiteral("/api/v1/auth/wa-verify/start"), 200,
                 QByteArray(R"({"data":{"status":"pending","purpose":"register"}})"));

    const WaVerifyApi api;
    QCOMPARE(outcomeOf(api.start(phone, WaVerifyPurpose(purpose), name)).failed, false);

    const QList<RecordedRequest> sent = m_server->requestsTo(QStringLiteral("/api/v1/auth/wa-verify/start"));
    QCOMPARE(sent.size(), 1);
    // The id is read from storage and not from the request, so the comparison below proves that
    // the id sent is the one that was saved.
    const QString deviceId = m_storage->entry(QStringLiteral("device_install_id"));
    QVERIFY2(uuidV4.match(deviceId).hasMatch(), qPrintable(deviceId));
    // The id is random on each run, hence the DEVICE placeholder that is filled in here.
    QCOMPARE(QString::fromUtf8(sent.first().body), QString(expected).replace(QStringLiteral("DEVICE"), deviceId));
    QCOMPARE(sent.first().header("X-App-Version"), QByteArray("9.8.7"));
    QCOMPARE(sent.first().header("Content-Type"), QByteArray("application/json"));
    QVERIFY(sent.first().header("Authorization").isEmpty());
}

// Three replies cover a full object, a list in place of the object and a bare text. The last two
// must yield defaults and not fail.
void TestWaVerifyApi::repliesAreReadAsText()
{
    // With a token in storage, the check below for an empty Authorization header has something to
    // catch: these calls must not send it.
    m_storage->setEntry(QStringLiteral("auth_token"), QStringLiteral("not-for-these-calls"));
    // system_number arrives as a JSON number but is expected as text. 6281100005555 does not fit
    // into 32 bits, and a default conversion from double would write it with an exponent.
    m_server->on("POST", QStringLiteral("/api/v1/auth/wa-verify/resume"), 200,
                 QByteArray(R"({"data":{"status":"pending","purpose":"reset_password","system_number":6281100005555,
                                "message_text":"*OVL* Kode *AB12*","wa_url":"https://wa.me/6281100005555"}})"));
    m_server->on("POST", QStringLiteral("/api/v1/auth/wa-verify/start"), 200, QByteArray(R"({"data":[1,2]})"));
    // "verified" as bare data is not taken for the status: status() looks for it inside an object
    // and answers "none" here.
    m_server->on("GET", QStringLiteral("/api/v1/auth/wa-verify/status"), 200, QByteArray(R"({"data":"verified"})"));

    const WaVerifyApi api;
    const WaVerifyInfo resumed = QCoro::waitFor(api.resume(phone));
    QCOMPARE(resumed.status, QStringLiteral("pending"));
    QCOMPARE(resumed.purpose, WaVerifyPurpose::ResetPassword);
    QCOMPARE(resumed.systemNumber, std::optional<QString>(QStringLiteral("6281100005555")));
    QCOMPARE(resumed.messageText, std::optional<QString>(QStringLiteral("*OVL* Kode *AB12*")));
    QCOMPARE(resumed.waUrl, std::optional<QString>(QStringLiteral("https://wa.me/6281100005555")));

    const WaVerifyInfo empty = QCoro::waitFor(api.start(phone, WaVerifyPurpose::ResetPassword));
    QCOMPARE(empty, WaVerifyInfo());
    // Pins the default itself; the comparison above would still pass if the default status
    // changed.
    QCOMPARE(empty.status, QStringLiteral("none"));
    QCOMPARE(QCoro::waitFor(api.status(phone)), QStringLiteral("none"));

    const RecordedRequest resume = m_server->requestsTo(QStringLiteral("/api/v1/auth/wa-verify/resume")).first();
    const QString deviceId = m_storage->entry(QStringLiteral("device_install_id"));
    QCOMPARE(QString::fromUtf8(resume.body),
             QStringLiteral(R"({"phone":"6281234567890","device_id":"%1"})").arg(deviceId));
    QVERIFY(resume.header("Authorization").isEmpty());
    const RecordedRequest status = m_server->requestsTo(QStringLiteral("/api/v1/auth/wa-verify/status")).first();
    // status() is a GET, so phone and device id travel in the query and not in a body.
    QCOMPARE(status.query.queryItemValue(QStringLiteral("phone")), phone);
    QCOMPARE(status.query.queryItemValue(QStringLiteral("device_id")), deviceId);
}

// "otp" is the fallback for whatever does not clearly say "message".
void TestWaVerifyApi::verifyMethodNeverFails_data()
{
    QTest::addColumn<int>("status"); // 0: nobody listening
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("method");

    QTest::newRow("message") << 200 << QByteArray(R"({"data":{"method":"message"}})") << "message";
    QTest::newRow("otp") << 200 << QByteArray(R"({"data":{"method":"otp"}})") << "otp";
    // The value is checked against the known methods and not handed through.
    QTest::newRow("an unknown method") << 200 << QByteArray(R"({"data":{"method":"sms"}})") << "otp";
    QTest::newRow("data that is no object") << 200 << QByteArray(R"({"data":"message"})") << "otp";
    // The HTTP status decides, so a 500 written inside the body of a 200 reply changes nothing.
    QTest::newRow("meta status is not read") << 200 << QByteArray(R"({"meta":{"status":500},"data":{"method":"message"}})")
                                             << "message";
    // The body is usable on purpose: a refused reply must not be read for its method.
    QTest::newRow("refused") << 404 << QByteArray(R"({"data":{"method":"message"}})") << "otp";
    QTest::newRow("server error") << 500 << QByteArray() << "otp";
    QTest::newRow("service down") << 0 << QByteArray() << "otp";
}

void TestWaVerifyApi::verifyMethodNeverFails()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, method);
    if (status == 0)
        useBaseUrl(QStringLiteral("http://127.0.0.1:%1").arg(closedPort()));
    else
        m_server->on("GET", QStringLiteral("/api/v1/auth/verify-method"), status, body);

    const WaVerifyApi api;
    // waitFor passes on an exception thrown in the coroutine, so a failing verifyMethod() would
    // end the test here.
    QCOMPARE(QCoro::waitFor(api.verifyMethod()), method);
    if (status != 0) {
        const QList<RecordedRequest> sent = m_server->requestsTo(QStringLiteral("/api/v1/auth/verify-method"));
        // One request even after a 404 or 500, so the fallback comes without a retry. The row with
        // nobody listening is left out, as no server could record it.
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().header("X-App-Version"), QByteArray("9.8.7"));
    }
}

void TestWaVerifyApi::deviceId_data()
{
    QTest::addColumn<QString>("stored"); // "-": nothing stored
    QTest::addColumn<QString>("failing"); // "", "read" or "write"
    QTest::addColumn<bool>("keepsStored");
    // Tells whether a write is attempted, not whether it succeeds; the failing-write row has true
    // as well.
    QTest::addColumn<bool>("writes");

    QTest::newRow("nothing stored: made and written") << "-" << "" << false << true;
    // An empty entry would otherwise be sent as the device id.
    QTest::newRow("a stored empty id is replaced") << "" << "" << false << true;
    QTest::newRow("a stored id is used") << "0b7e1f52-3c1d-4a8e-9f00-5d2c6b7a8e91" << "" << true << false;
    // The stored id is valid but cannot be read, so a new one is made and written over it.
    QTest::newRow("a failing read counts as none") << "0b7e1f52-3c1d-4a8e-9f00-5d2c6b7a8e91" << "read" << false
                                                   << true;
    QTest::newRow("a failing write keeps the new id for the run") << "-" << "write" << false << true;
}

void TestWaVerifyApi::deviceId()
{
    QFETCH(QString, stored);
    QFETCH(QString, failing);
    QFETCH(bool, keepsStored);
    QFETCH(bool, writes);
    const QString key = QLatin1String(DeviceIdService::storageKey);
    // The "-" marker keeps "nothing stored" apart from a stored empty text, which has a row of its
    // own.
    if (stored != QLatin1String("-"))
        m_storage->setEntry(key, stored);
    if (!failing.isEmpty())
        m_storage->failOn(failing, key);

    const QString first = QCoro::waitFor(DeviceIdService::get());
    // The second call must return the same id without reading again. In the failing-write row
    // memory is the one place that id exists.
    const QString second = QCoro::waitFor(DeviceIdService::get());
    QCOMPARE(second, first);
    if (keepsStored)
        QCOMPARE(first, stored);
    else
        QVERIFY2(uuidV4.match(first).hasMatch(), qPrintable(first));
    // Storage is asked once per process.
    QCOMPARE(m_storage->keysOf(QStringLiteral("read")), QStringList { key });
    // Counts attempts, failed ones included: one write where a new id is made, none where the
    // stored id is used.
    QCOMPARE(m_storage->keysOf(QStringLiteral("write")), writes ? QStringList { key } : QStringList());
    // After a failing write there is no entry to compare with.
    if (writes && failing != QLatin1String("write"))
        QCOMPARE(m_storage->entry(key), first);
}

// Follows one completion from the request body through the stored session to the heartbeat sent
// with the new token.
void TestWaVerifyApi::completeSignsInWithoutTouchingTheUserState()
{
    m_server->on("POST", QStringLiteral("/api/v1/auth/wa-verify/complete"), 200,
                 QByteArray(R"({"meta":{"status":200},"data":{"token":"tok-wa","must_change_password":false,
                   "user":{"id":31,"name":"Maria","phone":"6281234567890","role":"member","profile_picture":null}}})"));
    // Scripted because a successful completion also sends a heartbeat to this path.
    m_server->on("POST", QStringLiteral("/api/v1/devices/heartbeat"), 200, QByteArray(R"({"data":{}})"));
    // Fetched before complete() runs, so that the notifier already exists and could be changed by
    // it.
    AuthNotifier *auth = m_scope->get<AuthNotifier>();

    const WaVerifyApi api;
    const VerifyOtpResult result
        = QCoro::waitFor(api.complete(phone, QStringLiteral("rahasia 1"), QStringLiteral("rahasia 1")));
    QCOMPARE(result.token, QStringLiteral("tok-wa"));
    QCOMPARE(result.name, QStringLiteral("Maria"));

    const RecordedRequest sent = m_server->requestsTo(QStringLiteral("/api/v1/auth/wa-verify/complete")).first();
    QCOMPARE(QString::fromUtf8(sent.body),
             QStringLiteral(R"({"phone":"6281234567890","device_id":"%1","password":"rahasia 1","password_confirmation":"rahasia 1"})")
                 .arg(m_storage->entry(QStringLiteral("device_install_id"))));

    // The session of a password sign-in, then a forced heartbeat with it.
    QCOMPARE(m_storage->entry(QStringLiteral("auth_token")), QStringLiteral("tok-wa"));
    QCOMPARE(m_storage->entry(QStringLiteral("user_name")), QStringLiteral("Maria"));
    QCOMPARE(m_storage->entry(QStringLiteral("user_phone")), phone);
    QCOMPARE(m_storage->entry(QStringLiteral("user_role")), QStringLiteral("member"));
    // The value depends on the clock, so its presence is all that is checked.
    QVERIFY(m_storage->contains(QStringLiteral("last_activity_time")));
    // complete() may return before the heartbeat has reached the server, so this polls and does
    // not compare once.
    QTRY_COMPARE(m_server->requestsTo(QStringLiteral("/api/v1/devices/heartbeat")).size(), 1);
    // The new token in the header shows that the session was in place before the heartbeat went
    // out.
    QCOMPARE(m_server->requestsTo(QStringLiteral("/api/v1/devices/heartbeat")).first().header("Authorization"),
             QByteArray("Bearer tok-wa"));
    // Only the password and OTP sign-ins set the last sign-in result.
    QVERIFY(!auth->state().lastVerifyResult);
}

// A 200 reply with a user but no token must fail, and before the token entry is written; a
// half-stored session would be the result otherwise.
void TestWaVerifyApi::completeWithoutATokenStoresNothing()
{
    m_server->on("POST", QStringLiteral("/api/v1/auth/wa-verify/complete"), 200,
                 QByteArray(R"({"data":{"user":{"id":31,"name":"Maria"}}})"));
    const WaVerifyApi api;
    const AuthOutcome outcome = outcomeOf(api.complete(phone, QStringLiteral("rahasia"), QStringLiteral("rahasia")));
    QVERIFY(outcome.failed);
    // The "other: " prefix sets this apart from the refusals above, whose messages are compared
    // without one: the server accepted the call, but its reply cannot be used.
    QVERIFY2(outcome.message.startsWith(QLatin1String("other: ")), qPrintable(outcome.message));
    QVERIFY(!m_storage->contains(QStringLiteral("auth_token")));
}

// As the Q_OBJECT class sits in this .cpp, its moc output is included at the end.
QTEST_MAIN(TestWaVerifyApi)
#include "tst_wa_verify_api.moc"
