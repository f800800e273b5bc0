/*
 * Checks the logic behind the group settings page from two sides. The member split, the permission
 * sets and the start date range are evaluated directly from JSON and date literals, while
 * GroupSettingsScreenState runs against a scripted HTTP server that also records what was sent. A
 * page test scripts its replies first, then creates the state, which starts loading at once, and
 * polls until the wanted condition holds. Before each data row init builds a fresh scope and
 * starts collecting snack bar texts in m_messages; cleanup waits for a running sign-out and then
 * takes the scope down.
 */
#include "ScriptedApiScope.h"

#include "core/services/SessionManager.h"
#include "core/utils/Clock.h"
#include "core/widgets/SnackBarHost.h"
#include "features/group/data/GroupDetailInfo.h"
#include "features/group/data/GroupMemberItem.h"
#include "features/group/presentation/screens/GroupSettingsScreenState.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// Upper limit for one polled wait. The QTRY macros return as soon as their condition holds, so a
// generous value costs time only in a run that fails.
constexpr int kWaitMs = 15000;
// Loads go to this exact path, and the actions append a suffix such as "/update". Counting
// requests to it therefore counts page loads and leaves the actions out.
const QString kGroupPath = QStringLiteral("/api/v1/groups/12");

// JSON that does not parse, or whose root is a list, gives an empty object without a warning. A
// typo in a test literal thus shows up later as missing fields.
QJsonObject object(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}

// Wraps a record the way a successful load needs it: the page takes the group from "data", and a
// body without an object there counts as a failed load (see failedFirstLoad_data).
QJsonObject envelope(const QJsonObject &data)
{
    return QJsonObject { { QStringLiteral("data"), data }, { QStringLiteral("meta"), QJsonObject { { "status", 200 } } } };
}

// Keeps order and duplicates, so comparing the result checks the sequence of people as well as who
// is in the list.
QStringList names(const QList<QJsonObject> &people)
{
    QStringList list;
    for (const QJsonObject &person : people)
        list.append(GroupMemberItem::shownName(person));
    return list;
}

// Reads the row maps that the page state hands to its view. A row without a "name" gives an empty
// string instead of being skipped, so the number of rows stays visible in the comparison.
QStringList rowNames(const QVariantList &rows)
{
    QStringList list;
    for (const QVariant &row : rows)
        list.append(row.toMap().value(QStringLiteral("name")).toString());
    return list;
}

/// Which settings controls are allowed, as one comparable text:
/// name, settings, start date, invite policy, "+", leave.
QString allowed(const GroupSettingsPermissions &p)
{
    // The order of these checks is part of the expected strings: an admin reads "settings start
    // leave", and any other order of the words would not match. Nothing allowed gives an empty
    // string.
    QStringList on;
    if (p.editName)
        on << "name";
    if (p.editSettings)
        on << "settings";
    if (p.editStartDate)
        on << "start";
    if (p.changeInvitePolicy)
        on << "policy";
    if (p.invite)
        on << "invite";
    if (p.leave)
        on << "leave";
    return on.join(QLatin1Char(' '));
}

} // namespace

/// The group settings page: the split of a group's people into four lists,
/// what the user may change, and the load against a scripted service
/// (failures, session expiry, reloads).
class TestGroupSettings : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test finds these slots by name. init and cleanup run around each data row, and a slot
    // ending in _data supplies the rows for the slot of the same name without the ending.
    void init();
    void cleanup();

    void memberSplit_data();
    void memberSplit();
    void permissions_data();
    void permissions();
    void memberPermissions_data();
    void memberPermissions();

    void loadRequest_data();
    void loadRequest();
    void dayLabelAndStartDate_data();
    void dayLabelAndStartDate();
    void readOnlyNotice_data();
    void readOnlyNotice();
    void failedFirstLoad_data();
    void failedFirstLoad();
    void failedReloadKeepsWhatWasShown();
    void reloadReplacesFieldsAndKeepsOpenSections();
    void unauthorizedSignsOutOnce();
    void leavingGoesToTheHostWhenItListens();

    void startDateRange_data();
    void startDateRange();
    void saveChecksAndBody_data();
    void saveChecksAndBody();
    void saveReplies_data();
    void saveReplies();
    void invitePolicyReplies_data();
    void invitePolicyReplies();
    void invitePolicyAlreadyInForceSendsNothing();
    void leaveReplies_data();
    void leaveReplies();
    void unauthorizedActionSignsOutOnce_data();
    void unauthorizedActionSignsOutOnce();

private:
    /// A loaded page of group 12 whose record is `record` (plus an id).
    std::unique_ptr<GroupSettingsScreenState> loadedState(const QJsonObject &record, bool leftHandler = false);
    // The returned page is already loading, so the reply for the group path has to be scripted
    // before the call.
    std::unique_ptr<GroupSettingsScreenState> startState(const QString &groupId = QStringLiteral("12"),
                                                          const QString &joinCode = QString());
    // True once the server has seen at least `requests` requests, on whatever path, and the page
    // is no longer loading. A failed load settles too, which is why tests that need a record also
    // ask hasRecord().
    static bool settled(const GroupSettingsScreenState &state, int requests, const ScriptedApiScope &api);

    // Holds the scripted server, the storage and the service scope of one data row; init replaces
    // it, so recorded requests do not carry over.
    std::unique_ptr<ScriptedApiScope> m_api;
    std::unique_ptr<QObject> m_snackView;
    // Snack bar texts in the order they were shown. Tests often compare the whole list, which
    // proves that one message appeared and no second one with it.
    QStringList m_messages;
};

void TestGroupSettings::init()
{
    // Any Qt warning fails the running test. The pattern holds for one test function run, so it is
    // set here and not once for the whole class.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    m_api = std::make_unique<ScriptedApiScope>();
    m_messages.clear();
    m_snackView = std::make_unique<QObject>();
    SnackBarHost *host = m_api->scope->get<SnackBarHost>();
    // A plain QObject is enough as the view. It is a member because it has to live as long as the
    // host that was given it.
    host->attachView(m_snackView.get());
    // The signal can also report that the bar has nothing on display any more; the showing() check
    // keeps such a change from adding an entry to the list.
    connect(host, &SnackBarHost::currentChanged, this, [this, host] {
        if (host->showing())
            m_messages.append(host->text());
    });
}

void TestGroupSettings::cleanup()
{
    // A sign-out still holding off ends with the scope.
    QTRY_VERIFY_WITH_TIMEOUT(!SessionManager::instance()->isBusy(), kWaitMs);
    // The scope goes first, so the view attached to its snack bar host is still alive while the
    // host is taken down.
    m_api.reset();
    m_snackView.reset();
    // An empty source takes the place of the day a test may have set, which would otherwise carry
    // over into the tests that follow.
    Clock::setSourceForTesting({});
}

std::unique_ptr<GroupSettingsScreenState> TestGroupSettings::startState(const QString &groupId, const QString &joinCode)
{
    // Does by hand what the QML engine does for a declared element: the properties are set first,
    // then componentComplete() is called. The id and the join code must be in place by then,
    // because the first request is built from them.
    auto state = std::make_unique<GroupSettingsScreenState>();
    state->setGroupId(groupId);
    state->setJoinCode(joinCode);
    state->componentComplete();
    return state;
}

