/*
 * Tests the group list on two levels. The table cases call the filters, chips, tags and date
 * helpers directly on fixed data. The screen cases call startScreen() first, which starts a
 * DevServer inside the process, stores a session for a demo user and completes a
 * GroupListScreenState; they then act on that state and compare what the server was asked, which
 * messages appeared and which cards are shown. The recorded requests and messages live in members
 * that init() empties before each row, and cleanup() takes the objects down in a fixed order and
 * resets the global settings and clock.
 */
#include "InMemorySecureStorage.h"

#include "DevServer.h"
#include "core/config/AppEnv.h"
#include "core/layout/MasterDetailController.h"
#include "core/utils/AppScope.h"
#include "core/utils/Clock.h"
#include "core/utils/IndonesianDates.h"
#include "core/widgets/SnackBarHost.h"
#include "features/group/presentation/GroupListFilters.h"
#include "features/group/presentation/GroupListItem.h"
#include "features/group/presentation/GroupListScreenState.h"

#include <Engine.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <memory>

namespace {

// This is an upper limit and not a delay: the QTRY macros run the event loop and go on as soon as
// their condition holds.
constexpr int kWaitMs = 15000;

// Demo users: 1 Maria (member), 2 Yohanes (moderator), 3 Ruth (admin), 4 Daniel (developer).
constexpr int kMaria = 1;

/// A small list of groups: one of each kind the filters tell apart.
QList<QVariantMap> fixtureGroups()
{
    const auto group = [](const char *json) { return QJsonDocument::fromJson(json).object().toVariantMap(); };
    // The values sit on the edges the filters test: 9, 10, 75 and 76 members and a missing count;
    // an active flag that is true, false, the text "true" or absent; a start that is a date, a
    // date with a time, absent or not a date. Changing one of them moves groups between the
    // expected lists of filters_data().
    return {
        group(R"({"id":1,"name":"Matius Pagi","description":"Baca INJIL bersama","member_count":9,"is_active":true,"start_date":"2026-03-01"})"),
        group(R"({"id":2,"name":"Roma","description":"surat roma","member_count":10,"is_active":false,"start_date":"2026-03-10"})"),
        group(R"({"id":3,"name":"Mazmur","member_count":75,"is_active":true,"start_date":"2026-03-20T10:00:00"})"),
        group(R"({"id":4,"name":"Jemaat Raya","description":"Injil Yohanes","member_count":76,"is_active":"true"})"),
        group(R"({"id":"5","name":"Tanpa Angka","start_date":"kemarin"})"),
    };
}

QStringList visibleNames(const GroupListFilters &filters, const QString &search)
{
    // Names keep the order of the fixture, so the expected lists check the order as well as the
    // choice of groups.
    QStringList names;
    for (const QVariantMap &group : fixtureGroups()) {
        if (filters.accepts(group, search))
            names.append(group.value(QStringLiteral("name")).toString());
    }
    return names;
}

QStringList chipLabels(const QVariantList &chips)
{
    QStringList labels;
    for (const QVariant &chip : chips)
        labels.append(chip.toMap().value(QStringLiteral("label")).toString());
    return labels;
}

} // namespace

/// The group list: which groups the filters and the search let through,
/// the chips and tags it shows, and its state against the stand-in service
/// (scope per role, selection, creation).
class TestGroupList : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void filters_data();
    void filters();
    void summaryChips_data();
    void summaryChips();
    void tags_data();
    void tags();
    void createDateRange_data();
    void createDateRange();
    void datesInWords();

    void scopePerRole_data();
    void scopePerRole();
    void selectionOfAGroupNoLongerListedIsCleared();
    void failedLoadsKeepTheList_data();
    void failedLoadsKeepTheList();
    void creationStartsAtTheServersMinimum();
    void creationRefusals_data();
    void creationRefusals();

