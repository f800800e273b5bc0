/*
 * Checks a member's reading statistics at three levels. Parsing, text and image functions are
 * called directly; MemberStatisticsScreenState is given a record through showRecord() or loads one
 * with loadStatistics(), and its properties are compared; one test opens the page in a full
 * AccountRoot window. The tests of the middle level first create m_scope, which provides the
 * signed-in API and the theme that the state depends on, and cleanup() removes it again.
 * kEveryStatus is the record shared by the calendar, day sheet and failed load tests, so a change
 * to it shifts the expected values in all three.
 */
#include "AccountRoot.h"
#include "MemberTestScope.h"
#include "QuickItems.h"

#include "core/network/ApiClientProvider.h"
#include "core/services/AppNavigator.h"
#include "features/group/data/MemberStatisticsInfo.h"
#include "features/group/presentation/GroupColors.h"
#include "features/group/presentation/statistics/MemberStatisticsEmoji.h"
#include "features/group/presentation/statistics/MemberStatisticsLauncher.h"
#include "features/group/presentation/statistics/MemberStatisticsScreenState.h"
#include "features/group/presentation/statistics/MemberStatisticsText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// An upper limit only: the waits return as soon as their condition holds.
constexpr int kWaitMs = 15000;
// Demo data: Maria (1) belongs to groups 1, 2, 6, 7 and 10; Yohanes (2)
// owns group 1; Lukas (5) is only invited to group 1.
constexpr int kMaria = 1;
constexpr int kYohanes = 2;
constexpr int kLukas = 5;

// Text that is not valid JSON, or whose top level is not an object, gives an empty object. A
// typing error in a test record therefore shows up as missing values and not as a parse error.
QJsonObject parse(const char *json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

/// One group with a day of every status, in a week starting on Monday
/// 6 January 2025.
const char *const kEveryStatus = R"({
  "user": {"name": "Ani"},
  "overall": {"total_given": 8, "total_on_time": 1},
  "groups": [{
    "group": {"name": "Grup Baca Matius", "start_date": "2025-01-06"},
    "summary": {"total_on_time": 3, "total_late": 2, "total_missed": 1, "longest_streak": 1500},
    "is_current": true,
    "weeks": [
      {"week": 1, "days": [
        {"day": 1, "status": "on_time", "date": "2025-01-06", "menu_text": "Matius 5:1-12",
         "completed_at": "2025-01-06T00:20:00Z"},
        {"day": 2, "status": "late", "date": "2025-01-07", "completed_at": "2025-01-08T23:30:00Z"},
        {"day": 3, "status": "missed", "date": "2025-01-08"},
        {"day": 4, "status": "upcoming", "date": "2025-01-09"},
        {"day": 5, "date": "2025-01-10T20:00:00-05:00"},
        {"status": "skipped", "date": "kemarin", "completed_at": null}
      ]},
      {"week": "2", "days": [{"day": 8, "status": "on_time", "icon": "🙏"}]}
    ]
  }, {
    "group": {"name": "Komsel Roma"},
    "is_current": 1
  }]
})";

/// Clicks the centre of the first shown item of that name on the page on top.
bool activateShown(AccountRoot &root, const QString &objectName)
{
    // Delegates live in the item tree only.
    QQuickItem *target = findQuickItem(root.currentPage(), objectName, true);
    // Returning false lets the calling QVERIFY report the missing item at the place where it was
    // needed.
    if (!target)
        return false;
    // From the keyboard, so a card still settling cannot move it away.
    target->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(root.window.data(), Qt::Key_Space);
    return true;
}

} // namespace

/// A member's statistics: the record read leniently, the texts of the
/// figures and the day sheet, the calendar as drawn, the greyscale day
/// icons, the stand-in's answers and refusals, and the screen itself.
class TestMemberStatistics : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void recordIsReadLeniently_data();
    void recordIsReadLeniently();
    void percentages_data();
    void percentages();
    void thousands_data();
    void thousands();
    void dateAndTimeTexts_data();
    void dateAndTimeTexts();

    void cardsAndCalendarFromEveryStatus();
    void daySheetTexts_data();
    void daySheetTexts();
    void headerAndAvatar_data();
    void headerAndAvatar();

    void greyscaleUsesLuminanceWeights();
    void launcherNeedsAUserId();

    void standInAnswersMembersOnly_data();
    void standInAnswersMembersOnly();
    void standInStatisticsFollowAttendances();
    void failedLoadsShowTheirText_data();
    void failedLoadsShowTheirText();

    void screenShowsAndExplains_data();
    void screenShowsAndExplains();

private:
    /// One request to the stand-in as the signed-in user; the reply body.
    QJsonObject call(const QByteArray &method, const QString &pathAndQuery, const QJsonObject &body = {});
    // Runs the event loop until the task is finished. The task is taken by value and so stays
    // alive for the whole wait; false means that the time ran out.
    bool run(QCoro::Task<> task) { return QTest::qWaitFor([&task] { return task.isReady(); }, kWaitMs); }

    // Created by each test that needs it, with the user to sign in where that matters.
    std::unique_ptr<MemberTestScope> m_scope;
};

