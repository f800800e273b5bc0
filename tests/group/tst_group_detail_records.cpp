/*
 * Feeds small JSON literals to the functions behind the group detail screen and compares the
 * lists, counts, texts and page numbers they return. No server or window takes part, and the
 * functions that need today's date get it as an argument, so the results do not depend on when the
 * tests run. Table cases come in pairs: a method ending in _data fills the rows, and Qt Test runs
 * the method of the same name once per row. The far-day emoji case keeps one static list across
 * its rows, so a later row continues the walk where an earlier one ended.
 */
#include "features/group/data/GroupDetailRecords.h"
#include "features/group/data/ReadingDayEmoji.h"

#include <limits>

#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTest>

using namespace group_detail;

namespace {

// Text that does not parse, or whose top level is not an object, gives an empty map and no error.
// A typo in a literal therefore shows up as missing fields in the comparison that follows.
QVariantMap json(const char *text)
{
    return QJsonDocument::fromJson(text).object().toVariantMap();
}

/// The days of the entries, in order ("-" for an entry without a day).
QStringList days(const QList<QVariantMap> &entries, const QList<int> &order = {})
{
    // An empty order stands for the entries' own order, so the indices are used only when the
    // order names at least one entry. For entries of days 3, 1, 2 and the order 1, 2, 0 the result
    // is "1", "2", "3".
    QStringList out;
    const int n = order.isEmpty() ? int(entries.size()) : int(order.size());
    for (int i = 0; i < n; ++i) {
        const QVariantMap &entry = entries.at(order.isEmpty() ? i : order.at(i));
        out.append(entry.contains(QStringLiteral("day")) ? textOf(entry.value(QStringLiteral("day"))) : QStringLiteral("-"));
    }
    return out;
}

} // namespace

/// The records of a group's detail screen: reading entries built from the
/// readings reply, which of them are due and in which order, the unopened
/// count, the day label, the page arithmetic of the endless page view, the
/// avatar address and the reading-day emoji.
class TestGroupDetailRecords : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void readingEntriesFromTheReply();
    void shownOrder_data();
    void shownOrder();
    void unopenedCount_data();
    void unopenedCount();
    void titleDayLabel_data();
    void titleDayLabel();
    void pager_data();
    void pager();
    void avatarUrl_data();
    void avatarUrl();
    void historyLines();
    void dayEmoji();
    void dayEmojiFarDays_data();
    void dayEmojiFarDays();
    void dayEmojiAtTheLargestDays();
};