private:
    void startScreen(int userId, const QString &role);
    QStringList shownNames() const;
    QString lastMessage() const;

    // Holds the settings files written during the run. The directory is removed together with this
    // object, so nothing remains in the user's own settings.
    QTemporaryDir m_preferences;
    // The scope and the storage are built on this engine, so cleanup() must release both before
    // it.
    std::unique_ptr<Engine> m_engine;
    std::unique_ptr<AppScope> m_scope;
    std::unique_ptr<InMemorySecureStorage> m_storage;
    std::unique_ptr<DevServer> m_server;
    // A bare QObject handed to the snack-bar host as its view, so that messages can be shown and
    // read without a drawn window.
    std::unique_ptr<QObject> m_snackView;
    std::unique_ptr<MasterDetailController> m_selection;
    std::unique_ptr<GroupListScreenState> m_state;
    // The "scope" value of each GET /groups the server saw, in order. Its size doubles as the
    // number of list loads, which is how the tests prove that an action did or did not reload.
    QStringList m_scopesAsked;
    // The bodies of the POST /groups requests in order. It stays empty when a creation is refused
    // before it is sent.
    QList<QJsonObject> m_created;
    QStringList m_messages;
};

void TestGroupList::initTestCase()
{
    // Both calls must come before the first QSettings object is made, because an object that
    // already exists keeps its old location.
    QCoreApplication::setOrganizationName(QStringLiteral("OrveliaTests"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_preferences.path());
    // The day-number rows cross this zone's changes to and from summer time.
    QCOMPARE(QTimeZone::systemTimeZoneId(), QByteArray("Europe/Berlin"));
}

void TestGroupList::init()
{
    // The pattern matches every text, so one warning is enough to fail a test. Qt Test forgets the
    // pattern when a test function ends, hence the call here and not in initTestCase().
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    m_scopesAsked.clear();
    m_created.clear();
    m_messages.clear();
}

void TestGroupList::cleanup()
{
    // The state goes first because it works with the selection and the services of the scope.
    // After a table test these pointers are still null, and resetting them does nothing.
    m_state.reset();
    m_selection.reset();
    m_scope.reset();
    // No event loop runs at this point, so objects released with deleteLater() would stay pending.
    // Delivering the deletions now removes them while the view, storage, engine and server still
    // exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_snackView.reset();
    m_storage.reset();
    m_engine.reset();
    m_server.reset();
    // These two are global to the process. Without the resets the server address of one test, or
    // the fixed evening set in tags(), would carry over into the next.
    AppEnv::reset();
    Clock::setSourceForTesting({});
}

void TestGroupList::filters_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("bucket");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QStringList>("names");

    const QStringList all { "Matius Pagi", "Roma", "Mazmur", "Jemaat Raya", "Tanpa Angka" };
    QTest::newRow("defaults show everything") << "all" << int(MemberCountBucket::All) << "" << "" << "" << all;
    // "Jemaat Raya" has the text "true" and "Tanpa Angka" has no flag at all. Neither is the
    // boolean true, so both fall under "inactive" in the next row, and the two rows together cover
    // each group once.
    QTest::newRow("active means exactly true")
            << "active" << int(MemberCountBucket::All) << "" << "" << "" << QStringList { "Matius Pagi", "Mazmur" };
    QTest::newRow("inactive takes everything not true")
            << "inactive" << int(MemberCountBucket::All) << "" << "" << ""
            << QStringList { "Roma", "Jemaat Raya", "Tanpa Angka" };
    // A missing count is treated as 0 and so belongs to the smallest bucket.
    QTest::newRow("below 10: 9 and a missing count")
            << "all" << int(MemberCountBucket::Small) << "" << "" << "" << QStringList { "Matius Pagi", "Tanpa Angka" };
    QTest::newRow("10 to 75, both ends") << "all" << int(MemberCountBucket::Medium) << "" << "" << ""
                                         << QStringList { "Roma", "Mazmur" };
    QTest::newRow("above 75") << "all" << int(MemberCountBucket::Large) << "" << "" << ""
                              << QStringList { "Jemaat Raya" };
    QTest::newRow("start bounds are inclusive") << "all" << int(MemberCountBucket::All) << "2026-03-01"
                                                << "2026-03-10" << "" << QStringList { "Matius Pagi", "Roma" };
    // The bound means the start of 20 March, and "Mazmur" begins at 10:00 that day, which is
    // later. Groups with no date or an unreadable one drop out as soon as either bound is set.
    QTest::newRow("a start later that day is after the upper bound")
            << "all" << int(MemberCountBucket::All) << "" << "2026-03-20" << ""
            << QStringList { "Matius Pagi", "Roma" };
    QTest::newRow("lower bound alone hides groups without a usable date")
            << "all" << int(MemberCountBucket::All) << "2026-03-02" << "" << "" << QStringList { "Roma", "Mazmur" };
    QTest::newRow("from after to hides everything") << "all" << int(MemberCountBucket::All) << "2026-03-20"
                                                    << "2026-03-01" << "" << QStringList {};
    // The search text is trimmed and compared without regard to case, and it looks in the
    // description too: both hits have the word there, once as "INJIL" and once as "Injil".
    QTest::newRow("search in any case, blanks around")
            << "all" << int(MemberCountBucket::All) << "" << "" << "  INJIL " << QStringList { "Matius Pagi", "Jemaat Raya" };
    QTest::newRow("search in the name") << "all" << int(MemberCountBucket::All) << "" << "" << "roma"
                                        << QStringList { "Roma" };
    // Every condition must hold. "Jemaat Raya" matches the search, but it has 76 members and its
    // flag is text, so only "Matius Pagi" is left.
    QTest::newRow("search and filters together") << "active" << int(MemberCountBucket::Small) << "" << "" << "injil"
                                                 << QStringList { "Matius Pagi" };
}

