#include "LiveStandIn.h"

#include "features/daily_reading/presentation/DashboardScreenState.h"

#include <QJsonObject>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

constexpr int kWaitMs = LiveStandIn::waitMs;
// The client's back-off may have reached a few seconds while the server was down.
constexpr int kReconnectWaitMs = 60000;

// Demo users: 1 Maria (member of 1, 2, 5, 6, 7, 9, 10, 11; has left 8), 2 Yohanes.
constexpr int kMaria = 1;
constexpr int kYohanes = 2;

QJsonObject line(int userId, const QString &type = QStringLiteral("chat"))
{
    return { { QStringLiteral("history"),
               QJsonObject { { QStringLiteral("id"), 900 + userId },
                             { QStringLiteral("type"), type },
                             { QStringLiteral("user_id"), userId },
                             { QStringLiteral("content"), QStringLiteral("Amin") } } } };
}

} // namespace

/// The dashboard's unread chat counts through the realtime server (the
/// soketi fixture) and the stand-in service.
class TestDashboardLive : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { m_live.initTestCase(); }
    void cleanupTestCase() { m_live.cleanupTestCase(); }
    void init() { m_live.init(); }
    void cleanup();

    void otherMembersLinesRaiseTheCount();
    void aClosedGroupPageDoesNotSilenceTheDashboard();
    void aServerDownAtLoadIsListenedToOnceItIsUp();

private:
    void openScreen();
    qint64 unread(const QString &groupId) const;
    int subscriptionsOf(const QString &groupId) const;

    LiveStandIn m_live;
    std::unique_ptr<DashboardScreenState> m_state;
};

void TestDashboardLive::cleanup()
{
    m_state.reset();
    m_live.cleanup();
}

void TestDashboardLive::openScreen()
{
    m_live.start();
    if (QTest::currentTestFailed())
        return;
    m_live.signIn(kMaria);
    m_state = std::make_unique<DashboardScreenState>();
    m_state->setName(QStringLiteral("Maria"));
    m_state->setPhone(QStringLiteral("6281200000001"));
    QSignalSpy loaded(m_state.get(), &DashboardScreenState::dashboardLoaded);
    m_state->componentComplete();
    QVERIFY(loaded.wait(kWaitMs));
}

qint64 TestDashboardLive::unread(const QString &groupId) const
{
    for (int row = 0; row < m_state->groups()->rowCount(); ++row) {
        const QVariantMap card = m_state->groups()->card(row);
        if (card.value(QStringLiteral("groupId")).toString() == groupId)
            return card.value(QStringLiteral("chatCount")).toLongLong();
    }
    return -1;
}

int TestDashboardLive::subscriptionsOf(const QString &groupId) const
{
    return int(LiveStandIn::log().count(QStringLiteral("[Realtime] subscription succeeded: private-group.") + groupId));
}

