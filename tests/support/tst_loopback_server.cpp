/*
 * Tests the loopback servers with a real QNetworkAccessManager over 127.0.0.1. A test function
 * builds its own server, scripts it and sends requests through the shared m_client, with finish()
 * to wait for a reply and take it into ownership. The first tests cover scripted, queued and
 * computed replies and the record kept of the requests, the next ones delayed replies, and the
 * last two TLS trust and a server that stalls. init() runs before each function and each data row,
 * so no connection or warning setting carries over.
 */
#include "LoopbackServer.h"
#include "StallingServer.h"
#include "TestCertificate.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSslConfiguration>
#include <QTest>

#include <memory>

// Registers LoopbackReply as a metatype, for its use as a test data column through addColumn and
// QFETCH.
Q_DECLARE_METATYPE(LoopbackReply)

namespace {

using ReplyPtr = std::unique_ptr<QNetworkReply>;

// Generous: the wait ends as soon as the reply finishes.
constexpr int kWaitMs = 15000;

// Takes ownership of the reply and returns it once finished. After kWaitMs without a finish it
// returns the reply all the same, so callers where that matters check isFinished() themselves.
ReplyPtr finish(QNetworkReply *reply)
{
    // A reply that already finished will not emit the signal again, and waiting for it would use
    // up the whole 15 seconds.
    if (!reply->isFinished()) {
        QSignalSpy finished(reply, &QNetworkReply::finished);
        finished.wait(kWaitMs);
    }
    return ReplyPtr(reply);
}

int statusOf(const ReplyPtr &reply)
{
    // Gives 0 when no status line arrived, since the attribute is then an invalid QVariant.
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

} // namespace

class TestLoopbackServer : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void scriptedReplyReachesClient_data();
    void scriptedReplyReachesClient();
    void laterScriptsAndQueuesTakePrecedence();
    void handlerKeepsStateAcrossRequests();
    void recordsEveryRequest();

    void delayedReplyDoesNotBlockOtherRequests();
    void delayedReplyToDepartedClientIsDropped();

    void tlsTrustDecidesHandshake_data();
    void tlsTrustDecidesHandshake();

    void stallingServerNeverCompletes_data();
    void stallingServerNeverCompletes();

private:
    QNetworkAccessManager m_client;
};

void TestLoopbackServer::init()
{
    // Qt clears this after a test function, so it is set anew here; a warning announced with
    // ignoreMessage() is exempt.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    // m_client outlives the servers of the single tests; a kept-alive connection to one already
    // destroyed must not be picked up by the next.
    m_client.clearConnectionCache();
}

void TestLoopbackServer::scriptedReplyReachesClient_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<LoopbackReply>("script");
    QTest::addColumn<int>("expectedStatus");
    QTest::addColumn<QByteArray>("expectedBody");
    QTest::addColumn<QByteArray>("expectedContentType");
    QTest::addColumn<QString>("expectedWarning");

    QTest::newRow("text with own headers")
            << QByteArray("GET")
            << LoopbackReply { 200, "halo", { { "Content-Type", "text/plain" }, { "X-Trace", "abc" } } }
            << 200 << QByteArray("halo") << QByteArray("text/plain") << QString();
    // The empty expected type stands for a reply without Content-Type: rawHeader() returns an
    // empty array for a missing field.
    QTest::newRow("created, empty body")
            << QByteArray("POST") << LoopbackReply { 201, {}, {} }
            << 201 << QByteArray() << QByteArray() << QString();
    QTest::newRow("validation error as json")
            << QByteArray("PUT")
            << LoopbackReply::json(422, QJsonObject { { "message", "Nama wajib diisi." } })
            << 422 << QByteArray(R"({"message":"Nama wajib diisi."})")
            << QByteArray("application/json") << QString();
    // The name is scripted in lower case and still has to win over the application/json that
    // json() sets by itself, as in the row above.
    QTest::newRow("json keeps an explicit content type")
            << QByteArray("GET")
            << LoopbackReply::json(200, QJsonArray { 1, 2 }, { { "content-type", "application/vnd.api+json" } })
            << 200 << QByteArray("[1,2]") << QByteArray("application/vnd.api+json") << QString();
    QTest::newRow("server error")
            << QByteArray("DELETE") << LoopbackReply { 503, "down", {} }
            << 503 << QByteArray("down") << QByteArray() << QString();
    // The script's status and body are both given up: 419 and "expired" reach the client as 500
    // and "unsendable status", with a warning on the server side.
    QTest::newRow("status QHttpServer cannot send")
            << QByteArray("GET") << LoopbackReply { 419, "expired", {} }
            << 500 << QByteArray("unsendable status") << QByteArray()
            << QStringLiteral("cannot send status 419");
}

