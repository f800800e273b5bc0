/*
 * Tests how people in a group's settings are offered actions, moderated and described. Some tests
 * sign in as a demo user, load a settings screen state and pass its rows to GroupMemberActions;
 * others use a bare GroupMemberActions with scripted replies, or call static text functions
 * directly. Results are read from signals, recorded requests, shown messages and the reloaded
 * lists. The scope with the service and session must exist before the state is loaded and outlive
 * it, which the shared members, load() and cleanup() see to.
 */
#include "MemberTestScope.h"

#include "core/services/SessionManager.h"
#include "features/group/data/GroupMemberItem.h"
#include "features/group/presentation/screens/GroupMemberActions.h"
#include "features/group/presentation/screens/GroupSettingsScreenState.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// Upper limit for each polling wait. The waits end as soon as their condition holds, so only a
// failing test spends the full time.
constexpr int kWaitMs = 15000;

// Demo users: 1 Maria (member), 2 Yohanes (moderator), 3 Ruth (admin),
// 4 Daniel (developer), 5 Lukas, 6 Ester, 7 Samuel, 8 Debora.
// Group 1: owner Yohanes, Maria, Ruth; Debora blocked, Samuel left.
// Group 5: owner Maria, Yohanes (moderator by his global role), Lukas.
// Group 6: owner Yohanes, Maria, Ester. Group 10: owner Daniel, Maria, Yohanes, Ruth.

QStringList actionsOf(const QVariantList &entries)
{
    // An entry without an action adds an empty string instead of being skipped, so it would show
    // up as a mismatch in the joined text.
    QStringList actions;
    for (const QVariant &entry : entries)
        actions << entry.toMap().value(QStringLiteral("action")).toString();
    return actions;
}

// Returns the first row with this user id, compared as text, or an empty map. Callers use
// isEmpty() to tell that nobody was found.
QVariantMap rowOf(const QVariantList &rows, const QString &userId)
{
    for (const QVariant &row : rows) {
        if (row.toMap().value(QStringLiteral("userId")).toString() == userId)
            return row.toMap();
    }
    return {};
}

// Looks for the person in all four lists and returns the first hit, so a test need not know which
// list holds the row.
QVariantMap anyRowOf(const GroupSettingsScreenState &state, const QString &userId)
{
    for (const QVariantList &rows : { state.activeMembers(), state.blockedMembers(), state.exitedMembers(),
                                      state.pendingMembers() }) {
        const QVariantMap row = rowOf(rows, userId);
        if (!row.isEmpty())
            return row;
    }
    return {};
}

/// Which list shows the user: "active", "blocked", "exited", "pending" or "".
QString sectionOf(const GroupSettingsScreenState &state, const QString &userId)
{
    // The active list is asked first. A removed person who wrongly stayed there is reported as
    // "active", and the test expecting "exited" fails.
    if (!rowOf(state.activeMembers(), userId).isEmpty())
        return QStringLiteral("active");
    if (!rowOf(state.blockedMembers(), userId).isEmpty())
        return QStringLiteral("blocked");
    if (!rowOf(state.exitedMembers(), userId).isEmpty())
        return QStringLiteral("exited");
    if (!rowOf(state.pendingMembers(), userId).isEmpty())
        return QStringLiteral("pending");
    return {};
}

} // namespace

/// The people of a group's settings page: what a tap on a person offers to
/// whom, the questions before removing, blocking and unblocking, the calls
/// and reloads against the stand-in service, and how refusals read.
class TestGroupMembers : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void tapOffers_data();
    void tapOffers();
    void confirmationTexts_data();
    void confirmationTexts();
    void moderationAsksThenPostsAndReloads_data();
    void moderationAsksThenPostsAndReloads();
    void roleChangeNeedsNoQuestion();
    void memberForcingACallChangesNothing();
    void replies_data();
    void replies();
    void unauthorizedSignsOut();
    void statisticsOfAPerson();
    void inviterLabel_data();
    void inviterLabel();

private:
    // The returned pointer is borrowed from m_state and is valid until the next load() or
    // cleanup(). It is null if loading timed out or ended without a record.
    GroupSettingsScreenState *load(int userId, const QString &groupId);

    // Declared before m_state, so that even without cleanup() the state is destroyed first and the
    // scope after it.
    std::unique_ptr<MemberTestScope> m_scope;
    std::unique_ptr<GroupSettingsScreenState> m_state;
};

