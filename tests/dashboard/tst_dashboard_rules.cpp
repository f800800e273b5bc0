#include "features/daily_reading/presentation/DashboardGroupModel.h"
#include "features/daily_reading/presentation/DashboardGroupRules.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QTimeZone>

namespace {

// The day the rows are seen on, in the local zone of the suite (UTC+7).
const QDate kToday(2026, 3, 2);

QVariantMap groupStarting(const QVariant &start)
{
    QVariantMap group { { QStringLiteral("id"), 7 } };
    if (start.isValid())
        group.insert(QStringLiteral("start_date"), start);
    return group;
}

QJsonObject json(const char *text)
{
    return QJsonDocument::fromJson(text).object();
}

} // namespace

/// What the dashboard works out of one group: its unread readings from the
/// reading plan, the day label of its card, and the card's texts.
class TestDashboardRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void unreadReadings_data();
    void unreadReadings();
    void dayLabel_data();
    void dayLabel();
    void cards();
    void sameGroupsOnlyUpdateTheRows();
};

void TestDashboardRules::initTestCase()
{
    // The rows about UTC times need a zone seven hours ahead of UTC.
    QCOMPARE(QTimeZone::systemTimeZone().offsetFromUtc(QDateTime(kToday, QTime(12, 0))), 7 * 3600);
}

void TestDashboardRules::unreadReadings_data()
{
    QTest::addColumn<QVariant>("start");
    QTest::addColumn<QByteArray>("plan");
    QTest::addColumn<int>("expected"); // -1: the plan is malformed, no count

    const QVariant none;
    QTest::newRow("no start date: introductions and days, a day with one opened part is read")
            << none
            << QByteArray(R"({"kata_pengantars":[{"id":1},{"id":2,"opened_at":null}],
                "data":[{"day":1,"opened_at":"2026-03-01T08:00:00Z"},{"day":1},{"day":2}]})")
            << 3;
    QTest::newRow("start today: every introduction, day 1 only")
            << QVariant("2026-03-02")
            << QByteArray(R"({"kata_pengantars":[{"days_before":0},{"days_before":5}],
                "data":[{"day":1},{"day":2}]})")
            << 3;
    QTest::newRow("start in two days: only an introduction two days before, no day")
            << QVariant("2026-03-04")
            << QByteArray(R"({"kata_pengantars":[{"days_before":1},{"days_before":2}],
                "data":[{"day":0},{"day":1}]})")
            << 1;
    QTest::newRow("started three days ago: days 1 to 4")
            << QVariant("2026-02-27")
            << QByteArray(R"({"data":[{"day":1},{"day":2},{"day":3},{"day":4},{"day":5}]})")
            << 4;
    QTest::newRow("started three days ago: an opened day is read")
            << QVariant("2026-02-27")
            << QByteArray(R"({"data":[{"day":1},{"day":2,"opened_at":"2026-02-28T06:00:00Z"},{"day":3},{"day":5}]})")
            << 2;
    QTest::newRow("a reading without day counts without a start date")
            << none << QByteArray(R"({"data":[{"id":4}]})") << 1;
    QTest::newRow("a reading without day waits with a start date")
            << QVariant("2026-02-01") << QByteArray(R"({"data":[{"id":4}]})") << 0;
    QTest::newRow("an introduction without days_before shows the day before")
            << QVariant("2026-03-03") << QByteArray(R"({"kata_pengantars":[{"id":1}]})") << 1;
    QTest::newRow("an introduction without days_before waits two days before")
            << QVariant("2026-03-04") << QByteArray(R"({"kata_pengantars":[{"id":1}]})") << 0;
    QTest::newRow("an unreadable start date counts as a start today")
            << QVariant("besok")
            << QByteArray(R"({"kata_pengantars":[{"days_before":0}],"data":[{"day":1},{"day":2}]})")
            << 2;
    QTest::newRow("a start date that is not text counts as a start today")
            << QVariant(20260302)
            << QByteArray(R"({"data":[{"day":1},{"day":2}]})")
            << 1;
    QTest::newRow("17:00 UTC on 1 March is 2 March here: day index 0")
            << QVariant("2026-03-01T17:00:00Z")
            << QByteArray(R"({"data":[{"day":1},{"day":2}]})")
            << 1;
    QTest::newRow("an empty plan") << none << QByteArray("{}") << 0;
    QTest::newRow("a reading that is not an object") << none << QByteArray(R"({"data":[{"day":1},3]})") << -1;
    QTest::newRow("a day that is not whole") << none << QByteArray(R"({"data":[{"day":1.5}]})") << -1;
    QTest::newRow("days_before as text") << none << QByteArray(R"({"kata_pengantars":[{"days_before":"2"}]})") << -1;
}

void TestDashboardRules::unreadReadings()
{
    QFETCH(QVariant, start);
    QFETCH(QByteArray, plan);
    QFETCH(int, expected);

    const std::optional<int> index = DashboardGroupRules::dayIndex(groupStarting(start), kToday);
    QCOMPARE(index.has_value(), start.isValid());
    const std::optional<int> count
            = DashboardGroupRules::unreadReadings(QJsonDocument::fromJson(plan).object(), index);
    QCOMPARE(count.value_or(-1), expected);
}

