/*
 * Checks the shared API client and its sibling clients against loopback servers: which
 * Authorization header leaves, when a 401 ends the session, and how configured certificate pins
 * decide a TLS connection. For each data row init() builds an engine, a scope, a token storage and
 * a plain HTTP server and points AppEnv at that server; cleanup() undoes it. A test seeds the
 * storage and scripts the server's answers, awaits one call and then reads back the requests the
 * server recorded. The TLS tests start a second server of their own and call configure() again
 * with its address and pins. AppEnv, the default TLS configuration and the package info source are
 * shared by the whole process, so a change to them has to be undone before the next row.
 */
#include "InMemorySecureStorage.h"
#include "LoopbackServer.h"
#include "TestCertificate.h"

#include "core/config/AppEnv.h"
#include "core/network/ApiClientProvider.h"
#include "core/network/DataSourceHttpClient.h"
#include "core/network/PinnedNetworkAccess.h"
#include "core/network/ScreenHttpClient.h"
#include "core/network/SecureHttpClient.h"
#include "core/network/StrictHttpClient.h"
#include "core/services/AppVersionService.h"
#include "core/services/SessionManager.h"
#include "core/utils/AppScope.h"
#include "features/auth/data/AuthRemoteDataSource.h"
#include "features/auth/data/DeviceIdService.h"
#include "features/auth/data/WaVerifyApi.h"

#include <AuthOutcome.h>

#include <Engine.h>

#include <QCoroTask>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// waitFor() runs an event loop until the task is done, so sockets and timers on this thread keep
// working while the test itself waits in a straight line. A QCoro task cannot be copied, hence the
// move.
HttpResult await(QCoro::Task<HttpResult> task)
{
    return QCoro::waitFor(std::move(task));
}

} // namespace

/// The shared client (bearer token and the 401 rule) and certificate pinning
/// over real TLS on the loopback interface.
class TestApiClient : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    // Qt Test calls the function with the _data suffix first and then runs its partner once per
    // row, with init() and cleanup() around each row. No row sees the storage or the server of
    // another.
    void authorizationHeader_data();
    void authorizationHeader();
    void unauthorizedReply_data();
    void unauthorizedReply();
    void lateUnauthorizedReply_data();
    void lateUnauthorizedReply();
    void pinList_data();
    void pinList();
    void pinnedCertificateIsAccepted_data();
    void pinnedCertificateIsAccepted();
    void pinsApplyToEveryClient_data();
    void pinsApplyToEveryClient();
    void picturesLoadedByTheScreensArePinned_data();
    void picturesLoadedByTheScreensArePinned();
    void trustedButUnpinnedCertificateIsRefused();
    void withoutPinsThePlatformDecides();

private:
    // Without the second argument the pin entry is written with an empty value, which means no
    // pinning.
    void configure(const QString &baseUrl, const QString &pins = {});
    void settle();

    // The directory is removed with the test object, after the last row, so preferences written by
    // one row are still on disk for the next.
    QTemporaryDir m_preferences;
    // The scope and the storage are built with a pointer to this engine. It is declared before
    // them so that it is also destroyed after them if cleanup() has not run.
    std::unique_ptr<Engine> m_engine;
    std::unique_ptr<AppScope> m_scope;
    std::unique_ptr<InMemorySecureStorage> m_storage;
    std::unique_ptr<LoopbackServer> m_server;
    // The TLS defaults as they were before any test touched them; cleanup() puts them back after
    // each row.
    QSslConfiguration m_defaultTls;
};

// Runs once, ahead of the first init(). setPath() only reaches QSettings objects created after it,
// so this has to come before anything opens the preferences.
void TestApiClient::initTestCase()
{
    // The install id of a sign-out lives in the preferences, under the test's own name.
    QCoreApplication::setOrganizationName(QStringLiteral("OrveliaTests"));
    // Each test process files its preferences apart: the suites run in parallel.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_preferences.path());
    m_defaultTls = QSslConfiguration::defaultConfiguration();
}