void TestGroupDetailRecords::readingEntriesFromTheReply()
{
    // The days come out of order and day 4 is split over ids 40, 41 and 42 with other readings
    // between them, so both sorting and grouping have work to do. The keys of "pending_before"
    // join a type and an id, as in "daily:40".
    const QVariantMap reply = json(R"({
        "data": [
            {"id": 40, "day": 4, "menu_text": "Matius 5:1-12", "has_prologue": false},
            {"id": 10, "day": 1, "menu_text": "Mazmur 1"},
            {"id": 41, "day": 4, "menu_text": "", "has_prologue": true},
            {"id": 90, "menu_text": "Tanpa hari"},
            {"id": 20, "day": 2, "menu_text": "Mazmur 2"},
            {"id": 42, "day": 4, "menu_text": "  Amsal 3:5-6  "}
        ],
        "kata_pengantars": [
            {"id": 7, "title": "Pengantar", "icon": "", "days_before": 3},
            {"id": 8, "title": " ", "icon": "✨"}
        ],
        "pending_before": {
            "daily:40": [{"type": "daily", "id": 10, "has_opened": false}],
            "kata_pengantar:8": [{"type": "kata_pengantar", "id": 7}],
            "daily:41": [{"type": "daily", "id": 1}]
        }
    })");
    const QList<QVariantMap> entries = buildReadingEntries(reply);

    // Introductions at -3 and -1 (the second has no "days_before": 1), then
    // the days; readings without a day last, with no "day" of their own.
    QCOMPARE(days(entries), (QStringList { "-3", "-1", "1", "2", "4", "-" }));

    // The introduction with id 7 has "days_before" 3 and so sorts first as day -3. It carries no
    // "has_prologue" in the reply, yet its entry has the flag set, and its single part is the
    // reply's own object, field for field.
    const QVariantMap first = entries.at(0);
    QVERIFY(isIntroduction(first));
    QCOMPARE(first.value("order").toInt(), 0);
    QCOMPARE(first.value("menu_text").toString(), QString());
    QCOMPARE(first.value("has_prologue").toBool(), true);
    QCOMPARE(first.value("parts").toList(), (QVariantList { reply.value("kata_pengantars").toList().at(0) }));
    QCOMPARE(entries.at(1).value("days_before").toInt(), 1);
    // The title of the second introduction is one blank, which counts as no title, so the general
    // wording is used.
    QCOMPARE(readingTitle(entries.at(1)), QStringLiteral("Kata Pengantar"));
    QCOMPARE(entries.at(1).value("pending_before").toList().size(), 1);

    // Day 4: three parts in the reply's order, their passages joined line by
    // line without the blanks, the prologue flag from a later part.
    const QVariantMap day4 = entries.at(4);
    // The entry takes its id from the first part met in the reply, 40, and that id also selects
    // the pending list: "daily:40" is used and "daily:41" is passed over.
    QCOMPARE(day4.value("id").toInt(), 40);
    QCOMPARE(day4.value("parts").toList().size(), 3);
    QCOMPARE(day4.value("menu_text").toString(), QStringLiteral("Matius 5:1-12\nAmsal 3:5-6"));
    QCOMPARE(day4.value("has_prologue").toBool(), true);
    // Only the key of the first part counts.
    QCOMPARE(day4.value("pending_before").toList().size(), 1);
    // Day 1 has id 10 and the reply holds no "daily:10" key, so the field is left out of the entry
    // and not stored as an empty list.
    QVERIFY(!entries.at(2).contains("pending_before"));
    // The reading without a day sorts last, but its title counts it as day 1.
    QCOMPARE(readingTitle(entries.at(5)), QStringLiteral("Hari ke-1"));

    // A reply without lists gives no entries; pending lists that are not a map are ignored.
    QVERIFY(buildReadingEntries(json(R"({"pending_before": []})")).isEmpty());
}