void TestLoopbackServer::scriptedReplyReachesClient()
{
    QFETCH(QByteArray, method);
    QFETCH(LoopbackReply, script);
    QFETCH(int, expectedStatus);
    QFETCH(QByteArray, expectedBody);
    QFETCH(QByteArray, expectedContentType);
    QFETCH(QString, expectedWarning);

    LoopbackServer server;
    QVERIFY2(server.isListening(), qPrintable(server.errorString()));
    QCOMPARE(server.baseUrl(), QUrl(QStringLiteral("http://127.0.0.1:%1").arg(server.port())));
    server.on(method, QStringLiteral("/api/v1/thing"), script);

    // Has to come before the request, because init() makes an unannounced warning fatal. It works
    // the other way too: QTest fails the test if the announced message never appears.
    if (!expectedWarning.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(expectedWarning)));

    QNetworkRequest request(server.url(QStringLiteral("/api/v1/thing")));
    // A custom request takes the verb from the data row, so the same code serves GET, POST, PUT
    // and DELETE; the "{}" is sent with each of them.
    const ReplyPtr reply = finish(m_client.sendCustomRequest(request, method, QByteArray("{}")));

    QVERIFY(reply->isFinished());
    QCOMPARE(statusOf(reply), expectedStatus);
    QCOMPARE(reply->readAll(), expectedBody);
    QCOMPARE(reply->rawHeader("Content-Type"), expectedContentType);
    for (const auto &[name, value] : script.headers) {
        if (name.compare("content-type", Qt::CaseInsensitive) != 0)
            QCOMPARE(reply->rawHeader(name), value);
    }
}

void TestLoopbackServer::laterScriptsAndQueuesTakePrecedence()
{
    LoopbackServer server;
    QVERIFY2(server.isListening(), qPrintable(server.errorString()));
    const QString path = QStringLiteral("/items");
    // The second on() for the same method and path replaces the first, and queued replies are
    // served before either: the requests below see 201, 202, then 200 twice.
    server.on("GET", path, 200, QByteArray("first"));
    server.on("GET", path, 200, QJsonObject { { "which", "second" } });
    server.enqueue("GET", path, { 201, "queued 1", {} });
    server.enqueue("GET", path, { 202, "queued 2", {} });

    const auto get = [&](const QString &pathAndQuery) {
        return finish(m_client.get(QNetworkRequest(server.url(pathAndQuery))));
    };

    const ReplyPtr first = get(path);
    QCOMPARE(statusOf(first), 201);
    QCOMPARE(first->readAll(), QByteArray("queued 1"));
    // The query string takes no part in the match, so this request uses up the second queued
    // reply.
    const ReplyPtr second = get(path + QStringLiteral("?page=2"));
    QCOMPARE(statusOf(second), 202);
    QCOMPARE(second->readAll(), QByteArray("queued 2"));
    // Asked twice because a scripted reply, unlike a queued one, is not used up by answering.
    for (int i = 0; i < 2; ++i) {
        const ReplyPtr scripted = get(path);
        QCOMPARE(statusOf(scripted), 200);
        QCOMPARE(scripted->readAll(), QByteArray(R"({"which":"second"})"));
        QCOMPARE(scripted->rawHeader("Content-Type"), QByteArray("application/json"));
    }

    // Method and path both take part in the match.
    const ReplyPtr otherMethod = finish(m_client.post(QNetworkRequest(server.url(path)), QByteArray()));
    QCOMPARE(statusOf(otherMethod), 404);
    QCOMPARE(QJsonDocument::fromJson(otherMethod->readAll()).object().value("message").toString(),
             QStringLiteral("not scripted"));
    // The path is matched whole: a script for /items does not cover /items/1.
    QCOMPARE(statusOf(get(path + QStringLiteral("/1"))), 404);

    server.clearScripts();
    QCOMPARE(statusOf(get(path)), 404);
}

