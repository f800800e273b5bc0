/*
 * Exercises the HTTP clients over plain loopback connections: which statuses count as replies,
 * which headers and bytes go out, and how time-outs, size limits, uploads and downloads end. Most
 * tests script the server from init(), await one call and then check both the result and the
 * request the server recorded. Where the timing or the size of the body matters, the test starts a
 * server of its own, such as the two defined here, and passes its full address in place of a path.
 * AppEnv's base URL and the time-out scale are shared by the whole process, so cleanup() resets
 * them after every row.
 */
#include "InMemorySecureStorage.h"
#include "LoopbackServer.h"
#include "StallingServer.h"

#include "core/config/AppEnv.h"
#include "core/network/ApiClientProvider.h"
#include "core/network/DataSourceHttpClient.h"
#include "core/network/ScreenHttpClient.h"
#include "core/network/StrictHttpClient.h"
#include "core/utils/AppScope.h"

#include <Engine.h>

#include <QCoroTask>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QPointer>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace std::chrono_literals;

namespace {

/// Answers every request with a body that arrives in small pieces, one per
/// interval, or stops half-way and closes the connection.
class TrickleServer : public QObject
{
public:
    // With cutHalfWay the answer still declares its full length but ends after half the pieces,
    // which makes the loss visible to the client.
    TrickleServer(int pieces, int intervalMs, bool cutHalfWay = false)
        : m_pieces(pieces)
        , m_intervalMs(intervalMs)
        , m_cut(cutHalfWay)
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            // One newConnection signal may stand for several waiting connections, so the queue is
            // emptied each time.
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                socket->setParent(this);
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
                    // The request is read and thrown away; its path and headers play no part in
                    // the answer. readyRead can fire more than once for one request, and the
                    // property keeps a second firing from starting a second answer on the same
                    // connection.
                    socket->readAll();
                    if (!socket->property("answered").toBool()) {
                        socket->setProperty("answered", true);
                        answer(socket);
                    }
                });
            }
        });
        // Port 0 lets the system pick a free port, which url() then reads back, so test programs
        // running side by side do not collide.
        m_server.listen(QHostAddress::LocalHost, 0);
    }

    QString url(const QString &path) const { return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path); }
    // What a client must end up with when the answer is not cut: ten pieces, for instance, make
    // 640 bytes.
    QByteArray body() const { return QByteArray(m_pieces * kPiece, 'x'); }

private:
    static constexpr int kPiece = 64;

    // Sends the headers at once and leaves the body to a timer, so the first piece follows one
    // interval later. The connection stays open after the last piece; the declared length tells
    // the client that the body is complete.
    void answer(QTcpSocket *socket)
    {
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: "
                      + QByteArray::number(m_pieces * kPiece) + "\r\n\r\n");
        // The timer is a child of the socket, so it stops and goes away with the connection.
        auto *timer = new QTimer(socket);
        // The count has to survive this function and be shared by all ticks, hence on the heap and
        // owned by the handler.
        auto sent = std::make_shared<int>(0);
        QPointer<QTcpSocket> guard(socket);
        connect(timer, &QTimer::timeout, socket, [this, guard, timer, sent] {
            if (!guard)
                return;
            // Tested before writing: with ten pieces, five go out on the first five ticks and the
            // sixth tick closes the connection, leaving 320 of the 640 declared bytes delivered.
            // disconnectFromHost() lets data still waiting go out first.
            if (m_cut && *sent == m_pieces / 2) {
                timer->stop();
                guard->disconnectFromHost();
                return;
            }
            guard->write(QByteArray(kPiece, 'x'));
            if (++*sent == m_pieces)
                timer->stop();
        });
        timer->start(m_intervalMs);
    }

    QTcpServer m_server;
    int m_pieces;
    int m_intervalMs;
    bool m_cut;
};

