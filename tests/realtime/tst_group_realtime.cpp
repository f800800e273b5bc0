#include "LiveStandIn.h"

#include "core/realtime/PusherClient.h"
#include "core/services/SessionManager.h"
#include "core/widgets/AppSessionActions.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

#include <memory>

namespace {

constexpr int kWaitMs = LiveStandIn::waitMs;
// After a restart the client's back-off may already have reached a few seconds.
constexpr int kReconnectWaitMs = 60000;

// Demo users: 1 Maria, member of groups 5 and 6 but not of 3; 3 Ruth, member of neither 5 nor 6.
constexpr int kMaria = 1;
constexpr int kRuth = 3;

/// What one subscriber's two callbacks received.
struct Recorder
{
    QList<QVariantMap> activity;
    QList<QVariantMap> reactions;

    GroupRealtimeService::Callback onActivity()
    {
        return [this](const QVariantMap &payload) { activity.append(payload); };
    }
    GroupRealtimeService::Callback onReaction()
    {
        return [this](const QVariantMap &payload) { reactions.append(payload); };
    }
};

QCoro::Task<QString> subscribeCapturing(GroupRealtimeService *service, QString groupId, Recorder *recorder)
{
    try {
        auto subscribing = service->subscribeGroup(groupId, recorder->onActivity(), recorder->onReaction());
        co_await subscribing;
    } catch (const std::exception &error) {
        co_return QStringLiteral("failed: ") + QString::fromUtf8(error.what());
    }
    co_return QString();
}

struct AuthRequest
{
    QByteArray contentType;
    QByteArray authorization;
    QUrlQuery form;
    int status = 0;
};

} // namespace

/// The app-wide realtime registry against a real Pusher-protocol server
/// (the soketi fixture) and the stand-in service, which authorises the
/// channels and pushes the events through the server's HTTP API.
class TestGroupRealtime : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void eventsReachTheCurrentCallbacks();
    void secondSubscriptionSwapsCallbacksAndConnectingIsShared();
    void unsubscribeEndsDeliveryForEverySubscriber();
    void refusedAuthorisationLogsAndKeepsTheEntry();
    void eachAuthorisationReadsTheStoredToken();
    void serverRestartResubscribesEveryChannel();
    void signOutEmptiesTheRegistryAndClosesTheSocket_data();
    void signOutEmptiesTheRegistryAndClosesTheSocket();
    void connectionAddress_data();
    void connectionAddress();

private:
    QString subscribe(const QString &groupId, Recorder *recorder);
    QList<AuthRequest> authRequestsFor(const QString &channel) const;

    LiveStandIn m_live;
    QList<AuthRequest> m_authRequests;
    GroupRealtimeService *m_service = nullptr;
};

void TestGroupRealtime::initTestCase()
{
    m_live.initTestCase();
}

void TestGroupRealtime::cleanupTestCase()
{
    m_live.cleanupTestCase();
}

void TestGroupRealtime::init()
{
    m_live.init();
    m_authRequests.clear();
    m_live.start();
    if (QTest::currentTestFailed())
        return;
    m_live.server().setRequestObserver([this](const ApiRequest &request, const ApiReply &reply) {
        if (request.path != QLatin1String("/broadcasting/auth"))
            return;
        AuthRequest seen;
        seen.contentType = request.header("content-type");
        seen.authorization = request.header("authorization");
        seen.form = QUrlQuery(QString::fromUtf8(request.body));
        seen.status = reply.status;
        m_authRequests.append(seen);
    });
    m_live.signIn(kMaria);
    m_service = GroupRealtimeService::instance();
}

void TestGroupRealtime::cleanup()
{
    m_service = nullptr;
    m_live.cleanup();
}

QString TestGroupRealtime::subscribe(const QString &groupId, Recorder *recorder)
{
    return QCoro::waitFor(subscribeCapturing(m_service, groupId, recorder));
}

QList<AuthRequest> TestGroupRealtime::authRequestsFor(const QString &channel) const
{
    QList<AuthRequest> found;
    for (const AuthRequest &request : m_authRequests) {
        if (request.form.queryItemValue(QStringLiteral("channel_name"), QUrl::FullyDecoded) == channel)
            found.append(request);
    }
    return found;
}