void TestGroupMembers::init()
{
    // Makes any warning fail the running test. It is set in init() because such a pattern holds
    // for one test function only.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
}

void TestGroupMembers::cleanup()
{
    // A sign-out or other session work may still be running when a test ends. It has to finish
    // before the objects it uses are removed.
    if (m_scope)
        QTRY_VERIFY_WITH_TIMEOUT(!SessionManager::instance()->isBusy(), kWaitMs);
    // The state goes before the scope, so that it never outlives the service it talks to.
    m_state.reset();
    m_scope.reset();
}

GroupSettingsScreenState *TestGroupMembers::load(int userId, const QString &groupId)
{
    // A scope that a test has already made is kept, together with its edits to the store. In that
    // case userId has no effect, so the test must have used the same user.
    if (!m_scope)
        m_scope = std::make_unique<MemberTestScope>(userId);
    m_state = std::make_unique<GroupSettingsScreenState>();
    // The group has to be set before componentComplete(), after which the state is expected to
    // load it.
    m_state->setGroupId(groupId);
    m_state->componentComplete();
    // Waiting for the end of loading is not enough: a load can also end without a record, and then
    // there are no rows to test.
    if (!QTest::qWaitFor([this] { return !m_state->loading(); }, kWaitMs) || !m_state->hasRecord())
        return nullptr;
    return m_state.get();
}

void TestGroupMembers::tapOffers_data()
{
    QTest::addColumn<int>("caller");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("person");
    QTest::addColumn<bool>("groupModerator"); // Maria made a moderator of group 6 first
    QTest::addColumn<QString>("offers");      // the sheet's entries, or "statistics only"

    // Marks the rows where no sheet opens and the tap leads straight to the statistics.
    const QString direct = QStringLiteral("statistics only");
    QTest::newRow("owner, a member") << 2 << "1" << "1" << false << "statistics makeModerator remove block";
    // The role entry depends on the person's present role: a moderator can be made a member, a
    // member a moderator, and the two never appear together.
    QTest::newRow("owner, a moderator of the group") << 2 << "6" << "1" << true << "statistics makeMember remove block";
    // Ruth's rights come from her global role, so the group's owner gets neither a role change nor
    // remove or block, only an info entry.
    QTest::newRow("owner, an admin by global role") << 2 << "1" << "3" << false << "statistics info";
    QTest::newRow("owner, own row") << 2 << "1" << "2" << false << direct;
    // A blocked person can only be unblocked; remove and block are not offered a second time.
    QTest::newRow("owner, a blocked person") << 2 << "1" << "8" << false << "statistics unblock";
    QTest::newRow("owner, someone who left") << 2 << "1" << "7" << false << direct;
    // A group moderator may remove and block but not change roles. The owner's sheet for a plain
    // member has "makeModerator" in addition.
    QTest::newRow("group moderator, a member") << 1 << "6" << "6" << true << "statistics remove block";
    QTest::newRow("group moderator, the owner") << 1 << "6" << "2" << true << direct;
    // Yohanes moderates group 5 through his global role and gets the same entries as a moderator
    // named in the group.
    QTest::newRow("global moderator, a member") << 2 << "5" << "5" << false << "statistics remove block";
    QTest::newRow("global moderator, the owner") << 2 << "5" << "1" << false << direct;
    QTest::newRow("member, a moderator") << 1 << "1" << "3" << false << direct;
    QTest::newRow("member, a blocked person") << 1 << "1" << "8" << false << direct;
    // Unlike the owner Yohanes, a developer who owns the group may remove and block an admin. The
    // role still cannot be changed, so "info" stays.
    QTest::newRow("developer owner, an admin") << 4 << "10" << "3" << false << "statistics info remove block";
}