// The order matters: the engine comes first because the scope and the storage take its pointer,
// and the server has to exist before configure() can name its address.
void TestApiClient::init()
{
    // Any warning logged during a row now fails it, so a test passes only if its results are right
    // and nothing complained on the way.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    m_engine = std::make_unique<Engine>(EngineProject(QStringLiteral("data")));
    m_scope = std::make_unique<AppScope>(m_engine.get());
    m_storage = std::make_unique<InMemorySecureStorage>(m_engine.get());
    m_server = std::make_unique<LoopbackServer>();
    configure(m_server->baseUrl().toString());
}

void TestApiClient::cleanup()
{
    // Rows that add a certificate authority change the default of the whole process. Without this
    // restore a later row that expects an untrusted certificate to be refused could find it
    // accepted.
    QSslConfiguration::setDefaultConfiguration(m_defaultTls);
    // A sign-out still in its hold-off ends with the scope.
    m_server.reset();
    // Taken down in the reverse order of init(): the storage and the scope go while the engine
    // they were given still exists.
    m_storage.reset();
    m_scope.reset();
    m_engine.reset();
    AppEnv::reset();
}

void TestApiClient::configure(const QString &baseUrl, const QString &pins)
{
    // Both values go in through one arg() call, so a percent sign inside the address is not taken
    // for a placeholder. The new text replaces the earlier one as a whole, which pinList() relies
    // on when it loads a text without pins.
    AppEnv::loadFromText(QStringLiteral("API_BASE_URL=%1\nPINNED_CERT_SHA256=%2\n").arg(baseUrl, pins));
}

// The rule behind the rows: a header set by the caller wins, otherwise a non-empty stored token is
// sent as "Bearer " plus the token, otherwise nothing is sent.
void TestApiClient::authorizationHeader_data()
{
    QTest::addColumn<QVariant>("storedToken"); // null: none stored
    QTest::addColumn<QByteArray>("headerName");
    QTest::addColumn<QByteArray>("headerValue");
    QTest::addColumn<QByteArray>("sent");

    QTest::newRow("stored token") << QVariant("abc") << QByteArray() << QByteArray() << QByteArray("Bearer abc");
    QTest::newRow("own header kept") << QVariant("abc") << QByteArray("Authorization") << QByteArray("Bearer other")
                                     << QByteArray("Bearer other");
    // Header names are case-insensitive in HTTP. A client that compared them exactly would miss
    // this one and add the stored token beside it, or in its place.
    QTest::newRow("own lower-case header kept") << QVariant("abc") << QByteArray("authorization")
                                                << QByteArray("Basic eA==") << QByteArray("Basic eA==");
    QTest::newRow("own upper-case header kept") << QVariant("abc") << QByteArray("AUTHORIZATION")
                                                << QByteArray("Bearer x") << QByteArray("Bearer x");
    QTest::newRow("no token") << QVariant() << QByteArray() << QByteArray() << QByteArray();
    // An entry that exists but is empty must count as no token; "Bearer " with nothing behind it
    // must not go out.
    QTest::newRow("empty token") << QVariant("") << QByteArray() << QByteArray() << QByteArray();
}

void TestApiClient::authorizationHeader()
{
    QFETCH(QVariant, storedToken);
    QFETCH(QByteArray, headerName);
    QFETCH(QByteArray, headerValue);
    QFETCH(QByteArray, sent);

    // QVariant("") holds an empty string and is not null, so the "empty token" row does store an
    // entry, while "no token" leaves the storage without one.
    if (!storedToken.isNull())
        m_storage->setEntry(QStringLiteral("auth_token"), storedToken.toString());
    m_server->on("GET", QStringLiteral("/groups"), 200, QJsonObject());
    HttpHeaders headers;
    if (!headerName.isEmpty())
        headers.set(headerName, headerValue);

    // The headers passed here belong to this one request; the empty braces before them are the
    // argument in between, left at its default value.
    const HttpResult result = await(ApiClientProvider::shared().get(QStringLiteral("/groups"), {}, headers));
    QVERIFY(result.isReply());
    const RecordedRequest request = m_server->requests().first();
    QCOMPARE(request.header("Authorization"), sent);
    QCOMPARE(request.header("Accept"), QByteArray("application/json"));
    QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
}