void TestDashboardRules::dayLabel_data()
{
    QTest::addColumn<QVariant>("start");
    QTest::addColumn<QString>("expected");

    QTest::newRow("no start date") << QVariant() << QString();
    QTest::newRow("null") << QVariant::fromValue(nullptr) << QString();
    QTest::newRow("today") << QVariant("2026-03-02") << "Hari ke-1";
    QTest::newRow("yesterday") << QVariant("2026-03-01") << "Hari ke-2";
    QTest::newRow("tomorrow") << QVariant("2026-03-03") << QString();
    QTest::newRow("a local date-time of today") << QVariant("2026-03-02T23:30:00") << "Hari ke-1";
    // Taken as written: its UTC date is 1 March, although here it is 2 March already.
    QTest::newRow("17:00 UTC on 1 March") << QVariant("2026-03-01T17:00:00Z") << "Hari ke-2";
    QTest::newRow("an offset gives its UTC date") << QVariant("2026-03-02T01:00:00+07:00") << "Hari ke-2";
    QTest::newRow("unreadable") << QVariant("besok") << QString();
    QTest::newRow("ten days in") << QVariant("2026-02-20") << "Hari ke-11";
}

void TestDashboardRules::dayLabel()
{
    QFETCH(QVariant, start);
    QFETCH(QString, expected);
    QCOMPARE(DashboardGroupRules::dayLabel(groupStarting(start), kToday), expected);
}

void TestDashboardRules::cards()
{
    DashboardGroupModel model;
    model.setGroups({ json(R"({"id":1})").toVariantMap(),
                      json(R"({"id":"2","name":"Roma","description":"","member_count":12,"moderator_count":"3",
                               "is_owner":1,"unread_chat_count":150,"start_date":"2026-03-01"})").toVariantMap(),
                      json(R"({"id":3,"name":null,"description":null,"is_owner":"true","unread_chat_count":2.9})").toVariantMap(),
                      json(R"({"id":4,"is_owner":true,"unread_chat_count":0})").toVariantMap() },
                    { { QStringLiteral("2"), 4 }, { QStringLiteral("4"), 0 } }, kToday);
    QCOMPARE(model.rowCount(), 4);

    const QVariantMap bare = model.card(0);
    QCOMPARE(bare.value("groupId").toString(), QStringLiteral("1"));
    QCOMPARE(bare.value("name").toString(), QStringLiteral("Grup OVL"));
    QCOMPARE(bare.value("description").toString(), QStringLiteral("Tidak ada deskripsi."));
    QCOMPARE(bare.value("memberCount").toString(), QStringLiteral("0"));
    QCOMPARE(bare.value("moderatorCount").toString(), QStringLiteral("0"));
    QCOMPARE(bare.value("isOwner").toBool(), false);
    QCOMPARE(bare.value("chatCount").toInt(), 0);
    QCOMPARE(bare.value("readingCount").toInt(), 0);
    QCOMPARE(bare.value("dayLabel").toString(), QString());

    const QVariantMap full = model.card(1);
    QCOMPARE(full.value("name").toString(), QStringLiteral("Roma"));
    QCOMPARE(full.value("description").toString(), QString()); // an empty description stays empty
    QCOMPARE(full.value("memberCount").toString(), QStringLiteral("12"));
    QCOMPARE(full.value("moderatorCount").toString(), QStringLiteral("3"));
    QCOMPARE(full.value("isOwner").toBool(), true);
    QCOMPARE(full.value("chatCount").toInt(), 150);
    QCOMPARE(full.value("readingCount").toInt(), 4);
    QCOMPARE(full.value("dayLabel").toString(), QStringLiteral("Hari ke-2"));

    const QVariantMap nulls = model.card(2);
    QCOMPARE(nulls.value("name").toString(), QStringLiteral("Grup OVL"));
    QCOMPARE(nulls.value("description").toString(), QStringLiteral("Tidak ada deskripsi."));
    QCOMPARE(nulls.value("isOwner").toBool(), false); // only true or the number 1
    QCOMPARE(nulls.value("chatCount").toInt(), 2);

    QCOMPARE(model.card(3).value("isOwner").toBool(), true);
}

void TestDashboardRules::sameGroupsOnlyUpdateTheRows()
{
    DashboardGroupModel model;
    const QList<QVariantMap> groups { json(R"({"id":1,"unread_chat_count":2})").toVariantMap(),
                                      json(R"({"id":2})").toVariantMap() };
    model.setGroups(groups, {}, kToday);
    int resets = 0;
    int changes = 0;
    connect(&model, &QAbstractItemModel::modelReset, this, [&] { ++resets; });
    connect(&model, &QAbstractItemModel::dataChanged, this, [&] { ++changes; });

    QList<QVariantMap> raised = groups;
    raised[0].insert(QStringLiteral("unread_chat_count"), 3);
    model.setGroups(raised, { { QStringLiteral("2"), 1 } }, kToday);
    QCOMPARE(resets, 0);
    QCOMPARE(changes, 1);
    QCOMPARE(model.card(0).value("chatCount").toInt(), 3);
    QCOMPARE(model.card(1).value("readingCount").toInt(), 1);

    model.setGroups({ groups.at(1) }, {}, kToday);
    QCOMPARE(resets, 1);
    QCOMPARE(model.card(0).value("groupId").toString(), QStringLiteral("2"));
}

QTEST_GUILESS_MAIN(TestDashboardRules)
#include "tst_dashboard_rules.moc"