// Makes the asynchronous client usable in straight-line test code: a small coroutine sends the
// request while the event loop runs here until it sets a flag. When no reply arrives the result is
// an empty object, in which every lookup yields an empty value.
QJsonObject TestMemberStatistics::call(const QByteArray &method, const QString &pathAndQuery, const QJsonObject &body)
{
    QJsonObject reply;
    bool done = false;
    // The coroutine works on the lambda's captures and not on copies of them. The lambda therefore
    // needs a name and must outlive the task; called as a temporary, it would leave the references
    // dangling after the first suspension.
    auto send = [&]() -> QCoro::Task<> {
        const HttpClient &client = ApiClientProvider::shared();
        HttpRequest request;
        request.method = method;
        // The client takes path and query separately. "/a?b=1" is split into the path "/a" and the
        // query "b=1"; without a question mark the query stays unset.
        const QStringList parts = pathAndQuery.split(QLatin1Char('?'));
        request.path = parts.first();
        if (parts.size() > 1)
            request.query = QUrlQuery(parts.at(1));
        // An empty body means that none is sent, as for the GET requests.
        if (!body.isEmpty()) {
            JsonBody json = JsonBody::object();
            for (auto it = body.begin(); it != body.end(); ++it)
                json.set(it.key(), it.value());
            request.json = json;
        }
        auto sending = client.send(request);
        const HttpResult result = co_await sending;
        if (result.isReply())
            reply = result.reply().json.toObject();
        // Set without regard to the outcome, so that a failed request ends the wait at once and
        // does not use up the full time.
        done = true;
    };
    // Holds the task until the function returns, so the coroutine is still there when the event
    // loop resumes it.
    auto task = send();
    QTest::qWaitFor([&done] { return done; }, kWaitMs);
    return reply;
}

void TestMemberStatistics::init()
{
    // Turns every warning into a failure. Malformed records thus have to be read without a warning
    // from the reader or from Qt. Qt clears the pattern after each test function, so it is set
    // anew here.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
}

void TestMemberStatistics::cleanup()
{
    m_scope.reset();
}

void TestMemberStatistics::recordIsReadLeniently_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<int>("groups");
    QTest::addColumn<QString>("firstName"); // "<none>" when absent
    QTest::addColumn<bool>("firstCurrent");
    QTest::addColumn<int>("totalGiven");
    QTest::addColumn<int>("khatam");
    QTest::addColumn<int>("firstOnTime");
    QTest::addColumn<int>("firstDays");

    // A record without a list of groups is read in the earlier shape, where the record itself is
    // the one group. So there is one group even here, and it counts as the current one.
    QTest::newRow("empty object") << "{}" << 1 << "<none>" << true << 0 << 0 << 0 << 0;
    // A "groups" that is an object and not a list is treated as absent, which leads to the earlier
    // shape again.
    QTest::newRow("objects of the wrong kind") << R"({"overall": [], "user": 5, "groups": {}})" << 1 << "<none>"
                                               << true << 0 << 0 << 0 << 0;
    // Text is accepted as a number, with spaces around it ignored: " 2.9 " is read as 2.9 and cut
    // to 2. The unreadable "x" becomes 0, which the last check of the test looks at.
    QTest::newRow("numbers as text") << R"({"overall": {"total_given": "12", "khatam": " 2.9 ", "total_late": "x"}})"
                                     << 1 << "<none>" << true << 12 << 2 << 0 << 0;
    // Cutting differs from rounding down for negative values: -3.7 becomes -3, not -4.
    QTest::newRow("fractions cut toward zero") << R"({"overall": {"total_given": 7.9, "khatam": -3.7}})" << 1
                                               << "<none>" << true << 7 << -3 << 0 << 0;
    // The two empty objects still count as days; a day needs no field to be kept.
    QTest::newRow("earlier shape") << R"({"group": {"name": "Lama"}, "summary": {"total_on_time": 4.5},
                                         "weeks": [{"week": 1, "days": [{}, {}]}]})"
                                   << 1 << "Lama" << true << 0 << 0 << 4 << 2;
    // A null list is the same as none. The name is a number and is taken over as the text "12".
    QTest::newRow("earlier shape with null groups") << R"({"groups": null, "group": {"name": 12}})" << 1 << "12"
                                                    << true << 0 << 0 << 0 << 0;
    // As soon as there is a list, the top-level group is ignored. The text "true" does not mark a
    // group as current, and the empty second entry still counts as a group.
    QTest::newRow("groups win over top-level keys")
            << R"({"group": {"name": "Lama"}, "groups": [{"group": {"name": "Baru"}, "is_current": "true"}, {}]})"
            << 2 << "Baru" << false << 0 << 0 << 0 << 0;
    QTest::newRow("only boolean true marks current") << R"({"groups": [{"is_current": 1}]})" << 1 << "<none>" << false
                                                     << 0 << 0 << 0 << 0;
    // Weeks that are not a list give no days, but they do not spoil the rest of the group: its
    // current mark is still read.
    QTest::newRow("days of a non-list weeks") << R"({"groups": [{"weeks": {"week": 1}, "is_current": true}]})" << 1
                                              << "<none>" << true << 0 << 0 << 0 << 0;
}