// A 401 to a sign-in, a code check or a registration judges the credentials just sent, not the
// stored session, so it must leave the session alone. On the other paths it means that the stored
// token is no longer accepted.
void TestApiClient::unauthorizedReply_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("signsOut");

    QTest::newRow("sign-in") << "/auth/login" << false;
    QTest::newRow("OTP check") << "/auth/otp/verify" << false;
    QTest::newRow("registration") << "/auth/register" << false;
    // This path also lies under /auth and still signs out, so the exemption cannot be a plain test
    // for that prefix.
    QTest::newRow("revocation") << "/auth/logout" << true;
    QTest::newRow("current user") << "/user" << true;
    QTest::newRow("groups") << "/groups/12/members" << true;
}

// Answers the path under test with 401 and then watches the session manager. The caller must get
// the reply unchanged in both cases; only the side effect on the session differs.
void TestApiClient::unauthorizedReply()
{
    QFETCH(QString, path);
    QFETCH(bool, signsOut);

    m_storage->setEntry(QStringLiteral("auth_token"), QStringLiteral("expired"));
    const QJsonObject unauthenticated { { "message", "Unauthenticated." } };
    m_server->on("GET", path, 401, unauthenticated);
    m_server->on("POST", path, 401, unauthenticated);
    m_server->on("POST", QStringLiteral("/devices/logout"), 200, QJsonObject());

    SessionManager *sessions = SessionManager::instance();
    // The spy has to be connected before the request starts, or it could miss the change to busy
    // and the negative rows would prove nothing.
    QSignalSpy busy(sessions, &SessionManager::busyChanged);
    QVERIFY(!sessions->isBusy());
    const HttpResult result = await(ApiClientProvider::shared().get(path));

    // The caller gets the 401 either way.
    QVERIFY(result.isReply());
    QCOMPARE(result.reply().status, 401);
    QCOMPARE(result.reply().object(), unauthenticated);
    if (signsOut) {
        // The sign-out runs on after the caller has its reply, so its stages are polled in turn:
        // busy was signalled, the token is gone, and it is idle again. The last one gets 10 s
        // instead of the usual 5.
        QTRY_VERIFY(!busy.isEmpty()); // the sign-out started
        QTRY_VERIFY(!m_storage->contains(QStringLiteral("auth_token")));
        QTRY_VERIFY_WITH_TIMEOUT(!sessions->isBusy(), 10000);
    } else {
        // That something did not happen cannot be polled for. settle() first gives the client time
        // to have judged the 401, so the checks below are not merely too early.
        settle();
        QVERIFY(busy.isEmpty()); // no sign-out started at all
        QCOMPARE(m_storage->entry(QStringLiteral("auth_token")), QStringLiteral("expired"));
        QVERIFY(m_server->requestsTo(QStringLiteral("/devices/logout")).isEmpty());
    }
}

// Call this after the awaited 401 and before checking that nothing followed from it. A failed
// check in here is recorded but only leaves this helper, not the calling test.
void TestApiClient::settle()
{
    // A request of its own reads the storage after the 401's own read, so
    // once it is answered the 401 has been judged.
    m_server->on("GET", QStringLiteral("/settle"), 200, QJsonObject());
    QVERIFY(await(ApiClientProvider::shared().get(QStringLiteral("/settle"))).isReply());
}

// The 401 counts against the session unless a different token is stored by the time it arrives.
// "old" against "new" is ignored, and so is no token against "new"; "old" against "old", or
// against an empty storage, signs out.
void TestApiClient::lateUnauthorizedReply_data()
{
    QTest::addColumn<QString>("sentWith");  // the token stored when the request left; empty: none
    QTest::addColumn<QString>("storedNow"); // the token stored when its 401 arrives; empty: none
    QTest::addColumn<bool>("signsOut");

    QTest::newRow("earlier session's token, another user signed in since") << "old" << "new" << false;
    QTest::newRow("sent before any sign-in, a user signed in since") << "" << "new" << false;
    QTest::newRow("the session that is still stored") << "old" << "old" << true;
    QTest::newRow("nothing stored any more") << "old" << "" << true;
}