bool TestGroupSettings::settled(const GroupSettingsScreenState &state, int requests, const ScriptedApiScope &api)
{
    // The request count guards against reading the state too early: for a second load, `requests`
    // is 2, so the finished first load does not satisfy the check.
    return api.server->requests().size() >= requests && !state.loading();
}

// The expected names are given per list and in display order. The rows settle which entry counts
// when one user id turns up several times with different statuses.
void TestGroupSettings::memberSplit_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QStringList>("active");
    QTest::addColumn<QStringList>("pending");
    QTest::addColumn<QStringList>("blocked");
    QTest::addColumn<QStringList>("exited");

    QTest::newRow("no lists at all") << QByteArray(R"({"name":"G"})") << QStringList() << QStringList()
                                     << QStringList() << QStringList();
    // The record names the members first, yet Ani, the moderator, is expected ahead of Citra: the
    // order follows the role list, not the position in the JSON.
    QTest::newRow("moderators before members, invitees apart")
            << QByteArray(R"({"members":[{"user_id":3,"name":"Citra","status":"active"},
                                         {"user_id":4,"name":"Dodi","status":"pending"}],
                              "moderators":[{"user_id":1,"name":"Ani","status":"active"}]})")
            << QStringList { "Ani", "Citra" } << QStringList { "Dodi" } << QStringList() << QStringList();
    // The active entry stands last on purpose of the rule: rank decides, not position. User 5
    // therefore has one row under active and none under blocked or exited.
    QTest::newRow("active wins over blocked and inactive")
            << QByteArray(R"({"members":[{"user_id":5,"name":"Blok","status":"blocked"},
                                         {"user_id":5,"name":"Keluar","status":"inactive"},
                                         {"user_id":5,"name":"Aktif","status":"active"}]})")
            << QStringList { "Aktif" } << QStringList() << QStringList() << QStringList();
    // The inactive entry comes first and still loses to the blocked ones. Of the two blocked
    // entries the earlier one, "Blok 1", is kept.
    QTest::newRow("blocked wins over inactive, once per user")
            << QByteArray(R"({"members":[{"user_id":6,"name":"Keluar","status":"inactive"},
                                         {"user_id":6,"name":"Blok 1","status":"blocked"},
                                         {"user_id":6,"name":"Blok 2","status":"blocked"}]})")
            << QStringList() << QStringList() << QStringList { "Blok 1" } << QStringList();
    // Among equal inactive entries the first one stays, so user 7 is shown as "Pertama"; user 8 is
    // another person and keeps a row.
    QTest::newRow("left twice gives one row")
            << QByteArray(R"({"members":[{"user_id":7,"name":"Pertama","status":"inactive"},
                                         {"user_id":7,"name":"Kedua","status":"inactive"},
                                         {"user_id":8,"name":"Lain","status":"inactive"}]})")
            << QStringList() << QStringList() << QStringList() << QStringList { "Pertama", "Lain" };
    // Duplicates are merged for blocked and inactive entries but not for active ones, so a person
    // listed as moderator and as member appears twice.
    QTest::newRow("two active entries of one user stay two rows")
            << QByteArray(R"({"moderators":[{"user_id":9,"name":"Mod","status":"active"}],
                              "members":[{"user_id":9,"name":"Mod","status":"active"}]})")
            << QStringList { "Mod", "Mod" } << QStringList() << QStringList() << QStringList();
    // Covers a status outside the known ones and a person with no status at all. Neither falls
    // back to active.
    QTest::newRow("an unknown status is shown nowhere")
            << QByteArray(R"({"members":[{"user_id":10,"name":"Tolak","status":"rejected"},
                                         {"user_id":11,"name":"Tanpa"}]})")
            << QStringList() << QStringList() << QStringList() << QStringList();
    // If the number and the text were taken as two users, "Teks" would turn up in the blocked
    // list. It is expected to be missing because the active entry of the same user outranks it.
    QTest::newRow("ids compare as text: 12 and \"12\" are one user")
            << QByteArray(R"({"members":[{"user_id":12,"name":"Angka","status":"active"},
                                         {"user_id":"12","name":"Teks","status":"blocked"}]})")
            << QStringList { "Angka" } << QStringList() << QStringList() << QStringList();
}

void TestGroupSettings::memberSplit()
{
    QFETCH(QByteArray, record);
    QFETCH(QStringList, active);
    QFETCH(QStringList, pending);
    QFETCH(QStringList, blocked);
    QFETCH(QStringList, exited);

    // Runs the two steps the way they depend on each other: people() gathers the persons of a
    // record into one list and split() distributes that list over the four groups.
    const GroupMemberItem::Split split
            = GroupMemberItem::split(GroupDetailInfo::people(QJsonDocument::fromJson(record).object()));
    QCOMPARE(names(split.active), active);
    QCOMPARE(names(split.pending), pending);
    QCOMPARE(names(split.blocked), blocked);
    QCOMPARE(names(split.exited), exited);
}

// Each row gives a record and the resulting controls in the wording of allowed(). Apart from the
// first rows for the owner, they show how role, flags and the read-only states limit one another.
void TestGroupSettings::permissions_data()
{
    QTest::addColumn<QByteArray>("record"); // empty: no record (the first load failed)
    QTest::addColumn<bool>("previewOnly");
    QTest::addColumn<QString>("allowedControls");

    // A fragment without braces, to be spliced into a larger object. It grants both flags, so a
    // row that uses it and still lacks "policy" or "invite" proves that something else took them
    // away.
    const QByteArray allFlags = R"("can_change_invite_policy":true,"can_invite":true)";
    // The owner gets everything except leaving; the members below get "leave" instead.
    QTest::newRow("owner") << QByteArray("{\"is_owner\":true," + allFlags + "}") << false
                           << "name settings start policy invite";
    QTest::newRow("owner, preview") << QByteArray("{\"is_owner\":true," + allFlags + "}") << true << "";
    // Only a JSON true makes an owner. The number 1 and the text "true" are read as not set, and
    // the user then counts as an ordinary member who may just leave.
    QTest::newRow("is_owner 1 is no owner") << QByteArray(R"({"is_owner":1})") << false << "leave";
    QTest::newRow("is_owner \"true\" is no owner") << QByteArray(R"({"is_owner":"true"})") << false << "leave";
    QTest::newRow("no role given: a member") << QByteArray(R"({"can_invite":true})") << false << "invite leave";
    // A moderator may edit the settings and the start date but not the name. Inviting comes from
    // the can_invite flag, not from the role, as the admin row without flags shows.
    QTest::newRow("group moderator") << QByteArray(R"({"current_user_role":"moderator","can_invite":true})")
                                     << false << "settings start invite leave";
    QTest::newRow("developer not owning the group: all but the name")
            << QByteArray("{\"current_user_role\":\"developer\"," + allFlags + "}") << false
            << "settings start policy invite leave";
    QTest::newRow("admin") << QByteArray(R"({"current_user_role":"admin"})") << false << "settings start leave";
    // Roles are compared with their case, so "Admin" does not match "admin" and gives no more than
    // a member has.
    QTest::newRow("unknown role counts as member") << QByteArray(R"({"current_user_role":"Admin"})") << false
                                                   << "leave";
    // Archiving outranks ownership and both flags, leaving an empty set.
    QTest::newRow("archived") << QByteArray("{\"is_owner\":true,\"is_archived\":true," + allFlags + "}") << false
                              << "";
    // Someone who has left loses "leave" as well; neither the admin role nor the flags bring
    // anything back.
    QTest::newRow("left") << QByteArray("{\"current_user_role\":\"admin\",\"has_left\":true," + allFlags + "}")
                          << false << "";
    QTest::newRow("flags that are not true") << QByteArray(R"({"can_change_invite_policy":1,"can_invite":"true"})")
                                             << false << "leave";
    // An empty byte array means that no record exists, which is different from an empty record.
    // Leaving stays possible so that a failed load does not trap the user in the group.
    QTest::newRow("no record: only leaving") << QByteArray() << false << "leave";
    QTest::newRow("no record, preview: nothing") << QByteArray() << true << "";
}