void TestGroupList::filters()
{
    QFETCH(QString, status);
    QFETCH(int, bucket);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, search);
    QFETCH(QStringList, names);

    GroupFilterDraft draft;
    draft.setStatus(status);
    // The table column is a plain int, so the value is cast back to the enum here.
    draft.setMemberBucket(MemberCountBucket::Value(bucket));
    draft.setStartFrom(from);
    draft.setStartTo(to);
    QCOMPARE(visibleNames(draft.filters(), search), names);
    // The scope only decides what the service sends.
    draft.setScope(QStringLiteral("all"));
    // fixtureGroups() does not change with the scope, so the same names must come out. A
    // difference would mean that the scope had begun to filter on the device.
    QCOMPARE(visibleNames(draft.filters(), search), names);
}

void TestGroupList::summaryChips_data()
{
    QTest::addColumn<QString>("scope");
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("bucket");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("showScope");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<int>("count");

    QTest::newRow("defaults") << "mine" << "all" << int(MemberCountBucket::All) << "" << "" << true << QStringList {}
                              << 0;
    // Five chips but a count of 4: scope, status and members count one each, and the two dates
    // together count as one filter.
    QTest::newRow("everything, in order")
            << "all" << "inactive" << int(MemberCountBucket::Medium) << "2026-01-05" << "2026-12-31" << true
            << QStringList { "Semua Grup", "Tidak Aktif", "10\u201375 anggota", "Dari 5 Jan 2026", "Sampai 31 Des 2026" }
            << 4;
    // The count is 3 although two chips are shown. Hiding the scope chip does not take a scope of
    // "all" out of the count.
    QTest::newRow("scope chip only where the scope can be chosen")
            << "all" << "active" << int(MemberCountBucket::Small) << "" << "" << false
            << QStringList { "Aktif", "< 10 anggota" } << 3;
    QTest::newRow("one date counts once") << "mine" << "all" << int(MemberCountBucket::Large) << "" << "2026-08-17"
                                          << true << QStringList { "> 75 anggota", "Sampai 17 Agu 2026" } << 2;
}

void TestGroupList::summaryChips()
{
    QFETCH(QString, scope);
    QFETCH(QString, status);
    QFETCH(int, bucket);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, showScope);
    QFETCH(QStringList, labels);
    QFETCH(int, count);

    GroupFilterDraft draft;
    draft.setScope(scope);
    draft.setStatus(status);
    draft.setMemberBucket(MemberCountBucket::Value(bucket));
    draft.setStartFrom(from);
    draft.setStartTo(to);
    GroupListFilters filters = draft.filters();
    QCOMPARE(chipLabels(filters.summaryChips(showScope)), labels);
    QCOMPARE(filters.activeCount(), count);
    // isDefault() and a count of zero must agree in every row, or the screen could report filters
    // where none are set.
    QCOMPARE(filters.isDefault(), count == 0);

    // Removing "Dari" keeps "Sampai" and the count while "Sampai" is set.
    if (!from.isEmpty() && !to.isEmpty()) {
        // The count stays at 4 because the remaining date still makes up the date filter. The text
        // checked next belongs to the one row that sets both dates, so a new row with both needs
        // the same end date or a change here.
        filters.clear(QStringLiteral("from"));
        QVERIFY(chipLabels(filters.summaryChips(showScope)).contains(QStringLiteral("Sampai 31 Des 2026")));
        QCOMPARE(filters.activeCount(), count);
    }
}