void TestGroupDetailRecords::shownOrder_data()
{
    QTest::addColumn<QByteArray>("entries");
    QTest::addColumn<int>("daysSinceStart"); // -99: no start date
    QTest::addColumn<QStringList>("shown");

    // The unattended days 1 and 3 come first in rising order, then the attended days 2 and 1 in
    // falling order. Day 1 stands in the list twice, as two separate entries, and each lands in
    // its own half.
    QTest::newRow("unattended oldest first, then attended newest first")
            << QByteArray(R"([{"day":3,"parts":[{"id":3}]},{"day":1,"parts":[{"id":1,"attended_at":"x"}]},
                              {"day":1,"parts":[{"id":11}]},{"day":2,"parts":[{"id":2,"attended_at":"x"}]}])")
            << 10 << QStringList { "1", "3", "2", "1" };
    // Day 2 has one part attended and one not. That makes the whole day attended, so it goes
    // behind the unattended day 5 although it is the earlier day.
    QTest::newRow("any attended part marks the day")
            << QByteArray(R"([{"day":2,"parts":[{"id":1},{"id":2,"attended_at":"x"}]},{"day":5,"parts":[{"id":5}]}])")
            << 10 << QStringList { "5", "2" };
    // An introduction is due once daysSinceStart reaches minus its "days_before", here -3 <= -1
    // and -1 <= -1. Day 1 needs 0 and day 2 needs 1, so neither is due yet.
    QTest::newRow("starts tomorrow: introductions only")
            << QByteArray(R"([{"is_kata_pengantar":true,"days_before":3,"day":-3},{"is_kata_pengantar":true,"days_before":1,"day":-1},
                              {"day":1},{"day":2}])")
            << -1 << QStringList { "-3", "-1" };
    QTest::newRow("three days ahead: the early introduction only")
            << QByteArray(R"([{"is_kata_pengantar":true,"days_before":3,"day":-3},{"is_kata_pengantar":true,"days_before":1,"day":-1}])")
            << -3 << QStringList { "-3" };
    QTest::newRow("start date: day 1") << QByteArray(R"([{"day":1},{"day":2}])") << 0 << QStringList { "1" };
    QTest::newRow("next day: day 2 too") << QByteArray(R"([{"day":2},{"day":1}])") << 1 << QStringList { "1", "2" };
    // With no start date nothing can be not yet due, so even day 400 is shown. The entry without a
    // day follows it and prints as "-".
    QTest::newRow("without a start every entry shows, no day last")
            << QByteArray(R"([{"menu_text":"x"},{"day":400}])") << -99 << QStringList { "400", "-" };
    // Readings that were not grouped have no "parts" list, so their own "attended_at" decides: day
    // 1 is attended and goes behind day 2.
    QTest::newRow("an entry without parts is its own part")
            << QByteArray(R"([{"day":1,"attended_at":"x"},{"day":2}])") << 5 << QStringList { "2", "1" };
}

void TestGroupDetailRecords::shownOrder()
{
    QFETCH(QByteArray, entries);
    QFETCH(int, daysSinceStart);
    QFETCH(QStringList, shown);

    QList<QVariantMap> list;
    for (const QVariant &entry : QJsonDocument::fromJson(entries).toVariant().toList())
        list.append(entry.toMap());
    // A table column holds a plain int, so -99 is turned into an empty optional here. No row may
    // use -99 as a real number of days.
    const std::optional<int> days = daysSinceStart == -99 ? std::nullopt : std::optional<int>(daysSinceStart);
    // Both names need their qualifier: the local variable days hides the helper, and the test
    // method shownOrder hides the function under test. The indices returned refer to positions in
    // list, which is why the same list goes to both calls.
    QCOMPARE(::days(list, group_detail::shownOrder(list, days)), shown);
}

void TestGroupDetailRecords::unopenedCount_data()
{
    QTest::addColumn<QByteArray>("group");
    QTest::addColumn<int>("count");

    // Today is 2026-06-10; days 1 to 5 exist, day 1 opened, day 2 attended but never opened.
    QTest::newRow("due by today") << QByteArray(R"({"start_date":"2026-06-08"})") << 1 + 1;
    // Day 2 falls on 7 June, the day of leaving, so days 1 and 2 are due and later ones are not,
    // although today is 10 June. Day 1 was opened, which leaves one.
    QTest::newRow("after leaving, due by the day of leaving")
            << QByteArray(R"({"start_date":"2026-06-06","left_at":"2026-06-07T09:00:00"})") << 1;
    // With the leaving date ignored, the count runs to today: 10 June is day 5 of a group that
    // began on 6 June, and days 2 to 5 are unopened.
    QTest::newRow("a left_at that does not parse counts as not set")
            << QByteArray(R"({"start_date":"2026-06-06","left_at":"kemarin"})") << 4;
    QTest::newRow("no start: every unopened entry") << QByteArray(R"({})") << 4;
    // On the start day only day 1 is due, and day 1 has been opened, so nothing is left to count.
    QTest::newRow("a start that does not parse counts as the start day")
            << QByteArray(R"({"start_date":"besok"})") << 0;
    QTest::newRow("not started yet") << QByteArray(R"({"start_date":"2026-06-20"})") << 0;
}