void TestMemberStatistics::recordIsReadLeniently()
{
    QFETCH(QString, json);
    const MemberStatisticsInfo info = MemberStatisticsInfo::fromJson(QJsonDocument::fromJson(json.toUtf8()).object());
    QFETCH(int, groups);
    QCOMPARE(info.groups.size(), groups);
    // Each row expects at least one group, and the comparison above ends the test on a mismatch,
    // so first() is not reached with an empty list.
    const MemberStatisticsGroup &first = info.groups.first();
    QTEST(first.name.value_or(QStringLiteral("<none>")), "firstName");
    QTEST(first.isCurrent, "firstCurrent");
    QTEST(info.totalGiven, "totalGiven");
    QTEST(info.khatam, "khatam");
    QTEST(first.totalOnTime, "firstOnTime");
    // Added up over all weeks, since the column expects the number of days in the group and not in
    // one week.
    int days = 0;
    for (const MemberStatisticsWeek &week : first.weeks)
        days += int(week.days.size());
    QTEST(days, "firstDays");
    QCOMPARE(info.totalLate, 0);
}

void TestMemberStatistics::percentages_data()
{
    QTest::addColumn<qint64>("count");
    QTest::addColumn<qint64>("given");
    QTest::addColumn<QString>("text");
    // Nothing given is answered before any division, whatever the count is.
    QTest::newRow("nothing given") << qint64(5) << qint64(0) << "0%";
    QTest::newRow("none of some") << qint64(0) << qint64(5) << "0%";
    // 1 of 8 is 12.5 percent and shows as 13.
    QTest::newRow("half rounds up") << qint64(1) << qint64(8) << "13%";
    QTest::newRow("two thirds") << qint64(2) << qint64(3) << "67%";
    QTest::newRow("one third") << qint64(1) << qint64(3) << "33%";
    QTest::newRow("half a percent") << qint64(1) << qint64(200) << "1%";
    // The value is not capped: 9 of 8 is 112.5 percent and shows as 113%.
    QTest::newRow("above all given") << qint64(9) << qint64(8) << "113%";
    // -12.5 becomes -13, so halves move away from zero on both sides.
    QTest::newRow("negative half away from zero") << qint64(-1) << qint64(8) << "-13%";
}

void TestMemberStatistics::percentages()
{
    QFETCH(qint64, count);
    QFETCH(qint64, given);
    QTEST(member_statistics::pct(count, given), "text");
}

void TestMemberStatistics::thousands_data()
{
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << qint64(0) << "0";
    QTest::newRow("three digits") << qint64(999) << "999";
    QTest::newRow("four digits") << qint64(1000) << "1.000";
    // A number of digits divisible by three must not start with a separator: "100.000", not
    // ".100.000".
    QTest::newRow("six digits") << qint64(100000) << "100.000";
    QTest::newRow("seven digits") << qint64(1234567) << "1.234.567";
    // The sign is not part of the digit groups, so -1234 is split as 1 and 234 with the minus in
    // front.
    QTest::newRow("negative") << qint64(-1234) << "-1.234";
}

void TestMemberStatistics::thousands()
{
    QFETCH(qint64, value);
    QTEST(member_statistics::thousands(value), "text");
}

void TestMemberStatistics::dateAndTimeTexts_data()
{
    QTest::addColumn<QDateTime>("moment");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("time");
    // The day of the month has no leading zero, whereas hours and minutes have two digits each and
    // are separated by a dot.
    QTest::newRow("a Sunday") << QDateTime(QDate(2025, 1, 5), QTime(7, 5)) << "Minggu, 5 Januari 2025" << "07.05";
    QTest::newRow("a Monday at midnight") << QDateTime(QDate(2026, 5, 4), QTime(0, 0)) << "Senin, 4 Mei 2026"
                                          << "00.00";
    QTest::newRow("end of the year") << QDateTime(QDate(2026, 12, 31), QTime(23, 59)) << "Kamis, 31 Desember 2026"
                                     << "23.59";
    QTest::newRow("a Friday in August") << QDateTime(QDate(2025, 8, 15), QTime(12, 30)) << "Jumat, 15 Agustus 2025"
                                        << "12.30";
}

void TestMemberStatistics::dateAndTimeTexts()
{
    QFETCH(QDateTime, moment);
    QTEST(member_statistics::formatTanggal(moment.date()), "date");
    QTEST(member_statistics::formatJam(moment.time()), "time");
}