/// Answers every request with `total` bytes of filler, written as fast as
/// the client takes them, with or without declaring the length (without,
/// the body ends when the connection closes).
class FloodServer : public QObject
{
public:
    // Meant for bodies of many megabytes, which are produced piece by piece and not built in
    // memory first.
    FloodServer(qint64 total, bool declareLength)
        : m_total(total)
        , m_declare(declareLength)
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                socket->setParent(this);
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
                    socket->readAll();
                    // The first data of a request triggers the answer; anything later on the same
                    // connection is read and ignored.
                    if (socket->property("answered").toBool())
                        return;
                    socket->setProperty("answered", true);
                    // With no Content-Length the closing of the connection is the only mark of the
                    // body's end, so the header announces it.
                    QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n";
                    if (m_declare)
                        head += "Content-Length: " + QByteArray::number(m_total) + "\r\n";
                    socket->write(head + "\r\n");
                    auto sent = std::make_shared<qint64>(0);
                    // Tops the socket up while less than 1 MiB (four pieces) is waiting to be
                    // sent. Each bytesWritten signal calls it again, so the client's reading speed
                    // sets the pace.
                    auto more = [this, socket, sent] {
                        while (*sent < m_total && socket->bytesToWrite() < kPiece * 4) {
                            // The last piece may be shorter. For a total of 32 MiB plus one byte,
                            // 128 full pieces go out and then a single byte.
                            const qint64 piece = std::min<qint64>(kPiece, m_total - *sent);
                            socket->write(QByteArray(piece, 'x'));
                            *sent += piece;
                        }
                        // Closes only when all of the body has been handed over and nothing is
                        // left waiting, so the end the client sees is the true end.
                        if (*sent >= m_total && socket->bytesToWrite() == 0)
                            socket->disconnectFromHost();
                    };
                    connect(socket, &QTcpSocket::bytesWritten, socket, more);
                    more();
                });
            }
        });
        m_server.listen(QHostAddress::LocalHost, 0);
    }

    QString url(const QString &path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
    }

private:
    static constexpr qint64 kPiece = 256 * 1024;

    QTcpServer m_server;
    qint64 m_total;
    bool m_declare;
};

// Lets the system assign a free port and gives it up again, so that a connection to the returned
// number is refused at once and does not have to time out.
quint16 closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

// Runs an event loop until the task has finished. The servers in this program live on the same
// thread and could not answer if the test simply blocked.
HttpResult await(QCoro::Task<HttpResult> task)
{
    return QCoro::waitFor(std::move(task));
}

} // namespace

/// The HTTP layer: status rules of the four configurations, headers of the
/// named variants, time-outs, uploads and downloads.
class TestHttpClient : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void statusRules_data();
    void statusRules();
    void variantHeaders_data();
    void variantHeaders();
    void requestHeadersReplaceDefaultsWhateverTheirCase();
    void jsonBodiesKeepTheirKeyOrder_data();
    void jsonBodiesKeepTheirKeyOrder();
    void oversizedReplies_data();
    void oversizedReplies();
    void timeouts_data();
    void timeouts();
    void steadySlowBodyIsNotATimeout();
    void downloadStreamsToAFile();
    void failedDownloadLeavesNoFile_data();
    void failedDownloadLeavesNoFile();
    void multipartUpload();
    void fileNamesStayInsideTheirParameter_data();
    void fileNamesStayInsideTheirParameter();
    void requestOutlivesItsClient();

private:
    void useBaseUrl(const QString &url);

    std::unique_ptr<Engine> m_engine;
    std::unique_ptr<AppScope> m_scope;
    std::unique_ptr<InMemorySecureStorage> m_storage;
    std::unique_ptr<LoopbackServer> m_server;
};

// Builds everything anew for each row. If the listening check fails, Qt Test skips the test
// function for that row.
void TestHttpClient::init()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    m_engine = std::make_unique<Engine>(EngineProject(QStringLiteral("data")));
    m_scope = std::make_unique<AppScope>(m_engine.get());
    m_storage = std::make_unique<InMemorySecureStorage>(m_engine.get());
    m_server = std::make_unique<LoopbackServer>();
    QVERIFY(m_server->isListening());
    useBaseUrl(m_server->baseUrl().toString());
}

void TestHttpClient::cleanup()
{
    // failedDownloadLeavesNoFile() shortens all time-outs and may leave early on a failed check.
    // Resetting the scale here, and not there, keeps it from reaching the next row.
    HttpClient::setTimeoutScaleForTesting(1.0);
    m_server.reset();
    m_storage.reset();
    m_scope.reset();
    m_engine.reset();
    AppEnv::reset();
}

// Loads a text with the base URL alone, so no pins are configured in these tests. Calling it again
// moves later requests to another server.
void TestHttpClient::useBaseUrl(const QString &url)
{
    AppEnv::loadFromText(QStringLiteral("API_BASE_URL=") + url);
}