void TestGroupRealtime::eventsReachTheCurrentCallbacks()
{
    Recorder five;
    Recorder six;
    QCOMPARE(subscribe(QStringLiteral("5"), &five), QString());
    QCOMPARE(subscribe(QStringLiteral("6"), &six), QString());
    QTRY_VERIFY_WITH_TIMEOUT(LiveStandIn::logged(QStringLiteral("[Realtime] subscription succeeded: private-group.5"))
                                     && LiveStandIn::logged(QStringLiteral("[Realtime] subscription succeeded: private-group.6")),
                             kWaitMs);

    // One form-encoded authorisation per channel, with the session's bearer token.
    QCOMPARE(m_authRequests.size(), 2);
    const QString socketId = m_service->client()->socketId();
    const QByteArray bearer = "Bearer " + m_live.storage().entry(QStringLiteral("auth_token")).toUtf8();
    for (const QString &channel : { QStringLiteral("private-group.5"), QStringLiteral("private-group.6") }) {
        const QList<AuthRequest> requests = authRequestsFor(channel);
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().contentType, QByteArray("application/x-www-form-urlencoded"));
        QCOMPARE(requests.first().authorization, bearer);
        QCOMPARE(requests.first().form.queryItemValue(QStringLiteral("socket_id")), socketId);
        QCOMPARE(requests.first().status, 200);
    }

    const QJsonObject line { { QStringLiteral("history"), QJsonObject { { QStringLiteral("id"), 11 } } } };
    const QJsonObject reactions { { QStringLiteral("history_id"), 12 },
                                  { QStringLiteral("reactions"), QJsonArray { QJsonObject { { QStringLiteral("emoji"), QStringLiteral("🙏") } } } } };
    // As JSON text (the broadcaster's form), as an object, and a bare number that is dropped.
    QVERIFY(m_live.trigger(QStringLiteral("5"), QLatin1String(GroupRealtimeService::activityEvent),
                    QString::fromUtf8(QJsonDocument(line).toJson(QJsonDocument::Compact))));
    QVERIFY(m_live.trigger(QStringLiteral("6"), QLatin1String(GroupRealtimeService::reactionEvent), reactions));
    QVERIFY(m_live.trigger(QStringLiteral("5"), QLatin1String(GroupRealtimeService::activityEvent), 42));
    QVERIFY(m_live.trigger(QStringLiteral("5"), QLatin1String(GroupRealtimeService::activityEvent),
                    QJsonObject { { QStringLiteral("history"), QJsonObject { { QStringLiteral("id"), 13 } } } }));

    QTRY_COMPARE_WITH_TIMEOUT(five.activity.size(), 2, kWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(six.reactions.size(), 1, kWaitMs);
    QCOMPARE(five.activity.at(0).value(QStringLiteral("history")).toMap().value(QStringLiteral("id")).toInt(), 11);
    QCOMPARE(five.activity.at(1).value(QStringLiteral("history")).toMap().value(QStringLiteral("id")).toInt(), 13);
    QCOMPARE(six.reactions.first(), reactions.toVariantMap());
    QVERIFY(five.reactions.isEmpty());
    QVERIFY(six.activity.isEmpty());
}

void TestGroupRealtime::secondSubscriptionSwapsCallbacksAndConnectingIsShared()
{
    Recorder list;
    Recorder detail;
    // Both start while the first connection is still being made.
    auto first = subscribeCapturing(m_service, QStringLiteral("5"), &list);
    auto second = subscribeCapturing(m_service, QStringLiteral("5"), &detail);
    QVERIFY(m_service->client());
    PusherClient *client = m_service->client();
    QCOMPARE(QCoro::waitFor(std::move(first)), QString());
    QCOMPARE(QCoro::waitFor(std::move(second)), QString());
    QCOMPARE(m_service->client(), client);
    QTRY_VERIFY_WITH_TIMEOUT(LiveStandIn::logged(QStringLiteral("[Realtime] subscription succeeded: private-group.5")), kWaitMs);

    QCOMPARE(LiveStandIn::log().count(QStringLiteral("[Realtime] connection established")), 1);
    QCOMPARE(m_service->groupIds(), QStringList { QStringLiteral("5") });
    QCOMPARE(authRequestsFor(QStringLiteral("private-group.5")).size(), 1);

    QVERIFY(m_live.trigger(QStringLiteral("5"), QLatin1String(GroupRealtimeService::activityEvent),
                    QJsonObject { { QStringLiteral("history"), QJsonObject() } }));
    QTRY_COMPARE_WITH_TIMEOUT(detail.activity.size(), 1, kWaitMs);
    QVERIFY(list.activity.isEmpty());
}

