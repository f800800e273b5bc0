#include "LiveStandIn.h"

#include "core/layout/MasterDetailController.h"
#include "features/group/presentation/GroupListItem.h"
#include "features/group/presentation/GroupListScreenState.h"

#include <QJsonObject>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

constexpr int kWaitMs = LiveStandIn::waitMs;

// Demo users: 1 Maria (member of 1, 5, 6, ...; has left 8), 2 Yohanes, 3 Ruth (admin, not in 6).
constexpr int kMaria = 1;
constexpr int kYohanes = 2;
constexpr int kRuth = 3;

QJsonObject chatLine(int userId, const QString &type = QStringLiteral("chat"))
{
    return { { QStringLiteral("history"),
               QJsonObject { { QStringLiteral("id"), 900 + userId },
                             { QStringLiteral("type"), type },
                             { QStringLiteral("user_id"), QString::number(userId) },
                             { QStringLiteral("content"), QStringLiteral("Amin") } } } };
}

} // namespace

/// The group list's unread counts through the realtime server (the soketi
/// fixture) and the stand-in service, which pushes each chat line as the
/// real service does.
class TestGroupListLive : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void otherMembersLinesRaiseTheBadge();
    void groupsTheUserIsNotAMemberOfStayStill();

private:
    void startScreen(int userId, const QString &role, const QString &scope);
    qint64 unread(const QString &groupId) const;

    LiveStandIn m_live;
    std::unique_ptr<MasterDetailController> m_selection;
    std::unique_ptr<GroupListScreenState> m_state;
    int m_loads = 0;
};

void TestGroupListLive::initTestCase()
{
    m_live.initTestCase();
}

void TestGroupListLive::cleanupTestCase()
{
    m_live.cleanupTestCase();
}

void TestGroupListLive::init()
{
    m_live.init();
    m_loads = 0;
}

void TestGroupListLive::cleanup()
{
    m_state.reset();
    m_selection.reset();
    m_live.cleanup();
}

void TestGroupListLive::startScreen(int userId, const QString &role, const QString &scope)
{
    m_live.start();
    if (QTest::currentTestFailed())
        return;
    m_live.server().setRequestObserver([this](const ApiRequest &request, const ApiReply &) {
        if (request.path == QLatin1String("/groups") && request.method == "GET")
            ++m_loads;
    });
    m_live.signIn(userId, role);

    m_selection = std::make_unique<MasterDetailController>();
    m_state = std::make_unique<GroupListScreenState>();
    m_state->setSelection(m_selection.get());
    m_state->componentComplete();
    QTRY_VERIFY_WITH_TIMEOUT(m_loads == 1 && !m_state->loading() && m_state->loadedCount() > 0, kWaitMs);
    if (scope == QLatin1String("all")) {
        GroupFilterDraft draft;
        draft.setScope(scope);
        m_state->applyFilters(&draft);
        QTRY_VERIFY_WITH_TIMEOUT(m_loads == 2 && !m_state->loading(), kWaitMs);
    }
}

qint64 TestGroupListLive::unread(const QString &groupId) const
{
    for (const QVariantMap &group : m_state->groups()) {
        if (GroupListItem::id(group) == groupId)
            return GroupListItem::count(group, "unread_chat_count");
    }
    return -1;
}

void TestGroupListLive::otherMembersLinesRaiseTheBadge()
{
    startScreen(kMaria, QStringLiteral("member"), QStringLiteral("mine"));
    GroupRealtimeService *service = GroupRealtimeService::instance();
    // Member groups only: not group 8, which Maria has left.
    QTRY_COMPARE_WITH_TIMEOUT(service->groupIds(),
                              (QStringList { "1", "2", "5", "6", "7", "9", "10", "11" }), kWaitMs);
    QCOMPARE(unread(QStringLiteral("6")), 12);
    QCOMPARE(unread(QStringLiteral("2")), 0);

    QTRY_VERIFY_WITH_TIMEOUT(LiveStandIn::subscribed(QStringLiteral("2")) && LiveStandIn::subscribed(QStringLiteral("6")), kWaitMs);

    // Her own line, a line that is not chat, and one without a history change nothing;
    // the other member's line after them raises the count by exactly one.
    QVERIFY(m_live.push(QStringLiteral("2"), chatLine(kMaria)));
    QVERIFY(m_live.push(QStringLiteral("2"), chatLine(kYohanes, QStringLiteral("attendance"))));
    QVERIFY(m_live.push(QStringLiteral("2"), QJsonObject { { QStringLiteral("history"), QStringLiteral("x") } }));
    QVERIFY(m_live.push(QStringLiteral("2"), chatLine(kYohanes)));
    QTRY_COMPARE_WITH_TIMEOUT(unread(QStringLiteral("2")), 1, kWaitMs);

    // The card shows the raised count.
    QVERIFY(m_live.push(QStringLiteral("6"), chatLine(kYohanes)));
    QTRY_COMPARE_WITH_TIMEOUT(unread(QStringLiteral("6")), 13, kWaitMs);
    // Every line pushed before it has arrived by now: only one of them counted.
    QCOMPARE(unread(QStringLiteral("2")), 1);
    bool shown = false;
    for (int row = 0; row < m_state->cards()->rowCount(); ++row) {
        const QVariantMap card = m_state->cards()->card(row);
        if (card.value(QStringLiteral("groupId")).toString() == QLatin1String("6"))
            shown = card.value(QStringLiteral("unreadCount")).toInt() == 13;
    }
    QVERIFY(shown);

    // The screen closes: every group it subscribed is unsubscribed.
    m_state.reset();
    QVERIFY(service->groupIds().isEmpty());
}

void TestGroupListLive::groupsTheUserIsNotAMemberOfStayStill()
{
    // An admin lists every group; only the ones she belongs to go live.
    startScreen(kRuth, QStringLiteral("admin"), QStringLiteral("all"));
    GroupRealtimeService *service = GroupRealtimeService::instance();
    QTRY_COMPARE_WITH_TIMEOUT(service->groupIds(), (QStringList { "1", "3", "4", "7", "10", "11" }), kWaitMs);
    QCOMPARE(unread(QStringLiteral("6")), 0);
    QTRY_VERIFY_WITH_TIMEOUT(LiveStandIn::subscribed(QStringLiteral("1")), kWaitMs);

    // A line in group 6 (not hers) is pushed first, then one in group 1
    // (hers); once the second has arrived, the first has had its chance.
    QVERIFY(m_live.push(QStringLiteral("6"), chatLine(kYohanes)));
    QVERIFY(m_live.push(QStringLiteral("1"), chatLine(kYohanes)));
    QTRY_COMPARE_WITH_TIMEOUT(unread(QStringLiteral("1")), 1, kWaitMs);
    QCOMPARE(unread(QStringLiteral("6")), 0);
}

QTEST_MAIN(TestGroupListLive)
#include "tst_group_list_live.moc"