// The common rule: 200 is a reply, 500 an error, and a refused connection an error of its own
// kind. A 404 divides the configurations: three hand it to the caller as a reply, the strict one
// turns it into a status error.
void TestHttpClient::statusRules_data()
{
    QTest::addColumn<QString>("configuration");
    QTest::addColumn<int>("status"); // 0: nothing listens
    QTest::addColumn<bool>("isReply");
    QTest::addColumn<int>("errorKind");

    // Fills the column in rows that expect a reply; the test compares the kind only when it
    // expects an error.
    const int none = -1;
    const int badStatus = int(HttpError::Kind::BadStatus);
    const int noConnection = int(HttpError::Kind::NoConnection);
    const QStringList configurations { QStringLiteral("apiClientProvider"), QStringLiteral("ScreenHttpClient"),
                                       QStringLiteral("DataSourceHttpClient"), QStringLiteral("StrictHttpClient") };
    for (const QString &configuration : configurations) {
        const bool strict = configuration == QLatin1String("StrictHttpClient");
        const QByteArray name = configuration.toLatin1();
        QTest::newRow(name + " 200") << configuration << 200 << true << none;
        QTest::newRow(name + " 404") << configuration << 404 << !strict << (strict ? badStatus : none);
        QTest::newRow(name + " 500") << configuration << 500 << false << badStatus;
        QTest::newRow(name + " no connection") << configuration << 0 << false << noConnection;
    }
    // Shows that the strict rule accepts other success codes too, not just 200.
    QTest::newRow("StrictHttpClient 201") << "StrictHttpClient" << 201 << true << none;
}

// Runs one request through the configuration named in the row and checks whether it came back as a
// reply or as an error, and what the result still carries.
void TestHttpClient::statusRules()
{
    QFETCH(QString, configuration);
    QFETCH(int, status);
    QFETCH(bool, isReply);
    QFETCH(int, errorKind);

    const QJsonObject body { { "meta", QJsonObject { { "status", status }, { "message", "dari server" } } } };
    m_server->on("GET", QStringLiteral("/items"), status, body, { { "X-Trace", "t-1" } });
    // Replaces the address that init() configured, so the route scripted above is never reached in
    // these rows.
    if (status == 0)
        useBaseUrl(QStringLiteral("http://127.0.0.1:%1").arg(closedPort()));

    // Each branch awaits inside the lambda, so its temporary client is still alive while the
    // request runs.
    HttpResult result = [&] {
        if (configuration == QLatin1String("apiClientProvider"))
            return await(ApiClientProvider::shared().get(QStringLiteral("/items")));
        if (configuration == QLatin1String("ScreenHttpClient"))
            return await(ScreenHttpClient().get(QStringLiteral("/items")));
        if (configuration == QLatin1String("DataSourceHttpClient"))
            return await(DataSourceHttpClient().get(QStringLiteral("/items")));
        return await(StrictHttpClient::forReadingDetail().get(QStringLiteral("/items")));
    }();

    QCOMPARE(result.isReply(), isReply);
    if (!isReply)
        QCOMPARE(int(result.error().kind()), errorKind);
    if (status == 0) {
        // Without an answer from a server there is no status and no body to hand on, so the
        // pointer must be null.
        QVERIFY(!result.anyReply());
        return;
    }
    // A reply comes whole, also inside a status error.
    const HttpReply *reply = result.anyReply();
    QVERIFY(reply);
    QCOMPARE(reply->status, status);
    // Sent as "X-Trace" and looked up in lower case: the lookup must not depend on the spelling.
    QCOMPARE(reply->header("x-trace"), QByteArray("t-1"));
    QCOMPARE(reply->object(), body);
    QCOMPARE(reply->json.toObject().value("meta").toObject().value("message").toString(), QStringLiteral("dari server"));
}

// An empty value says that the client itself sets no such header. For Accept that is not the same
// as none being sent, as the check at the end of the test allows for.
void TestHttpClient::variantHeaders_data()
{
    QTest::addColumn<QString>("variant");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("accept");
    QTest::addColumn<QByteArray>("authorization");

    const QByteArray json("application/json");
    const QByteArray bearer("Bearer t0k3n");
    QTest::newRow("screen") << "screen" << json << json << QByteArray();
    QTest::newRow("data source") << "dataSource" << json << json << QByteArray();
    QTest::newRow("WhatsApp verification") << "waVerify" << json << json << QByteArray();
    QTest::newRow("feedback") << "feedback" << QByteArray() << json << QByteArray();
    QTest::newRow("system parameters") << "systemParameters" << QByteArray() << json << QByteArray();
    QTest::newRow("device activity view") << "withBearer" << QByteArray() << json << bearer;
    QTest::newRow("reading menu") << "readingMenu" << QByteArray() << QByteArray() << QByteArray();
    QTest::newRow("reading detail") << "readingDetail" << QByteArray() << QByteArray() << QByteArray();
    QTest::newRow("heartbeat") << "deviceActivity" << QByteArray() << json << bearer;
    QTest::newRow("revocation") << "revocation" << json << json << bearer;
    QTest::newRow("tutorial download") << "tutorial" << QByteArray() << json << QByteArray();
}