void TestGroupRealtime::unsubscribeEndsDeliveryForEverySubscriber()
{
    Recorder list;
    Recorder detail;
    Recorder other;
    QCOMPARE(subscribe(QStringLiteral("5"), &list), QString());
    QCOMPARE(subscribe(QStringLiteral("6"), &other), QString());
    QCOMPARE(subscribe(QStringLiteral("5"), &detail), QString());
    QTRY_VERIFY_WITH_TIMEOUT(LiveStandIn::logged(QStringLiteral("[Realtime] subscription succeeded: private-group.6")), kWaitMs);

    // The detail screen closes: the list subscribed 5 too, but the id is gone for both.
    m_service->unsubscribeGroup(QStringLiteral("5"));
    const int linesBefore = LiveStandIn::log().size();
    m_service->unsubscribeGroup(QStringLiteral("77"));
    QCOMPARE(LiveStandIn::log().size(), linesBefore);
    QCOMPARE(m_service->groupIds(), QStringList { QStringLiteral("6") });

    // Events go out in order: once 6's has arrived, 5's would have too.
    QVERIFY(m_live.trigger(QStringLiteral("5"), QLatin1String(GroupRealtimeService::activityEvent), QJsonObject()));
    QVERIFY(m_live.trigger(QStringLiteral("6"), QLatin1String(GroupRealtimeService::activityEvent), QJsonObject()));
    QTRY_COMPARE_WITH_TIMEOUT(other.activity.size(), 1, kWaitMs);
    QVERIFY(list.activity.isEmpty());
    QVERIFY(detail.activity.isEmpty());
}

void TestGroupRealtime::refusedAuthorisationLogsAndKeepsTheEntry()
{
    Recorder outsider;
    Recorder member;
    QCOMPARE(subscribe(QStringLiteral("3"), &outsider), QString());
    QCOMPARE(subscribe(QStringLiteral("5"), &member), QString());
    QTRY_VERIFY_WITH_TIMEOUT(LiveStandIn::loggedStartingWith(QStringLiteral("[Realtime] subscription error on private-group.3: ")),
                             kWaitMs);
    QCOMPARE(authRequestsFor(QStringLiteral("private-group.3")).first().status, 403);
    QCOMPARE(m_service->groupIds(), (QStringList { QStringLiteral("3"), QStringLiteral("5") }));

    QVERIFY(m_live.trigger(QStringLiteral("3"), QLatin1String(GroupRealtimeService::activityEvent), QJsonObject()));
    QVERIFY(m_live.trigger(QStringLiteral("5"), QLatin1String(GroupRealtimeService::activityEvent), QJsonObject()));
    QTRY_COMPARE_WITH_TIMEOUT(member.activity.size(), 1, kWaitMs);
    QVERIFY(outsider.activity.isEmpty());
}

void TestGroupRealtime::eachAuthorisationReadsTheStoredToken()
{
    Recorder recorder;
    QCOMPARE(subscribe(QStringLiteral("5"), &recorder), QString());
    QTRY_VERIFY_WITH_TIMEOUT(LiveStandIn::logged(QStringLiteral("[Realtime] subscription succeeded: private-group.5")), kWaitMs);

    // Another user's token is stored now; the next connection authorises the
    // channel again with it, and that user is no member of group 5.
    m_live.signIn(kRuth);
    const QByteArray bearer = "Bearer " + m_live.storage().entry(QStringLiteral("auth_token")).toUtf8();
    LiveStandIn::log().clear();
    m_service->client()->close();
    auto reopening = m_service->client()->open();
    QCoro::waitFor(std::move(reopening));
    QTRY_VERIFY_WITH_TIMEOUT(LiveStandIn::loggedStartingWith(QStringLiteral("[Realtime] subscription error on private-group.5: ")),
                             kWaitMs);
    const QList<AuthRequest> requests = authRequestsFor(QStringLiteral("private-group.5"));
    QCOMPARE(requests.size(), 2);
    QCOMPARE(requests.last().authorization, bearer);
    QCOMPARE(requests.last().status, 403);
}