void TestMemberStatistics::cardsAndCalendarFromEveryStatus()
{
    // The scope comes before the state because the dot colours checked further down are those of
    // its theme.
    m_scope = std::make_unique<MemberTestScope>();
    MemberStatisticsScreenState state;
    state.showRecord(parse(kEveryStatus));
    QVERIFY(state.showsStatistics());
    QVERIFY(!state.loading());

    const QVariantList cards = state.groups();
    QCOMPARE(cards.size(), 2);
    const QVariantMap current = cards.at(0).toMap();
    QCOMPARE(current.value("title").toString(), QStringLiteral("Grup Baca Matius"));
    // The number read is on time plus late from this group's summary, 3 + 2 = 5. It is not taken
    // from the overall figures, and the start date is shown as it stands in the record.
    QCOMPARE(current.value("subtitle").toString(), QStringLiteral("Grup ini • Mulai 2025-01-06 • 5 dibaca"));
    QVERIFY(current.value("current").toBool());
    // The tiles show plain digits.
    QStringList tileValues;
    for (const QVariant &tile : current.value("tiles").toList())
        tileValues.append(tile.toMap().value("value").toString());
    // In the order on time, late, missed and longest streak. The last one stays "1500", without
    // the dot that thousands() would insert.
    QCOMPARE(tileValues, QStringList({ "3", "2", "1", "1500" }));
    // The header comes from the first week's dates; unreadable ones stay blank.
    QCOMPARE(current.value("header").toStringList(), QStringList({ "Sen", "Sel", "Rab", "Kam", "Jum", "" }));

    const QVariantList weeks = current.value("weeks").toList();
    QCOMPARE(weeks.size(), 2);
    QCOMPARE(weeks.at(0).toMap().value("label").toString(), QStringLiteral("Minggu 1"));
    // The second week gives its number as the text "2" and is labelled just like a real number.
    QCOMPARE(weeks.at(1).toMap().value("label").toString(), QStringLiteral("Minggu 2"));
    const QVariantList days = weeks.at(0).toMap().value("days").toList();
    QCOMPARE(days.size(), 6);
    // What the calendar is expected to draw for one day. The dot colour matters only where there
    // is a dot.
    struct Look
    {
        const char *status;
        bool dot;
        QColor dotColor;
        double opacity;
        bool grey;
    };
    AppTheme *theme = m_scope->api->scope->get<AppTheme>();
    const QColor success = theme->successColor();
    const QColor error = theme->colors().error;
    // The fifth day has no status and is treated as upcoming. The last one has an unknown status,
    // which is passed on unchanged and drawn like a day read on time. Only upcoming days are grey,
    // while missed ones are merely faded.
    const Look looks[] = {
        { "on_time", true, success, 1.0, false },  { "late", true, error, 1.0, false },
        { "missed", false, {}, 0.4, false },       { "upcoming", false, {}, 0.25, true },
        { "upcoming", false, {}, 0.25, true },     { "skipped", true, success, 1.0, false },
    };
    for (int i = 0; i < 6; ++i) {
        const QVariantMap day = days.at(i).toMap();
        QCOMPARE(day.value("status").toString(), QString::fromLatin1(looks[i].status));
        QCOMPARE(day.value("dot").toBool(), looks[i].dot);
        if (looks[i].dot)
            QCOMPARE(day.value("dotColor").value<QColor>(), looks[i].dotColor);
        QCOMPARE(day.value("opacity").toDouble(), looks[i].opacity);
        QCOMPARE(day.value("grey").toBool(), looks[i].grey);
        // The grey picture's address is filled only for days drawn in grey.
        QCOMPARE(day.value("greySource").toUrl().isEmpty(), !looks[i].grey);
    }
    // The reading-day emoji: the day's own icon, else one from its number.
    QCOMPARE(weeks.at(1).toMap().value("days").toList().at(0).toMap().value("emoji").toString(),
             QStringLiteral("🙏"));
    // Neither of these days has an icon of its own. Day numbers 1 and 2 must lead to different
    // emoji.
    QVERIFY(!days.at(0).toMap().value("emoji").toString().isEmpty());
    QVERIFY(days.at(0).toMap().value("emoji") != days.at(1).toMap().value("emoji"));

    // A group without "group", "summary" or weeks; a number 1 is not "current".
    const QVariantMap other = cards.at(1).toMap();
    QCOMPARE(other.value("title").toString(), QStringLiteral("Komsel Roma"));
    QCOMPARE(other.value("subtitle").toString(), QStringLiteral("0 dibaca"));
    QVERIFY(!other.value("current").toBool());
    QVERIFY(!other.value("hasWeeks").toBool());
    QVERIFY(other.value("header").toStringList().isEmpty());

    // A week whose dates do not parse gives no header at all.
    state.showRecord(parse(R"({"groups": [{"weeks": [{"week": 1, "days": [{"date": "x"}, {}]}]}]})"));
    // Without a single readable date the list is empty, not a row of blanks. In the first record
    // the readable dates made the header exist, and the unreadable one kept its column as an empty
    // text.
    QVERIFY(state.groups().at(0).toMap().value("header").toStringList().isEmpty());
    QCOMPARE(state.groups().at(0).toMap().value("title").toString(), QStringLiteral("-"));
}