void TestDashboardLive::otherMembersLinesRaiseTheCount()
{
    openScreen();
    GroupRealtimeService *service = GroupRealtimeService::instance();
    // Every listed group, the one she has left too.
    const QStringList listed { "1", "2", "5", "6", "7", "8", "9", "10", "11" };
    QTRY_COMPARE_WITH_TIMEOUT(m_state->subscribedGroupIds(), listed, kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(LiveStandIn::subscribed(QStringLiteral("2")) && LiveStandIn::subscribed(QStringLiteral("6")),
                             kWaitMs);
    QCOMPARE(unread(QStringLiteral("2")), 0);
    QCOMPARE(unread(QStringLiteral("6")), 12);

    // Her own line, a member who joined and a group not listed (3) change
    // nothing; the other member's line after them raises the count by one.
    QVERIFY(m_live.push(QStringLiteral("2"), line(kMaria)));
    QVERIFY(m_live.push(QStringLiteral("2"), line(kYohanes, QStringLiteral("member_joined"))));
    QVERIFY(m_live.push(QStringLiteral("3"), line(kYohanes)));
    QVERIFY(m_live.push(QStringLiteral("2"), line(kYohanes)));
    QTRY_COMPARE_WITH_TIMEOUT(unread(QStringLiteral("2")), 1, kWaitMs);
    QVERIFY(m_live.push(QStringLiteral("6"), line(kYohanes)));
    QTRY_COMPARE_WITH_TIMEOUT(unread(QStringLiteral("6")), 13, kWaitMs);
    // Every line pushed before it has arrived: only one of them counted.
    QCOMPARE(unread(QStringLiteral("2")), 1);
    QCOMPARE(unread(QStringLiteral("3")), -1);

    // A reload takes the service's counts again and subscribes nothing twice.
    QSignalSpy loaded(m_state.get(), &DashboardScreenState::dashboardLoaded);
    m_state->loadDashboardData();
    QVERIFY(loaded.wait(kWaitMs));
    QCOMPARE(m_state->subscribedGroupIds(), listed);
    for (const QString &id : listed)
        QVERIFY2(subscriptionsOf(id) <= 1, qPrintable(id));
    QCOMPARE(subscriptionsOf(QStringLiteral("2")), 1);
    QCOMPARE(subscriptionsOf(QStringLiteral("6")), 1);

    // Leaving the dashboard unsubscribes every group it subscribed.
    m_state.reset();
    QVERIFY(service->groupIds().isEmpty());
}

void TestDashboardLive::aClosedGroupPageDoesNotSilenceTheDashboard()
{
    openScreen();
    GroupRealtimeService *service = GroupRealtimeService::instance();
    QTRY_VERIFY_WITH_TIMEOUT(LiveStandIn::subscribed(QStringLiteral("2")), kWaitMs);

    // A group's page over the dashboard takes the group's subscription and
    // ends it when it closes; back on the dashboard the group is live again.
    service->unsubscribeGroup(QStringLiteral("2"));
    QVERIFY(!service->groupIds().contains(QStringLiteral("2")));
    QSignalSpy loaded(m_state.get(), &DashboardScreenState::dashboardLoaded);
    m_state->loadDashboardData();
    QVERIFY(loaded.wait(kWaitMs));
    QTRY_COMPARE_WITH_TIMEOUT(subscriptionsOf(QStringLiteral("2")), 2, kWaitMs);
    QCOMPARE(subscriptionsOf(QStringLiteral("6")), 1);
    QVERIFY(m_live.push(QStringLiteral("2"), line(kYohanes)));
    QTRY_COMPARE_WITH_TIMEOUT(unread(QStringLiteral("2")), 1, kWaitMs);
}

void TestDashboardLive::aServerDownAtLoadIsListenedToOnceItIsUp()
{
    QVERIFY(SoketiFixture::stop());
    // The server comes back for the tests after this one, whatever happens here.
    const auto restart = qScopeGuard([] { SoketiFixture::start(); });
    openScreen();
    const QStringList listed { "1", "2", "5", "6", "7", "8", "9", "10", "11" };
    QTRY_COMPARE_WITH_TIMEOUT(m_state->subscribedGroupIds(), listed, kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(LiveStandIn::loggedStartingWith(QStringLiteral("[Realtime] init failed: ")), kWaitMs);
    QCOMPARE(GroupRealtimeService::instance()->groupIds(), listed);

    // The app's own reconnection finds the server again: every group is
    // listened to without leaving the dashboard (the one she has left is
    // asked for and refused).
    QVERIFY(SoketiFixture::start());
    for (const QString &id : listed) {
        if (id == QLatin1String("8"))
            continue;
        QTRY_VERIFY2_WITH_TIMEOUT(LiveStandIn::subscribed(id), qPrintable(id), kReconnectWaitMs);
    }
    QTRY_VERIFY_WITH_TIMEOUT(LiveStandIn::loggedStartingWith(QStringLiteral("[Realtime] subscription error on private-group.8: ")),
                             kWaitMs);
    QVERIFY(m_live.push(QStringLiteral("2"), line(kYohanes)));
    QTRY_COMPARE_WITH_TIMEOUT(unread(QStringLiteral("2")), 1, kWaitMs);
}

QTEST_MAIN(TestDashboardLive)
#include "tst_dashboard_live.moc"
