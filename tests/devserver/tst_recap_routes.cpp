#include "RouteTestClient.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

namespace {

using Answer = RouteAnswer;

// Group 1: Yohanes (2) owns it, Ruth (3) moderates, Maria (1) is a member;
// it started 13 days ago. Group 5 starts today: Maria owns it, Yohanes
// moderates, Lukas (5) is a member. Samuel (7) left group 1.
enum DemoUserId { Maria = 1, Yohanes = 2, Ruth = 3, Lukas = 5, Samuel = 7 };

/// Each member of a recap as "user id: day, day, …" ("i" for an introduction).
QStringList weeks(const QJsonObject &data)
{
    QStringList out;
    for (const QJsonValue &member : data.value(QLatin1String("members")).toArray()) {
        const QJsonObject entry = member.toObject();
        QStringList days;
        for (const QJsonValue &reading : entry.value(QLatin1String("current_week")).toArray()) {
            const QJsonObject record = reading.toObject();
            days.append(record.value(QLatin1String("is_kata_pengantar")).toBool()
                                ? QStringLiteral("i")
                                : QString::number(record.value(QLatin1String("day")).toInt()));
        }
        out.append(QString::number(entry.value(QLatin1String("user")).toObject().value(QLatin1String("id")).toInt())
                   + QStringLiteral(": ") + days.join(QStringLiteral(", ")));
    }
    return out;
}

} // namespace

/// The stand-in's group recap: who may read it, and that each member's week
/// comes from the same attendances the reading routes keep.
class TestRecapRoutes : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void whoMayRead_data();
    void whoMayRead();
    void weekFollowsTheReadingList();
    void firstGroupHoldsTodaysReading();
    void attendanceShowsInTheRecap();

private:
    Answer call(const QByteArray &method, const QString &path, int userId, const QByteArray &body = {});

    RouteTestClient m_routes;
};

void TestRecapRoutes::init()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    m_routes.start();
}

void TestRecapRoutes::cleanup()
{
    m_routes.stop();
}

Answer TestRecapRoutes::call(const QByteArray &method, const QString &path, int userId, const QByteArray &body)
{
    RouteRequest request;
    request.body = body;
    request.authorization = m_routes.sessionOf(userId);
    return m_routes.send(method, path, request);
}

void TestRecapRoutes::whoMayRead_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("userId");
    QTest::addColumn<int>("status");

    QTest::newRow("a member") << "/groups/1/recap" << int(Maria) << 200;
    QTest::newRow("the owner") << "/groups/1/recap" << int(Yohanes) << 200;
    QTest::newRow("someone outside the group") << "/groups/1/recap" << int(Lukas) << 403;
    QTest::newRow("someone who left") << "/groups/1/recap" << int(Samuel) << 403;
    QTest::newRow("no session") << "/groups/1/recap" << 0 << 401;
    QTest::newRow("an unknown group") << "/groups/999/recap" << int(Maria) << 404;
    QTest::newRow("an id that is no number") << "/groups/abc/recap" << int(Maria) << 404;
}

void TestRecapRoutes::whoMayRead()
{
    QFETCH(QString, path);
    QFETCH(int, userId);
    QFETCH(int, status);

    const Answer answer = call("GET", path, userId);
    QCOMPARE(answer.status, status);
    if (status == 200) {
        const QJsonArray members = answer.data().value(QLatin1String("members")).toArray();
        QStringList names;
        for (const QJsonValue &member : members)
            names.append(member.toObject().value(QLatin1String("user")).toObject().value(QLatin1String("name")).toString());
        // The owner first, then moderators, then members.
        QCOMPARE(names, QStringList({ "Yohanes Pardede", "Ruth Wijaya", "Maria Simanjuntak" }));
    } else if (status == 403) {
        QCOMPARE(answer.body.value(QLatin1String("meta")).toObject().value(QLatin1String("message")).toString(),
                 QStringLiteral("Anda bukan anggota grup ini."));
    }
}