void TestGroupSettings::permissions()
{
    QFETCH(QByteArray, record);
    QFETCH(bool, previewOnly);
    QFETCH(QString, allowedControls);

    // Turns the empty column into "no record". Parsing it instead would give an empty object, and
    // the case of a failed first load would not be tested.
    const std::optional<QJsonObject> group
            = record.isEmpty() ? std::nullopt : std::optional(QJsonDocument::fromJson(record).object());
    // The day is passed in as a value, so the outcome of a row does not depend on the date of the
    // run.
    const GroupSettingsPermissions result
            = GroupSettingsPermissions::evaluate(group, previewOnly, std::nullopt, QDate(2026, 1, 4));
    QCOMPARE(allowed(result), allowedControls);
}

void TestGroupSettings::memberPermissions_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QByteArray>("person");
    QTest::addColumn<bool>("previewOnly");
    QTest::addColumn<QString>("actions");

    // Rights given by the group: user 1 is the creator, and roles may be managed and people
    // unblocked. What may be done to a person depends on this record together with the person's
    // own status and flags.
    const QByteArray managing = R"({"creator_id":1,"can_manage_roles":true,"can_unblock":true})";
    QTest::newRow("active member, every right")
            << managing << QByteArray(R"({"user_id":5,"status":"active","can_moderate":true})") << false
            << "role moderate";
    QTest::newRow("preview: nothing") << managing
                                      << QByteArray(R"({"user_id":5,"status":"active","can_moderate":true})")
                                      << true << "";
    // The creator's role cannot be changed, while moderating follows the person's own flag. The id
    // is text here and a number in the record, so the row also shows that the two are compared as
    // the same user.
    QTest::newRow("the creator, id as text") << managing
                                             << QByteArray(R"({"user_id":"1","status":"active","can_moderate":true})")
                                             << false << "moderate";
    // User 2 is not the creator, so role_source alone blocks the role change. Moderating is
    // missing because the person carries no can_moderate flag.
    QTest::newRow("owner by role source") << managing
                                          << QByteArray(R"({"user_id":2,"status":"active","role_source":"owner"})")
                                          << false << "";
    // As with the group flags, the number 1 does not count as true; the role change is unaffected.
    QTest::newRow("moderation flag 1 is not set")
            << managing << QByteArray(R"({"user_id":5,"status":"active","can_moderate":1})") << false << "role";
    // Being blocked removes the role change and overrides can_moderate, although both would be
    // granted to an active person.
    QTest::newRow("blocked: only unblocking")
            << managing << QByteArray(R"({"user_id":6,"status":"blocked","can_moderate":true})") << false
            << "unblock";
    QTest::newRow("blocked without the right") << QByteArray(R"({"creator_id":1})")
                                               << QByteArray(R"({"user_id":6,"status":"blocked"})") << false << "";
    // For an inactive person neither the group's rights nor can_moderate leads to an action.
    QTest::newRow("invitee and former member: nothing")
            << managing << QByteArray(R"({"user_id":7,"status":"inactive","can_moderate":true})") << false << "";
}

void TestGroupSettings::memberPermissions()
{
    QFETCH(QByteArray, record);
    QFETCH(QByteArray, person);
    QFETCH(bool, previewOnly);
    QFETCH(QString, actions);

    const GroupMemberPermissions result = GroupMemberPermissions::evaluate(
            QJsonDocument::fromJson(record).object(), QJsonDocument::fromJson(person).object(), previewOnly);
    // Same scheme as allowed(): the words are added in a fixed order (role, moderate, unblock),
    // which the expected strings follow.
    QStringList on;
    if (result.changeRole)
        on << "role";
    if (result.moderate)
        on << "moderate";
    if (result.unblock)
        on << "unblock";
    QCOMPARE(on.join(QLatin1Char(' ')), actions);
}

void TestGroupSettings::loadRequest_data()
{
    QTest::addColumn<QString>("joinCode");
    QTest::addColumn<QString>("query");

    // Without a join code the query is expected to be entirely empty, so the parameter is left out
    // and not sent with a blank value.
    QTest::newRow("member") << QString() << QString();
    QTest::newRow("preview through a code") << "MTS7K2QA" << "join_code=MTS7K2QA";
}

void TestGroupSettings::loadRequest()
{
    QFETCH(QString, joinCode);
    QFETCH(QString, query);

    // The reply has to be registered before startState(), since the request leaves as soon as the
    // page is complete.
    m_api->server->on("GET", kGroupPath, 200, envelope(object(R"({"name":"Matius"})")));
    const auto state = startState(QStringLiteral("12"), joinCode);
    QTRY_VERIFY_WITH_TIMEOUT(settled(*state, 1, *m_api), kWaitMs);
    // The path matches with or without a query, so both rows find their request here. A size of 1
    // also shows that setting the id and the code did not start extra loads.
    const QList<RecordedRequest> requests = m_api->server->requestsTo(kGroupPath);
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.first().header("Authorization"), QByteArray("Bearer tok"));
    QCOMPARE(requests.first().query.toString(), query);
    QCOMPARE(state->title(), QStringLiteral("Matius"));
}

// Day numbers count the start itself as day 1: from 5 to 14 January is nine days later, hence
// "Hari ke-10". The start date can be edited until the day before it and is locked from day 1 on.
void TestGroupSettings::dayLabelAndStartDate_data()
{
    QTest::addColumn<QString>("startDate");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("startEditable");

    QTest::newRow("the day before the start") << "2026-01-05" << QDate(2026, 1, 4) << "" << true;
    QTest::newRow("the first day") << "2026-01-05" << QDate(2026, 1, 5) << "Hari ke-1" << false;
    QTest::newRow("the tenth day") << "2026-01-05" << QDate(2026, 1, 14) << "Hari ke-10" << false;
    // 23:30 at -08:00 is 07:30 UTC on 6 January. Converting the time would move the start to the
    // 6th and leave the label empty on the 5th; the expected "Hari ke-1" needs the date as
    // written.
    QTest::newRow("the written date counts, not its zone")
            << "2026-01-05T23:30:00-08:00" << QDate(2026, 1, 5) << "Hari ke-1" << false;
    // Text that is no date behaves like a missing start date: no label, and the field stays open
    // so that a date can be chosen.
    QTest::newRow("an unreadable date: no label, no date") << "besok" << QDate(2026, 1, 5) << "" << true;
}

