#include "SoketiFixture.h"

#include "core/realtime/PusherClient.h"

#include <QCoroSignal>
#include <QCoroTask>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QWebSocket>
#include <QWebSocketServer>

#include <memory>

using namespace std::chrono_literals;

namespace {

constexpr int kWaitMs = 20000;

QString frame(const QString &event, const QJsonValue &data)
{
    return QString::fromUtf8(
            QJsonDocument(QJsonObject { { QStringLiteral("event"), event }, { QStringLiteral("data"), data } })
                    .toJson(QJsonDocument::Compact));
}

/// A Pusher-protocol peer on the loopback interface whose misbehaviour a
/// test scripts: it greets every connection, records every frame, and
/// answers pings only when told to.
class ScriptedPeer : public QObject
{
    Q_OBJECT
public:
    ScriptedPeer()
        : m_server(QStringLiteral("scripted"), QWebSocketServer::NonSecureMode)
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QWebSocketServer::newConnection, this, [this] {
            while (QWebSocket *socket = m_server.nextPendingConnection()) {
                socket->setParent(this);
                m_sockets.append(socket);
                connect(socket, &QWebSocket::textMessageReceived, this, [this, socket](const QString &text) {
                    const QString event = QJsonDocument::fromJson(text.toUtf8()).object().value(QLatin1String("event")).toString();
                    received.append(event);
                    if (event == QLatin1String("pusher:ping") && answerPings)
                        socket->sendTextMessage(frame(QStringLiteral("pusher:pong"), QJsonObject()));
                });
                const QJsonObject established { { QStringLiteral("socket_id"), QStringLiteral("%1.1").arg(m_sockets.size()) },
                                                { QStringLiteral("activity_timeout"), 120 } };
                socket->sendTextMessage(frame(QStringLiteral("pusher:connection_established"),
                                              QString::fromUtf8(QJsonDocument(established).toJson(QJsonDocument::Compact))));
                if (closeAfterGreeting)
                    refuse(closeAfterGreeting);
            }
        });
    }

    QUrl url() const { return QUrl(QStringLiteral("ws://127.0.0.1:%1/app/key?protocol=7").arg(m_server.serverPort())); }
    int connections() const { return int(m_sockets.size()); }
    QWebSocket *latest() const { return m_sockets.isEmpty() ? nullptr : m_sockets.last().data(); }

    /// What the server says before it closes with that code.
    void refuse(int code)
    {
        QWebSocket *socket = latest();
        socket->sendTextMessage(frame(QStringLiteral("pusher:error"),
                                      QJsonObject { { QStringLiteral("code"), code },
                                                    { QStringLiteral("message"), QStringLiteral("scripted") } }));
        socket->close(QWebSocketProtocol::CloseCode(code), QStringLiteral("scripted"));
    }

    QStringList received;
    bool answerPings = true;
    /// When set, every connection is closed with this code right after its greeting.
    int closeAfterGreeting = 0;

private:
    QWebSocketServer m_server;
    QList<QPointer<QWebSocket>> m_sockets;
};

/// Authorises private channels for a test: records the socket id of every
/// authorisation asked for and holds the answers until it is opened.
class AuthorizationGate : public QObject
{
    Q_OBJECT
public:
    PusherChannel::Authorizer authorizer()
    {
        return [this](QString socketId, QString channelName) { return authorize(this, socketId, channelName); };
    }

    void open()
    {
        isOpen = true;
        Q_EMIT opened();
    }

    QStringList socketIds;
    int answered = 0;
    bool isOpen = false;

Q_SIGNALS:
    void opened();

private:
    static QCoro::Task<QString> authorize(AuthorizationGate *gate, QString socketId, QString channelName)
    {
        gate->socketIds.append(socketId);
        if (!gate->isOpen) {
            auto opening = qCoro(gate, &AuthorizationGate::opened);
            co_await opening;
        }
        ++gate->answered;
        co_return QStringLiteral("key:") + channelName;
    }
};