void TestHttpClient::variantHeaders()
{
    QFETCH(QString, variant);
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, accept);
    QFETCH(QByteArray, authorization);

    m_server->on("GET", QStringLiteral("/echo"), 200, QJsonObject());
    const QString token = QStringLiteral("t0k3n");
    // Not const and captured by reference below, because the reading menu row has to turn it into
    // a full address.
    QString path = QStringLiteral("/echo");
    // The return type is spelled out because the branches return different client types, which one
    // lambda could not deduce. Each is converted to HttpClient, so the headers of a variant must
    // survive that conversion.
    const HttpClient client = [&]() -> HttpClient {
        if (variant == QLatin1String("screen"))
            return ScreenHttpClient();
        if (variant == QLatin1String("dataSource"))
            return DataSourceHttpClient();
        if (variant == QLatin1String("waVerify"))
            return ScreenHttpClient::forWaVerify();
        if (variant == QLatin1String("feedback"))
            return ScreenHttpClient::forFeedback();
        if (variant == QLatin1String("systemParameters"))
            return ScreenHttpClient::forSystemParameters();
        if (variant == QLatin1String("withBearer"))
            return ScreenHttpClient::withBearerToken(token);
        if (variant == QLatin1String("readingMenu")) {
            // No base URL: the request names the whole address.
            path = AppEnv::apiBaseUrl() + path;
            return StrictHttpClient::forReadingMenu();
        }
        if (variant == QLatin1String("readingDetail"))
            return StrictHttpClient::forReadingDetail();
        if (variant == QLatin1String("deviceActivity"))
            return StrictHttpClient::forDeviceActivity(token);
        if (variant == QLatin1String("revocation"))
            return StrictHttpClient::forSessionRevocation(token);
        return StrictHttpClient::forTutorialDownload();
    }();

    const HttpResult result = await(client.get(path));
    QVERIFY2(result.isReply(), qPrintable(result.isError() ? result.error().toString() : QString()));
    // Exactly one request, so the one examined next is certainly the one under test.
    QCOMPARE(m_server->requests().size(), 1);
    const RecordedRequest request = m_server->requests().first();
    QCOMPARE(request.header("Content-Type"), contentType);
    QCOMPARE(request.header("Authorization"), authorization);
    // The network layer adds an "Accept" of its own when none is set.
    if (!accept.isEmpty())
        QCOMPARE(request.header("Accept"), accept);
    else
        QVERIFY(request.header("Accept") != QByteArray("application/json"));
}

// The caller's "accept" is in lower case and must replace the default "Accept", not travel beside
// it. Content-Type is not named by the caller and keeps its default; X-Extra has no default and is
// simply added.
void TestHttpClient::requestHeadersReplaceDefaultsWhateverTheirCase()
{
    m_server->on("POST", QStringLiteral("/notes"), 201, QJsonObject());
    ScreenHttpClient client;
    const HttpResult result = await(client.post(QStringLiteral("/notes"), { { "text", "Mazmur 23" } },
                                                 { { "accept", "text/plain" }, { "X-Extra", "1" } }));
    QVERIFY(result.isReply());
    const RecordedRequest request = m_server->requests().first();
    QCOMPARE(request.header("Accept"), QByteArray("text/plain"));
    QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
    QCOMPARE(request.header("X-Extra"), QByteArray("1"));
    QCOMPARE(request.body, QByteArray(R"({"text":"Mazmur 23"})"));
}

// QJsonObject keeps its keys sorted, so a body built on it would put "password" before "phone".
// These rows fix the exact bytes, in the order in which the keys were set.
void TestHttpClient::jsonBodiesKeepTheirKeyOrder_data()
{
    QTest::addColumn<QString>("shape");
    QTest::addColumn<QByteArray>("sent"); // the exact bytes on the wire; empty: no body

    QTest::newRow("documented order, not sorted") << "sign-in" << QByteArray(R"({"phone":"0812","password":"rahasia"})");
    QTest::newRow("nested object keeps its order too")
        << "nested" << QByteArray(R"({"purpose":"login","device":{"install_id":"ab","app_version":"1.4.0","app_build":"22"}})");
    // The quotes and the backslash are escaped, the accented letter is sent as plain UTF-8, and 12
    // is written without a decimal point.
    QTest::newRow("every kind of value")
        << "values"
        << QByteArray(R"({"text":"\"Ani\" \\ é","whole":12,"fraction":1.5,"yes":true,"nothing":null,"list":[1,"a"]})");
    // The body starts as phone 1, code 1, and phone is then set to 2. The value changes in place;
    // the key neither moves to the end nor appears twice.
    QTest::newRow("a key set again keeps its first place") << "replaced" << QByteArray(R"({"phone":"2","code":"1"})");
    QTest::newRow("empty object") << "empty" << QByteArray("{}");
    QTest::newRow("no body") << "none" << QByteArray();
}