void TestGroupRealtime::serverRestartResubscribesEveryChannel()
{
    Recorder five;
    Recorder six;
    QCOMPARE(subscribe(QStringLiteral("5"), &five), QString());
    QCOMPARE(subscribe(QStringLiteral("6"), &six), QString());
    QTRY_VERIFY_WITH_TIMEOUT(LiveStandIn::logged(QStringLiteral("[Realtime] subscription succeeded: private-group.6")), kWaitMs);
    PusherClient *client = m_service->client();
    const QString firstSocket = client->socketId();

    QVERIFY(SoketiFixture::stop());
    QTRY_COMPARE_WITH_TIMEOUT(client->state(), PusherClient::State::Unavailable, kWaitMs);
    QVERIFY(LiveStandIn::loggedStartingWith(QStringLiteral("[Realtime] connection error: ")));
    LiveStandIn::log().clear();
    m_authRequests.clear();
    QVERIFY(SoketiFixture::start());

    QTRY_VERIFY_WITH_TIMEOUT(LiveStandIn::logged(QStringLiteral("[Realtime] subscription succeeded: private-group.5"))
                                     && LiveStandIn::logged(QStringLiteral("[Realtime] subscription succeeded: private-group.6")),
                             kReconnectWaitMs);
    QVERIFY(LiveStandIn::logged(QStringLiteral("[Realtime] connection established")));
    QCOMPARE(m_service->client(), client);
    QVERIFY(client->socketId() != firstSocket);
    QCOMPARE(authRequestsFor(QStringLiteral("private-group.5")).size(), 1);
    QCOMPARE(authRequestsFor(QStringLiteral("private-group.6")).size(), 1);

    QVERIFY(m_live.trigger(QStringLiteral("6"), QLatin1String(GroupRealtimeService::reactionEvent),
                    QJsonObject { { QStringLiteral("history_id"), 1 }, { QStringLiteral("reactions"), QJsonArray() } }));
    QTRY_COMPARE_WITH_TIMEOUT(six.reactions.size(), 1, kWaitMs);
}

void TestGroupRealtime::signOutEmptiesTheRegistryAndClosesTheSocket_data()
{
    QTest::addColumn<QString>("road");
    QTest::newRow("session expired") << "expired";
    QTest::newRow("user logs out") << "logout";
}

void TestGroupRealtime::signOutEmptiesTheRegistryAndClosesTheSocket()
{
    QFETCH(QString, road);

    Recorder recorder;
    QCOMPARE(subscribe(QStringLiteral("5"), &recorder), QString());
    QTRY_VERIFY_WITH_TIMEOUT(LiveStandIn::logged(QStringLiteral("[Realtime] subscription succeeded: private-group.5")), kWaitMs);
    QPointer<PusherClient> client = m_service->client();
    QSignalSpy stateChanges(client.data(), &PusherClient::stateChanged);

    if (road == QLatin1String("expired"))
        SessionManager::instance()->handleSessionExpired();
    else
        m_live.scope().get<AppSessionActions>()->performLogout();

    QTRY_VERIFY_WITH_TIMEOUT(m_service->groupIds().isEmpty(), kWaitMs);
    QVERIFY(!m_service->client());
    QVERIFY(m_live.storage().entry(QStringLiteral("auth_token")).isEmpty());
    QVERIFY(!client || client->state() == PusherClient::State::Disconnected);
    QVERIFY(!stateChanges.isEmpty());
    // Let the sign-out's hold-off end before the scope goes.
    QTRY_VERIFY_WITH_TIMEOUT(!SessionManager::instance()->isBusy() && !m_live.scope().get<AppSessionActions>()->signingOut(),
                             kWaitMs);
}

void TestGroupRealtime::connectionAddress_data()
{
    QTest::addColumn<QString>("scheme");
    QTest::addColumn<QString>("expected");

    QTest::newRow("http") << "REVERB_SCHEME=http" << "ws";
    QTest::newRow("https") << "REVERB_SCHEME=https" << "wss";
    QTest::newRow("HTTPS in capitals") << "REVERB_SCHEME=HTTPS" << "wss";
    QTest::newRow("mixed case") << "REVERB_SCHEME=Https" << "wss";
    QTest::newRow("absent") << "" << "ws";
    QTest::newRow("anything else") << "REVERB_SCHEME=wss" << "ws";
}

void TestGroupRealtime::connectionAddress()
{
    QFETCH(QString, scheme);
    QFETCH(QString, expected);

    AppEnv::loadFromText(QStringLiteral("REVERB_HOST=ws.example.id\nREVERB_PORT=6001\nREVERB_APP_KEY=abc\n") + scheme);
    const QUrl url = GroupRealtimeService::connectionUrl();
    QCOMPARE(url.scheme(), expected);
    QCOMPARE(url.host(), QStringLiteral("ws.example.id"));
    QCOMPARE(url.port(), 6001);
    QCOMPARE(url.path(), QStringLiteral("/app/abc"));
    QCOMPARE(QUrlQuery(url).queryItemValue(QStringLiteral("protocol")), QStringLiteral("7"));
    QVERIFY(!QUrlQuery(url).queryItemValue(QStringLiteral("client")).isEmpty());
    QVERIFY(!QUrlQuery(url).queryItemValue(QStringLiteral("version")).isEmpty());
}

QTEST_MAIN(TestGroupRealtime)
#include "tst_group_realtime.moc"