void TestMemberStatistics::daySheetTexts_data()
{
    // Week and day are positions in the lists, counted from 0, and not the numbers in the record:
    // position 0 is the day titled "Hari ke-1".
    QTest::addColumn<int>("week");
    QTest::addColumn<int>("day");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("menuText");
    QTest::addColumn<QString>("schedule");
    QTest::addColumn<QString>("attendance");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("tone");

    // Times are shown in Asia/Jakarta (UTC+7), the test's time zone.
    QTest::newRow("on time") << 0 << 0 << "Hari ke-1" << "Matius 5:1-12" << "Senin, 6 Januari 2025"
                             << "Senin, 6 Januari 2025, pukul 07.20" << "Tepat waktu" << "success";
    // Completed at 23:30 UTC on the 8th, which is 06:30 on Thursday the 9th in local time. The
    // scheduled date has no time and is not shifted, so the two lines differ by two days.
    QTest::newRow("late, attended next day local") << 0 << 1 << "Hari ke-2" << "" << "Selasa, 7 Januari 2025"
                                                   << "Kamis, 9 Januari 2025, pukul 06.30" << "Terlambat" << "error";
    // A day without a completion time has an empty attendance text, and missing passages give an
    // empty menu text.
    QTest::newRow("missed") << 0 << 2 << "Hari ke-3" << "" << "Rabu, 8 Januari 2025" << ""
                            << "Belum dibaca (sudah lewat jadwal)" << "warning";
    QTest::newRow("upcoming") << 0 << 3 << "Hari ke-4" << "" << "Kamis, 9 Januari 2025" << ""
                              << "Belum waktunya dibaca" << "outline";
    // The date is taken as written, with its offset ignored. Converted to local time, 20:00 at
    // UTC-5 would be 08:00 on Saturday the 11th, but the sheet has to show Friday the 10th.
    QTest::newRow("no status, date as written") << 0 << 4 << "Hari ke-5" << "" << "Jumat, 10 Januari 2025" << ""
                                                << "Belum waktunya dibaca" << "outline";
    // A missing day number is shown as 0 and the unreadable date "kemarin" as "-". The unknown
    // status gets the sheet's text for a day that is not due yet, although the calendar draws it
    // with a dot.
    QTest::newRow("no day, unreadable date") << 0 << 5 << "Hari ke-0" << "" << "-" << "" << "Belum waktunya dibaca"
                                             << "outline";
}

void TestMemberStatistics::daySheetTexts()
{
    // The expected times hold for UTC+7 only. In another zone this check fails first and names the
    // cause, before the texts further down differ.
    QCOMPARE(QDateTime::currentDateTime().offsetFromUtc(), 7 * 3600);
    m_scope = std::make_unique<MemberTestScope>();
    MemberStatisticsScreenState state;
    state.showRecord(parse(kEveryStatus));
    QFETCH(int, week);
    QFETCH(int, day);
    const QVariantMap detail = state.dayDetail(0, week, day);
    QTEST(detail.value("title").toString(), "title");
    QTEST(detail.value("menuText").toString(), "menuText");
    QTEST(detail.value("scheduleText").toString(), "schedule");
    QTEST(detail.value("attendanceText").toString(), "attendance");
    QTEST(detail.value("statusLabel").toString(), "label");
    QFETCH(QString, tone);
    AppTheme *theme = m_scope->api->scope->get<AppTheme>();
    // The table names a tone instead of a colour because the data function runs before the scope
    // and its theme exist. The warning colour also depends on whether the theme is dark.
    const QHash<QString, QColor> tones { { "success", theme->successColor() },
                                         { "error", theme->colors().error },
                                         { "warning", group_colors::warningColor(theme->isDark()) },
                                         { "outline", theme->colors().outline } };
    QCOMPARE(detail.value("statusColor").value<QColor>(), tones.value(tone));
    // The week has six days, so position 6 is one past the end, and the second group has no weeks
    // at all. Both give an empty map instead of an invalid access.
    QVERIFY(state.dayDetail(0, 0, 6).isEmpty());
    QVERIFY(state.dayDetail(1, 0, 0).isEmpty());
}

void TestMemberStatistics::headerAndAvatar_data()
{
    QTest::addColumn<QString>("json");
    // An invalid QVariant means that the caller passed no value, which is not the same as an empty
    // text.
    QTest::addColumn<QVariant>("name");
    QTest::addColumn<QVariant>("picture");
    QTest::addColumn<QString>("shownName");
    QTest::addColumn<QString>("letter");
    QTest::addColumn<QString>("avatarPath"); // after the stand-in host; "" for none

    // The name in the reply replaces the caller's, and its first letter is raised for the avatar.
    // A relative picture path is completed with the host and "/storage/".
    QTest::newRow("reply wins") << R"({"user": {"name": "budi", "profile_picture": "avatars/b.png"}})"
                                << QVariant("Ani") << QVariant("x.png") << "budi" << "B"
                                << "/storage/avatars/b.png";
    // With nothing in the reply, the caller's values are used. A picture that is already a full
    // address is left as it is.
    QTest::newRow("caller's values") << "{}" << QVariant("Ani") << QVariant("https://cdn.example/a.png") << "Ani"
                                     << "A" << "https://cdn.example/a.png";
    QTest::newRow("nothing known") << "{}" << QVariant() << QVariant() << "Anggota" << "A" << "";
    // Empty texts in the reply count as given: they win over the caller's values, leaving an empty
    // name, "?" as the letter and no picture.
    QTest::newRow("empty name and picture") << R"({"user": {"name": "", "profile_picture": ""}})" << QVariant("Ani")
                                            << QVariant("a.png") << "" << "?" << "";
}

void TestMemberStatistics::headerAndAvatar()
{
    m_scope = std::make_unique<MemberTestScope>();
    QFETCH(QString, json);
    QFETCH(QVariant, name);
    QFETCH(QVariant, picture);
    MemberStatisticsScreenState state;
    state.setName(name);
    state.setProfilePicture(picture);
    QJsonObject data = QJsonDocument::fromJson(json.toUtf8()).object();
    // Added to every row's record, since the header line checked at the end is built from these
    // two figures.
    data.insert("overall", QJsonObject { { "active_groups", 2 }, { "khatam", 1 } });
    state.showRecord(data);
    QTEST(state.displayName(), "shownName");
    QTEST(state.avatarLetter(), "letter");
    QFETCH(QString, avatarPath);
    // The base URL without its "/api/v1", then "/storage/" and the path.
    const QString host = m_scope->api->server->baseUrl().toString();
    // Only a path starting with a slash is meant to be on the test server. A full address and the
    // empty text are compared unchanged.
    const QString expected = avatarPath.startsWith('/') ? host + avatarPath : avatarPath;
    QCOMPARE(state.avatarUrl(), expected);
    QCOMPARE(state.headerLine(), QStringLiteral("Grup Aktif : 2  |  Khatam : 1"));
}