void TestGroupDetailRecords::unopenedCount()
{
    QFETCH(QByteArray, group);
    QFETCH(int, count);

    // Day 3 has two unopened parts but counts as one entry. The first row depends on that: days 2
    // and 3 give 2, where counting parts would give 3.
    const QList<QVariantMap> entries {
        json(R"({"day":1,"parts":[{"id":1,"opened_at":"2026-06-06T07:00:00"}]})"),
        json(R"({"day":2,"parts":[{"id":2,"attended_at":"2026-06-07T07:00:00"}]})"),
        json(R"({"day":3,"parts":[{"id":3},{"id":4}]})"),
        json(R"({"day":4,"parts":[{"id":5}]})"),
        json(R"({"day":5,"parts":[{"id":6}]})"),
    };
    QCOMPARE(group_detail::unopenedCount(entries, json(group.constData()), QDate(2026, 6, 10)), count);
}

void TestGroupDetailRecords::titleDayLabel_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("label");

    // Today is 2026-06-10 (local).
    QTest::newRow("today is day 1") << "2026-06-10" << "Hari ke-1";
    QTest::newRow("yesterday is day 2") << "2026-06-09" << "Hari ke-2";
    QTest::newRow("tomorrow has no label") << "2026-06-11" << "";
    // The date is read as written, without conversion to local time. In a zone ahead of UTC this
    // moment can already be 10 June, which would give day 1 and not day 2.
    QTest::newRow("a UTC time near midnight keeps its UTC date") << "2026-06-09T23:30:00Z" << "Hari ke-2";
    // The same rule from the other side: this moment is 17:30 on 9 June in UTC, which would give
    // day 2, but the written date is 10 June and so day 1.
    QTest::newRow("a zone ahead keeps its own date") << "2026-06-10T00:30:00+07:00" << "Hari ke-1";
    QTest::newRow("unparsable") << "10/06/2026" << "";
    QTest::newRow("absent") << QString() << "";
}

void TestGroupDetailRecords::titleDayLabel()
{
    QFETCH(QString, start);
    QFETCH(QString, label);

    QVariantMap group;
    // A null string marks the row where the key is absent altogether. An empty but non-null string
    // would be inserted and test a different case.
    if (!start.isNull())
        group.insert(QStringLiteral("start_date"), start);
    QCOMPARE(group_detail::titleDayLabel(group, QDate(2026, 6, 10)), label);
}

void TestGroupDetailRecords::pager_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("target");

    // From each page (readings 3000, settings 3001, recap 3002, chat 2999) to each tab.
    const struct
    {
        // The pages follow the ring readings, settings, recap, chat, which repeats every four
        // pages. This is not the order of the tabs below, so rows of the expected table go by this
        // list and columns by the other.
        const char *name;
        int page;
    } pages[] = { { "readings", 3000 }, { "settings", 3001 }, { "recap", 3002 }, { "chat", 2999 } };
    const struct
    {
        const char *name;
        int tab;
    } tabs[] = { { "readings", Readings }, { "chat", Chat }, { "settings", Settings }, { "recap", Recap } };
    // A target two steps away could be reached in either direction, and the starting tab decides.
    // Readings and settings go forward (3001 to chat is 3003, not 2999), while recap and chat go
    // back (3002 to readings is 3000, not 3004).
    const int expected[4][4] = {
        // to: readings, chat, settings, recap
        { 3000, 2999, 3001, 3002 }, // from readings
        { 3000, 3003, 3001, 3002 }, // from settings: chat two ahead, recap one ahead
        { 3000, 3003, 3001, 3002 }, // from recap: readings two back, chat one ahead
        { 3000, 2999, 2997, 2998 }, // from chat: settings two back, recap one back
    };
    for (int from = 0; from < 4; ++from) {
        for (int to = 0; to < 4; ++to) {
            QTest::addRow("%s to %s", pages[from].name, tabs[to].name)
                    << pages[from].page << tabs[to].tab << expected[from][to];
        }
    }
}