void TestRecapRoutes::weekFollowsTheReadingList()
{
    // Group 1 started 13 days ago: today is day 14, so the current week is
    // days 8 to 14.
    const Answer recap = call("GET", QStringLiteral("/groups/1/recap"), Maria);
    QCOMPARE(recap.status, 200);
    const QJsonArray members = recap.data().value(QLatin1String("members")).toArray();
    QCOMPARE(members.size(), 3);
    for (const QJsonValue &member : members) {
        const int userId = member.toObject().value(QLatin1String("user")).toObject().value(QLatin1String("id")).toInt();
        // What that member's reading list says was attended in days 8 to 14.
        QStringList attended;
        const Answer list = call("GET", QStringLiteral("/readings?group_id=1"), userId);
        QCOMPARE(list.status, 200);
        QMap<int, bool> dayDone;
        for (const QJsonValue &reading : list.body.value(QLatin1String("data")).toArray()) {
            const QJsonObject record = reading.toObject();
            const int day = record.value(QLatin1String("day")).toInt();
            if (day < 8 || day > 14)
                continue;
            const bool done = record.value(QLatin1String("attended_at")).isString();
            dayDone[day] = dayDone.value(day, true) && done;
        }
        for (auto it = dayDone.cbegin(); it != dayDone.cend(); ++it) {
            if (it.value())
                attended.append(QString::number(it.key()));
        }
        QVERIFY2(!attended.isEmpty(), "the seeded history attends most past days");
        QStringList week;
        for (const QJsonValue &reading : member.toObject().value(QLatin1String("current_week")).toArray()) {
            QCOMPARE(reading.toObject().value(QLatin1String("type")).toString(), QStringLiteral("daily"));
            week.append(QString::number(reading.toObject().value(QLatin1String("day")).toInt()));
        }
        QCOMPARE(week, attended);
    }
}

// Group 1 is the first group its members see, and a new user trying the demo
// finds a reading for today in it: its start lies within the plan, counted
// from the day the stand-in started.
void TestRecapRoutes::firstGroupHoldsTodaysReading()
{
    for (const int userId : { int(Maria), int(Yohanes), int(Ruth) }) {
        const Answer groups = call("GET", QStringLiteral("/groups"), userId);
        QCOMPARE(groups.status, 200);
        const QJsonObject first = groups.body.value(QLatin1String("data")).toArray().first().toObject();
        QCOMPARE(first.value(QLatin1String("id")).toInt(), 1);
        const QDate start = QDate::fromString(first.value(QLatin1String("start_date")).toString(), Qt::ISODate);
        QVERIFY(start.isValid());
        const qint64 today = start.daysTo(QDate::currentDate()) + 1;

        const Answer list = call("GET", QStringLiteral("/readings?group_id=1"), userId);
        QCOMPARE(list.status, 200);
        bool found = false;
        for (const QJsonValue &reading : list.body.value(QLatin1String("data")).toArray())
            found = found || reading.toObject().value(QLatin1String("day")).toInt() == today;
        QVERIFY2(found, qPrintable(QStringLiteral("user %1: no reading on day %2").arg(userId).arg(today)));
    }
}

void TestRecapRoutes::attendanceShowsInTheRecap()
{
    // Group 5 starts today: nobody has read day 1 yet.
    QCOMPARE(weeks(call("GET", QStringLiteral("/groups/5/recap"), Lukas).data()),
             QStringList({ "1: ", "2: ", "5: " }));
    const Answer attended = call("POST", QStringLiteral("/readings/attendances"), Lukas,
                                 R"({"group_id": 5, "menu_daily_reading_id": 5001})");
    QCOMPARE(attended.status, 200);
    // Lukas's week gains day 1, seen by another member too.
    QCOMPARE(weeks(call("GET", QStringLiteral("/groups/5/recap"), Yohanes).data()),
             QStringList({ "1: ", "2: ", "5: 1" }));
}

QTEST_MAIN(TestRecapRoutes)
#include "tst_recap_routes.moc"