void TestMemberStatistics::greyscaleUsesLuminanceWeights()
{
    // A known pixel: 0.2126 × 244 + 0.7152 × 67 + 0.0722 × 54 = 103.69.
    QImage pixel(1, 1, QImage::Format_ARGB32);
    pixel.setPixel(0, 0, qRgba(244, 67, 54, 200));
    // 103.69 is rounded to 104, not cut to 103, and the alpha of 200 is carried over untouched.
    QCOMPARE(member_statistics::greyscale(pixel).pixel(0, 0), qRgba(104, 104, 104, 200));

    // Every pixel of a drawn emoji: grey by the same weights, alpha kept.
    const QImage colour = member_statistics::renderEmoji(QStringLiteral("📖"), 48).convertToFormat(QImage::Format_ARGB32);
    // Both images are read in a format without premultiplied alpha, so the weights also hold for
    // the half-transparent pixels at the edges of the emoji.
    const QImage grey = member_statistics::greyscale(colour);
    QCOMPARE(grey.size(), colour.size());
    // Counts pixels that really have a colour. On a picture that is grey already, the comparisons
    // below would hold even if the conversion did nothing.
    int coloured = 0;
    for (int y = 0; y < colour.height(); ++y) {
        for (int x = 0; x < colour.width(); ++x) {
            const QRgb in = colour.pixel(x, y);
            const QRgb out = grey.pixel(x, y);
            const int expected = qRound(0.2126 * qRed(in) + 0.7152 * qGreen(in) + 0.0722 * qBlue(in));
            QCOMPARE(qAlpha(out), qAlpha(in));
            QCOMPARE(qRed(out), expected);
            QCOMPARE(qGreen(out), expected);
            QCOMPARE(qBlue(out), expected);
            // Fully transparent pixels are left out, as their colour values cannot be seen.
            if (qAlpha(in) > 0 && (qRed(in) != qGreen(in) || qGreen(in) != qBlue(in)))
                ++coloured;
        }
    }
    // The emoji font drew a coloured picture to begin with.
    QVERIFY(coloured > 0);
}

void TestMemberStatistics::launcherNeedsAUserId()
{
    using member_statistics::pageProperties;
    // Without a user id there is no member to show. A missing id and an empty one both give an
    // empty map.
    QVERIFY(pageProperties("1", QVariant(), "Ani", QVariant()).isEmpty());
    QVERIFY(pageProperties("1", QString(), "Ani", QVariant()).isEmpty());
    // A number decoded from JSON arrives as a double. The id must become "7" and not "7.0", as it
    // is put into the request's path. Missing name and picture are left out of the map and not
    // passed on as empty values.
    const QVariantMap numeric = pageProperties("1", QVariant(7.0), QVariant(), QVariant());
    QCOMPARE(numeric, (QVariantMap { { "groupId", "1" }, { "userId", "7" } }));
    const QVariantMap full = pageProperties("3", "12", "Ani", "a.png");
    QCOMPARE(full, (QVariantMap { { "groupId", "3" }, { "userId", "12" }, { "name", "Ani" },
                                   { "profilePicture", "a.png" } }));
}

void TestMemberStatistics::standInAnswersMembersOnly_data()
{
    QTest::addColumn<int>("caller");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("error"); // "" for statistics
    QTest::newRow("member about a member") << kMaria << "/groups/1/members/2/statistics" << "";
    QTest::newRow("member about self") << kMaria << "/groups/1/members/1/statistics" << "";
    // Lukas is only invited to the group, so he may not ask about its members. The next row turns
    // this round: a member asks about him and gets a different refusal.
    QTest::newRow("not a member") << kLukas << "/groups/1/members/1/statistics" << "Anda bukan anggota grup ini.";
    QTest::newRow("invitee is no member") << kMaria << "/groups/1/members/5/statistics"
                                          << "Anggota tidak ditemukan di grup ini.";
    QTest::newRow("no such group") << kMaria << "/groups/999/members/1/statistics" << "Grup tidak ditemukan.";
    // An id that is not a number gets the same answer as a number without a group.
    QTest::newRow("group id of letters") << kMaria << "/groups/abc/members/1/statistics" << "Grup tidak ditemukan.";
}

void TestMemberStatistics::standInAnswersMembersOnly()
{
    QFETCH(int, caller);
    QFETCH(QString, path);
    QFETCH(QString, error);
    m_scope = std::make_unique<MemberTestScope>(caller);
    // The path starts with a slash, so the first part is empty. "/groups/1/members/2/statistics"
    // has the group at position 2 and the member at position 4.
    const QStringList parts = path.split('/');
    MemberStatisticsScreenState state;
    state.setGroupId(parts.at(2));
    state.setUserId(parts.at(4));
    QVERIFY(run(state.loadStatistics()));
    // Compares the whole list, which shows that the state builds exactly this path from the two
    // ids and asks just once.
    QCOMPARE(m_scope->requests, QStringList { "GET " + path });
    QVERIFY(!state.loading());
    QCOMPARE(state.errorMessage(), error);
    QCOMPARE(state.showsStatistics(), error.isEmpty());
}