void TestApiClient::lateUnauthorizedReply()
{
    QFETCH(QString, sentWith);
    QFETCH(QString, storedNow);
    QFETCH(bool, signsOut);

    if (!sentWith.isEmpty())
        m_storage->setEntry(QStringLiteral("auth_token"), sentWith);
    m_server->on("POST", QStringLiteral("/devices/logout"), 200, QJsonObject());
    m_server->on("POST", QStringLiteral("/auth/logout"), 200, QJsonObject());
    // The session changes while the request is on its way: the server sees
    // the old token, the client gets the answer in the new session.
    m_server->on("GET", QStringLiteral("/groups"), [this, storedNow](const RecordedRequest &) {
        // This runs when the request has reached the server, so after its header was built and
        // before the 401 goes back. storedNow is captured by value because the server keeps the
        // handler until cleanup(), longer than the test's locals live.
        if (storedNow.isEmpty())
            m_storage->clearEntries();
        else
            m_storage->setEntry(QStringLiteral("auth_token"), storedNow);
        return LoopbackReply::json(401, QJsonObject { { "message", "Unauthenticated." } });
    });

    SessionManager *sessions = SessionManager::instance();
    QSignalSpy busy(sessions, &SessionManager::busyChanged);
    const HttpResult result = await(ApiClientProvider::shared().get(QStringLiteral("/groups")));
    QCOMPARE(result.status(), 401);
    // Confirms the premise of the row: the request really left with the earlier token, or with
    // none, and not with the one stored in the handler.
    QCOMPARE(m_server->requestsTo(QStringLiteral("/groups")).first().header("Authorization"),
             sentWith.isEmpty() ? QByteArray() : "Bearer " + sentWith.toUtf8());

    if (signsOut) {
        QTRY_VERIFY(!busy.isEmpty()); // the sign-out started
        QTRY_VERIFY_WITH_TIMEOUT(!sessions->isBusy(), 10000);
        QVERIFY(!m_storage->contains(QStringLiteral("auth_token")));
        return;
    }
    settle();
    QVERIFY(busy.isEmpty()); // no sign-out started at all
    // The new session is untouched: still stored, not revoked, no device logout.
    QCOMPARE(m_storage->entry(QStringLiteral("auth_token")), storedNow);
    QVERIFY(m_server->requestsTo(QStringLiteral("/auth/logout")).isEmpty());
    QVERIFY(m_server->requestsTo(QStringLiteral("/devices/logout")).isEmpty());
    // The request made by settle() also shows that the client goes on using the new session's
    // token.
    QCOMPARE(m_server->requestsTo(QStringLiteral("/settle")).first().header("Authorization"),
             "Bearer " + storedNow.toUtf8());
}

// The value is split at commas, each piece is trimmed and empty pieces are dropped. So ", ,A=,B=,
// " gives "", " ", "A=", "B=" and " ", of which "A=" and "B=" remain. Order, repeats and case stay
// as written; Base64 is case-sensitive, so folding the case would change a pin.
void TestApiClient::pinList_data()
{
    QTest::addColumn<QString>("configured");
    QTest::addColumn<QStringList>("pins");

    QTest::newRow("empty, blank, A, B, blank") << ", ,A=,B=, " << QStringList { "A=", "B=" };
    QTest::newRow("nothing") << "" << QStringList();
    QTest::newRow("blanks only") << "   " << QStringList();
    QTest::newRow("commas only") << ",,," << QStringList();
    QTest::newRow("one, padded") << "  A=  " << QStringList { "A=" };
    QTest::newRow("order and repeats kept") << "B=,A=,B=" << QStringList { "B=", "A=", "B=" };
    QTest::newRow("case kept") << "abc=,ABC=" << QStringList { "abc=", "ABC=" };
}