void TestGroupMembers::tapOffers()
{
    QFETCH(int, caller);
    QFETCH(QString, group);
    QFETCH(QString, person);
    QFETCH(bool, groupModerator);
    QFETCH(QString, offers);

    // Made here and not left to load(), because the store must be edited before the state reads
    // the group. load() then reuses this scope.
    m_scope = std::make_unique<MemberTestScope>(caller);
    if (groupModerator)
        m_scope->standIn->store().groups().editableGroup(6)->members.insert(1, QStringLiteral("moderator"));
    GroupSettingsScreenState *state = load(caller, group);
    QVERIFY(state);
    const QVariantMap row = anyRowOf(*state, person);
    // Without this check a person absent from all lists would be tapped as an empty map, and the
    // failure would point at the wrong place.
    QVERIFY(!row.isEmpty());

    GroupMemberActions *actions = state->memberActions();
    // Both spies must be connected before the tap, or its signals would be missed.
    QSignalSpy sheets(actions, &GroupMemberActions::sheetRequested);
    QSignalSpy statistics(actions, &GroupMemberActions::statisticsRequested);
    actions->tap(row);
    if (offers == QLatin1String("statistics only")) {
        QCOMPARE(sheets.size(), 0);
        QCOMPARE(statistics.size(), 1);
        return;
    }
    QCOMPARE(statistics.size(), 0);
    QCOMPARE(sheets.size(), 1);
    // The second signal argument holds the entries. Joining them with spaces checks their order as
    // well as their presence.
    QCOMPARE(actionsOf(sheets.first().at(1).toList()).join(QLatin1Char(' ')), offers);
}

void TestGroupMembers::confirmationTexts_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QVariant>("name");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("tone");

    QTest::newRow("remove") << "remove" << QVariant(QStringLiteral("Ani")) << "Keluarkan Ani?"
                            << "Ani akan dikeluarkan dari grup. Datanya tetap tersimpan dan ia masih bisa bergabung lagi."
                            << "Keluarkan" << "error";
    QTest::newRow("block") << "block" << QVariant(QStringLiteral("Ani")) << "Blokir Ani?"
                           << "Ani akan dikeluarkan dan tidak bisa bergabung lagi sampai pembuat grup, admin, atau "
                              "developer membuka blokirnya."
                           << "Blokir" << "error";
    // Unblocking is the one question with the "success" tone; removing and blocking use "error".
    QTest::newRow("unblock") << "unblock" << QVariant(QStringLiteral("Ani")) << "Buka blokir Ani?"
                             << "Ani akan pindah ke kelompok Anggota Keluar dan bisa bergabung lagi." << "Buka blokir"
                             << "success";
    // An invalid name is replaced by "anggota ini" in both title and text. It stays in lower case
    // even where it opens the sentence.
    QTest::newRow("a person without a name") << "block" << QVariant() << "Blokir anggota ini?"
                                             << "anggota ini akan dikeluarkan dan tidak bisa bergabung lagi sampai "
                                                "pembuat grup, admin, atau developer membuka blokirnya."
                                             << "Blokir" << "error";
}

void TestGroupMembers::confirmationTexts()
{
    QFETCH(QString, action);
    QFETCH(QVariant, name);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(QString, button);
    QFETCH(QString, tone);

    // The function is static and needs no loaded group: the name and the action alone decide the
    // texts.
    const QVariantMap dialog = GroupMemberActions::confirmation({ { QStringLiteral("givenName"), name } }, action);
    QCOMPARE(dialog.value(QStringLiteral("title")).toString(), title);
    QCOMPARE(dialog.value(QStringLiteral("text")).toString(), text);
    QCOMPARE(dialog.value(QStringLiteral("confirmText")).toString(), button);
    QCOMPARE(dialog.value(QStringLiteral("tone")).toString(), tone);
}

void TestGroupMembers::moderationAsksThenPostsAndReloads_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("person");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("section");

    QTest::newRow("remove Maria") << "remove" << "1" << "ok: Anggota dikeluarkan dari grup." << "exited";
    QTest::newRow("block Maria") << "block" << "1" << "ok: Anggota diblokir dari grup." << "blocked";
    // Unblocking does not bring Debora back into the group. She moves from the blocked list to the
    // exited one and would have to join again.
    QTest::newRow("unblock Debora") << "unblock" << "8" << "ok: Blokir dibuka." << "exited";
}