void TestGroupList::tags_data()
{
    QTest::addColumn<QByteArray>("group");
    QTest::addColumn<QString>("today");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("day");

    QTest::newRow("starts today") << QByteArray(R"({"is_active":true,"start_date":"2026-06-10"})") << "2026-06-10"
                                  << "" << "Hari ke-1";
    QTest::newRow("starts tomorrow") << QByteArray(R"({"is_active":true,"start_date":"2026-06-11"})") << "2026-06-10"
                                     << "" << "";
    // Nine calendar days lie between 1 and 10 June, and the start day itself is day 1, which gives
    // 10. The hour of the start plays no part.
    QTest::newRow("date and time counts its calendar day")
            << QByteArray(R"({"is_active":true,"start_date":"2026-06-01T23:30:00"})") << "2026-06-10" << ""
            << "Hari ke-10";
    // The flag is absent, which counts as inactive. Unlike an archived or left group, an inactive
    // one keeps its day tag.
    QTest::newRow("inactive still counts") << QByteArray(R"({"start_date":"2026-06-09"})") << "2026-06-10"
                                           << "Tidak Aktif" << "Hari ke-2";
    QTest::newRow("archived") << QByteArray(R"({"is_active":true,"is_archived":true,"start_date":"2026-06-01"})")
                              << "2026-06-10" << "Arsip" << "";
    QTest::newRow("left") << QByteArray(R"({"is_active":true,"has_left":true,"start_date":"2026-06-01"})")
                          << "2026-06-10" << "Sudah Keluar" << "";
    // Both flags are set and only one tag can show: having left takes precedence over the archive.
    QTest::newRow("left and archived") << QByteArray(R"({"has_left":true,"is_archived":true})") << "2026-06-10"
                                       << "Sudah Keluar" << "";
    // The number 1 is not the boolean true, so the group is inactive, and the text "true" does not
    // mark it as left. Otherwise the tag would be "Sudah Keluar" and the day tag would be gone.
    QTest::newRow("flags that are not booleans") << QByteArray(R"({"is_active":1,"has_left":"true","start_date":"2026-06-10"})")
                                                 << "2026-06-10" << "Tidak Aktif" << "Hari ke-1";
    QTest::newRow("unparsable start") << QByteArray(R"({"is_active":true,"start_date":"10-06-2026"})") << "2026-06-10"
                                      << "" << "";
    // A day of 23 hours (summer time begins 29 March) and one of 25 (it ends 25 October).
    QTest::newRow("across the spring change") << QByteArray(R"({"is_active":true,"start_date":"2026-03-28"})")
                                              << "2026-03-30" << "" << "Hari ke-3";
    QTest::newRow("across the autumn change") << QByteArray(R"({"is_active":true,"start_date":"2026-10-24"})")
                                              << "2026-10-26" << "" << "Hari ke-3";
    QTest::newRow("a year on") << QByteArray(R"({"is_active":true,"start_date":"2025-06-10"})") << "2026-06-10" << ""
                               << "Hari ke-366";
}

void TestGroupList::tags()
{
    QFETCH(QByteArray, group);
    QFETCH(QString, today);
    QFETCH(QString, status);
    QFETCH(QString, day);

    const QVariantMap entry = QJsonDocument::fromJson(group).object().toVariantMap();
    QCOMPARE(GroupListItem::statusTag(entry), status);
    // Late in the evening, as the app clock sees it.
    const QDateTime evening(QDate::fromString(today, Qt::ISODate), QTime(23, 50));
    Clock::setSourceForTesting([evening] { return evening; });
    GroupCardModel model;
    // The model is handed the date and does not ask for it, so the clock has to be set before this
    // call. The status tag is then checked a second time through the card, to show that the model
    // passes it on.
    model.setGroups({ entry }, Clock::now().date());
    QCOMPARE(model.card(0).value(QStringLiteral("dayTag")).toString(), day);
    QCOMPARE(model.card(0).value(QStringLiteral("statusTag")).toString(), status);
}