// Builds the body in the way its row names, then compares it twice: as serialised, and as received
// by the server.
void TestHttpClient::jsonBodiesKeepTheirKeyOrder()
{
    QFETCH(QString, shape);
    QFETCH(QByteArray, sent);

    // Left as it is for the "none" row. A default body serialises to nothing at all, whereas
    // JsonBody::object() gives "{}".
    JsonBody body;
    if (shape == QLatin1String("sign-in")) {
        body = JsonBody { { "phone", "0812" }, { "password", "rahasia" } };
    } else if (shape == QLatin1String("nested")) {
        const JsonBody device { { "install_id", "ab" }, { "app_version", "1.4.0" }, { "app_build", "22" } };
        body.set(QStringLiteral("purpose"), QStringLiteral("login"));
        // A nested JsonBody is passed as the value, not a QJsonObject, which would sort the keys
        // of the inner object.
        body.set(QStringLiteral("device"), device);
    } else if (shape == QLatin1String("values")) {
        body = JsonBody { { "text", QString::fromUtf8("\"Ani\" \\ é") }, { "whole", 12 }, { "fraction", 1.5 },
                          { "yes", true },  { "nothing", QJsonValue::Null },          { "list", QJsonArray { 1, "a" } } };
    } else if (shape == QLatin1String("replaced")) {
        body = JsonBody { { "phone", "1" }, { "code", "1" } };
        body.set(QStringLiteral("phone"), QStringLiteral("2"));
    } else if (shape == QLatin1String("empty")) {
        body = JsonBody::object();
    }
    // Checked before sending, so a failure here points at the serialisation and a failure below at
    // the transport.
    QCOMPARE(body.toJson(), sent);

    m_server->on("POST", QStringLiteral("/echo"), 200, QJsonObject());
    const HttpResult result = await(ScreenHttpClient().post(QStringLiteral("/echo"), body));
    QVERIFY(result.isReply());
    const RecordedRequest request = m_server->requests().first();
    QCOMPARE(request.body, sent);
    // Holds for the row without a body as well: the default header does not depend on there being
    // one.
    QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
}

// The limit is inclusive: exactly 32 MiB (33554432 bytes) is accepted and one byte more is
// refused.
void TestHttpClient::oversizedReplies_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("declared");
    QTest::addColumn<bool>("download");
    QTest::addColumn<bool>("refused");

    const qint64 cap = HttpClientOptions::defaultMaxReplyBytes;
    // The rows are computed from the constant and would follow any change to it. This line makes
    // such a change fail here, so that it is made on purpose.
    QCOMPARE(cap, qint64(32) * 1024 * 1024);
    // One byte too many, and the header already says so.
    QTest::newRow("declared length over the limit") << cap + 1 << true << false << true;
    // Nothing announces the size here, so the client can notice it only by counting what arrives.
    QTest::newRow("undeclared length, twice the limit") << 2 * cap << false << false << true;
    QTest::newRow("exactly the limit") << cap << false << false << false;
    // At 33 MiB this would be refused as an ordinary reply. A download writes to disk, so the
    // limit on replies held in memory does not apply.
    QTest::newRow("a download over the limit goes to its file") << cap + 1024 * 1024 << false << true << false;
}

// Requests a body of the given size as an ordinary reply or as a download. The full address goes
// to the flooding server, although the base URL names another one.
void TestHttpClient::oversizedReplies()
{
    QFETCH(qint64, size);
    QFETCH(bool, declared);
    QFETCH(bool, download);
    QFETCH(bool, refused);

    FloodServer server(size, declared);
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("video.mp4"));
    const ScreenHttpClient client;
    const HttpResult result = download ? await(client.download(server.url(QStringLiteral("/big")), target))
                                       : await(client.get(server.url(QStringLiteral("/big"))));
    if (refused) {
        QVERIFY(result.isError());
        QCOMPARE(result.error().kind(), HttpError::Kind::TooLarge);
        // A refused reply must not hand over the part that had already arrived, which could be
        // taken for the whole.
        QVERIFY(!result.anyReply());
        return;
    }
    QVERIFY2(result.isReply(), qPrintable(result.isError() ? result.error().toString() : QString()));
    if (download) {
        // The content of a download is found in the file alone; the reply brings its status and
        // headers with an empty body.
        QVERIFY(result.reply().body.isEmpty());
        QCOMPARE(QFileInfo(target).size(), size);
    } else {
        QCOMPARE(result.reply().body.size(), size);
    }
}