void TestApiClient::pinList()
{
    QFETCH(QString, configured);
    QFETCH(QStringList, pins);

    configure(m_server->baseUrl().toString(), configured);
    QCOMPARE(SecureHttpClient::parsePinnedFingerprints(), pins);
    // The second text has no pin entry at all. The list must come out empty again, neither failing
    // nor still holding the pins loaded above.
    AppEnv::loadFromText(QStringLiteral("API_BASE_URL=http://127.0.0.1"));
    QCOMPARE(SecureHttpClient::parsePinnedFingerprints(), QStringList());
}

void TestApiClient::pinnedCertificateIsAccepted_data()
{
    QTest::addColumn<QString>("client");
    QTest::newRow("shared client") << "shared";
    QTest::newRow("tutorial download") << "tutorial";
}

// Both clients have to accept a certificate that the platform alone would refuse.
void TestApiClient::pinnedCertificateIsAccepted()
{
    QFETCH(QString, client);

    LoopbackServer server(LoopbackServer::Transport::Tls);
    QVERIFY2(server.isListening(), qPrintable(server.errorString()));
    server.on("GET", QStringLiteral("/ping"), 200, QJsonObject { { "pong", true } });
    // The pin of an unrelated certificate goes first, so the match is found only if the whole list
    // is searched, and only if the blank after the comma is trimmed off.
    const QString other = QString::fromLatin1(TestCertificate::generate().sha256Base64());
    // The certificate is self-signed and trusted nowhere: only its pin lets it through.
    configure(server.baseUrl().toString(), other + QStringLiteral(", ") + QString::fromLatin1(server.certificateSha256Base64()));

    const HttpResult result = client == QLatin1String("shared")
                                  ? await(ApiClientProvider::shared().get(QStringLiteral("/ping")))
                                  : await(StrictHttpClient::forTutorialDownload().get(QStringLiteral("/ping")));
    QVERIFY2(result.isReply(), qPrintable(result.isError() ? result.error().toString() : QString()));
    QCOMPARE(result.reply().object().value("pong").toBool(), true);
}

// Six clients with two pins each make twelve rows. A new kind of client needs its name here and a
// branch in the test, because an unknown name falls through to the account deletion.
void TestApiClient::pinsApplyToEveryClient_data()
{
    QTest::addColumn<QString>("client");
    QTest::addColumn<bool>("rightPin");

    const QStringList clients { "screen", "data source", "strict", "sign-in", "verification", "account deletion" };
    for (const QString &client : clients) {
        QTest::addRow("%s, right pin", qPrintable(client)) << client << true;
        QTest::addRow("%s, wrong pin", qPrintable(client)) << client << false;
    }
}

