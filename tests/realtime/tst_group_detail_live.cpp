#include "LiveStandIn.h"

#include "features/group/presentation/GroupDetailScreenState.h"

#include <QJsonObject>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

constexpr int kWaitMs = LiveStandIn::waitMs;

// Demo users: 1 Maria (member of group 1), 2 Yohanes (its owner).
constexpr int kMaria = 1;
constexpr int kYohanes = 2;

QJsonObject line(int id, int userId)
{
    return { { QStringLiteral("id"), id },
             { QStringLiteral("type"), QStringLiteral("chat") },
             { QStringLiteral("user_id"), userId },
             { QStringLiteral("user"), QJsonObject { { QStringLiteral("id"), userId }, { QStringLiteral("name"), QStringLiteral("Yohanes") } } },
             { QStringLiteral("content"), QStringLiteral("Amin") } };
}

} // namespace

/// A group's detail screen receives the group's live lines through the
/// realtime server (the soketi fixture), pushed by the stand-in service.
class TestGroupDetailLive : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void liveLinesArriveOnce();

private:
    void push(const QJsonObject &history);
    int count(int id) const;

    LiveStandIn m_live;
    std::unique_ptr<GroupDetailScreenState> m_state;
};

void TestGroupDetailLive::initTestCase()
{
    m_live.initTestCase();
}

void TestGroupDetailLive::cleanupTestCase()
{
    m_live.cleanupTestCase();
}

void TestGroupDetailLive::init()
{
    m_live.init();
}

void TestGroupDetailLive::cleanup()
{
    m_state.reset();
    m_live.cleanup();
}

void TestGroupDetailLive::push(const QJsonObject &history)
{
    QVERIFY(m_live.push(QStringLiteral("1"), QJsonObject { { QStringLiteral("history"), history } }));
}

int TestGroupDetailLive::count(int id) const
{
    const QList<QVariantMap> items = m_state->histories();
    return int(std::count_if(items.cbegin(), items.cend(),
                             [id](const QVariantMap &item) { return item.value(QStringLiteral("id")).toInt() == id; }));
}

void TestGroupDetailLive::liveLinesArriveOnce()
{
    m_live.start();
    if (QTest::currentTestFailed())
        return;
    m_live.signIn(kMaria);

    m_state = std::make_unique<GroupDetailScreenState>();
    m_state->setGroupId(QStringLiteral("1"));
    m_state->componentComplete();
    QTRY_VERIFY_WITH_TIMEOUT(!m_state->loading() && m_state->realtimeSubscribed(), kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(LiveStandIn::subscribed(QStringLiteral("1")), kWaitMs);
    const int unread = m_state->unreadChatCount();
    const int loaded = int(m_state->histories().size());

    // On the readings page another member's line is added once, even sent twice, and counted once.
    push(line(9001, kYohanes));
    push(line(9001, kYohanes));
    // The user's own send: the reply's line first, then its live echo.
    QVERIFY(m_state->addOwnLine(line(9002, kMaria).toVariantMap()));
    push(line(9002, kMaria));
    // The live echo first, then the reply.
    push(line(9003, kMaria));
    QTRY_COMPARE_WITH_TIMEOUT(count(9003), 1, kWaitMs);
    QVERIFY(!m_state->addOwnLine(line(9003, kMaria).toVariantMap()));
    QCOMPARE(count(9001), 1);
    QCOMPARE(count(9002), 1);
    QCOMPARE(int(m_state->histories().size()), loaded + 3);
    QCOMPARE(m_state->unreadChatCount(), unread + 1);
    QCOMPARE(m_state->histories().first().value(QStringLiteral("id")).toInt(), 9003);
    QCOMPARE(m_state->histories().at(2).value(QStringLiteral("user_name")).toString(), QStringLiteral("Yohanes"));

    // While the chat page is shown, lines arrive without raising the count.
    m_state->onPageChanged(GroupDetailScreenState::targetPage(3000, 1));
    QVERIFY(m_state->chatActive());
    QSignalSpy scrolled(m_state.get(), &GroupDetailScreenState::scrollToNewest);
    push(line(9004, kYohanes));
    QTRY_COMPARE_WITH_TIMEOUT(count(9004), 1, kWaitMs);
    QCOMPARE(m_state->unreadChatCount(), unread + 1);
    QCOMPARE(scrolled.size(), 1);

    // The screen closes: its group leaves the registry.
    m_state.reset();
    QVERIFY(!GroupRealtimeService::instance()->groupIds().contains(QStringLiteral("1")));
}

QTEST_MAIN(TestGroupDetailLive)
#include "tst_group_detail_live.moc"