// Each row makes one limit 150 ms and the other a minute, and names the phase that the error
// message must mention.
void TestHttpClient::timeouts_data()
{
    QTest::addColumn<StallingServer::Mode>("mode");
    QTest::addColumn<bool>("tls");
    QTest::addColumn<int>("connectMs");
    QTest::addColumn<int>("receiveMs");
    QTest::addColumn<QString>("phase");

    // Whichever time-out is not under test is far away, so that only the
    // one under test can end the request.
    QTest::newRow("server never answers")
        << StallingServer::Mode::Silent << false << 60000 << 150 << "nothing received";
    // The headers do arrive here, so the receive time-out has to go on watching after the reply
    // has begun.
    QTest::newRow("server stalls in the middle of the body")
        << StallingServer::Mode::HeadersOnly << false << 60000 << 150 << "nothing received";
    // The server takes the TCP connection but never answers the TLS greeting. The request must
    // still count as not connected, so the connect time-out covers the handshake as well.
    QTest::newRow("TLS handshake never completes")
        << StallingServer::Mode::Silent << true << 150 << 60000 << "no connection";
}

// Builds the client from bare options, because the limits are what is under test.
void TestHttpClient::timeouts()
{
    QFETCH(StallingServer::Mode, mode);
    QFETCH(bool, tls);
    QFETCH(int, connectMs);
    QFETCH(int, receiveMs);
    QFETCH(QString, phase);

    StallingServer server(mode);
    QVERIFY(server.isListening());
    HttpClientOptions options;
    options.baseUrl = QStringLiteral("%1://127.0.0.1:%2").arg(tls ? "https" : "http").arg(server.port());
    options.connectTimeout = std::chrono::milliseconds(connectMs);
    options.receiveTimeout = std::chrono::milliseconds(receiveMs);
    const HttpResult result = await(HttpClient(options).get(QStringLiteral("/slow")));

    QVERIFY(result.isError());
    QCOMPARE(result.error().kind(), HttpError::Kind::Timeout);
    // Both limits give the same error kind, so only the message shows which of the two ended the
    // request.
    QVERIFY2(result.error().message().contains(phase), qPrintable(result.error().toString()));
    // A single connection shows that the client did not try again by itself after the time-out.
    QCOMPARE(server.connectionCount(), 1);
}

void TestHttpClient::steadySlowBodyIsNotATimeout()
{
    // Ten pieces 60 ms apart take far longer than the 250 ms time-out in
    // all, but no gap comes near it.
    TrickleServer server(10, 60);
    // The body takes about 600 ms. A receive limit counted over the whole request would end it,
    // and so would a connect limit that kept running once the connection stood.
    HttpClientOptions options;
    options.receiveTimeout = 250ms;
    options.connectTimeout = 250ms;
    options.statusRule = HttpStatusRule::successOnly();
    const HttpResult result = await(HttpClient(options).get(server.url(QStringLiteral("/video"))));
    QVERIFY2(result.isReply(), qPrintable(result.isError() ? result.error().toString() : QString()));
    QCOMPARE(result.reply().body, server.body());
}

// Eight pieces of 64 bytes arrive 10 ms apart, and the file must hold all 512 bytes in the end.
// The empty reply body shows that they went to the file and were not kept in memory too.
void TestHttpClient::downloadStreamsToAFile()
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("panduan.pdf"));
    TrickleServer server(8, 10);
    // Filled through a reference by the callback below, which is safe as long as the call is
    // awaited before this list goes out of scope.
    QList<std::pair<qint64, qint64>> progress;
    const StrictHttpClient client = StrictHttpClient::forTutorialDownload();
    const HttpResult result = await(client.download(server.url(QStringLiteral("/tutorials/pdf/file")), target,
                                                    [&progress](qint64 done, qint64 total) {
                                                        progress.append({ done, total });
                                                    }));
    QVERIFY2(result.isReply(), qPrintable(result.isError() ? result.error().toString() : QString()));
    QVERIFY(result.reply().body.isEmpty());
    QFile file(target);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), server.body());
    // More than one report means that progress was given along the way and not just at the end.
    // The last one must be complete, here 512 of 512.
    QVERIFY(progress.size() > 1);
    QCOMPARE(progress.last(), std::make_pair(qint64(server.body().size()), qint64(server.body().size())));
}

// Three ways to fail at different points: the server answers with an error, it breaks off inside
// the body, or it goes quiet after the headers.
void TestHttpClient::failedDownloadLeavesNoFile_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<int>("kind");

    QTest::newRow("status outside the rule") << "404" << int(HttpError::Kind::BadStatus);
    QTest::newRow("connection cut half-way") << "cut" << int(HttpError::Kind::Other);
    QTest::newRow("stalled") << "stall" << int(HttpError::Kind::Timeout);
}