void TestLoopbackServer::handlerKeepsStateAcrossRequests()
{
    LoopbackServer server;
    QVERIFY2(server.isListening(), qPrintable(server.errorString()));
    int calls = 0;
    // The handler runs per request and refers to the local counter, so the answer can depend on
    // the calls before it: 201 on the first, 409 afterwards.
    server.on("POST", QStringLiteral("/echo"), [&calls](const RecordedRequest &request) {
        ++calls;
        const QString name = request.json().toObject().value("name").toString();
        return LoopbackReply::json(calls == 1 ? 201 : 409,
                                   QJsonObject { { "name", name }, { "call", calls } });
    });

    QNetworkRequest request(server.url(QStringLiteral("/echo")));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    const ReplyPtr first = finish(m_client.post(request, QByteArray(R"({"name":"Yohanes"})")));
    const ReplyPtr second = finish(m_client.post(request, QByteArray(R"({"name":"Markus"})")));

    QCOMPARE(statusOf(first), 201);
    // QJsonObject keeps its keys sorted, so "call" precedes "name" though it was inserted second.
    QCOMPARE(first->readAll(), QByteArray(R"({"call":1,"name":"Yohanes"})"));
    QCOMPARE(statusOf(second), 409);
    QCOMPARE(second->readAll(), QByteArray(R"({"call":2,"name":"Markus"})"));
}

void TestLoopbackServer::recordsEveryRequest()
{
    LoopbackServer server;
    QVERIFY2(server.isListening(), qPrintable(server.errorString()));
    server.on("GET", QStringLiteral("/other"), 204, QByteArray());
    QSignalSpy received(&server, &LoopbackServer::requestReceived);

    QNetworkRequest post(server.url(QStringLiteral("/api/v1/notes?page=2&sort=name")));
    post.setRawHeader("Authorization", "Bearer abc123");
    post.setRawHeader("X-Client-Version", "1.4.0");
    post.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    const QByteArray body = R"({"text":"Kejadian 1:1","verse":1})";
    // Unscripted: recorded all the same.
    QCOMPARE(statusOf(finish(m_client.post(post, body))), 404);
    QCOMPARE(statusOf(finish(m_client.get(QNetworkRequest(server.url(QStringLiteral("/other?x=1")))))), 204);

    QCOMPARE(received.count(), 2);
    const QList<RecordedRequest> all = server.requests();
    QCOMPARE(all.size(), 2);

    const RecordedRequest &first = all.at(0);
    QCOMPARE(first.method, QByteArray("POST"));
    QCOMPARE(first.path, QStringLiteral("/api/v1/notes"));
    QCOMPARE(first.query.queryItemValue(QStringLiteral("page")), QStringLiteral("2"));
    QCOMPARE(first.query.queryItemValue(QStringLiteral("sort")), QStringLiteral("name"));
    QCOMPARE(first.headers.value("authorization"), QByteArray("Bearer abc123"));
    QCOMPARE(first.headers.value("x-client-version"), QByteArray("1.4.0"));
    QCOMPARE(first.header("Content-Type"), QByteArray("application/json"));
    for (const QByteArray &name : first.headers.keys())
        QCOMPARE(name, name.toLower());
    QCOMPARE(first.body, body);
    QCOMPARE(first.json().toObject().value("text").toString(), QStringLiteral("Kejadian 1:1"));

    const RecordedRequest signalled = received.at(0).at(0).value<RecordedRequest>();
    QCOMPARE(signalled.path, first.path);
    QCOMPARE(signalled.body, first.body);

    const QList<RecordedRequest> other = server.requestsTo(QStringLiteral("/other"));
    QCOMPARE(other.size(), 1);
    QCOMPARE(other.at(0).method, QByteArray("GET"));
    // A GET without a body: an empty byte array is no JSON document, so json() reports undefined.
    QVERIFY(other.at(0).json().isUndefined());

    server.clearRequests();
    QVERIFY(server.requests().isEmpty());
}