QCoro::Task<QString> openCapturing(PusherClient *client)
{
    try {
        auto opening = client->open();
        co_await opening;
    } catch (const std::exception &error) {
        co_return QString::fromUtf8(error.what());
    }
    co_return QString();
}

} // namespace

/// The Pusher-protocol client: keeping a connection alive and deciding
/// whether and when to reconnect.
class TestPusherClient : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();

    void closeCodesDecideReconnection_data();
    void closeCodesDecideReconnection();
    void unknownAppKeyIsRefusedForGood();
    void pingsAfterQuietSpellAndAnswersServerPings();
    void silentServerIsDroppedAndReconnected();
    void retryNowSkipsTheScheduledWait();
    void closingBeforeTheHandshakeSendsNothing_data();
    void closingBeforeTheHandshakeSendsNothing();
    void closesRightAfterTheGreetingBackOffAndAuthoriseNothingStale();
    void aLastingConnectionStartsTheCountAgain();
};

void TestPusherClient::init()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
}

void TestPusherClient::closeCodesDecideReconnection_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("reconnects");

    QTest::newRow("4001 unknown application: never") << 4001 << false;
    QTest::newRow("4099 end of the no-reconnect range") << 4099 << false;
    QTest::newRow("4100 over capacity: after a while") << 4100 << true;
    QTest::newRow("4201 pong not received: at once") << 4201 << true;
    QTest::newRow("4301 other error") << 4301 << true;
}