void TestGroupSettings::dayLabelAndStartDate()
{
    QFETCH(QString, startDate);
    QFETCH(QDate, today);
    QFETCH(QString, label);
    QFETCH(bool, startEditable);

    // The lambda copies the day, so the source stays valid for as long as the clock keeps it. The
    // clock is set before the page exists, so no value is worked out from the real date.
    Clock::setSourceForTesting([today] { return QDateTime(today, QTime(12, 0)); });
    QJsonObject record = object(R"({"is_owner":true})");
    record.insert(QStringLiteral("start_date"), startDate);
    m_api->server->on("GET", kGroupPath, 200, envelope(record));
    const auto state = startState();
    // hasRecord() is part of the wait because a failed load also ends loading; a wrong reply then
    // fails here and not in a puzzling comparison below.
    QTRY_VERIFY_WITH_TIMEOUT(settled(*state, 1, *m_api) && state->hasRecord(), kWaitMs);
    QCOMPARE(state->dayLabel(), label);
    QCOMPARE(state->canEditStartDate(), startEditable);
    // Shows that a started group locks just the start date and not the other settings.
    QVERIFY(state->canEditSettings());
}

// An empty notice stands for a group that can be edited. The rows cover the closing date inside
// the text and which notice wins when several reasons apply.
void TestGroupSettings::readOnlyNotice_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QString>("notice");

    QTest::newRow("open group") << QByteArray(R"({"is_archived":false,"has_left":false})") << QString();
    QTest::newRow("archived with a closing date")
            << QByteArray(R"({"is_archived":true,"closes_on":"2026-02-01"})")
            << "Grup ini sudah ditutup (arsip) setelah 2026-02-01. Semua pengaturan hanya bisa dilihat dan tidak bisa diubah.";
    // A null closing date appears as "-" in the sentence; the notice itself is still shown.
    QTest::newRow("archived without one")
            << QByteArray(R"({"is_archived":true,"closes_on":null})")
            << "Grup ini sudah ditutup (arsip) setelah -. Semua pengaturan hanya bisa dilihat dan tidak bisa diubah.";
    // Having left outranks the archive, so the closing date is not mentioned although the record
    // has one.
    QTest::newRow("archived and left: the leaving notice")
            << QByteArray(R"({"is_archived":true,"has_left":true,"closes_on":"2026-02-01"})")
            << "Anda sudah keluar dari grup ini. Pengaturan hanya bisa dilihat.";
}

void TestGroupSettings::readOnlyNotice()
{
    QFETCH(QByteArray, record);
    QFETCH(QString, notice);

    m_api->server->on("GET", kGroupPath, 200, envelope(QJsonDocument::fromJson(record).object()));
    const auto state = startState();
    QTRY_VERIFY_WITH_TIMEOUT(settled(*state, 1, *m_api) && state->hasRecord(), kWaitMs);
    QCOMPARE(state->readOnlyNotice(), notice);
    // Ties the flag to the text: the page is read-only exactly when it has a notice to explain it.
    QCOMPARE(state->readOnly(), !notice.isEmpty());
}

// A first load succeeds only with status 200 and an object under "data". The rows break one of
// these conditions at a time.
void TestGroupSettings::failedFirstLoad_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("message"); // empty: the client's own description follows "Error: "

    const QString refused = QStringLiteral("Error: Exception: Gagal memuat pengaturan grup.");
    // The service sends its own explanation, but a refused load shows the page's fixed text.
    QTest::newRow("403") << 403 << QByteArray(R"({"message":"Anda bukan anggota grup ini."})") << refused;
    QTest::newRow("201 is no success") << 201 << QByteArray(R"({"data":{"name":"G"}})") << refused;
    QTest::newRow("data null") << 200 << QByteArray(R"({"data":null})") << refused;
    QTest::newRow("no data") << 200 << QByteArray(R"({"name":"G"})") << refused;
    QTest::newRow("a list for a body") << 200 << QByteArray(R"([{"name":"G"}])") << refused;
    QTest::newRow("data that is no object") << 200 << QByteArray(R"({"data":"G"})") << refused;
    // Server errors take another route than refusals: the text after "Error: " comes from the API
    // client. The column stays empty because the test checks the prefix and not the wording.
    QTest::newRow("server error") << 500 << QByteArray(R"({"message":"boom"})") << QString();
}

void TestGroupSettings::failedFirstLoad()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, message);

    m_api->server->on("GET", kGroupPath, status, body, { { "Content-Type", "application/json" } });
    const auto state = startState();
    // Checked before the event loop runs, so the flag has to be set by the call that starts the
    // load and not by its reply.
    QVERIFY(state->loading());
    QTRY_VERIFY_WITH_TIMEOUT(settled(*state, 1, *m_api), kWaitMs);
    // Waited for on its own, since the end of loading does not promise that the message has
    // already reached the snack bar.
    QTRY_COMPARE_WITH_TIMEOUT(m_messages.size(), 1, kWaitMs);
    if (message.isEmpty()) {
        QVERIFY2(m_messages.first().startsWith(QLatin1String("Error: ")), qPrintable(m_messages.first()));
        // Tells the two routes apart: the fixed text of a refused load must not appear for a
        // server error.
        QVERIFY(!m_messages.first().contains(QLatin1String("Gagal memuat")));
    } else {
        QCOMPARE(m_messages.first(), message);
    }

    // Nothing to show and nothing to change, but the way out stays.
    QVERIFY(!state->hasRecord());
    QVERIFY(state->activeMembers().isEmpty() && state->pendingMembers().isEmpty());
    QVERIFY(state->exitedMembers().isEmpty() && state->blockedMembers().isEmpty());
    QCOMPARE(allowed(state->permissions()), QStringLiteral("leave"));
    // With no group name to show, the title falls back to a general one, and the section titles
    // count zero people.
    QCOMPARE(state->title(), QStringLiteral("Pengaturan Grup"));
    QCOMPARE(state->activeTitle(), QStringLiteral("Anggota (0)"));
    QCOMPARE(state->pendingTitle(), QStringLiteral("Calon Member (0)"));
}