void TestGroupList::createDateRange_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<int>("minDays");
    QTest::addColumn<QDate>("earliest");
    QTest::addColumn<QDate>("latest");

    // The latest day is the same day of the next month plus five, with surplus days carried over:
    // 31 January becomes 36 February, which is 8 March. Adding a month with QDate::addMonths()
    // would first cut back to 28 February and give 5 March.
    QTest::newRow("one day: tomorrow") << QDateTime(QDate(2026, 1, 31), QTime(9, 0)) << 1 << QDate(2026, 2, 1)
                                       << QDate(2026, 3, 8);
    QTest::newRow("zero days: today") << QDateTime(QDate(2026, 6, 10), QTime(23, 59)) << 0 << QDate(2026, 6, 10)
                                      << QDate(2026, 7, 15);
    // The earliest day moves with minDays but the latest does not: 10 December leads to 15
    // January, whatever the three days of notice.
    QTest::newRow("December runs into January") << QDateTime(QDate(2026, 12, 10), QTime(8, 0)) << 3
                                                << QDate(2026, 12, 13) << QDate(2027, 1, 15);
    QTest::newRow("a 31st before a 30-day month") << QDateTime(QDate(2026, 3, 31), QTime(8, 0)) << 1
                                                  << QDate(2026, 4, 1) << QDate(2026, 5, 6);
    // Sixty days on is 9 August, past the usual end of 15 July. The end is then raised to the
    // earliest day, so the range holds one day and is never reversed.
    QTest::newRow("more days than the range holds") << QDateTime(QDate(2026, 6, 10), QTime(8, 0)) << 60
                                                    << QDate(2026, 8, 9) << QDate(2026, 8, 9);
}

void TestGroupList::createDateRange()
{
    QFETCH(QDateTime, now);
    QFETCH(int, minDays);
    QFETCH(QDate, earliest);
    QFETCH(QDate, latest);

    const auto range = GroupListScreenState::createDateRange(now, minDays);
    QCOMPARE(range.first, earliest);
    QCOMPARE(range.second, latest);
}

void TestGroupList::datesInWords()
{
    QCOMPARE(formatIndonesianDate(QDate(2026, 1, 5)), QStringLiteral("Senin, 5 Januari 2026"));
    QCOMPARE(formatIndonesianDate(QDate(2026, 8, 16)), QStringLiteral("Minggu, 16 Agustus 2026"));
    QCOMPARE(formatShortDate(QDate(2026, 1, 5)), QStringLiteral("5 Jan 2026"));
    QCOMPARE(formatShortDate(QDate(2026, 12, 31)), QStringLiteral("31 Des 2026"));
    // An invalid date gives an empty text, so no half-filled date can appear. Month numbers count
    // from 1, which makes 3 "Maret".
    QCOMPARE(formatIndonesianDate(QDate()), QString());
    QCOMPARE(IndonesianDates::monthName(3), QStringLiteral("Maret"));
}

void TestGroupList::startScreen(int userId, const QString &role)
{
    // The order matters: the server must listen before its address is known, the address must be
    // in AppEnv before the engine and scope are built, and the stored session must be there before
    // the state starts its first load.
    m_server = std::make_unique<DevServer>();
    m_server->setRequestLog([](const QString &) {});
    QString error;
    QVERIFY2(m_server->loadData(DevServer::defaultDataPath(), &error), qPrintable(error));
    // Port 0 asks the system for a free port, so test programs can run side by side. A result of 0
    // means that listening failed.
    QVERIFY(m_server->listen(0) != 0);
    // Both lists are filled from what reaches the server, not from what the state claims to have
    // sent. The path must match exactly, so requests below /groups, such as those for a single
    // group, are not recorded.
    m_server->setRequestObserver([this](const ApiRequest &request, const ApiReply &reply) {
        if (request.path == QLatin1String("/groups") && request.method == "GET")
            m_scopesAsked.append(request.query.queryItemValue(QStringLiteral("scope")));
        if (request.path == QLatin1String("/groups") && request.method == "POST")
            m_created.append(QJsonDocument::fromJson(request.body).object());
        Q_UNUSED(reply);
    });
    // No realtime server listens on port 9: live subscriptions fail at once.
    AppEnv::loadFromText(QStringLiteral("API_BASE_URL=%1\nREVERB_HOST=127.0.0.1\nREVERB_PORT=9\nREVERB_SCHEME=http\n")
                                 .arg(m_server->baseUrl().toString()));
    m_engine = std::make_unique<Engine>(EngineProject(QStringLiteral("data")));
    m_scope = std::make_unique<AppScope>(m_engine.get());
    m_storage = std::make_unique<InMemorySecureStorage>(m_engine.get());
    // The token is made directly in the server's store, which signs the user in without going
    // through a login.
    m_storage->setEntry(QStringLiteral("auth_token"), m_server->store().createSession(userId));
    // An empty role leaves the entry out altogether. That is the "no stored role" row, which must
    // behave like a member.
    if (!role.isEmpty())
        m_storage->setEntry(QStringLiteral("user_role"), role);

    // Messages are read off the snack-bar host.
    m_snackView = std::make_unique<QObject>();
    SnackBarHost *host = m_scope->get<SnackBarHost>();
    host->attachView(m_snackView.get());
    // The signal also comes when a message goes away, so the text is recorded only while one is
    // showing.
    connect(host, &SnackBarHost::currentChanged, this, [this, host] {
        if (host->showing())
            m_messages.append(host->text());
    });

    m_selection = std::make_unique<MasterDetailController>();
    m_state = std::make_unique<GroupListScreenState>();
    m_state->setSelection(m_selection.get());
    // QML calls this once the properties of an element are set. Here it is called by hand, so the
    // selection has to be assigned before it.
    m_state->componentComplete();
    // Each part of the condition is needed: the request must have reached the server, the reply
    // must have been handled, and the list must not be empty. Later checks count loads from this
    // one.
    QTRY_VERIFY_WITH_TIMEOUT(m_scopesAsked.size() == 1 && !m_state->loading() && m_state->loadedCount() > 0, kWaitMs);
}