void TestGroupMembers::moderationAsksThenPostsAndReloads()
{
    QFETCH(QString, action);
    QFETCH(QString, person);
    QFETCH(QString, message);
    QFETCH(QString, section);

    // User 2 owns group 1, so all three actions are open to him.
    GroupSettingsScreenState *state = load(2, QStringLiteral("1"));
    QVERIFY(state);
    GroupMemberActions *actions = state->memberActions();
    QSignalSpy questions(actions, &GroupMemberActions::confirmationRequested);
    const QVariantMap row = anyRowOf(*state, person);
    // Drops the requests made while loading, so that first() below is the call sent by confirm().
    m_scope->requests.clear();

    actions->choose(row, action);
    QCOMPARE(questions.size(), 1);
    QCOMPARE(questions.first().at(1).toString(), action);
    // The signal must carry the same dialog that confirmation() builds for this row, so the texts
    // checked above are those the page receives.
    QCOMPARE(questions.first().at(2).toMap(), GroupMemberActions::confirmation(row, action));
    QVERIFY(m_scope->requests.isEmpty()); // nothing is sent before the answer

    actions->confirm(row, action);
    // For the row "unblock Debora" this gives "POST /groups/1/members/8/unblock".
    const QString post = QStringLiteral("POST /groups/1/members/%1/%2").arg(person, action);
    // Both conditions are needed: loading is also false before the reload begins, and the count of
    // two shows that the reload has been sent.
    QTRY_VERIFY_WITH_TIMEOUT(m_scope->requests.size() >= 2 && !state->loading(), kWaitMs);
    QCOMPARE(m_scope->requests.first(), post);
    // The group is fetched after the post. The other way round, the lists would still show the
    // person in the old section.
    QCOMPARE(m_scope->requests.at(1), QStringLiteral("GET /groups/1"));
    QTRY_COMPARE_WITH_TIMEOUT(m_scope->messages, QStringList { message }, kWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(sectionOf(*state, person), section, kWaitMs);
}

void TestGroupMembers::roleChangeNeedsNoQuestion()
{
    GroupSettingsScreenState *state = load(2, QStringLiteral("1"));
    QVERIFY(state);
    GroupMemberActions *actions = state->memberActions();
    QSignalSpy questions(actions, &GroupMemberActions::confirmationRequested);
    m_scope->requests.clear();

    // A role change goes out directly from choose(), without confirmationRequested and without a
    // call to confirm().
    actions->choose(anyRowOf(*state, QStringLiteral("1")), QStringLiteral("makeModerator"));
    QTRY_VERIFY_WITH_TIMEOUT(m_scope->requests.size() >= 2 && !state->loading(), kWaitMs);
    QCOMPARE(questions.size(), 0);
    QCOMPARE(m_scope->requests.first(), QStringLiteral("PUT /groups/1/members/1/role {\"role\":\"moderator\"}"));
    QTRY_COMPARE_WITH_TIMEOUT(m_scope->messages, QStringList { "ok: Anggota dijadikan moderator grup." }, kWaitMs);
    // The row is looked up again because the map passed to choose() is a copy from before the
    // reload and still describes a member.
    const QVariantMap after = anyRowOf(*state, QStringLiteral("1"));
    QVERIFY(after.value(QStringLiteral("isModerator")).toBool());
    QCOMPARE(actionsOf(GroupMemberActions::sheetEntries(after)).join(QLatin1Char(' ')),
             QStringLiteral("statistics makeMember remove block"));

    // An entry the sheet did not offer sends nothing.
    m_scope->requests.clear();
    // Maria is a moderator by now, so her sheet offers "makeMember" and the repeated
    // "makeModerator" is ignored.
    actions->choose(after, QStringLiteral("makeModerator"));
    // User 2 is the caller himself, whose own row offers no removal. confirm() therefore has to
    // check the offer again and not rely on choose().
    actions->confirm(anyRowOf(*state, QStringLiteral("2")), QStringLiteral("remove"));
    // Gives the event loop a turn, so that a request that was only queued would be recorded before
    // the check.
    QTest::qWait(0);
    QVERIFY(m_scope->requests.isEmpty());
}

void TestGroupMembers::memberForcingACallChangesNothing()
{
    GroupSettingsScreenState *state = load(1, QStringLiteral("1"));
    QVERIFY(state);
    // Maria is a plain member: the page offers her nothing for Ruth, and
    // the service refuses when she calls anyway.
    QVERIFY(!anyRowOf(*state, QStringLiteral("3")).value(QStringLiteral("canModerate")).toBool());
    QSignalSpy changed(state->memberActions(), &GroupMemberActions::changed);
    // moderate() is called directly, past the check of the offered entries that choose() and
    // confirm() make, so the service has to refuse. The task is kept in a variable so that it can
    // be polled.
    auto forcing = state->memberActions()->moderate(QStringLiteral("3"), QStringLiteral("block"));
    QVERIFY(QTest::qWaitFor([&forcing] { return forcing.isReady(); }, kWaitMs));
    QTRY_COMPARE_WITH_TIMEOUT(m_scope->messages, QStringList { "error: Anda tidak berhak mengelola anggota ini." },
                              kWaitMs);
    // No changed signal on a refusal, since there is nothing new to load.
    QCOMPARE(changed.size(), 0);
    // Looks into the service's own store: Ruth still has her role in group 1, so the refusal came
    // without a partial change.
    QCOMPARE(m_scope->standIn->store().groups().group(1)->members.value(3), QStringLiteral("moderator"));
}

void TestGroupMembers::replies_data()
{
    QTest::addColumn<QString>("action"); // "role" or a moderation
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("reloads");

    // The fallback text depends on the call: a role change reads "Gagal mengubah peran.", the
    // moderation calls read "Gagal memproses.".
    QTest::newRow("role refused without a message") << "role" << 403 << QByteArray(R"({"meta":{"status":403}})")
                                                    << "error: Gagal mengubah peran." << false;
    QTest::newRow("block refused without a message") << "block" << 403 << QByteArray("{}")
                                                     << "error: Gagal memproses." << false;
    QTest::newRow("refusal with the service's message") << "remove" << 422
                                                        << QByteArray(R"({"meta":{"message":"Tidak boleh."}})")
                                                        << "error: Tidak boleh." << false;
    // "meta" is a text here, so no message can be read from it and the fallback is used.
    QTest::newRow("meta that is no object") << "unblock" << 404 << QByteArray(R"({"meta":"x"})")
                                            << "error: Gagal memproses." << false;
    QTest::newRow("server failure on a role") << "role" << 500 << QByteArray("{}") << "error: Gagal mengubah peran."
                                              << false;
    QTest::newRow("server failure on a removal") << "remove" << 503 << QByteArray("{}") << "error: Gagal memproses."
                                                 << false;
    // Success is decided by the status: a body that is an array and holds no message still gives
    // "Selesai." and a reload.
    QTest::newRow("done without a message") << "remove" << 200 << QByteArray("[]") << "ok: Selesai." << true;
    QTest::newRow("done with a message") << "role" << 200 << QByteArray(R"({"meta":{"message":"Beres."}})")
                                         << "ok: Beres." << true;
}

void TestGroupMembers::replies()
{
    QFETCH(QString, action);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, message);
    QFETCH(bool, reloads);

    m_scope = std::make_unique<MemberTestScope>();
    // Used without a screen, so nothing reloads by itself. The changed signal is what asks for the
    // reload.
    GroupMemberActions actions;
    actions.setGroupId(QStringLiteral("12"));
    // The action is the last part of the path for the role as well, for example
    // "/api/v1/groups/12/members/31/role". Only the method differs: PUT for the role, POST for the
    // rest.
    const QString path = QStringLiteral("/api/v1/groups/12/members/31/") + action;
    m_scope->api->server->on(action == QLatin1String("role") ? "PUT" : "POST", path, status, body);
    QSignalSpy changed(&actions, &GroupMemberActions::changed);
    auto sending = action == QLatin1String("role") ? actions.updateRole(QStringLiteral("31"), QStringLiteral("member"))
                                                   : actions.moderate(QStringLiteral("31"), action);
    QVERIFY(QTest::qWaitFor([&sending] { return sending.isReady(); }, kWaitMs));
    QCOMPARE(m_scope->api->server->requestsTo(path).size(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(m_scope->messages, QStringList { message }, kWaitMs);
    // One signal after success and none after a refusal or a server failure; a second one would
    // load the group twice.
    QCOMPARE(changed.size(), reloads ? 1 : 0);
}

void TestGroupMembers::unauthorizedSignsOut()
{
    m_scope = std::make_unique<MemberTestScope>();
    LoopbackServer &server = *m_scope->api->server;
    // A 401 leads to a sign-out, which makes calls of its own, so these paths need an answer
    // before moderate() is called.
    server.on("POST", QStringLiteral("/api/v1/devices/logout"), 200, QJsonObject());
    server.on("POST", QStringLiteral("/api/v1/auth/logout"), 200, QJsonObject());
    server.on("POST", QStringLiteral("/api/v1/groups/12/members/3/block"), 401,
              QJsonObject { { "message", "Unauthenticated." } });
    GroupMemberActions actions;
    actions.setGroupId(QStringLiteral("12"));
    QSignalSpy changed(&actions, &GroupMemberActions::changed);
    auto sending = actions.moderate(QStringLiteral("3"), QStringLiteral("block"));
    QVERIFY(QTest::qWaitFor([&sending] { return sending.isReady(); }, kWaitMs));
    // By the time the task is ready the server has been told of the sign-out, exactly once.
    QCOMPARE(server.requestsTo(QStringLiteral("/api/v1/auth/logout")).size(), 1);
    QVERIFY(!m_scope->api->storage->contains(QStringLiteral("auth_token")));
    // An expired session must not read like a refused action, so the general failure text may not
    // appear.
    QVERIFY(!m_scope->messages.contains(QStringLiteral("error: Gagal memproses.")));
    QCOMPARE(changed.size(), 0);
}

void TestGroupMembers::statisticsOfAPerson()
{
    m_scope = std::make_unique<MemberTestScope>();
    GroupMemberActions actions;
    actions.setGroupId(QStringLiteral("12"));
    QSignalSpy opened(&actions, &GroupMemberActions::statisticsRequested);

    actions.openStatistics({ { QStringLiteral("userId"), QString() }, { QStringLiteral("givenName"), "Ani" } });
    QCOMPARE(opened.size(), 0); // no user id, nothing to show

    // With no rights given in the map, the tap goes straight to the statistics. The null name is
    // left out of the result, and givenPicture is passed on as profilePicture.
    actions.tap({ { QStringLiteral("userId"), "7" }, { QStringLiteral("givenName"), QVariant() },
                  { QStringLiteral("givenPicture"), "https://x.test/a.png" } });
    QCOMPARE(opened.size(), 1);
    const QVariantMap expected { { "groupId", "12" }, { "userId", "7" }, { "profilePicture", "https://x.test/a.png" } };
    QCOMPARE(opened.first().first().toMap(), expected);

    // An invitee's row does not react at all.
    actions.tap({ { QStringLiteral("userId"), "8" }, { QStringLiteral("isPending"), true } });
    // Still the one signal from before: isPending stops the tap although a user id is present.
    QCOMPARE(opened.size(), 1);
}

void TestGroupMembers::inviterLabel_data()
{
    QTest::addColumn<QByteArray>("person");
    QTest::addColumn<QString>("label");

    // The name "Owner" is not shown as it stands but replaced by "Pembuat Grup", just like a null
    // or empty inviter.
    QTest::newRow("invited by the owner") << QByteArray(R"({"invited_by_name":"Owner"})")
                                          << "diundang oleh: Pembuat Grup";
    QTest::newRow("no inviter") << QByteArray(R"({"invited_by_name":null,"exit_type":null})")
                                << "diundang oleh: Pembuat Grup";
    QTest::newRow("empty inviter") << QByteArray(R"({"invited_by_name":""})") << "diundang oleh: Pembuat Grup";
    QTest::newRow("invited by a member") << QByteArray(R"({"invited_by_name":"Ruth"})") << "diundang oleh: Ruth";
    // With an exit type the label tells how the person left, not who invited them. Without a date
    // the separator is dropped too.
    QTest::newRow("removed, no date") << QByteArray(R"({"exit_type":"removed","exited_by_name":"Ruth"})")
                                      << "dikeluarkan oleh Ruth";
    // 20:00 UTC on 4 January is 5 January in Jakarta.
    QTest::newRow("blocked, local date")
            << QByteArray(R"({"exit_type":"blocked","exited_by_name":"Yohanes","left_at":"2026-01-04T20:00:00Z"})")
            << "diblokir oleh Yohanes · 5 Jan 2026";
    // For "left" the name is ignored even when the service sends one. 01:00 UTC is 08:00 in
    // Jakarta, so the day stays the 17th.
    QTest::newRow("left by oneself, no name shown")
            << QByteArray(R"({"exit_type":"left","exited_by_name":"Yohanes","left_at":"2026-08-17T01:00:00Z"})")
            << "keluar sendiri · 17 Agu 2026";
    // Neither a name nor a readable date is given, so only the verb remains, without "oleh" and
    // without the separator.
    QTest::newRow("an unreadable date is left out")
            << QByteArray(R"({"exit_type":"blocked","left_at":"kemarin"})") << "diblokir";
}

void TestGroupMembers::inviterLabel()
{
    QFETCH(QByteArray, person);
    QFETCH(QString, label);
    QCOMPARE(GroupMemberItem::inviterLabel(QJsonDocument::fromJson(person).object()), label);
}

// Provides main() for this test alone. The moc include below it is needed because the Q_OBJECT
// class is declared in a .cpp.
QTEST_MAIN(TestGroupMembers)
#include "tst_group_members.moc"