void TestGroupSettings::failedReloadKeepsWhatWasShown()
{
    // A queued reply is used up by one request, after which the standing reply set with on()
    // answers. The first load therefore gets the group and the reload gets the 500.
    m_api->server->enqueue("GET", kGroupPath,
                           LoopbackReply::json(200, envelope(object(R"({"name":"Matius","max_member":12,
                               "members":[{"user_id":1,"name":"Ani","status":"active"}]})"))));
    m_api->server->on("GET", kGroupPath, 500, QJsonObject { { "message", "boom" } });
    const auto state = startState();
    QTRY_VERIFY_WITH_TIMEOUT(settled(*state, 1, *m_api) && state->hasRecord(), kWaitMs);
    // Differs from the 12 in the record, so the final check can tell kept typing from a field
    // filled in again.
    state->setMaxMemberText(QStringLiteral("40")); // typed, not saved

    state->loadGroupSettings();
    QVERIFY(state->loading());
    // Waiting for two requests makes sure the second load really went out and came back.
    QTRY_VERIFY_WITH_TIMEOUT(settled(*state, 2, *m_api), kWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(m_messages.size(), 1, kWaitMs);
    QCOMPARE(state->title(), QStringLiteral("Matius"));
    QCOMPARE(rowNames(state->activeMembers()), QStringList { "Ani" });
    // A failed reload leaves the fields alone as well as the record: 40 is still there, where
    // refilling would show 12.
    QCOMPARE(state->maxMemberText(), QStringLiteral("40"));
}

void TestGroupSettings::reloadReplacesFieldsAndKeepsOpenSections()
{
    // Two queued replies followed by a standing one give three loads with different records. The
    // first has a start date, the second leaves the key out, and the third has one that cannot be
    // read.
    m_api->server->enqueue("GET", kGroupPath,
                           LoopbackReply::json(200, envelope(object(R"({"name":"Lama","description":null,
                               "max_member":null,"member_join_window_days":7,"start_date":"2026-03-09"})"))));
    m_api->server->enqueue("GET", kGroupPath,
                           LoopbackReply::json(200, envelope(object(R"({"name":"Baru","description":"Injil",
                               "max_member":25})"))));
    m_api->server->on("GET", kGroupPath, 200, envelope(object(R"({"name":"Ketiga","start_date":"bukan tanggal"})")));
    const auto state = startState();
    QTRY_VERIFY_WITH_TIMEOUT(settled(*state, 1, *m_api) && state->hasRecord(), kWaitMs);
    QCOMPARE(state->nameText(), QStringLiteral("Lama"));
    // Null values in the record become empty text fields, not the word "null" or a zero.
    QCOMPARE(state->descriptionText(), QString());
    QCOMPARE(state->maxMemberText(), QString());
    QCOMPARE(state->joinWindowText(), QStringLiteral("7"));
    QCOMPARE(state->startDate(), QStringLiteral("2026-03-09"));

    const QVariantMap initial = state->expandedSections();
    // Sections start in a fixed state, with the name and the member list open. The toggles below
    // change one closed and one open section, so a reset by the reload would show in either
    // direction.
    QCOMPARE(initial.value("nama").toBool(), true);
    QCOMPARE(initial.value("settings").toBool(), false);
    QCOMPARE(initial.value("anggota").toBool(), true);
    QCOMPARE(initial.value("invited").toBool(), false);
    // "keluar" has not been toggled and reads as closed.
    QVERIFY(!state->isExpanded(QStringLiteral("keluar")));
    state->toggleSection(QStringLiteral("settings"));
    state->toggleSection(QStringLiteral("anggota"));
    state->toggleSection(QStringLiteral("diblokir"));
    state->setNameText(QStringLiteral("Diketik"));

    // A start date left out keeps the chosen one; unsaved typing is replaced.
    state->loadGroupSettings();
    // The title is part of the wait so that the fields are compared only after the second record
    // has been taken over.
    QTRY_VERIFY_WITH_TIMEOUT(settled(*state, 2, *m_api) && state->title() == QLatin1String("Baru"), kWaitMs);
    QCOMPARE(state->nameText(), QStringLiteral("Baru"));
    QCOMPARE(state->descriptionText(), QStringLiteral("Injil"));
    QCOMPARE(state->maxMemberText(), QStringLiteral("25"));
    // The second record has no join window, and the field is emptied. A missing start date is
    // handled differently and keeps the earlier value, as checked next.
    QCOMPARE(state->joinWindowText(), QString());
    QCOMPARE(state->startDate(), QStringLiteral("2026-03-09"));
    QVERIFY(state->isExpanded(QStringLiteral("settings")));
    QVERIFY(!state->isExpanded(QStringLiteral("anggota")));
    QVERIFY(state->isExpanded(QStringLiteral("diblokir")));

    // A start date that does not parse clears the chosen one.
    state->loadGroupSettings();
    QTRY_VERIFY_WITH_TIMEOUT(settled(*state, 3, *m_api) && state->title() == QLatin1String("Ketiga"), kWaitMs);
    QCOMPARE(state->startDate(), QString());
    // Replacing unsaved typing and dropping an unreadable date both happen without telling the
    // user.
    QVERIFY(m_messages.isEmpty());
}

void TestGroupSettings::unauthorizedSignsOutOnce()
{
    // The sign-out makes its own requests to the service, so they need replies before the 401 sets
    // it off.
    m_api->server->on("POST", QStringLiteral("/api/v1/devices/logout"), 200, QJsonObject());
    m_api->server->on("POST", QStringLiteral("/api/v1/auth/logout"), 200, QJsonObject());
    m_api->server->on("GET", kGroupPath, 401, QJsonObject { { "message", "Unauthenticated." } });
    SessionManager *sessions = SessionManager::instance();
    // The spy is connected before the first load, so the start of the sign-out cannot be missed.
    QSignalSpy busy(sessions, &SessionManager::busyChanged);

    // Two loads on their way at once: both meet the 401.
    const auto state = startState();
    state->loadGroupSettings();
    // Counts the loads directly, since settled() would wait in vain: after a 401 the page stays in
    // its loading state.
    QTRY_COMPARE_WITH_TIMEOUT(m_api->server->requestsTo(kGroupPath).size(), 2, kWaitMs);
    // The sign-out must have begun before its end is awaited. isBusy() is also false beforehand,
    // and checking that alone could pass before anything happened.
    QTRY_VERIFY_WITH_TIMEOUT(!busy.isEmpty(), kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!sessions->isBusy(), kWaitMs);
    // Both loads were refused, yet the session is closed with one logout request.
    QCOMPARE(m_api->server->requestsTo(QStringLiteral("/api/v1/auth/logout")).size(), 1);
    QVERIFY(!m_api->storage->contains(QStringLiteral("auth_token")));
    // The page keeps its spinner while the app leaves it; no failure shown.
    QVERIFY(state->loading());
    QVERIFY(!m_messages.contains(QStringLiteral("Error: Exception: Gagal memuat pengaturan grup.")));
}

void TestGroupSettings::leavingGoesToTheHostWhenItListens()
{
    m_api->server->on("GET", kGroupPath, 200, envelope(object(R"({"name":"G"})")));
    const auto state = startState();
    // The spy is connected to the signal but does not count as a listener. The page goes by the
    // flag from setHasLeftHandler(), not by its connections, so the first call emits nothing.
    QSignalSpy left(state.get(), &GroupSettingsScreenState::leftGroup);
    state->finishLeaving();
    QCOMPARE(left.size(), 0); // nobody listens: the app's first page takes over
    state->setHasLeftHandler(true);
    state->finishLeaving();
    QCOMPARE(left.size(), 1);
    // Lets the load that startState() began come to its end before the page and the server are
    // destroyed.
    QTRY_VERIFY_WITH_TIMEOUT(settled(*state, 1, *m_api), kWaitMs);
}

// Returns null when no record arrives in time, so callers check the pointer with QVERIFY before
// using it. Each call scripts the group path again, which lets one test load pages with different
// records.
std::unique_ptr<GroupSettingsScreenState> TestGroupSettings::loadedState(const QJsonObject &record, bool leftHandler)
{
    QJsonObject data = record;
    data.insert(QStringLiteral("id"), 12);
    m_api->server->on("GET", kGroupPath, 200, envelope(data));
    auto state = std::make_unique<GroupSettingsScreenState>();
    state->setGroupId(QStringLiteral("12"));
    state->setHasLeftHandler(leftHandler);
    state->componentComplete();
    // qWaitFor reports its result as a bool. The QTRY macros leave the function with a plain
    // return, which does not fit one that returns a pointer.
    if (!QTest::qWaitFor([&state] { return !state->loading() && state->hasRecord(); }, kWaitMs))
        return nullptr;
    return state;
}

namespace {

/// The owner's view of an open group starting on 9 March 2026, with
/// 10 March as today's date unless a test moves the clock.
const char *const kOwnerRecord = R"({"name":"Grup Roma","description":"Surat Roma","start_date":"2026-03-20",
                                     "is_owner":true,"current_user_role":"member","can_change_invite_policy":true,
                                     "invite_policy":"moderators","max_member":null,"member_join_window_days":null})";
// A plain member's view: no ownership and no can_change_invite_policy, so the policy is out of
// reach while leaving is allowed. The start date is 20 March, as in the owner's record.
const char *const kMemberRecord = R"({"name":"Grup Roma","is_owner":false,"current_user_role":"member",
                                      "invite_policy":"moderators","start_date":"2026-03-20"})";

// Save tests pass 1 March 2026, which lies before the start on 20 March in the owner's record and
// so keeps the start date open for editing. The source stays in force until cleanup.
void setToday(const QDate &today)
{
    Clock::setSourceForTesting([today] { return QDateTime(today, QTime(12, 0)); });
}

} // namespace

// The first day on offer is today plus minDays: 10 May plus 3 is 13 May. In these rows the last
// day lies 36 days after today whether minDays is 3 or 1, so minDays moves only the near end. The
// day shown at opening is the chosen one if it fits, otherwise the first.
void TestGroupSettings::startDateRange_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<int>("minDays");
    QTest::addColumn<QDate>("chosen");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    QTest::addColumn<QDate>("shown");

    QTest::newRow("3 days on 10 May, none chosen")
            << QDate(2026, 5, 10) << 3 << QDate() << QDate(2026, 5, 13) << QDate(2026, 6, 15) << QDate(2026, 5, 13);
    // 10 February lies between 1 February and 8 March, so the chosen day is kept as the one shown.
    QTest::newRow("31 January runs over February")
            << QDate(2026, 1, 31) << 1 << QDate(2026, 2, 10) << QDate(2026, 2, 1) << QDate(2026, 3, 8)
            << QDate(2026, 2, 10);
    // With 29 days in February the same 36 days end on 7 March, one calendar day earlier than in
    // 2026.
    QTest::newRow("31 January of a leap year")
            << QDate(2028, 1, 31) << 1 << QDate() << QDate(2028, 2, 1) << QDate(2028, 3, 7) << QDate(2028, 2, 1);
    QTest::newRow("December runs into January")
            << QDate(2026, 12, 20) << 1 << QDate() << QDate(2026, 12, 21) << QDate(2027, 1, 25) << QDate(2026, 12, 21);
    // 11 May is after today but before the first allowed day, 13 May, so the range opens on the
    // 13th and not on a day that cannot be picked.
    QTest::newRow("a chosen day before the first opens on the first")
            << QDate(2026, 5, 10) << 3 << QDate(2026, 5, 11) << QDate(2026, 5, 13) << QDate(2026, 6, 15)
            << QDate(2026, 5, 13);
}

void TestGroupSettings::startDateRange()
{
    QFETCH(QDate, today);
    QFETCH(int, minDays);
    QFETCH(QDate, chosen);
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    QFETCH(QDate, shown);

    // An invalid date in the table means that nothing was chosen; it is turned into an empty
    // optional, since evaluate() takes a real day or none.
    const std::optional<QDate> picked = chosen.isValid() ? std::optional<QDate>(chosen) : std::nullopt;
    // Half past eleven at night checks that the range is counted in calendar days: the late hour
    // must not push the first day one further.
    const GroupStartDateRange range = GroupStartDateRange::evaluate(QDateTime(today, QTime(23, 30)), minDays, picked);
    QCOMPARE(range.first, first);
    QCOMPARE(range.last, last);
    QCOMPARE(range.shown, shown);
}

// A row either has a body, and the save goes out, or a refusal, and it does not. The body is
// compared byte for byte, so the order of the keys and the absence of spaces count too.
void TestGroupSettings::saveChecksAndBody_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<QDate>("pick");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("maxMember");
    QTest::addColumn<QString>("joinWindow");
    // The body sent, or the check that stops the save.
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("refusal");

    const QString owner = QString::fromUtf8(kOwnerRecord);
    // The name is trimmed at both ends, and a field holding just a blank counts as empty and is
    // sent as null. The expected body is built from adjacent literals because a line break inside
    // one raw string would become part of the bytes.
    QTest::newRow("empty numbers go as null")
            << owner << QDate() << " Grup Roma Baru " << "" << " "
            << QByteArray(R"({"name":"Grup Roma Baru","description":"Surat Roma","start_date":"2026-03-20",)"
                          R"("max_member":null,"member_join_window_days":null})")
            << QString();
    // Text is sent as a number, so "007" becomes 7. The picked 9 March replaces the record's 20
    // March.
    QTest::newRow("12 and 007, a picked date")
            << owner << QDate(2026, 3, 9) << "Grup Roma" << "12" << "007"
            << QByteArray(R"({"name":"Grup Roma","description":"Surat Roma","start_date":"2026-03-09",)"
                          R"("max_member":12,"member_join_window_days":7})")
            << QString();
    // 0 is a valid join window and must not be confused with the null of an empty field. An empty
    // name passes the page's own checks and is left for the service to judge.
    QTest::newRow("a join window of 0 is sent; an empty name too")
            << owner << QDate() << "" << "1" << "0"
            << QByteArray(R"({"name":"","description":"Surat Roma","start_date":"2026-03-20",)"
                          R"("max_member":1,"member_join_window_days":0})")
            << QString();
    // The smallest maximum is 1, as the row above sends it; 0 is stopped on the page.
    QTest::newRow("a maximum of 0") << owner << QDate() << "Grup Roma" << "0" << "" << QByteArray()
                                    << "Maksimal anggota harus berupa angka minimal 1.";
    QTest::newRow("a maximum that is no number") << owner << QDate() << "Grup Roma" << "1,5" << "" << QByteArray()
                                                 << "Maksimal anggota harus berupa angka minimal 1.";
    QTest::newRow("a negative join window") << owner << QDate() << "Grup Roma" << "" << "-1" << QByteArray()
                                            << "Jumlah hari harus berupa angka 0 atau lebih.";
    // Both numbers are wrong as well, yet the message is about the date: the start date is checked
    // first and the first failed check ends the save.
    QTest::newRow("no start date stops before the numbers")
            << R"({"name":"Grup Roma","is_owner":true})" << QDate() << "Grup Roma" << "0" << "-1" << QByteArray()
            << "Tanggal mulai wajib diisi.";
}

void TestGroupSettings::saveChecksAndBody()
{
    QFETCH(QString, record);
    QFETCH(QDate, pick);
    QFETCH(QString, name);
    QFETCH(QString, maxMember);
    QFETCH(QString, joinWindow);
    QFETCH(QByteArray, body);
    QFETCH(QString, refusal);

    // The day lies before the group's start, so the start date may still be changed and the pick
    // on 9 March can take effect.
    setToday(QDate(2026, 3, 1));
    const QString updatePath = kGroupPath + QStringLiteral("/update");
    m_api->server->on("PUT", updatePath, 200, QJsonObject { { "meta", QJsonObject { { "message", "OK" } } } });
    const auto state = loadedState(QJsonDocument::fromJson(record.toUtf8()).object());
    QVERIFY(state);
    // Picking and typing come after the load, because a load fills the fields from the record and
    // would overwrite them.
    if (pick.isValid())
        state->pickStartDate(pick.toString(Qt::ISODate));
    state->setNameText(name);
    state->setMaxMemberText(maxMember);
    state->setJoinWindowText(joinWindow);
    state->saveSettings();

    if (!refusal.isEmpty()) {
        // The message is awaited first; once it is there the checks have run, and the lack of a
        // request is meaningful.
        QTRY_COMPARE_WITH_TIMEOUT(m_messages, QStringList { refusal }, kWaitMs);
        QVERIFY(!state->saving());
        QVERIFY(m_api->server->requestsTo(updatePath).isEmpty());
        return;
    }
    QTRY_COMPARE_WITH_TIMEOUT(m_api->server->requestsTo(updatePath).size(), 1, kWaitMs);
    const RecordedRequest sent = m_api->server->requestsTo(updatePath).first();
    QCOMPARE(sent.body, body);
    QCOMPARE(sent.header("authorization"), QByteArray("Bearer tok"));
}

// A reload is expected after success only. The message comes from the page on success, from the
// service on a refusal that carries one, and from the client on a server error.
void TestGroupSettings::saveReplies_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("reloads");

    QTest::newRow("200 reloads") << 200 << QByteArray(R"({"meta":{"message":"OK"}})")
                                 << "Data grup berhasil diperbarui!" << true;
    QTest::newRow("422: the top-level message")
            << 422 << QByteArray(R"({"message":"Nama grup wajib diisi.","errors":{"name":["Nama grup wajib diisi."]}})")
            << "Nama grup wajib diisi." << false;
    // The body has a "meta" object but no message in it, so the page's own text is used.
    QTest::newRow("403 without a message") << 403 << QByteArray(R"({"meta":{"status":403}})")
                                           << "Gagal memperbarui grup." << false;
    // The text inside a 500 reply is not shown to the user, although the same place is read for
    // refused policy changes.
    QTest::newRow("500: the client's words") << 500 << QByteArray(R"({"meta":{"message":"Rusak"}})")
                                             << "server menjawab dengan status 500" << false;
}