QStringList TestGroupList::shownNames() const
{
    QStringList names;
    for (int row = 0; row < m_state->cards()->rowCount(); ++row)
        names.append(m_state->cards()->card(row).value(QStringLiteral("name")).toString());
    return names;
}

QString TestGroupList::lastMessage() const
{
    return m_messages.isEmpty() ? QString() : m_messages.last();
}

void TestGroupList::scopePerRole_data()
{
    // The ids and roles are those of the demo users listed at the top. The server knows the user
    // by the session, while the role is what the device has stored, so the two have to be kept in
    // step.
    QTest::addColumn<int>("user");
    QTest::addColumn<QString>("role");
    QTest::addColumn<bool>("choosesScope");
    QTest::addColumn<bool>("creates");

    QTest::newRow("member") << 1 << "member" << false << false;
    QTest::newRow("no stored role") << 1 << "" << false << false;
    QTest::newRow("moderator") << 2 << "moderator" << false << true;
    QTest::newRow("admin") << 3 << "admin" << true << true;
    QTest::newRow("developer") << 4 << "developer" << true << true;
}

void TestGroupList::scopePerRole()
{
    QFETCH(int, user);
    QFETCH(QString, role);
    QFETCH(bool, choosesScope);
    QFETCH(bool, creates);

    startScreen(user, role);
    QCOMPARE(m_scopesAsked, QStringList { "mine" });
    QCOMPARE(m_state->canChooseScope(), choosesScope);
    QCOMPARE(m_state->canCreateGroup(), creates);

    // Status, members and dates filter on the device.
    GroupFilterDraft draft;
    // The draft starts as a copy of the filters in force. Changes to it have no effect on the list
    // until applyFilters().
    m_state->fillDraft(&draft);
    draft.setStatus(QStringLiteral("active"));
    draft.setMemberBucket(MemberCountBucket::Small);
    draft.setStartFrom(QStringLiteral("2020-01-01"));
    m_state->applyFilters(&draft);
    // Status, members and start date make 3. None of them may cause a request, which the
    // comparison of m_scopesAsked below confirms: an extra load would appear there as a second
    // "mine".
    QCOMPARE(m_state->activeFilterCount(), 3);

    // "Semua Grup": one load with scope "all" for those who may ask for it, none for others.
    draft.setScope(QStringLiteral("all"));
    m_state->applyFilters(&draft);
    const QStringList expected = choosesScope ? QStringList { "mine", "all" } : QStringList { "mine" };
    QTRY_COMPARE_WITH_TIMEOUT(m_scopesAsked, expected, kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!m_state->loading(), kWaitMs);
    // For those who may not choose, the "all" in the draft is dropped on applying, so neither a
    // request nor a chip comes of it.
    QCOMPARE(chipLabels(m_state->summaryChips()).contains(QStringLiteral("Semua Grup")), choosesScope);

    // A reload keeps the scope; removing the scope chip goes back to "mine" with one load.
    m_state->reloadGroups();
    QTRY_COMPARE_WITH_TIMEOUT(m_scopesAsked.size(), choosesScope ? 3 : 2, kWaitMs);
    // The status is a device filter and its removal loads nothing. Only the scope's removal does,
    // and only for those whose scope was "all", which gives four requests in one case and two in
    // the other.
    m_state->removeFilter(QStringLiteral("status"));
    m_state->removeFilter(QStringLiteral("scope"));
    const QStringList after = choosesScope ? QStringList { "mine", "all", "all", "mine" }
                                           : QStringList { "mine", "mine" };
    QTRY_COMPARE_WITH_TIMEOUT(m_scopesAsked, after, kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!m_state->loading(), kWaitMs);
    QCOMPARE(m_state->requestScope(), QStringLiteral("mine"));
    // The comparison above passes as soon as the list matches. One more turn of the event loop
    // lets a surplus request arrive, and the second comparison would then catch it.
    QTest::qWait(0);
    QCOMPARE(m_scopesAsked, after);
}