void TestMemberStatistics::standInStatisticsFollowAttendances()
{
    m_scope = std::make_unique<MemberTestScope>(kMaria);
    const QJsonObject data = call("GET", "/groups/2/members/1/statistics").value("data").toObject();
    QCOMPARE(data.value("user").toObject().value("name").toString(), QStringLiteral("Maria Simanjuntak"));
    const QJsonArray groups = data.value("groups").toArray();
    // More than one group is needed for the count below to mean something: the reply covers the
    // member's other groups too, and exactly one of them is marked as the asked one.
    QVERIFY(groups.size() > 1);
    int current = 0;
    for (const QJsonValue &entry : groups) {
        const QJsonObject group = entry.toObject();
        if (!group.value("is_current").toBool())
            continue;
        ++current;
        // Group 2 started two days ago; its plan has two passages on day 3.
        QCOMPARE(group.value("group").toObject().value("name").toString(), QStringLiteral("Persekutuan Doa Pagi"));
        const QJsonArray days = group.value("weeks").toArray().at(0).toObject().value("days").toArray();
        QCOMPARE(days.size(), 3);
        QCOMPARE(days.at(2).toObject().value("menu_text").toString(), QStringLiteral("Mazmur 1:1-6, Amsal 1:1-7"));
        // Day 3 is today. As long as the day has not passed, an unread passage is upcoming and not
        // missed.
        QCOMPARE(days.at(2).toObject().value("status").toString(), QStringLiteral("upcoming"));
    }
    QCOMPARE(current, 1);

    // Picks the summary of the asked group. If none is marked, the empty object makes every figure
    // read as 0.
    auto summaryOf = [](const QJsonObject &statistics) {
        for (const QJsonValue &entry : statistics.value("groups").toArray()) {
            if (entry.toObject().value("is_current").toBool())
                return entry.toObject().value("summary").toObject();
        }
        return QJsonObject();
    };
    // The same sum that the screen shows as read: on time plus late.
    auto readCount = [](const QJsonObject &summary) {
        return summary.value("total_on_time").toInt() + summary.value("total_late").toInt();
    };
    // Kept before attending, because the checks below compare differences and do not depend on the
    // demo data's exact figures.
    const QJsonObject before = summaryOf(data);
    // Yesterday's reading, attended today: one more read, and late.
    const QJsonObject attended = call("POST", "/readings/attendances",
                                      { { "group_id", 2 }, { "menu_daily_reading_id", 2002 } });
    QCOMPARE(attended.value("message").toString(), QStringLiteral("Absen berhasil disimpan."));
    const QJsonObject after = call("GET", "/groups/2/members/1/statistics").value("data").toObject();
    QCOMPARE(readCount(summaryOf(after)), readCount(before) + 1);
    // The reading moves from missed to late: one figure rises by one and the other falls by one.
    QCOMPARE(summaryOf(after).value("total_late").toInt(), before.value("total_late").toInt() + 1);
    QCOMPARE(summaryOf(after).value("total_missed").toInt(), before.value("total_missed").toInt() - 1);

    // The earlier shape: the asked group's entry at the top level.
    const QJsonObject legacy = call("GET", "/groups/2/members/1/statistics?shape=legacy").value("data").toObject();
    QVERIFY(!legacy.contains("groups"));
    QCOMPARE(legacy.value("group").toObject().value("name").toString(), QStringLiteral("Persekutuan Doa Pagi"));
    const MemberStatisticsInfo read = MemberStatisticsInfo::fromJson(legacy);
    QCOMPARE(read.groups.size(), 1);
    QVERIFY(read.groups.first().isCurrent);
    QCOMPARE(read.groups.first().totalLate, summaryOf(after).value("total_late").toInt());
}

void TestMemberStatistics::failedLoadsShowTheirText_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("error");
    // The server's message is used even though the status is 200, but without its leading
    // "Exception: ".
    QTest::newRow("200 without data, with message") << 200 << QByteArray(R"({"message": "Exception: Belum ada"})")
                                                    << "Belum ada";
    // The general text is used when the reply offers no message. Null data and a list in place of
    // an object are handled the same way.
    QTest::newRow("200 without data or message") << 200 << QByteArray(R"({"meta": {}})") << "Gagal memuat statistik.";
    QTest::newRow("200 with null data") << 200 << QByteArray(R"({"data": null})") << "Gagal memuat statistik.";
    QTest::newRow("200 array") << 200 << QByteArray("[1, 2]") << "Gagal memuat statistik.";
    QTest::newRow("404 with message") << 404 << QByteArray(R"({"message": "Tidak ada"})") << "Tidak ada";
    QTest::newRow("403 not JSON") << 403 << QByteArray("nope") << "Gagal memuat statistik.";
    // Success means status 200 exactly. A 201 is shown as a failure although it carries data.
    QTest::newRow("201 with data") << 201 << QByteArray(R"({"data": {}})") << "Gagal memuat statistik.";
}