void TestGroupDetailRecords::pager()
{
    QFETCH(int, current);
    QFETCH(int, tab);
    QFETCH(int, target);

    QCOMPARE(targetPage(current, tab), target);
    // The page reached shows the tab asked for, at most two steps away.
    QCOMPARE(tabOfPage(target), tab);
    QVERIFY(qAbs(target - current) <= 2);
    // The same moves far from the first page.
    QCOMPARE(targetPage(current - 2000, tab), target - 2000);
}

void TestGroupDetailRecords::avatarUrl_data()
{
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("url");

    // The base loses its "/api/v1" and gains "/storage/", then the path is appended unchanged.
    // That is why a path with its own leading slash ends up with two in the next row.
    QTest::newRow("path on the server's file root") << "avatars/a.png" << "http://h:8000/api/v1"
                                                    << "http://h:8000/storage/avatars/a.png";
    QTest::newRow("a leading slash doubles") << "/avatars/a.png" << "http://h:8000/api/v1"
                                             << "http://h:8000/storage//avatars/a.png";
    QTest::newRow("only the first /api/v1 goes") << "a.png" << "http://h/api/v1/x/api/v1"
                                                 << "http://h/x/api/v1/storage/a.png";
    QTest::newRow("a base without /api/v1 stays whole") << "a.png" << "http://h/api" << "http://h/api/storage/a.png";
    QTest::newRow("an address is used as is") << "https://cdn/x.png" << "http://h/api/v1" << "https://cdn/x.png";
    // Only a lower-case scheme marks a full address. Written in capitals it is taken for a file
    // path and placed under the storage root.
    QTest::newRow("the test is case-sensitive") << "HTTP://cdn/x.png" << "http://h/api/v1"
                                                << "http://h/storage/HTTP://cdn/x.png";
    QTest::newRow("no picture") << "" << "http://h/api/v1" << "";
}

void TestGroupDetailRecords::avatarUrl()
{
    QFETCH(QString, picture);
    QFETCH(QString, base);
    QFETCH(QString, url);

    QCOMPARE(group_detail::avatarUrl(picture, base), url);
}

void TestGroupDetailRecords::historyLines()
{
    // The line mixes the shapes a reply can hold: a null picture, a mention with a name but no id,
    // one with an id but no name, and an id sent as text.
    const QVariantMap line = json(R"({"id": 5, "user": {"name": "Ani", "profile_picture": "a.png"},
        "reply_to": {"id": 4, "user": {"name": "Budi", "profile_picture": null}, "content": "Halo"},
        "mentions": [{"user_id": 7, "user": {"name": "Citra"}}, {"user": {"name": "Tanpa id"}}, {"user_id": "8"}]})");
    const QVariantMap normal = normalizeHistoryItem(line);
    QCOMPARE(normal.value("user_name").toString(), QStringLiteral("Ani"));
    QCOMPARE(normal.value("user_profile_picture").toString(), QStringLiteral("a.png"));
    QCOMPARE(normal.value("reply_to").toMap().value("user_name").toString(), QStringLiteral("Budi"));
    // The quoted author's picture is null, but its key must still be carried over. Hence the check
    // for the key and not for a value.
    QVERIFY(normal.value("reply_to").toMap().contains("user_profile_picture"));
    // A line without an author stays as it was.
    QCOMPARE(normalizeHistoryItem(json(R"({"id": 6, "user": null})")), json(R"({"id": 6, "user": null})"));

    // Ids and names are gathered independently. The mention without an id is missing from the
    // first list but present in the second, and the mention of "8" the other way round.
    QCOMPARE(mentionedUserIds(line), (QStringList { "7", "8" }));
    QCOMPARE(mentionedNames(line), (QStringList { "Citra", "Tanpa id" }));
    QVERIFY(mentionedUserIds(json(R"({"mentions": "7"})")).isEmpty());

    // Numeric text is accepted, "x" and the fraction 2.5 are dropped, and the result is sorted by
    // value. A lone value that is not in a list gives nothing, even when it is numeric.
    QCOMPARE(intList(json(R"({"v": ["12", 5, "x", 2.5, 3]})").value("v")), (QList<qint64> { 3, 5, 12 }));
    QVERIFY(intList(QVariant(QStringLiteral("12"))).isEmpty());
    QCOMPARE(group_detail::avatarInitial(QStringLiteral("maria")), QStringLiteral("M"));
    QCOMPARE(group_detail::avatarInitial(QString()), QStringLiteral("?"));
}