void TestLoopbackServer::delayedReplyDoesNotBlockOtherRequests()
{
    LoopbackServer server;
    QVERIFY2(server.isListening(), qPrintable(server.errorString()));
    server.on("GET", QStringLiteral("/slow"), 200, QByteArray("lambat"), {}, 2000);
    server.on("GET", QStringLiteral("/fast"), 200, QByteArray("cepat"));

    QSignalSpy received(&server, &LoopbackServer::requestReceived);
    QNetworkReply *slow = m_client.get(QNetworkRequest(server.url(QStringLiteral("/slow"))));
    // Owns the reply while the checks below may leave the function early.
    ReplyPtr slowOwner(slow);
    // The request for /slow must have reached the server first, otherwise /fast could win merely
    // by being sent ahead.
    QVERIFY(received.wait(kWaitMs));

    const ReplyPtr fast = finish(m_client.get(QNetworkRequest(server.url(QStringLiteral("/fast")))));
    QCOMPARE(fast->readAll(), QByteArray("cepat"));
    QVERIFY2(!slow->isFinished(), "the delayed reply came before the undelayed one");

    // finish() takes ownership itself, so the pointer is given up first to avoid deleting the
    // reply twice.
    slowOwner.release();
    const ReplyPtr slowDone = finish(slow);
    QVERIFY(slowDone->isFinished());
    QCOMPARE(slowDone->error(), QNetworkReply::NoError);
    QCOMPARE(slowDone->readAll(), QByteArray("lambat"));
}

void TestLoopbackServer::delayedReplyToDepartedClientIsDropped()
{
    LoopbackServer server;
    QVERIFY2(server.isListening(), qPrintable(server.errorString()));
    // The 200 ms delay runs out while the client still waits for the 800 ms one, so the moment of
    // answering the aborted request falls within this test.
    server.on("GET", QStringLiteral("/slow"), 200, QByteArray("lambat"), {}, 200);
    server.on("GET", QStringLiteral("/slower"), 200, QByteArray("masih hidup"), {}, 800);

    QSignalSpy received(&server, &LoopbackServer::requestReceived);
    const ReplyPtr abandoned(m_client.get(QNetworkRequest(server.url(QStringLiteral("/slow")))));
    QVERIFY(received.wait(kWaitMs));
    // Aborted only once the server has signalled the request, so that a delayed reply is really
    // pending.
    abandoned->abort();

    // Its timer fires before this one's; the server must survive writing nowhere.
    const ReplyPtr later = finish(m_client.get(QNetworkRequest(server.url(QStringLiteral("/slower")))));
    QCOMPARE(later->error(), QNetworkReply::NoError);
    QCOMPARE(later->readAll(), QByteArray("masih hidup"));
}