void TestGroupSettings::saveReplies()
{
    QFETCH(int, status);
    QFETCH(QByteArray, reply);
    QFETCH(QString, message);
    QFETCH(bool, reloads);

    setToday(QDate(2026, 3, 1));
    const QString updatePath = kGroupPath + QStringLiteral("/update");
    m_api->server->on("PUT", updatePath, status, reply, { { "Content-Type", "application/json" } });
    const auto state = loadedState(object(kOwnerRecord));
    QVERIFY(state);
    // Differs from the record's description, so the end of the test can tell whether the field was
    // filled in again by a reload.
    state->setDescriptionText(QStringLiteral("belum disimpan"));
    state->saveSettings();
    // The flag has to be set before saveSettings() returns, since it is what makes the second call
    // below do nothing.
    QVERIFY(state->saving());
    state->saveSettings(); // a second tap while saving sends nothing more
    QTRY_COMPARE_WITH_TIMEOUT(m_messages, QStringList { message }, kWaitMs);
    QVERIFY(!state->saving());
    QCOMPARE(m_api->server->requestsTo(updatePath).size(), 1);
    if (reloads) {
        // The first load plus the reload make two requests. The scripted record is unchanged, so
        // the description goes back to "Surat Roma".
        QTRY_COMPARE_WITH_TIMEOUT(m_api->server->requestsTo(kGroupPath).size(), 2, kWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(state->descriptionText(), QStringLiteral("Surat Roma"), kWaitMs);
    } else {
        // What the user typed stays for another try.
        QCOMPARE(m_api->server->requestsTo(kGroupPath).size(), 1);
        QCOMPARE(state->descriptionText(), QStringLiteral("belum disimpan"));
    }
}

// The service's text in meta.message is used for success and refusal alike. Without one, the
// fallback depends on the status, and a server error does not use the text it carries.
void TestGroupSettings::invitePolicyReplies_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("reloads");

    QTest::newRow("200 with the service's message")
            << 200 << QByteArray(R"({"meta":{"message":"Kebijakan diperbarui."}})") << "Kebijakan diperbarui." << true;
    QTest::newRow("200 without a message") << 200 << QByteArray("{}") << "Selesai." << true;
    QTest::newRow("403 with a message") << 403 << QByteArray(R"({"meta":{"message":"Tidak boleh."}})")
                                        << "Tidak boleh." << false;
    // Here "meta" is a string and not an object, which has to be read as no message. The fallback
    // must be the failure text, not the "Selesai." of a success.
    QTest::newRow("403 without a message never reads done")
            << 403 << QByteArray(R"({"meta":"x"})") << "Gagal menyimpan pengaturan." << false;
    QTest::newRow("500") << 500 << QByteArray(R"({"meta":{"message":"Rusak"}})") << "Gagal menyimpan pengaturan."
                         << false;
}