void TestPusherClient::closeCodesDecideReconnection()
{
    QFETCH(int, code);
    QFETCH(bool, reconnects);

    ScriptedPeer peer;
    PusherClient::Options options;
    options.url = peer.url();
    PusherClient client(options);
    QSignalSpy errors(&client, &PusherClient::connectionError);
    QCOMPARE(QCoro::waitFor(openCapturing(&client)), QString());
    QCOMPARE(client.socketId(), QStringLiteral("1.1"));

    peer.refuse(code);
    QTRY_VERIFY_WITH_TIMEOUT(!errors.isEmpty(), kWaitMs);
    if (!reconnects) {
        QTRY_COMPARE_WITH_TIMEOUT(client.state(), PusherClient::State::Disconnected, kWaitMs);
        // Not even a returning window brings it back.
        client.retryNow();
        QCOMPARE(client.state(), PusherClient::State::Disconnected);
        QCOMPARE(peer.connections(), 1);
        return;
    }
    QTRY_COMPARE_WITH_TIMEOUT(peer.connections(), 2, kWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(client.state(), PusherClient::State::Connected, kWaitMs);
    QCOMPARE(client.socketId(), QStringLiteral("2.1"));
}

void TestPusherClient::unknownAppKeyIsRefusedForGood()
{
    QVERIFY2(SoketiFixture::isAvailable(), "run through CTest: the soketi fixture provides the realtime server");
    PusherClient::Options options;
    options.url = QUrl(QStringLiteral("ws://127.0.0.1:%1/app/nosuchkey?protocol=7").arg(SoketiFixture::port()));
    PusherClient client(options);
    QSignalSpy errors(&client, &PusherClient::connectionError);

    QVERIFY(!QCoro::waitFor(openCapturing(&client)).isEmpty());
    QCOMPARE(client.state(), PusherClient::State::Disconnected);
    QVERIFY(std::any_of(errors.cbegin(), errors.cend(), [](const QList<QVariant> &error) { return error.at(1).toInt() == 4001; }));
}

void TestPusherClient::pingsAfterQuietSpellAndAnswersServerPings()
{
    ScriptedPeer peer;
    PusherClient::Options options;
    options.url = peer.url();
    options.activityTimeout = 50ms;
    options.pongTimeout = 10s;
    PusherClient client(options);
    QCOMPARE(QCoro::waitFor(openCapturing(&client)), QString());

    // Pongs keep the connection: the client goes on pinging on the same one.
    QTRY_VERIFY_WITH_TIMEOUT(peer.received.count(QStringLiteral("pusher:ping")) >= 3, kWaitMs);
    QCOMPARE(peer.connections(), 1);
    QCOMPARE(client.state(), PusherClient::State::Connected);

    peer.latest()->sendTextMessage(frame(QStringLiteral("pusher:ping"), QJsonObject()));
    QTRY_VERIFY_WITH_TIMEOUT(peer.received.contains(QStringLiteral("pusher:pong")), kWaitMs);
}

void TestPusherClient::silentServerIsDroppedAndReconnected()
{
    ScriptedPeer peer;
    peer.answerPings = false;
    PusherClient::Options options;
    options.url = peer.url();
    options.activityTimeout = 50ms;
    options.pongTimeout = 100ms;
    PusherClient client(options);
    QSignalSpy errors(&client, &PusherClient::connectionError);
    QCOMPARE(QCoro::waitFor(openCapturing(&client)), QString());

    QTRY_COMPARE_WITH_TIMEOUT(peer.connections(), 2, kWaitMs);
    QVERIFY(peer.received.contains(QStringLiteral("pusher:ping")));
    QVERIFY(std::any_of(errors.cbegin(), errors.cend(),
                        [](const QList<QVariant> &error) { return error.at(0).toString() == QLatin1String("no answer to ping"); }));
}

void TestPusherClient::retryNowSkipsTheScheduledWait()
{
    ScriptedPeer peer;
    PusherClient::Options options;
    options.url = peer.url();
    PusherClient client(options);
    QCOMPARE(QCoro::waitFor(openCapturing(&client)), QString());

    // An abnormal end: a reconnection is scheduled after a back-off.
    peer.latest()->abort();
    QTRY_COMPARE_WITH_TIMEOUT(client.state(), PusherClient::State::Unavailable, kWaitMs);
    client.retryNow();
    QCOMPARE(client.state(), PusherClient::State::Connecting);
    QTRY_COMPARE_WITH_TIMEOUT(client.state(), PusherClient::State::Connected, kWaitMs);
    QCOMPARE(peer.connections(), 2);
}

void TestPusherClient::closingBeforeTheHandshakeSendsNothing_data()
{
    QTest::addColumn<bool>("waitForTheRequest");
    QTest::newRow("while the connection is made") << false;
    QTest::newRow("while the handshake waits for its answer") << true;
}

void TestPusherClient::closingBeforeTheHandshakeSendsNothing()
{
    QFETCH(bool, waitForTheRequest);
    // A peer that takes the connection and never answers the handshake.
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    QPointer<QTcpSocket> peer;
    QByteArray received;
    connect(&server, &QTcpServer::newConnection, &server, [&] {
        peer = server.nextPendingConnection();
        connect(peer, &QTcpSocket::readyRead, &server, [&] { received += peer->readAll(); });
    });

    PusherClient::Options options;
    options.url = QUrl(QStringLiteral("ws://127.0.0.1:%1/app/key?protocol=7").arg(server.serverPort()));
    PusherClient client(options);
    auto opening = openCapturing(&client);
    QCOMPARE(client.state(), PusherClient::State::Connecting);
    if (waitForTheRequest)
        QTRY_VERIFY_WITH_TIMEOUT(received.endsWith("\r\n\r\n"), kWaitMs);
    const QByteArray request = received;

    // Nothing may be written to a connection whose handshake has not been
    // answered (a close frame there is not part of the protocol, and a
    // socket still connecting cannot take it).
    client.close();
    QCOMPARE(client.state(), PusherClient::State::Disconnected);
    QCOMPARE(QCoro::waitFor(std::move(opening)), QStringLiteral("connection closed"));
    if (waitForTheRequest) {
        QTRY_VERIFY_WITH_TIMEOUT(!peer || peer->state() == QAbstractSocket::UnconnectedState, kWaitMs);
        QCOMPARE(received, request);
    }
}

void TestPusherClient::closesRightAfterTheGreetingBackOffAndAuthoriseNothingStale()
{
    ScriptedPeer peer;
    peer.closeAfterGreeting = 4200;
    PusherClient::Options options;
    options.url = peer.url();
    PusherClient client(options);
    QList<int> delays;
    connect(&client, &PusherClient::reconnectScheduled, this, [&delays](int delayMs) { delays.append(delayMs); });

    // Twenty private channels, asked for again on every new connection as
    // their owner does.
    AuthorizationGate gate;
    QList<PusherChannel *> channels;
    for (int i = 1; i <= 20; ++i)
        channels.append(client.channel(QStringLiteral("private-group.%1").arg(i), gate.authorizer()));
    connect(&client, &PusherClient::connectionEstablished, this, [&] {
        for (PusherChannel *channel : std::as_const(channels))
            client.subscribe(channel);
    });
    auto opening = openCapturing(&client);

    // "At once" only for the first close; the second one is waited for.
    QTRY_COMPARE_WITH_TIMEOUT(delays.size(), 2, kWaitMs);
    QCOMPARE(delays.first(), 0);
    QCOMPARE(peer.connections(), 2);
    QCOMPARE(client.state(), PusherClient::State::Unavailable);
    // Each further close (a returning window skips the wait) waits longer.
    for (int i = 0; i < 5; ++i) {
        client.retryNow();
        QTRY_COMPARE_WITH_TIMEOUT(delays.size(), 3 + i, kWaitMs);
    }
    QCOMPARE(delays, (QList<int> { 0, 2000, 4000, 8000, 16000, 30000, 30000 }));
    QCOMPARE(peer.connections(), 7);

    // Authorisations are started a few at a time for the connection that
    // stands; those still waiting when it ended are never asked for.
    QVERIFY(!gate.socketIds.isEmpty());
    for (const QString &socketId : std::as_const(gate.socketIds))
        QVERIFY2(gate.socketIds.count(socketId) <= PusherClient::maxAuthorizationsInFlight, qPrintable(socketId));
    const qsizetype asked = gate.socketIds.size();
    // Answers for ended connections subscribe nothing and start nothing.
    gate.open();
    QTRY_COMPARE_WITH_TIMEOUT(gate.answered, int(asked), kWaitMs);
    QCoreApplication::processEvents();
    QCOMPARE(gate.socketIds.size(), asked);
    QVERIFY(!peer.received.contains(QStringLiteral("pusher:subscribe")));

    // The server behaves again: every channel is authorised once, on the
    // connection that stands, and subscribed.
    peer.closeAfterGreeting = 0;
    client.retryNow();
    QTRY_COMPARE_WITH_TIMEOUT(peer.received.count(QStringLiteral("pusher:subscribe")), 20, kWaitMs);
    QCOMPARE(gate.socketIds.mid(asked), QStringList(20, QStringLiteral("8.1")));
    QCOMPARE(client.state(), PusherClient::State::Connected);
    QCOMPARE(QCoro::waitFor(std::move(opening)), QString());
}

void TestPusherClient::aLastingConnectionStartsTheCountAgain()
{
    ScriptedPeer peer;
    peer.closeAfterGreeting = 4200;
    PusherClient::Options options;
    options.url = peer.url();
    options.lastingConnection = 50ms;
    // The first ping comes well after the connection has lasted.
    options.activityTimeout = 500ms;
    PusherClient client(options);
    QList<int> delays;
    connect(&client, &PusherClient::reconnectScheduled, this, [&delays](int delayMs) { delays.append(delayMs); });
    auto opening = openCapturing(&client);
    QTRY_COMPARE_WITH_TIMEOUT(delays.size(), 2, kWaitMs);
    QCOMPARE(delays, (QList<int> { 0, 2000 }));

    peer.closeAfterGreeting = 0;
    client.retryNow();
    QTRY_VERIFY_WITH_TIMEOUT(peer.received.contains(QStringLiteral("pusher:ping")), kWaitMs);
    peer.refuse(4200);
    QTRY_COMPARE_WITH_TIMEOUT(delays.size(), 3, kWaitMs);
    QCOMPARE(delays.last(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(client.state(), PusherClient::State::Connected, kWaitMs);
    QCOMPARE(peer.connections(), 4);
    QCOMPARE(QCoro::waitFor(std::move(opening)), QString());
}

QTEST_MAIN(TestPusherClient)
#include "tst_pusher_client.moc"