void TestGroupDetailRecords::dayEmoji()
{
    using namespace reading_day_emoji;
    // Asked out of order: the emoji depends on the day alone.
    const QString day10 = readingDayEmoji(10);
    const QString day30 = readingDayEmoji(30);
    QCOMPARE(day10, QStringLiteral("\U0001F3DE\uFE0F"));
    QCOMPARE(readingDayEmoji(30), day30);
    const QStringList reference {
        "\U0001F4D6", "\u2728", "\U0001F54A\uFE0F", "\U0001F33F", "\U0001F305", "\U0001F4A1", "\U0001F33B", // 1-7
        "\U0001F4D6", "\U0001F525", "\U0001F3DE\uFE0F", "\U0001F3FA", "\U0001F985", "\U0001F90D", "\u26EA", // 8-14
        "\U0001FA95", "\U0001FAD2", "\U0001F54A\uFE0F", "\U0001F36F", "\u2600\uFE0F", "\U0001F41F", "\u271D\uFE0F", // 15-21
        "\U0001F305", "\U0001F4A1", // 22-23
    };
    // The list starts at day 1, so day d sits at index d - 1. Day 8 shows the same emoji as day 1,
    // which is allowed because the two are seven days apart and never share a run of seven.
    for (int day = 1; day <= int(reference.size()); ++day)
        QVERIFY2(readingDayEmoji(day) == reference.at(day - 1), qPrintable(QString::number(day)));
    // Any seven days in a row differ.
    for (int day = 1; day < 200; ++day) {
        QSet<QString> week;
        for (int k = 0; k < 7; ++k)
            week.insert(readingDayEmoji(day + k));
        QCOMPARE(week.size(), 7);
    }
    // Days below 1 have no place in the sequence and get the same emoji as day 1.
    QCOMPARE(readingDayEmoji(0), QStringLiteral("\U0001F4D6"));
    QCOMPARE(readingDayEmoji(-4), QStringLiteral("\U0001F4D6"));

    // A blank icon counts as none and the day decides, while an icon with content is returned with
    // its blanks. In the four lines after that, day 2 would give the sparkles, so the book shows
    // that introductions, fractions and days sent as text do not use the day.
    QCOMPARE(readingItemEmoji(json(R"({"icon": "   ", "day": 2})")), QStringLiteral("\u2728"));
    QCOMPARE(readingItemEmoji(json(R"({"icon": " 🔥 ", "day": 2})")), QStringLiteral(" 🔥 "));
    QCOMPARE(readingItemEmoji(json(R"({"is_kata_pengantar": true, "day": 2})")), QStringLiteral("\U0001F4D6"));
    QCOMPARE(readingItemEmoji(json(R"({"type": "kata_pengantar", "day": 2})")), QStringLiteral("\U0001F4D6"));
    QCOMPARE(readingItemEmoji(json(R"({"day": 2.5})")), QStringLiteral("\U0001F4D6"));
    QCOMPARE(readingItemEmoji(json(R"({"day": "2"})")), QStringLiteral("\U0001F4D6"));
}