void TestApiClient::pinsApplyToEveryClient()
{
    QFETCH(QString, client);
    QFETCH(bool, rightPin);

    LoopbackServer server(LoopbackServer::Transport::Tls);
    QVERIFY2(server.isListening(), qPrintable(server.errorString()));
    // The sign-in needs a complete answer with a status, a token and a user; otherwise the row
    // with the right pin could fail for a reason that has nothing to do with pinning.
    const QJsonObject signIn { { "meta", QJsonObject { { "status", 200 } } },
                               { "data", QJsonObject { { "token", "tok-1" },
                                                       { "user", QJsonObject { { "id", 1 }, { "name", "Maria" } } } } } };
    server.on("GET", QStringLiteral("/ping"), 200, QJsonObject { { "pong", true } });
    server.on("POST", QStringLiteral("/auth/login"), 200, signIn);
    server.on("POST", QStringLiteral("/auth/wa-verify/start"), 200,
              QJsonObject { { "data", QJsonObject { { "status", "pending" } } } });
    server.on("DELETE", QStringLiteral("/user/account"), 200, QJsonObject());
    const QString pin = rightPin ? QString::fromLatin1(server.certificateSha256Base64())
                                 : QString::fromLatin1(TestCertificate::generate().sha256Base64());
    configure(server.baseUrl().toString(), pin);
    if (!rightPin) {
        // The platform trusts the impostor, as it trusts any certificate a
        // public authority issued: only the pin stands in the way.
        QSslConfiguration trusting = QSslConfiguration::defaultConfiguration();
        trusting.addCaCertificate(server.certificate());
        QSslConfiguration::setDefaultConfiguration(trusting);
    }
    // A fixed version and build, so that calls which ask for the package info get the same answer
    // on any machine.
    AppVersionService::setPackageInfoSourceForTesting([]() -> QCoro::Task<PackageInfo> {
        co_return PackageInfo { QStringLiteral("1.4.0"), QStringLiteral("22") };
    });
    // Has to be announced before the request. Qt Test also fails the row if the message never
    // comes, so this checks that the refusal was logged. The pattern stops at the colon because
    // the port differs from run to run.
    if (!rightPin)
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^\\[SSL\\] PINNING FAILED for 127.0.0.1:")));

    // The plain clients give an HttpResult and the sign-in calls an AuthOutcome. Both are reduced
    // to these two variables so that one check at the end serves all rows.
    bool ok = false;
    QString failure;
    auto judge = [&](const HttpResult &result) {
        ok = result.isReply();
        failure = ok ? QString() : result.error().toString();
    };
    auto judgeCall = [&](const AuthOutcome &outcome) {
        ok = !outcome.failed;
        failure = outcome.message;
    };
    const QString ping = QStringLiteral("/ping");
    // The unnamed client lives until the end of the full expression, so it is still there while
    // await() runs.
    if (client == QLatin1String("screen"))
        judge(await(ScreenHttpClient().get(ping)));
    else if (client == QLatin1String("data source"))
        judge(await(DataSourceHttpClient().get(ping)));
    else if (client == QLatin1String("strict"))
        judge(await(StrictHttpClient::forReadingDetail().get(ping)));
    else if (client == QLatin1String("sign-in"))
        judgeCall(outcomeOf(AuthRemoteDataSource().login(QStringLiteral("62812"), QStringLiteral("rahasia"))));
    else if (client == QLatin1String("verification"))
        judgeCall(outcomeOf(WaVerifyApi().start(QStringLiteral("62812"), WaVerifyPurpose::Register, QStringLiteral("Ani"))));
    else
        judgeCall(outcomeOf(AuthRemoteDataSource().deleteAccount(QStringLiteral("T"), QStringLiteral("pw"))));
    // The source is set for the whole process. It is cleared before the checks because a failed
    // check returns at once and would leave it in place for later rows.
    AppVersionService::setPackageInfoSourceForTesting({});

    QVERIFY2(ok == rightPin, qPrintable(failure));
    // With a wrong pin not one byte of the request (password included) left.
    QCOMPARE(server.requests().size(), rightPin ? 1 : 0);
}

void TestApiClient::picturesLoadedByTheScreensArePinned_data()
{
    QTest::addColumn<bool>("rightPin");
    QTest::newRow("right pin") << true;
    QTest::newRow("wrong pin") << false;
}