void TestLoopbackServer::tlsTrustDecidesHandshake_data()
{
    QTest::addColumn<QString>("trust");
    QTest::addColumn<bool>("connects");

    QTest::newRow("client trusts the server's certificate") << QStringLiteral("server") << true;
    QTest::newRow("client trusts another self-signed certificate") << QStringLiteral("other") << false;
    QTest::newRow("client trusts only system authorities") << QStringLiteral("system") << false;
}

void TestLoopbackServer::tlsTrustDecidesHandshake()
{
    QFETCH(QString, trust);
    QFETCH(bool, connects);

    LoopbackServer server(LoopbackServer::Transport::Tls);
    QVERIFY2(server.isListening(), qPrintable(server.errorString()));
    QVERIFY(server.isTls());
    QCOMPARE(server.baseUrl().scheme(), QStringLiteral("https"));
    server.on("GET", QStringLiteral("/secure"), 200, QByteArray("rahasia"));

    QNetworkRequest request(server.url(QStringLiteral("/secure")));
    // The "system" row leaves this default configuration as it is.
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    if (trust == QLatin1String("server")) {
        // Replaces the list of authorities, so that this certificate is the only trusted one;
        // being self-signed, it is its own issuer.
        tls.setCaCertificates({ server.certificate() });
    } else if (trust == QLatin1String("other")) {
        const TestCertificate other = TestCertificate::generate();
        QVERIFY2(other.isValid(), qPrintable(other.errorString()));
        QVERIFY(other.sha256Base64() != server.certificateSha256Base64());
        tls.setCaCertificates({ other.certificate() });
    }
    request.setSslConfiguration(tls);

    const ReplyPtr reply = finish(m_client.get(request));
    QVERIFY(reply->isFinished());
    if (!connects) {
        QCOMPARE(reply->error(), QNetworkReply::SslHandshakeFailedError);
        // The handshake ends before any HTTP is sent, so the server has nothing to record.
        QVERIFY(server.requests().isEmpty());
        return;
    }

    QCOMPARE(reply->error(), QNetworkReply::NoError);
    QCOMPARE(reply->readAll(), QByteArray("rahasia"));
    // What a pinning client computes from the certificate it was shown.
    const QSslCertificate seen = reply->sslConfiguration().peerCertificate();
    QCOMPARE(seen, server.certificate());
    QCOMPARE(QCryptographicHash::hash(seen.toDer(), QCryptographicHash::Sha256).toBase64(),
             server.certificateSha256Base64());
    // SHA-256 gives 32 bytes, which base64 pads to 11 groups of 4 characters: 44.
    QCOMPARE(server.certificateSha256Base64().size(), 44);
}

void TestLoopbackServer::stallingServerNeverCompletes_data()
{
    QTest::addColumn<StallingServer::Mode>("mode");
    QTest::newRow("silent") << StallingServer::Mode::Silent;
    QTest::newRow("headers only") << StallingServer::Mode::HeadersOnly;
}

void TestLoopbackServer::stallingServerNeverCompletes()
{
    QFETCH(StallingServer::Mode, mode);

    StallingServer server(mode);
    QVERIFY(server.isListening());
    QSignalSpy headersSent(&server, &StallingServer::headersSent);

    QNetworkRequest request(server.url(QStringLiteral("/api/v1/health")));
    // Aborts the transfer after 300 ms without bytes moving, which the reply reports as
    // OperationCanceledError. That is far below kWaitMs, so finish() sees the reply end by itself.
    request.setTransferTimeout(300);
    const ReplyPtr reply = finish(m_client.get(request));

    QVERIFY(reply->isFinished());
    QCOMPARE(reply->error(), QNetworkReply::OperationCanceledError);
    QCOMPARE(server.connectionCount(), 1);
    // The two modes stall at different points: Silent before a status line, HeadersOnly after 1 of
    // the 1000 announced body bytes.
    QCOMPARE(headersSent.count(), mode == StallingServer::Mode::HeadersOnly ? 1 : 0);
}

QTEST_MAIN(TestLoopbackServer)
#include "tst_loopback_server.moc"