void TestHttpClient::failedDownloadLeavesNoFile()
{
    QFETCH(QString, failure);
    QFETCH(int, kind);

    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("panduan.mp4.part"));
    // At most one of the two servers is created, for the row that needs it. They are declared out
    // here so that they outlive the download below.
    std::unique_ptr<TrickleServer> trickle;
    std::unique_ptr<StallingServer> stalling;
    QString url;
    if (failure == QLatin1String("404")) {
        m_server->on("GET", QStringLiteral("/tutorials/video/file"), 404, QJsonObject { { "message", "tidak ada" } });
        url = m_server->url(QStringLiteral("/tutorials/video/file")).toString();
    } else if (failure == QLatin1String("cut")) {
        // Closes after 5 of 10 pieces, when the client has data for the target but fewer bytes
        // than were declared.
        trickle = std::make_unique<TrickleServer>(10, 10, true);
        url = trickle->url(QStringLiteral("/tutorials/video/file"));
    } else {
        stalling = std::make_unique<StallingServer>(StallingServer::Mode::HeadersOnly);
        url = stalling->url(QStringLiteral("/tutorials/video/file")).toString();
    }

    // Only the stalled download waits for the time-out: the tutorial
    // client's 300 s become 300 ms there. The others keep theirs, so that a
    // slow machine (a sanitizer build) cannot turn their failure into one.
    if (stalling)
        HttpClient::setTimeoutScaleForTesting(0.001);
    const HttpResult result = await(StrictHttpClient::forTutorialDownload().download(url, target));
    QVERIFY(result.isError());
    QCOMPARE(int(result.error().kind()), kind);
    // Whatever had arrived must be gone. A partial file left under the target's name could pass
    // for a finished download.
    QVERIFY(!QFile::exists(target));
    if (failure == QLatin1String("404")) {
        // An error status still brings its own body along, even for a download: the JSON went into
        // the reply and not into the file.
        QCOMPARE(result.status(), 404);
        QCOMPARE(result.anyReply()->object().value("message").toString(), QStringLiteral("tidak ada"));
    }
}

// Uploads one file and one text field, checks the recorded body for both parts, and then tries a
// file that does not exist.
void TestHttpClient::multipartUpload()
{
    QTemporaryDir dir;
    const QString photo = dir.filePath(QStringLiteral("foto.jpg"));
    // The byte 0xAB repeated is not valid UTF-8, so a detour through text would damage it. The
    // tail shows that the end of the file arrived too; together they make 3003 bytes.
    const QByteArray bytes = QByteArray(3000, '\xAB') + "END";
    {
        // The block closes the file before the upload reads it, so all its bytes are on disk by
        // then.
        QFile file(photo);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    m_server->on("POST", QStringLiteral("/user/profile-picture"), 200, QJsonObject { { "ok", true } });

    qint64 sent = 0;
    qint64 total = 0;
    const ScreenHttpClient client;
    const HttpResult result = await(client.upload(
        QStringLiteral("/user/profile-picture"),
        { HttpFormField::file(QStringLiteral("profile_picture"), photo, "image/jpeg"),
          HttpFormField::text(QStringLiteral("caption"), QStringLiteral("Minggu pagi")) },
        { { "Authorization", "Bearer abc" } },
        [&](qint64 done, qint64 all) {
            // Overwritten by each report, so after the await these hold the last one.
            sent = done;
            total = all;
        }));
    QVERIFY2(result.isReply(), qPrintable(result.isError() ? result.error().toString() : QString()));

    const RecordedRequest request = m_server->requests().first();
    QVERIFY(request.header("Content-Type").startsWith("multipart/form-data; boundary="));
    QCOMPARE(request.header("Authorization"), QByteArray("Bearer abc"));
    // The file was named by its full path, but only the last part of it may be sent.
    QVERIFY(request.body.contains("name=\"profile_picture\"; filename=\"foto.jpg\""));
    QVERIFY(request.body.contains("Content-Type: image/jpeg"));
    QVERIFY(request.body.contains(bytes));
    // The blank line follows the name directly, so a text part carries no further header after its
    // disposition.
    QVERIFY(request.body.contains("name=\"caption\"\r\n\r\nMinggu pagi"));
    // The total counts the boundaries and part headers too, so it must exceed the 3003 bytes of
    // the file. Equal numbers in the last report mean that the body went out whole.
    QVERIFY(total > bytes.size());
    QCOMPARE(sent, total);

    // A file that cannot be read fails before anything is sent.
    const HttpResult missing = await(client.upload(QStringLiteral("/user/profile-picture"),
                                                   { HttpFormField::file(QStringLiteral("profile_picture"),
                                                                         dir.filePath(QStringLiteral("hilang.jpg"))) }));
    QCOMPARE(missing.error().kind(), HttpError::Kind::Other);
    // Still only the first upload: the missing file was noticed before any request was made.
    QCOMPARE(m_server->requests().size(), 1);
}

// A quote becomes %22, a carriage return %0D and a line feed %0A; other characters are sent as
// UTF-8. Those three could otherwise end the quoted name or the header line. So a.jpg, a line
// break and "X-Sisipan: 1" stay one name, "a.jpg%0D%0AX-Sisipan: 1".
void TestHttpClient::fileNamesStayInsideTheirParameter_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("written");

    QTest::newRow("quote") << QStringLiteral("foto \"saya\".jpg") << QByteArray("foto %22saya%22.jpg");
    QTest::newRow("line break with a header")
            << QStringLiteral("a.jpg\r\nX-Sisipan: 1") << QByteArray("a.jpg%0D%0AX-Sisipan: 1");
    QTest::newRow("quote ending the parameter, then a part")
            << QStringLiteral("x\"\r\n\r\n--b\nname=\"role\"") << QByteArray("x%22%0D%0A%0D%0A--b%0Aname=%22role%22");
    // The dash U+2013 takes three bytes in UTF-8, E2 80 93. A conversion to Latin-1 would lose it.
    QTest::newRow("letters beyond Latin-1") << QStringLiteral("doa \u2013 pagi.jpg") << QByteArray("doa \xE2\x80\x93 pagi.jpg");
}