// Pictures go through a QNetworkAccessManager from the factory and not through an HttpClient, so
// the pins have to hold on this path as well.
void TestApiClient::picturesLoadedByTheScreensArePinned()
{
    QFETCH(bool, rightPin);

    LoopbackServer server(LoopbackServer::Transport::Tls);
    QVERIFY2(server.isListening(), qPrintable(server.errorString()));
    server.on("GET", QStringLiteral("/u/9.png"), 200, QByteArray("PNG"), { { "Content-Type", "image/png" } });
    const QString pin = rightPin ? QString::fromLatin1(server.certificateSha256Base64())
                                 : QString::fromLatin1(TestCertificate::generate().sha256Base64());
    configure(server.baseUrl().toString(), pin);
    if (!rightPin)
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^\\[SSL\\] PINNING FAILED for 127.0.0.1:")));

    // The manager the QML engine gets for its pictures.
    PinnedNetworkAccessFactory factory;
    // Created without a parent, so the pointer here owns the manager. The reply is declared after
    // it and therefore destroyed first, before the manager could delete it as its child.
    std::unique_ptr<QNetworkAccessManager> manager(factory.create(nullptr));
    std::unique_ptr<QNetworkReply> reply(manager->get(QNetworkRequest(server.url(QStringLiteral("/u/9.png")))));
    QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), 15000);

    // Compares two truth values: with the right pin there must be no error, with the wrong one
    // there must be some error.
    QCOMPARE(reply->error() == QNetworkReply::NoError, rightPin);
    QCOMPARE(server.requests().size(), rightPin ? 1 : 0);
    if (rightPin)
        QCOMPARE(reply->readAll(), QByteArray("PNG"));
}

// Uses one server twice, first without pins and then with two that do not match. Only the pins
// change in between, so they alone can explain the refusal.
void TestApiClient::trustedButUnpinnedCertificateIsRefused()
{
    LoopbackServer server(LoopbackServer::Transport::Tls);
    QVERIFY2(server.isListening(), qPrintable(server.errorString()));
    server.on("GET", QStringLiteral("/ping"), 200, QJsonObject { { "pong", true } });

    // Make the platform trust the server, as it would trust a certificate
    // issued by a public authority.
    QSslConfiguration trusting = QSslConfiguration::defaultConfiguration();
    trusting.addCaCertificate(server.certificate());
    QSslConfiguration::setDefaultConfiguration(trusting);

    // Without pins, the certificate passes the usual verification...
    configure(server.baseUrl().toString());
    // Shows that the added authority works. Without this step the refusal below could just as well
    // come from an untrusted certificate.
    QVERIFY(await(ScreenHttpClient().get(QStringLiteral("/ping"))).isReply());

    const QString pinA = QString::fromLatin1(TestCertificate::generate().sha256Base64());
    const QString pinB = QString::fromLatin1(TestCertificate::generate().sha256Base64());
    configure(server.baseUrl().toString(), pinA + QLatin1Char(',') + pinB);

    // ...pinned, it is refused, and the refusal says why.
    const QString expected = QStringLiteral("[SSL] PINNING FAILED for 127.0.0.1:%1 (cert sha256=%2, expected: [%3, %4])")
                                 .arg(server.port())
                                 .arg(QString::fromLatin1(server.certificateSha256Base64()), pinA, pinB);
    // A plain string, unlike a pattern, must match the whole message: the port, the digest the
    // server presented, and both configured pins in their configured order.
    QTest::ignoreMessage(QtDebugMsg, qPrintable(expected));
    const HttpResult result = await(ApiClientProvider::shared().get(QStringLiteral("/ping")));
    QVERIFY(result.isError());
    QCOMPARE(result.error().kind(), HttpError::Kind::BadCertificate);
    QCOMPARE(server.requests().size(), 1); // only the request made without pins got through
}

// No pins and no added authority: the self-signed certificate meets the ordinary verification and
// fails it. An empty pin list therefore must not mean that any certificate will do. The handshake
// breaks off before the request, so the server records none.
void TestApiClient::withoutPinsThePlatformDecides()
{
    LoopbackServer server(LoopbackServer::Transport::Tls);
    QVERIFY2(server.isListening(), qPrintable(server.errorString()));
    server.on("GET", QStringLiteral("/ping"), 200, QJsonObject());
    configure(server.baseUrl().toString(), QString());

    const HttpResult result = await(ApiClientProvider::shared().get(QStringLiteral("/ping")));
    QVERIFY(result.isError());
    QCOMPARE(result.error().kind(), HttpError::Kind::BadCertificate);
    QVERIFY(server.requests().isEmpty());
}

// The class with Q_OBJECT is declared in this source file, so the generated code has to be
// included below it; without that the build fails at link time.
QTEST_MAIN(TestApiClient)
#include "tst_api_client.moc"