void TestGroupDetailRecords::dayEmojiFarDays_data()
{
    // The rows sit on both sides of each change of method: the end of the list at 4096, then the
    // first checkpoint at 4096 + 1048576 = 1052672. Day 5000000 lies 801600 days past the fourth
    // checkpoint, 4198400.
    QTest::addColumn<int>("day");
    QTest::newRow("last day kept in a list") << 4096;
    QTest::newRow("first day past the list") << 4097;
    QTest::newRow("a day before a checkpoint") << 4096 + (1 << 20) - 1;
    QTest::newRow("a checkpoint's day") << 4096 + (1 << 20);
    QTest::newRow("the day after it") << 4096 + (1 << 20) + 1;
    QTest::newRow("5000000") << 5000000;
}

void TestGroupDetailRecords::dayEmojiFarDays()
{
    QFETCH(int, day);
    using namespace reading_day_emoji;
    // The palette index of every day up to `day`, walked here one day after
    // the other as the sequence is defined: the hash of the day, moved on
    // past the indices of the six days before it.
    static QList<int> walked { 0, 1, 2, 3, 4, 5, 6 };
    while (walked.size() < day) {
        const quint32 n = quint32(walked.size() + 1);
        // The products are meant to wrap at 32 bits, which unsigned arithmetic guarantees. A wider
        // or signed type would give other indices.
        quint32 h = n * 0x9E3779B1u;
        h ^= h >> 16;
        h *= 0x045D9F3Bu;
        h ^= h >> 16;
        int index = int(h % 60u);
        const QList<int> recent = walked.mid(walked.size() - 6);
        // At most six of the 60 indices are taken, so the search ends within six steps. It wraps
        // at the end of the palette: if 59 is taken, 0 is tried next.
        while (recent.contains(index))
            index = (index + 1) % 60;
        walked.append(index);
    }
    // The palette entry of that index, read off the first days that show it.
    QString expected;
    for (int earlier = 1; earlier <= day && expected.isEmpty(); ++earlier) {
        if (walked.at(earlier - 1) == walked.at(day - 1))
            expected = readingDayEmoji(earlier);
    }
    // The index must first occur within days 1 to 4096. For the rows beyond 4096 this means that
    // expected came from an earlier day, and the next comparison does not set a day against
    // itself.
    QVERIFY(walked.indexOf(walked.at(day - 1)) < 4096);
    QCOMPARE(readingDayEmoji(day), expected);
    // The day is passed as a double because JSON numbers may arrive that way. A whole number must
    // give the same emoji as the int.
    QCOMPARE(readingItemEmoji(QVariantMap { { QStringLiteral("day"), double(day) } }), expected);
}

void TestGroupDetailRecords::dayEmojiAtTheLargestDays()
{
    using namespace reading_day_emoji;
    // Around the last checkpoints below the largest day, seven days in a
    // row still show seven different emoji.
    const qint64 stride = qint64(1) << 20;
    // The integer division drops the remainder: 2147479551 / 1048576 is 2047, which puts the last
    // checkpoint at day 2146439168. One stride more would exceed the largest int, so the sums are
    // done in 64 bits.
    const qint64 last = 4096 + (qint64(std::numeric_limits<int>::max()) - 4096) / stride * stride;
    for (const qint64 checkpoint : { last - stride, last }) {
        QSet<QString> week;
        for (qint64 d = checkpoint - 3; d <= checkpoint + 3; ++d)
            week.insert(readingDayEmoji(int(d)));
        QCOMPARE(week.size(), 7);
    }
    QSet<QString> lastWeek;
    // The counter has to be wider than int. An int can never exceed its own maximum, so the
    // condition would stay true and the increment would overflow.
    for (qint64 d = std::numeric_limits<int>::max() - 6; d <= std::numeric_limits<int>::max(); ++d)
        lastWeek.insert(readingDayEmoji(int(d)));
    QCOMPARE(lastWeek.size(), 7);
}

// The guiless main creates a QCoreApplication, so these tests run without a display. The moc
// include below is needed because the class with Q_OBJECT is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestGroupDetailRecords)
#include "tst_group_detail_records.moc"