void TestGroupList::selectionOfAGroupNoLongerListedIsCleared()
{
    startScreen(kMaria, QStringLiteral("member"));
    QSignalSpy cleared(m_selection.get(), &MasterDetailController::changed);
    // Set without a signal, so that the spy counts only the change made by the clearing itself.
    m_selection->setValueSilently(QStringLiteral("6"));
    m_state->reloadGroups();
    QTRY_VERIFY_WITH_TIMEOUT(m_scopesAsked.size() == 2 && !m_state->loading(), kWaitMs);
    // The first reload still lists group 6, so the selection must survive it. This separates
    // clearing a lost group from clearing on every load.
    QVERIFY(m_selection->hasValue());

    // Maria leaves group 6 elsewhere: the next load no longer lists it.
    m_server->store().groups().editableGroup(6)->members.remove(kMaria);
    m_state->reloadGroups();
    QTRY_VERIFY_WITH_TIMEOUT(!m_selection->hasValue(), kWaitMs);
    QCOMPARE(cleared.size(), 1);
    QVERIFY(!shownNames().contains(QStringLiteral("Komsel Roma")));
}

void TestGroupList::failedLoadsKeepTheList_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("message"); // "": the session ends; "*": the client's own description

    const QString failure = QStringLiteral("Error: Exception: Gagal mengambil daftar grup.");
    // The server's own wording, "Dilarang.", is not shown. The fixed text for a failed list is
    // used for this and the next four rows, whether the status or the shape of the body is at
    // fault.
    QTest::newRow("403") << 403 << QByteArray(R"({"meta":{"status":403,"message":"Dilarang."}})") << failure;
    // The body would be a valid empty list, so it is the status alone that makes the load fail. If
    // it were accepted, the list would be emptied.
    QTest::newRow("201 is no list reply") << 201 << QByteArray(R"({"data":[]})") << failure;
    QTest::newRow("data is no list") << 200 << QByteArray(R"({"data":{"id":1}})") << failure;
    QTest::newRow("a list as the body") << 200 << QByteArray(R"([{"id":1}])") << failure;
    QTest::newRow("not JSON") << 200 << QByteArray("<html>") << failure;
    QTest::newRow("500") << 500 << QByteArray(R"({"message":"Server Error"})") << "*";
    QTest::newRow("401") << 401 << QByteArray(R"({"message":"Unauthenticated."})") << "";
}

void TestGroupList::failedLoadsKeepTheList()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, message);

    startScreen(kMaria, QStringLiteral("member"));
    const QStringList listed = shownNames();
    const QList<QVariantMap> groups = m_state->groups();
    // Drops what startScreen() may have recorded, so the last message can only stem from the load
    // that fails next.
    m_messages.clear();
    // Returning no value lets the server answer as usual. Only the list request is replaced, so
    // other calls made by the screen do not fail along with it.
    m_server->setReplyOverride([status, body](const ApiRequest &request) -> std::optional<ApiReply> {
        if (request.path != QLatin1String("/groups") || request.method != "GET")
            return std::nullopt;
        // The bytes are sent as they are under a JSON content type, so the "<html>" row reaches
        // the parser and is not turned away for its type.
        ApiReply reply = ApiReply::file(body, "application/json");
        reply.status = status;
        return reply;
    });
    m_state->reloadGroups();
    QTRY_VERIFY_WITH_TIMEOUT(m_scopesAsked.size() == 2 && !m_state->loading(), kWaitMs);

    if (message.isEmpty()) {
        // The one sign-out path, and no load failure shown.
        QTRY_VERIFY_WITH_TIMEOUT(!m_storage->contains(QStringLiteral("auth_token")), kWaitMs);
        QVERIFY(!m_messages.contains(QStringLiteral("Error: Exception: Gagal mengambil daftar grup.")));
    } else if (message == QLatin1String("*")) {
        QTRY_VERIFY_WITH_TIMEOUT(lastMessage().startsWith(QStringLiteral("Error: ")), kWaitMs);
        QVERIFY(!lastMessage().contains(QStringLiteral("Exception")));
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(lastMessage(), message, kWaitMs);
    }
    if (!message.isEmpty())
        QVERIFY(m_storage->contains(QStringLiteral("auth_token")));
    // Both the loaded records and the cards must equal those from before, even after a 401.
    QCOMPARE(m_state->groups(), groups);
    QCOMPARE(shownNames(), listed);
}