void TestGroupSettings::invitePolicyReplies()
{
    QFETCH(int, status);
    QFETCH(QByteArray, reply);
    QFETCH(QString, message);
    QFETCH(bool, reloads);

    const QString policyPath = kGroupPath + QStringLiteral("/invite-policy");
    m_api->server->on("PUT", policyPath, status, reply, { { "Content-Type", "application/json" } });
    const auto state = loadedState(object(kOwnerRecord));
    QVERIFY(state);
    // The record says "moderators", so this is a real change and a request has to go out.
    state->updateInvitePolicy(QStringLiteral("members"));
    QTRY_COMPARE_WITH_TIMEOUT(m_messages, QStringList { message }, kWaitMs);
    QCOMPARE(m_api->server->requestsTo(policyPath).size(), 1);
    QCOMPARE(m_api->server->requestsTo(policyPath).first().body, QByteArray(R"({"invite_policy":"members"})"));
    // The control shows the record's policy until a reload brings another.
    QCOMPARE(state->invitePolicy(), QStringLiteral("moderators"));
    QVERIFY(!state->changingPolicy());
    // A successful change loads the group again, giving two requests with the first load; a
    // refusal leaves it at one.
    QTRY_COMPARE_WITH_TIMEOUT(m_api->server->requestsTo(kGroupPath).size(), reloads ? 2 : 1, kWaitMs);
}