// A file name is one quoted parameter of its part's headers, whatever it
// holds: it ends no header and adds none.
void TestHttpClient::fileNamesStayInsideTheirParameter()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, written);

    QTemporaryDir dir;
    const QString photo = dir.filePath(QStringLiteral("foto.jpg"));
    {
        QFile file(photo);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("JPEGDATA");
    }
    m_server->on("POST", QStringLiteral("/user/profile-picture"), 200, QJsonObject { { "ok", true } });
    HttpFormField field = HttpFormField::file(QStringLiteral("profile_picture"), photo, "image/jpeg");
    // Set on the field, apart from the path, so the file on disk keeps an ordinary name while the
    // header gets the difficult one.
    field.fileName = fileName;
    const ScreenHttpClient client;
    const HttpResult result = await(client.upload(QStringLiteral("/user/profile-picture"), { field }));
    QVERIFY2(result.isReply(), qPrintable(result.isError() ? result.error().toString() : QString()));

    const QByteArray body = m_server->requests().first().body;
    // The body opens with the boundary line; the part's headers begin after its line break, two
    // characters further on, and end at the first blank line. A name that slipped in a blank line
    // would cut this block short and fail the comparison below.
    const qsizetype headersStart = body.indexOf("\r\n") + 2;
    const qsizetype headersEnd = body.indexOf("\r\n\r\n", headersStart);
    QVERIFY(headersEnd > headersStart);
    // Splitting at the line feed alone also exposes a bare one inside a header as an extra line;
    // trimming then removes the carriage returns.
    QList<QByteArray> headers = body.mid(headersStart, headersEnd - headersStart).split('\n');
    for (QByteArray &header : headers)
        header = header.trimmed();
    // The order of the two part headers is not part of the rule, so both sides are compared
    // sorted. The list must match exactly, which rules out an added third header.
    std::sort(headers.begin(), headers.end());
    QCOMPARE(headers, QList<QByteArray>({ "Content-Disposition: form-data; name=\"profile_picture\"; filename=\"" + written + '"',
                                          "Content-Type: image/jpeg" }));
    // Skips the four characters of the blank line. The file's bytes have to follow at once, and
    // after them the line break and dashes of the next boundary.
    QVERIFY(body.mid(headersEnd + 4).startsWith("JPEGDATA\r\n--"));
}

// The answer is held back for 200 ms, so the client is certainly destroyed while its request is
// still under way.
void TestHttpClient::requestOutlivesItsClient()
{
    m_server->on("GET", QStringLiteral("/slow"), 200, QJsonObject { { "late", true } }, {}, 200);
    auto client = std::make_unique<ScreenHttpClient>();
    // A QCoro task starts running when it is called, so the request is already on its way when the
    // client is destroyed on the next line. From then on the task must not depend on the client
    // object; anything it still needs has to be held by the task itself.
    QCoro::Task<HttpResult> pending = client->get(QStringLiteral("/slow"));
    client.reset(); // the screen that built it closed

    const HttpResult result = await(std::move(pending));
    QVERIFY(result.isReply());
    QCOMPARE(result.reply().object().value("late").toBool(), true);
}

QTEST_MAIN(TestHttpClient)
#include "tst_http_client.moc"