void TestGroupList::creationStartsAtTheServersMinimum()
{
    startScreen(3, QStringLiteral("admin"));
    m_server->store().setSystemParameter(QStringLiteral("group_start_min_days"), 3, QStringLiteral("Daniel"));

    // The spy must exist before the call, or a signal sent early would be missed. Its first
    // argument is the earliest date allowed, as ISO text.
    QSignalSpy ready(m_state.get(), &GroupListScreenState::createSheetReady);
    m_state->openCreateSheet();
    QTRY_COMPARE_WITH_TIMEOUT(ready.size(), 1, kWaitMs);
    const QString earliest = ready.first().at(0).toString();
    QCOMPARE(earliest, QDate::currentDate().addDays(3).toString(Qt::ISODate));

    // The blanks around the name are cut off and a null description is sent as an empty text, as
    // the exact comparison of the body below shows. The earliest date itself must be accepted.
    QVERIFY(m_state->submitCreate(QStringLiteral("  Grup Baru  "), QString(), earliest));
    QTRY_COMPARE_WITH_TIMEOUT(m_created.size(), 1, kWaitMs);
    QCOMPARE(m_created.first(), (QJsonObject { { "name", "Grup Baru" }, { "description", "" }, { "start_date", earliest } }));
    // Success reloads the list, which now holds the new group.
    QTRY_VERIFY_WITH_TIMEOUT(shownNames().contains(QStringLiteral("Grup Baru")), kWaitMs);
    QVERIFY(m_messages.contains(QStringLiteral("Grup baru berhasil dibuat.")));
}

void TestGroupList::creationRefusals_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("daysAhead");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<QString>("message");

    QTest::newRow("empty name") << "" << 5 << false << "Nama grup wajib diisi.";
    QTest::newRow("blank name with a date") << "   " << 5 << false << "Nama grup wajib diisi.";
    // A negative number stands for a missing date, which creationRefusals() turns into an empty
    // text.
    QTest::newRow("no date") << "Baru" << -1 << false << "Tanggal mulai wajib diisi.";
    // The name and date are both filled in, so the device sends the request, and it is the server
    // that refuses one day where three are required. The sheet has closed by then, so the reason
    // appears as a message.
    QTest::newRow("422 shows the server's first field error")
            << "Baru" << 1 << true << "Error: Exception: Tanggal mulai paling cepat 3 hari dari hari ini.";
}

void TestGroupList::creationRefusals()
{
    QFETCH(QString, name);
    QFETCH(int, daysAhead);
    QFETCH(bool, closes);
    QFETCH(QString, message);

    startScreen(2, QStringLiteral("moderator"));
    m_server->store().setSystemParameter(QStringLiteral("group_start_min_days"), 3, QStringLiteral("Daniel"));
    const QString date = daysAhead < 0 ? QString() : QDate::currentDate().addDays(daysAhead).toString(Qt::ISODate);
    // The return value tells whether the sheet may close: false when a field is missing and
    // nothing was sent, true once the request is on its way, even if the server refuses it later.
    QCOMPARE(m_state->submitCreate(name, QStringLiteral("desc"), date), closes);
    QTRY_COMPARE_WITH_TIMEOUT(lastMessage(), message, kWaitMs);
    QCOMPARE(m_created.size(), closes ? 1 : 0);
    // A refused creation does not reload the list.
    QCOMPARE(m_scopesAsked.size(), 1);
}

// Unlike the guiless variant, this main creates a GUI or widgets application when the test is
// built with those modules.
QTEST_MAIN(TestGroupList)
#include "tst_group_list.moc"