void TestGroupSettings::invitePolicyAlreadyInForceSendsNothing()
{
    const QString policyPath = kGroupPath + QStringLiteral("/invite-policy");
    m_api->server->on("PUT", policyPath, 200, QJsonObject());
    // The owner picks the policy in force; a member may pick none at all.
    const auto owner = loadedState(object(kOwnerRecord));
    QVERIFY(owner);
    owner->updateInvitePolicy(QStringLiteral("moderators"));
    // A value that is not among the policies is dropped on the page, just like the one already in
    // force.
    owner->updateInvitePolicy(QStringLiteral("semua"));
    // Loading a second page scripts the group path again, now with the member's record; the
    // owner's page keeps what it has loaded.
    const auto member = loadedState(object(kMemberRecord));
    QVERIFY(member);
    QVERIFY(!member->canChangeInvitePolicy());
    member->updateInvitePolicy(QStringLiteral("members"));
    QVERIFY(!member->changingPolicy());
    QVERIFY(!owner->changingPolicy());
    // Both pages use the same server, so one count covers the three attempts.
    QCOMPARE(m_api->server->requestsTo(policyPath).size(), 0);
}

// The columns separate having left from telling the host: without a handler the user is out of the
// group, but no signal is sent.
void TestGroupSettings::leaveReplies_data()
{
    QTest::addColumn<bool>("leftHandler");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("left");

    QTest::newRow("200, the host takes over") << true << 200 << QByteArray(R"({"meta":{"message":"OK"}})")
                                              << "Anda telah keluar dari grup." << true;
    // An empty object is enough for success, since the text shown is the page's own and is not
    // taken from the reply.
    QTest::newRow("200 without a host") << false << 200 << QByteArray("{}") << "Anda telah keluar dari grup." << true;
    // A refusal may carry its text under "meta" or at the top level, as the next row shows; both
    // places are read.
    QTest::newRow("403: meta message") << true << 403 << QByteArray(R"({"meta":{"message":"Pemilik tidak bisa."}})")
                                       << "Pemilik tidak bisa." << false;
    QTest::newRow("422: top-level message") << true << 422 << QByteArray(R"({"message":"Tidak valid."})")
                                            << "Tidak valid." << false;
    // A list as the body holds no message, so the general failure text is shown.
    QTest::newRow("403 without a message") << true << 403 << QByteArray("[]") << "Gagal keluar dari grup." << false;
    // Server errors get a text that points to the connection, unlike a refusal without a message.
    QTest::newRow("503") << true << 503 << QByteArray("") << "Gagal keluar dari grup. Periksa koneksi Anda." << false;
}

void TestGroupSettings::leaveReplies()
{
    QFETCH(bool, leftHandler);
    QFETCH(int, status);
    QFETCH(QByteArray, reply);
    QFETCH(QString, message);
    QFETCH(bool, left);

    const QString leavePath = kGroupPath + QStringLiteral("/leave");
    m_api->server->on("POST", leavePath, status, reply, { { "Content-Type", "application/json" } });
    const auto state = loadedState(object(kMemberRecord), leftHandler);
    QVERIFY(state);
    QVERIFY(state->canLeave());
    QSignalSpy leftGroup(state.get(), &GroupSettingsScreenState::leftGroup);
    state->leaveGroup();
    QVERIFY(state->leaving());
    // The second call comes while the first is still on its way, and the single request counted
    // below shows that it was ignored.
    state->leaveGroup();
    QTRY_COMPARE_WITH_TIMEOUT(m_messages, QStringList { message }, kWaitMs);
    QCOMPARE(m_api->server->requestsTo(leavePath).size(), 1);
    QCOMPARE(m_api->server->requestsTo(leavePath).first().body, QByteArray());
    // After leaving the flag stays: the page is on its way out.
    QCOMPARE(state->leaving(), left);
    // Read without a wait, so the signal must have been sent by the time the message is seen. It
    // needs both a successful reply and a host that listens.
    QCOMPARE(leftGroup.size(), left && leftHandler ? 1 : 0);
}

// "action" selects the call to make and "suffix" the path that answers it with a 401; the two have
// to belong together in a row.
void TestGroupSettings::unauthorizedActionSignsOutOnce_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("suffix");

    QTest::newRow("save") << "save" << QByteArray("PUT") << "/update";
    QTest::newRow("invite policy") << "policy" << QByteArray("PUT") << "/invite-policy";
    QTest::newRow("leave") << "leave" << QByteArray("POST") << "/leave";
}

void TestGroupSettings::unauthorizedActionSignsOutOnce()
{
    QFETCH(QString, action);
    QFETCH(QByteArray, method);
    QFETCH(QString, suffix);

    // Keeps the save row ahead of the group's start on 20 March, whatever the date of the run.
    setToday(QDate(2026, 3, 1));
    m_api->server->on("POST", QStringLiteral("/api/v1/devices/logout"), 200, QJsonObject());
    m_api->server->on("POST", QStringLiteral("/api/v1/auth/logout"), 200, QJsonObject());
    // Only the action is refused: the load of the page itself has to succeed first, or there would
    // be no record to act on.
    m_api->server->on(method, kGroupPath + suffix, 401, QJsonObject { { "message", "Unauthenticated." } });
    // The owner saves and changes the policy; a member leaves.
    const auto state = loadedState(object(action == QLatin1String("leave") ? kMemberRecord : kOwnerRecord), true);
    QVERIFY(state);
    // The page was loaded with a handler, so a 401 wrongly taken for a successful leave would show
    // up as a signal here.
    QSignalSpy leftGroup(state.get(), &GroupSettingsScreenState::leftGroup);
    if (action == QLatin1String("save"))
        state->saveSettings();
    else if (action == QLatin1String("policy"))
        state->updateInvitePolicy(QStringLiteral("members"));
    else
        state->leaveGroup();
    // Waiting for the logout request first makes sure the sign-out has begun, so that the
    // following wait cannot pass before it starts.
    QTRY_COMPARE_WITH_TIMEOUT(m_api->server->requestsTo(QStringLiteral("/api/v1/auth/logout")).size(), 1, kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!SessionManager::instance()->isBusy(), kWaitMs);
    QVERIFY(!m_api->storage->contains(QStringLiteral("auth_token")));
    // The action flags are cleared after a 401, unlike the loading flag in
    // unauthorizedSignsOutOnce, which stays set.
    QTRY_VERIFY_WITH_TIMEOUT(!state->saving() && !state->changingPolicy() && !state->leaving(), kWaitMs);
    // The session notice only: no failure text of the action, no leaving.
    QVERIFY(!m_messages.contains(QStringLiteral("Unauthenticated.")));
    QCOMPARE(leftGroup.size(), 0);
    // The refused action is sent once and not repeated after the sign-out.
    QCOMPARE(m_api->server->requestsTo(kGroupPath + suffix).size(), 1);
}

// Supplies main(), creates the application object with its event loop and runs the slots. The
// class is declared in a .cpp file, so its generated meta-object code has to be included below.
QTEST_MAIN(TestGroupSettings)
#include "tst_group_settings.moc"