void TestMemberStatistics::failedLoadsShowTheirText()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, error);
    m_scope = std::make_unique<MemberTestScope>();
    // The reply is registered under the full path including "/api/v1" and must be in place before
    // loading starts. The ids "g1" and "7" are passed on as plain text, so a group id need not be
    // a number here.
    m_scope->api->server->on("GET", "/api/v1/groups/g1/members/7/statistics", status, body);
    MemberStatisticsScreenState state;
    state.setGroupId("g1");
    state.setUserId("7");
    // A record shown before: a failed reload replaces it by the error.
    state.showRecord(parse(kEveryStatus));
    QVERIFY(run(state.loadStatistics()));
    QCOMPARE(state.errorMessage(), error);
    // The error and the old figures must not be on screen together.
    QVERIFY(!state.showsStatistics());
    QVERIFY(!state.loading());
}

void TestMemberStatistics::screenShowsAndExplains_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("tablet");
    // Just the width decides the layout; the height is the same in both rows.
    QTest::newRow("phone") << QSize(599, 900) << false;
    QTest::newRow("tablet") << QSize(1100, 900) << true;
}

void TestMemberStatistics::screenShowsAndExplains()
{
    QFETCH(QSize, size);
    QFETCH(bool, tablet);
    // This test needs a real window and so does not use m_scope. The root is a local variable and
    // is destroyed at the end of the function, also when a check fails early.
    AccountRoot root;
    QVERIFY(root.signInAs(kYohanes, size));
    // Pushing a page has to wait until the splash screen is gone and the stack has finished its
    // transition.
    QVERIFY(QTest::qWaitFor([&root] { return root.depth() >= 1 && root.currentName() != QLatin1String("splashScreen")
                                             && !root.navigator()->property("busy").toBool(); },
                            AccountRoot::waitMs));
    // The id is passed as a double, the form it has after JSON. The short name is only
    // provisional: further down the header shows the full name from the reply.
    QVERIFY(member_statistics::open("1", QVariant(1.0), "Maria", QVariant()));
    QVERIFY(root.waitForPage(QStringLiteral("memberStatisticsScreen")));
    QTRY_VERIFY_WITH_TIMEOUT(root.shown(QStringLiteral("statisticsPage")), AccountRoot::waitMs);
    QCOMPARE(root.shown(QStringLiteral("memberName"))->property("text").toString(), QStringLiteral("Maria Simanjuntak"));
    // Each layout shows its own form of the overall figures and hides the other one.
    QCOMPARE(root.shown(QStringLiteral("overallPanel")) != nullptr, !tablet);
    QCOMPARE(root.shown(QStringLiteral("overallTiles")) != nullptr, tablet);
    // Searched in the item tree, since delegates are found only there. The row of weekday names
    // belongs to the wide layout.
    QCOMPARE(findQuickItem(root.currentPage(), QStringLiteral("calendarHeader"), true) != nullptr, tablet);
    QQuickItem *subtitle = findQuickItem(root.currentPage(), QStringLiteral("groupSubtitle"), true);
    QVERIFY(subtitle);
    QCOMPARE(subtitle->property("text").toString().left(8), QStringLiteral("Grup ini"));

    // A summary tile explains itself.
    QVERIFY(activateShown(root, QStringLiteral("stat-tile")));
    // The explanation and the day sheet open above the page, so they are searched from the
    // window's content item and not from the current page.
    QQuickItem *overlay = root.window->contentItem();
    QQuickItem *definition = nullptr;
    // The pointer is assigned anew at every attempt, and the item found last is used afterwards.
    // The inner parentheses keep the assignment together as one tested expression.
    QTRY_VERIFY((definition = findQuickItem(overlay, QStringLiteral("statDefinition"), true)));
    QVERIFY(definition->property("text").toString().startsWith(QStringLiteral("Jumlah bacaan yang diabsen")));
    QTest::keyClick(root.window.data(), Qt::Key_Escape);
    // The explanation has to be gone before the next key press, which would otherwise go to the
    // open sheet and not to the calendar.
    QTRY_VERIFY(!findQuickItem(overlay, QStringLiteral("statDefinition"), true));

    // The first day of the calendar opens its sheet.
    QVERIFY(activateShown(root, QStringLiteral("calendar-cell")));
    QQuickItem *title = nullptr;
    QTRY_VERIFY((title = findQuickItem(overlay, QStringLiteral("dayTitle"), true)));
    QCOMPARE(title->property("text").toString(), QStringLiteral("Hari ke-1"));
    QVERIFY(findQuickItem(overlay, QStringLiteral("statusRow"), true));
    QTest::keyClick(root.window.data(), Qt::Key_Escape);
    QTRY_VERIFY(!findQuickItem(overlay, QStringLiteral("dayTitle"), true));

    QVERIFY(root.click(QStringLiteral("backButton")));
    // Leaving the page is what counts here, so the check does not name the page that follows.
    QTRY_VERIFY_WITH_TIMEOUT(root.currentName() != QLatin1String("memberStatisticsScreen"), AccountRoot::waitMs);
}

QTEST_MAIN(TestMemberStatistics)
#include "tst_member_statistics.moc"
