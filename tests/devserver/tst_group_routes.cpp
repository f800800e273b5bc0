/*
 * Checks the group side of the development server over HTTP: join codes, group lists and details,
 * member changes, invitations, settings, system parameters and the signing of realtime channels.
 * Each row runs against a server started by init() with the demo data, and call() sends a request
 * as a given demo user. Many tests act as one user and then read the group back as another, or
 * look straight into the server's store, to prove that a refusal changed nothing. The tables rely
 * on fixed users, groups and codes of the demo data, so changing that data means changing the
 * rows.
 */
#include "RouteTestClient.h"

#include <QCryptographicHash>
#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageAuthenticationCode>
#include <QRegularExpression>
#include <QTest>
#include <QUrlQuery>

#include <memory>

namespace {

using Answer = RouteAnswer;

// Demo users: 1 Maria (member), 2 Yohanes (moderator), 3 Ruth (admin),
// 4 Daniel (developer), 5 Lukas (member).
enum DemoUserId { Maria = 1, Yohanes = 2, Ruth = 3, Daniel = 4, Lukas = 5 };
// In group 1 Ester (6) was removed, Samuel (7) left and Debora (8) is blocked.
enum FormerMemberId { Ester = 6, Samuel = 7, Debora = 8 };

} // namespace

/// The stand-in service's join codes and the realtime channel authorisation,
/// with the demo groups.
class TestGroupRoutes : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void joinCodePreview_data();
    void joinCodePreview();
    void acceptJoinsOnceAndUsesUpASingleUseCode();
    void refusedCodeJoinsNobody_data();
    void refusedCodeJoinsNobody();
    void groupJoinCodeAccess_data();
    void groupJoinCodeAccess();
    void regenerateRetiresTheOldCode();
    void broadcastingAuth_data();
    void broadcastingAuth();
    void groupListByScope_data();
    void groupListByScope();
    void groupListShowsEveryCardState();
    void createGroup_data();
    void createGroup();
    void systemParameters_data();
    void systemParameters();
    void groupDetailAccess_data();
    void groupDetailAccess();
    void groupDetailRights_data();
    void groupDetailRights();
    void groupDetailPeople();
    void blockedUserCannotRejoinButOneWhoLeftCan();
    void memberChanges_data();
    void memberChanges();
    void moderationAnswersAsTheFlagsSay();
    void userCheck_data();
    void userCheck();
    void inviteByNumber_data();
    void inviteByNumber();
    void settingsActions_data();
    void settingsActions();

private:
    /// Where `user` stands in group `group` as its owner sees it:
    /// "<status>/<role>", "<status>/<exit_type>" for former members, or ""
    /// when the group does not know the user.
    QString standing(int group, int user);
    // A user id of 0 means signed out; it is the default, so a call without a user is anonymous.
    // The body is raw bytes, which lets rows send form data or JSON of their own making.
    Answer call(const QByteArray &method, const QString &path, int userId = 0, const QByteArray &body = {},
                const QByteArray &contentType = "application/json");

    // Holds the running server with its store. Tests may change the store directly, as cleanup()
    // discards the server after each row.
    RouteTestClient m_routes;
};

// Also called by hand in moderationAnswersAsTheFlagsSay() to return to the demo data in the middle
// of a test, so it must work repeatedly after cleanup().
void TestGroupRoutes::init()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    m_routes.start();
}

void TestGroupRoutes::cleanup()
{
    m_routes.stop();
}

// The session comes from the client by user id, so no test here has to log in with a password. The
// content type is passed along even when the body is empty.
Answer TestGroupRoutes::call(const QByteArray &method, const QString &path, int userId, const QByteArray &body,
                             const QByteArray &contentType)
{
    RouteRequest request;
    request.body = body;
    request.contentType = contentType;
    request.authorization = m_routes.sessionOf(userId);
    return m_routes.send(method, path, request);
}

// A known code that cannot be used still gives 200, with the reason in the body; 404 is kept for
// codes that do not exist.
void TestGroupRoutes::joinCodePreview_data()
{
    QTest::addColumn<int>("user");
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("codeStatus");
    QTest::addColumn<QString>("statusMessage");

    // The enum values are cast because the column is declared as int, and Qt Test compares the
    // type of each value with that of its column.
    QTest::newRow("valid") << int(Ruth) << "ROMA9P2H" << 200 << "valid" << QString();
    QTest::newRow("already a member") << int(Maria) << "MTS7K2QA" << 200 << "already_member"
                                      << "Anda sudah menjadi anggota grup ini.";
    QTest::newRow("group closed to newcomers") << int(Maria) << "MZMR8C4D" << 200 << "closed"
                                               << "Grup ini sedang tidak menerima anggota baru.";
    QTest::newRow("single-use code used up") << int(Maria) << "AMSL5T6E" << 200 << "used"
                                             << "Kode ini sudah dipakai.";
    // The code is the one Maria gets "already_member" for: the status depends on the caller as
    // well as on the code.
    QTest::newRow("blocked from the group") << int(Debora) << "MTS7K2QA" << 200 << "blocked"
                                            << "Anda diblokir dari grup ini.";
    // Archived and inactive groups share status and text with a group closed to newcomers, so the
    // preview does not say which of the three applies.
    QTest::newRow("archived group") << int(Lukas) << "KSAH2M8P" << 200 << "closed"
                                    << "Grup ini sedang tidak menerima anggota baru.";
    QTest::newRow("inactive group") << int(Lukas) << "AMPG3V5C" << 200 << "closed"
                                    << "Grup ini sedang tidak menerima anggota baru.";
    QTest::newRow("unknown code") << int(Maria) << "ZZZZZZZZ" << 404 << QString() << QString();
    QTest::newRow("not signed in") << 0 << "ROMA9P2H" << 401 << QString() << QString();
}

void TestGroupRoutes::joinCodePreview()
{
    QFETCH(int, user);
    QFETCH(QString, code);
    QFETCH(int, status);
    QFETCH(QString, codeStatus);
    QFETCH(QString, statusMessage);

    const Answer answer = call("GET", QStringLiteral("/join-codes/") + code, user);
    QCOMPARE(answer.status, status);
    // Rows expecting 401 or 404 have no preview to check further.
    if (status != 200)
        return;
    const QJsonObject data = answer.data();
    QCOMPARE(data.value(QLatin1String("code")).toString(), code);
    QCOMPARE(data.value(QLatin1String("status")).toString(), codeStatus);
    // A usable code has nothing to explain; an absent or null message reads as the empty string
    // that the row expects.
    QCOMPARE(data.value(QLatin1String("status_message")).toString(), statusMessage);
    // Qt treats JSON numbers as doubles, so this asks for a number and rejects an id sent as text.
    QVERIFY(data.value(QLatin1String("group_id")).isDouble());
    QVERIFY(!data.value(QLatin1String("group_name")).toString().isEmpty());
    QVERIFY(!data.value(QLatin1String("inviter_name")).toString().isEmpty());
}

void TestGroupRoutes::acceptJoinsOnceAndUsesUpASingleUseCode()
{
    // Group 2 "Persekutuan Doa Pagi", owned by Maria, has an unused single-use code.
    const Answer joined = call("POST", QStringLiteral("/join-codes/PAGI3X9B/accept"), Ruth);
    QCOMPARE(joined.status, 200);
    QCOMPARE(joined.data().value(QLatin1String("group_id")).toInt(), 2);

    // The code is used up by now, yet Ruth is told that she is a member: for the one who joined,
    // membership comes before the state of the code.
    QCOMPARE(call("GET", QStringLiteral("/join-codes/PAGI3X9B"), Ruth).data().value(QLatin1String("status")).toString(),
             QStringLiteral("already_member"));
    const Answer again = call("POST", QStringLiteral("/join-codes/PAGI3X9B/accept"), Ruth);
    QCOMPARE(again.status, 422);
    QCOMPARE(again.message(), QStringLiteral("Anda sudah menjadi anggota grup ini."));
    // Daniel is not in the group, so he gets the other reason. Both refusals are 422 and only the
    // message tells them apart.
    const Answer late = call("POST", QStringLiteral("/join-codes/PAGI3X9B/accept"), Daniel);
    QCOMPARE(late.status, 422);
    QCOMPARE(late.message(), QStringLiteral("Kode ini sudah dipakai."));

    // Read by the owner. The count is 1 after three attempts, so the two refused ones did not
    // count as uses.
    const Answer info = call("GET", QStringLiteral("/groups/2/join-code"), Maria);
    QCOMPARE(info.status, 200);
    QCOMPARE(info.data().value(QLatin1String("status")).toString(), QStringLiteral("used"));
    QCOMPARE(info.data().value(QLatin1String("used_by_name")).toString(), QStringLiteral("Ruth Wijaya"));
    QCOMPARE(info.data().value(QLatin1String("uses_count")).toInt(), 1);

    // Nobody joins a group that takes no newcomers.
    const Answer closed = call("POST", QStringLiteral("/join-codes/MZMR8C4D/accept"), Maria);
    QCOMPARE(closed.status, 422);
    // Asked of the store itself, because a refusal in the answer would not reveal a member that
    // had been added all the same.
    QVERIFY(!m_routes.server().store().groups().isMember(3, Maria));
}

void TestGroupRoutes::refusedCodeJoinsNobody_data()
{
    QTest::addColumn<int>("user");
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");

    // The one 403 in this table: the blocked user is refused as a person. The other rows are 422,
    // where the state of the group is the obstacle.
    QTest::newRow("blocked") << int(Debora) << "MTS7K2QA" << 1 << 403 << "Anda diblokir dari grup ini.";
    QTest::newRow("join window over") << int(Lukas) << "MTS7K2QA" << 1 << 422
                                      << "Masa bergabung grup ini sudah berakhir.";
    QTest::newRow("archived") << int(Lukas) << "KSAH2M8P" << 7 << 422 << "Grup ini sedang tidak menerima anggota baru.";
    QTest::newRow("group full") << int(Lukas) << "RAYA6H2W" << 10 << 422 << "Jumlah anggota grup sudah mencapai batas.";
}

void TestGroupRoutes::refusedCodeJoinsNobody()
{
    QFETCH(int, user);
    QFETCH(QString, code);
    QFETCH(int, group);
    QFETCH(int, status);
    QFETCH(QString, message);

    // Points into the live store, so the changes below take effect for the very next request. They
    // have to be made before the preview.
    DemoGroups::Group *target = m_routes.server().store().groups().editableGroup(group);
    // Some states are not in the demo data and are set up by row name, so renaming a row here
    // breaks its preparation. The limit becomes the recorded members plus extraMembers, which
    // leaves no place for Lukas.
    if (QByteArray(QTest::currentDataTag()) == "group full")
        target->maxMember = int(target->members.size()) + target->extraMembers;
    // Group 1 started 13 days ago: a window of 12 days ended yesterday.
    if (QByteArray(QTest::currentDataTag()) == "join window over")
        target->joinWindowDays = 12;
    // The preview tells the same refusal beforehand.
    const Answer preview = call("GET", QStringLiteral("/join-codes/") + code, user);
    QCOMPARE(preview.data().value(QLatin1String("status_message")).toString(), message);
    // The message must equal the one of the preview, so that a user who tries anyway is not given
    // a different reason.
    const Answer refused = call("POST", QStringLiteral("/join-codes/") + code + QStringLiteral("/accept"), user);
    QCOMPARE(refused.status, status);
    QCOMPARE(refused.message(), message);
    QVERIFY(!m_routes.server().store().groups().isMember(group, user));
}

void TestGroupRoutes::groupJoinCodeAccess_data()
{
    QTest::addColumn<int>("user");
    QTest::addColumn<QString>("groupId");
    QTest::addColumn<int>("status");

    QTest::newRow("owner") << int(Yohanes) << "1" << 200;
    QTest::newRow("group moderator") << int(Ruth) << "1" << 200;
    // Maria and, in the next row, Lukas are both plain members. The invite policy of their group
    // decides whether they may see its code.
    QTest::newRow("member where members invite") << int(Maria) << "1" << 200;
    QTest::newRow("member where only moderators invite") << int(Lukas) << "5" << 403;
    QTest::newRow("outsider") << int(Lukas) << "1" << 403;
    // An admin needs no membership: Ruth reads the code of a group she does not belong to.
    QTest::newRow("admin outside the group") << int(Ruth) << "6" << 200;
    QTest::newRow("unknown group") << int(Yohanes) << "99" << 404;
    // An id that is not a number is treated like a group that does not exist, so it gives 404 and
    // not a validation error.
    QTest::newRow("not a group id") << int(Yohanes) << "abc" << 404;
    QTest::newRow("not signed in") << 0 << "1" << 401;
}

void TestGroupRoutes::groupJoinCodeAccess()
{
    QFETCH(int, user);
    QFETCH(QString, groupId);
    QFETCH(int, status);

    // The id is inserted as text, which is what allows the row with "abc".
    const Answer answer = call("GET", QStringLiteral("/groups/%1/join-code").arg(groupId), user);
    QCOMPARE(answer.status, status);
    if (status == 200) {
        const QJsonObject data = answer.data();
        // Codes are shown as two groups of four, so "ROMA9P2H" would read "ROMA-9P2H".
        QVERIFY(QRegularExpression(QStringLiteral("^[A-Z0-9]{4}-[A-Z0-9]{4}$"))
                        .match(data.value(QLatin1String("display_code")).toString())
                        .hasMatch());
        // The link carries the code in its shown form, dash included. The pattern above has
        // already excluded an empty code, for which endsWith() would be true with any link.
        QVERIFY(data.value(QLatin1String("share_url")).toString().endsWith(data.value(QLatin1String("display_code")).toString()));
        QVERIFY(data.value(QLatin1String("single_use")).isBool());
    }
}

void TestGroupRoutes::regenerateRetiresTheOldCode()
{
    // Lukas may not see the code of group 5 as a plain member, and he may not replace it either.
    QCOMPARE(call("POST", QStringLiteral("/groups/5/join-code/regenerate"), Lukas).status, 403);
    // The old code works at this point, so the 404 further down can only come from the renewal.
    QCOMPARE(call("GET", QStringLiteral("/join-codes/MTS7K2QA"), Lukas).status, 200);

    const Answer fresh = call("POST", QStringLiteral("/groups/1/join-code/regenerate"), Yohanes);
    QCOMPARE(fresh.status, 200);
    // The answer gives the code in its shown form; the dash is removed to get the eight characters
    // the other tests use in the path.
    const QString code = fresh.data().value(QLatin1String("display_code")).toString().remove(QLatin1Char('-'));
    QVERIFY(code != QLatin1String("MTS7K2QA"));
    // The new code starts its own count instead of continuing that of the old one.
    QCOMPARE(fresh.data().value(QLatin1String("uses_count")).toInt(), 0);

    QCOMPARE(call("GET", QStringLiteral("/join-codes/MTS7K2QA"), Lukas).status, 404);
    const Answer preview = call("GET", QStringLiteral("/join-codes/") + code, Lukas);
    QCOMPARE(preview.status, 200);
    // The new code leads to the same group and is usable at once, also for someone outside it.
    QCOMPARE(preview.data().value(QLatin1String("status")).toString(), QStringLiteral("valid"));
    QCOMPARE(preview.data().value(QLatin1String("group_id")).toInt(), 1);
}

void TestGroupRoutes::broadcastingAuth_data()
{
    QTest::addColumn<int>("user");
    QTest::addColumn<QString>("socketId");
    QTest::addColumn<QString>("channel");
    QTest::addColumn<QString>("encoding"); // "form", "form, every character escaped" or "json"
    QTest::addColumn<int>("status");

    QTest::newRow("member, form") << int(Maria) << "123.456" << "private-group.5" << "form" << 200;
    QTest::newRow("member, escaped form") << int(Maria) << "1.2" << "private-group.6" << "escaped" << 200;
    QTest::newRow("member, JSON") << int(Maria) << "9.8" << "private-group.6" << "json" << 200;
    QTest::newRow("not a member") << int(Maria) << "123.456" << "private-group.3" << "form" << 403;
    // An unknown group is refused exactly like one the user is not in, so the answer does not tell
    // whether a group exists.
    QTest::newRow("unknown group") << int(Maria) << "123.456" << "private-group.99" << "form" << 403;
    QTest::newRow("other channel") << int(Maria) << "123.456" << "private-user.1" << "form" << 403;
    // "5x" must not be read as 5: Maria is a member of group 5, and a lenient number parser would
    // sign a channel of another name.
    QTest::newRow("id with a tail") << int(Maria) << "123.456" << "private-group.5x" << "form" << 403;
    // The accepted rows have two numbers joined by a dot, as in "123.456"; a socket id without the
    // dot is refused even for a member.
    QTest::newRow("bad socket id") << int(Maria) << "123" << "private-group.5" << "form" << 403;
    QTest::newRow("not signed in") << 0 << "123.456" << "private-group.5" << "form" << 401;
}

// Sends the same two fields in one of three encodings and then recomputes the signature. The code
// matches "json" and "escaped"; any other value in the column is sent as a plain form.
void TestGroupRoutes::broadcastingAuth()
{
    QFETCH(int, user);
    QFETCH(QString, socketId);
    QFETCH(QString, channel);
    QFETCH(QString, encoding);
    QFETCH(int, status);

    QByteArray body;
    QByteArray contentType = "application/x-www-form-urlencoded";
    if (encoding == QLatin1String("json")) {
        contentType = "application/json";
        body = QJsonDocument(QJsonObject { { QStringLiteral("socket_id"), socketId },
                                           { QStringLiteral("channel_name"), channel } })
                       .toJson(QJsonDocument::Compact);
    } else if (encoding == QLatin1String("escaped")) {
        // Escapes each UTF-8 byte, even letters that need it in no form: "1.2" becomes
        // "%31%2E%32". The server has to decode before it checks or signs anything.
        const auto escapeAll = [](const QString &text) {
            QByteArray out;
            for (const char c : text.toUtf8())
                out += '%' + QByteArray(1, c).toHex().toUpper();
            return out;
        };
        // The fields stand in the opposite order to the plain form below, so they must be found by
        // name and not by position.
        body = "channel_name=" + escapeAll(channel) + "&socket_id=" + escapeAll(socketId);
    } else {
        // No escaping is needed here, as the ids and channel names of the rows consist of letters,
        // digits, dots and hyphens.
        body = "socket_id=" + socketId.toUtf8() + "&channel_name=" + channel.toUtf8();
    }

    const Answer answer = call("POST", QStringLiteral("/broadcasting/auth"), user, body, contentType);
    QCOMPARE(answer.status, status);
    if (status != 200) {
        // A refused request must not contain a signature in any form, not even an empty one.
        QVERIFY(!answer.body.contains(QLatin1String("auth")));
        return;
    }
    // "<key>:<hex HMAC-SHA256 of '<socket id>:<channel>' with the secret>".
    const RealtimeSettings &settings = m_routes.server().realtime().settings();
    // For the first row the signed text is "123.456:private-group.5". It is built from the decoded
    // values of the row, so a server that signed the escaped form would fail.
    const QByteArray expected = QMessageAuthenticationCode::hash((socketId + QLatin1Char(':') + channel).toUtf8(),
                                                                 settings.secret.toUtf8(), QCryptographicHash::Sha256)
                                        .toHex();
    QCOMPARE(answer.body.value(QLatin1String("auth")).toString(),
             settings.key + QLatin1Char(':') + QString::fromLatin1(expected));
}

void TestGroupRoutes::groupListByScope_data()
{
    QTest::addColumn<int>("user");
    QTest::addColumn<QString>("scope");
    QTest::addColumn<int>("status");
    QTest::addColumn<QList<int>>("ids");

    // Contains all groups of the demo data, in the order the server is expected to list them; a
    // new demo group has to be added here.
    const QList<int> everyGroup { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 };
    // Group 8 is the one Maria left, and it stays in her list. Groups 3 and 4 are missing, as she
    // has never been listed there as a member.
    QTest::newRow("member, own groups and the one she left")
            << int(Maria) << "mine" << 200 << QList<int> { 1, 2, 5, 6, 7, 8, 9, 10, 11 };
    // The request carries "scope=" with an empty value, which has to mean the same as "mine".
    QTest::newRow("no scope means mine") << int(Lukas) << "" << 200 << QList<int> { 5, 9 };
    // Asking for everything is refused instead of being quietly narrowed to the caller's own
    // groups. A moderator fares no better in the next row.
    QTest::newRow("member asking for all") << int(Maria) << "all" << 403 << QList<int> {};
    QTest::newRow("moderator asking for all") << int(Yohanes) << "all" << 403 << QList<int> {};
    QTest::newRow("admin, all") << int(Ruth) << "all" << 200 << everyGroup;
    QTest::newRow("developer, all") << int(Daniel) << "all" << 200 << everyGroup;
    // An admin makes this request, so the 422 comes from the unknown word and not from missing
    // rights.
    QTest::newRow("unknown scope") << int(Ruth) << "everything" << 422 << QList<int> {};
    QTest::newRow("not signed in") << 0 << "mine" << 401 << QList<int> {};
}

void TestGroupRoutes::groupListByScope()
{
    QFETCH(int, user);
    QFETCH(QString, scope);
    QFETCH(int, status);
    QFETCH(QList<int>, ids);

    const Answer answer = call("GET", QStringLiteral("/groups?scope=") + scope, user);
    QCOMPARE(answer.status, status);
    QList<int> listed;
    for (const QJsonValue &entry : answer.body.value(QLatin1String("data")).toArray())
        listed.append(entry.toObject().value(QLatin1String("id")).toInt());
    // Compares order as well as content. A refusal has no list, which reads as an empty array and
    // matches the empty list of its row.
    QCOMPARE(listed, ids);
}

// Maria's list holds a group of every kind a card can show.
void TestGroupRoutes::groupListShowsEveryCardState()
{
    const Answer answer = call("GET", QStringLiteral("/groups?scope=mine"), Maria);
    QCOMPARE(answer.status, 200);
    // Indexed by group id so that the checks do not depend on the order of the list, which
    // groupListByScope() covers.
    QHash<int, QJsonObject> byId;
    for (const QJsonValue &entry : answer.body.value(QLatin1String("data")).toArray())
        byId.insert(entry.toObject().value(QLatin1String("id")).toInt(), entry.toObject());
    // The demo groups have start dates relative to the current day, so the expected ones are
    // computed and not written out.
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    const QString tomorrow = QDate::currentDate().addDays(1).toString(Qt::ISODate);

    // Comparing with a QJsonValue demands a real boolean. A missing field or group gives
    // Undefined, which equals neither true nor false, whereas toBool() would pass it off as false.
    QCOMPARE(byId[2].value(QLatin1String("is_owner")), QJsonValue(true));
    QCOMPARE(byId[1].value(QLatin1String("is_owner")), QJsonValue(false));
    QCOMPARE(byId[1].value(QLatin1String("is_member")), QJsonValue(true));
    QCOMPARE(byId[7].value(QLatin1String("is_archived")), QJsonValue(true));
    // After leaving, the two flags go together: has_left is true and is_member false, while the
    // group itself remains listed.
    QCOMPARE(byId[8].value(QLatin1String("has_left")), QJsonValue(true));
    QCOMPARE(byId[8].value(QLatin1String("is_member")), QJsonValue(false));
    QCOMPARE(byId[9].value(QLatin1String("start_date")).toString(), tomorrow);
    QCOMPARE(byId[5].value(QLatin1String("start_date")).toString(), today);
    QCOMPARE(byId[11].value(QLatin1String("is_active")), QJsonValue(false));
    // The limits are loose on purpose: a crowded group and a small one are wanted for the cards,
    // not an exact number.
    QVERIFY(byId[10].value(QLatin1String("member_count")).toInt() > 75);
    QVERIFY(byId[2].value(QLatin1String("member_count")).toInt() < 10);
    QCOMPARE(byId[10].value(QLatin1String("moderator_count")).toInt(), 2);
    QCOMPARE(byId[10].value(QLatin1String("unread_chat_count")).toInt(), 150);
    QCOMPARE(byId[2].value(QLatin1String("unread_chat_count")).toInt(), 0);
}

void TestGroupRoutes::createGroup_data()
{
    QTest::addColumn<int>("user");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("field");

    // Builds the request with a start date counted from today, so the rows do not go stale. The
    // empty description is accepted, as the successful rows show.
    const auto body = [](const QString &name, int daysFromToday) {
        return QJsonDocument(QJsonObject { { QStringLiteral("name"), name },
                                           { QStringLiteral("description"), QString() },
                                           { QStringLiteral("start_date"),
                                             QDate::currentDate().addDays(daysFromToday).toString(Qt::ISODate) } })
                .toJson(QJsonDocument::Compact);
    };
    // The demo minimum is one day.
    QTest::newRow("moderator, tomorrow") << int(Yohanes) << body(QStringLiteral("Baru"), 1) << 201 << QString();
    QTest::newRow("admin") << int(Ruth) << body(QStringLiteral("Baru"), 10) << 201 << QString();
    // The body is the valid one of the first row, so the refusal can only be due to the role.
    QTest::newRow("member may not") << int(Maria) << body(QStringLiteral("Baru"), 1) << 403 << QString();
    // Three spaces are not a name: the value counts as blank although it is not empty.
    QTest::newRow("blank name") << int(Ruth) << body(QStringLiteral("   "), 1) << 422 << "name";
    QTest::newRow("today is too early") << int(Ruth) << body(QStringLiteral("Baru"), 0) << 422 << "start_date";
    // 10 days ahead is accepted above and 70 is not, so the upper limit lies somewhere between.
    QTest::newRow("two months ahead is too far") << int(Ruth) << body(QStringLiteral("Baru"), 70) << 422
                                                  << "start_date";
    QTest::newRow("no date") << int(Ruth) << QByteArray(R"({"name":"Baru"})") << 422 << "start_date";
    // Well formed, but February has no 30th day. The date must be checked against the calendar,
    // not only by pattern.
    QTest::newRow("not a date") << int(Ruth) << QByteArray(R"({"name":"Baru","start_date":"2026-02-30"})") << 422
                                << "start_date";
}

void TestGroupRoutes::createGroup()
{
    QFETCH(int, user);
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(QString, field);

    const Answer answer = call("POST", QStringLiteral("/groups"), user, body);
    QCOMPARE(answer.status, status);
    if (status == 422) {
        // The errors are grouped by field, each with a list of messages. The row names the field,
        // so an error reported under another one fails.
        const QJsonArray errors = answer.body.value(QLatin1String("errors")).toObject().value(field).toArray();
        QVERIFY(!errors.isEmpty());
        // The message names the first field error.
        QCOMPARE(answer.message(), errors.first().toString());
    }
    if (status != 201)
        return;
    const int id = answer.data().value(QLatin1String("id")).toInt();
    // Whoever creates a group owns it, also an admin or a moderator.
    QCOMPARE(answer.data().value(QLatin1String("is_owner")), QJsonValue(true));
    // Read back in a separate request to show that the group was stored and its creator counts as
    // belonging to it.
    const Answer mine = call("GET", QStringLiteral("/groups?scope=mine"), user);
    const QJsonArray listed = mine.body.value(QLatin1String("data")).toArray();
    QVERIFY(std::any_of(listed.begin(), listed.end(),
                        [id](const QJsonValue &entry) { return entry.toObject().value(QLatin1String("id")).toInt() == id; }));
}

void TestGroupRoutes::systemParameters_data()
{
    QTest::addColumn<int>("user");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");

    // There are two views of the parameters: the plain values for any signed-in user, and a list
    // under the developer prefix, where single keys can be changed.
    const QString update = QStringLiteral("/developer/system-parameters/group_start_min_days");
    QTest::newRow("values for any signed-in user") << int(Maria) << QByteArray("GET") << "/system-parameters"
                                                   << QByteArray() << 200;
    QTest::newRow("values need a session") << 0 << QByteArray("GET") << "/system-parameters" << QByteArray() << 401;
    QTest::newRow("list for developers") << int(Daniel) << QByteArray("GET") << "/developer/system-parameters"
                                         << QByteArray() << 200;
    QTest::newRow("list refused to admins") << int(Ruth) << QByteArray("GET") << "/developer/system-parameters"
                                            << QByteArray() << 403;
    QTest::newRow("update") << int(Daniel) << QByteArray("PUT") << update << QByteArray(R"({"value":3})") << 200;
    QTest::newRow("update refused to members") << int(Maria) << QByteArray("PUT") << update
                                               << QByteArray(R"({"value":3})") << 403;
    // A number outside the bounds of the parameter is refused, not cut down to the nearest allowed
    // one.
    QTest::newRow("update out of bounds") << int(Daniel) << QByteArray("PUT") << update
                                          << QByteArray(R"({"value":99})") << 422;
    // A fraction is refused as well: 2.5 must become neither 2 nor 3.
    QTest::newRow("update with a fraction") << int(Daniel) << QByteArray("PUT") << update
                                            << QByteArray(R"({"value":2.5})") << 422;
    // The type has to fit the parameter; the text "yes" is not taken as true.
    QTest::newRow("boolean takes only booleans")
            << int(Daniel) << QByteArray("PUT") << "/developer/system-parameters/registration_open"
            << QByteArray(R"({"value":"yes"})") << 422;
    // A key that does not exist gives 404 and is not created by the attempt.
    QTest::newRow("unknown key") << int(Daniel) << QByteArray("PUT") << "/developer/system-parameters/nope"
                                 << QByteArray(R"({"value":1})") << 404;
}

void TestGroupRoutes::systemParameters()
{
    QFETCH(int, user);
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(QByteArray, body);
    QFETCH(int, status);

    const Answer answer = call(method, path, user, body);
    QCOMPARE(answer.status, status);
    // Read after each row as a plain member, so the check covers both what was stored and what
    // ordinary users get to see.
    const Answer values = call("GET", QStringLiteral("/system-parameters"), Maria);
    const int minDays = values.data().value(QLatin1String("group_start_min_days")).toInt();
    // Only an accepted update changes the value, and the reply lists every parameter.
    QCOMPARE(minDays, method == "PUT" && status == 200 ? 3 : 1);
    // The size is that of the complete list. Adding a system parameter to the server means raising
    // this number.
    if (method == "PUT" && status == 200)
        QCOMPARE(answer.body.value(QLatin1String("data")).toArray().size(), 5);
}

void TestGroupRoutes::groupDetailAccess_data()
{
    QTest::addColumn<int>("user");
    QTest::addColumn<int>("group");
    QTest::addColumn<QString>("joinCode");
    QTest::addColumn<int>("status");

    QTest::newRow("member") << int(Maria) << 1 << QString() << 200;
    QTest::newRow("owner") << int(Yohanes) << 1 << QString() << 200;
    QTest::newRow("stranger") << int(Lukas) << 3 << QString() << 403;
    // A valid code opens the details to someone outside the group. It does so even for group 3,
    // whose code is reported as closed to newcomers in joinCodePreview().
    QTest::newRow("stranger with the group's code") << int(Lukas) << 3 << "MZMR8C4D" << 200;
    // Lower case and the dash are ignored, so "mzmr-8c4d" is read as "MZMR8C4D", just as a person
    // would copy it from the screen.
    QTest::newRow("the code as shown, lower case") << int(Lukas) << 3 << "mzmr-8c4d" << 200;
    // The code is a working one, but for group 1. It must belong to the group that is asked for.
    QTest::newRow("another group's code") << int(Lukas) << 3 << "MTS7K2QA" << 403;
    // Once used, a single-use code no longer opens the details for others.
    QTest::newRow("a single-use code someone used") << int(Lukas) << 4 << "AMSL5T6E" << 403;
    QTest::newRow("invitee") << int(Lukas) << 1 << QString() << 200;
    QTest::newRow("blocked") << int(Debora) << 1 << QString() << 403;
    // Being blocked outweighs a valid code.
    QTest::newRow("blocked, even with the code") << int(Debora) << 1 << "MTS7K2QA" << 403;
    // Former members still see the group, whether they left or were removed; only a block shuts
    // them out.
    QTest::newRow("left by themselves") << int(Samuel) << 1 << QString() << 200;
    QTest::newRow("removed") << int(Ester) << 1 << QString() << 200;
    QTest::newRow("admin of no group") << int(Ruth) << 2 << QString() << 200;
    QTest::newRow("unknown group") << int(Maria) << 99 << QString() << 404;
    QTest::newRow("not signed in") << 0 << 1 << QString() << 401;
}

void TestGroupRoutes::groupDetailAccess()
{
    QFETCH(int, user);
    QFETCH(int, group);
    QFETCH(QString, joinCode);
    QFETCH(int, status);

    QString path = QStringLiteral("/groups/%1").arg(group);
    // Without a code the parameter is left out entirely, so these rows also show what the bare
    // path gives.
    if (!joinCode.isEmpty())
        path += QStringLiteral("?join_code=") + joinCode;
    const Answer answer = call("GET", path, user);
    QCOMPARE(answer.status, status);
    if (status == 200)
        QCOMPARE(answer.data().value(QLatin1String("id")).toInt(), group);
    else
        QVERIFY(answer.data().isEmpty());
}

void TestGroupRoutes::groupDetailRights_data()
{
    QTest::addColumn<int>("user");
    QTest::addColumn<int>("group");
    QTest::addColumn<QString>("joinCode");
    // The user's role followed by one word for each flag that is set, in the order of the flags
    // table in groupDetailRights(). A row with the words in another order fails.
    QTest::addColumn<QString>("rights");

    QTest::newRow("owner") << int(Yohanes) << 1 << QString() << "moderator owner policy invite roles unblock";
    // Maria has only the member role, yet gets the full set: the rights come from owning the
    // group.
    QTest::newRow("owner with the member role") << int(Maria) << 2 << QString()
                                                << "moderator owner policy invite roles unblock";
    QTest::newRow("member where members invite") << int(Maria) << 1 << QString() << "member invite";
    QTest::newRow("member where moderators invite") << int(Lukas) << 5 << QString() << "member";
    // A moderator who does not own the group may invite and unblock, but changes neither the
    // policy nor roles.
    QTest::newRow("group moderator") << int(Yohanes) << 5 << QString() << "moderator invite unblock";
    QTest::newRow("admin in the group") << int(Ruth) << 1 << QString() << "admin policy invite roles unblock";
    QTest::newRow("developer outside the group") << int(Daniel) << 2 << QString()
                                                 << "developer policy invite roles unblock";
    // A visitor with a code sees the group and holds no right in it; the same goes for the invitee
    // in the next row.
    QTest::newRow("preview through a code") << int(Lukas) << 3 << "MZMR8C4D" << "member";
    QTest::newRow("invitee") << int(Lukas) << 1 << QString() << "member";
    // Archiving takes away the rights: Maria may no longer invite, and in the last row not even an
    // admin who owns the group keeps anything but the owner mark.
    QTest::newRow("archived") << int(Maria) << 7 << QString() << "member archived";
    QTest::newRow("left") << int(Samuel) << 1 << QString() << "member left";
    QTest::newRow("owner of an archived group") << int(Ruth) << 7 << QString() << "admin owner archived";
}

void TestGroupRoutes::groupDetailRights()
{
    QFETCH(int, user);
    QFETCH(int, group);
    QFETCH(QString, joinCode);
    QFETCH(QString, rights);

    QString path = QStringLiteral("/groups/%1").arg(group);
    if (!joinCode.isEmpty())
        path += QStringLiteral("?join_code=") + joinCode;
    const Answer answer = call("GET", path, user);
    QCOMPARE(answer.status, 200);
    const QJsonObject data = answer.data();
    // Begins with the role and then collects the words of the flags that are true. For Maria in
    // group 1 that is "member" plus "invite", which gives "member invite".
    QStringList seen { data.value(QLatin1String("current_user_role")).toString() };
    // The order here fixes the order of the words in the table. "left" must stay last, because the
    // check at the end looks for it at the end of the string.
    const QList<std::pair<const char *, const char *>> flags {
        { "is_owner", "owner" },         { "can_change_invite_policy", "policy" }, { "can_invite", "invite" },
        { "can_manage_roles", "roles" }, { "can_unblock", "unblock" },             { "is_archived", "archived" },
        { "has_left", "left" },
    };
    for (const auto &[key, word] : flags) {
        const QJsonValue value = data.value(QLatin1String(key));
        QVERIFY2(value.isBool(), key); // flags travel as booleans
        if (value.toBool())
            seen << QLatin1String(word);
    }
    QCOMPARE(seen.join(QLatin1Char(' ')), rights);
    // A leaving time must be present exactly when the user has left, and absent in the other rows.
    QCOMPARE(data.value(QLatin1String("left_at")).isString(), rights.endsWith(QLatin1String(" left")));
}

// Group 1 as its owner sees it: everyone the group knows, in every status.
void TestGroupRoutes::groupDetailPeople()
{
    const Answer answer = call("GET", QStringLiteral("/groups/1"), Yohanes);
    QCOMPARE(answer.status, 200);
    const QJsonObject data = answer.data();
    QCOMPARE(data.value(QLatin1String("creator_id")).toInt(), int(Yohanes));
    QCOMPARE(data.value(QLatin1String("invite_policy")).toString(), QStringLiteral("members"));
    QCOMPARE(data.value(QLatin1String("max_member")).toInt(), 30);
    QCOMPARE(data.value(QLatin1String("member_join_window_days")).toInt(), 30);
    QVERIFY(data.value(QLatin1String("start_date")).isString());

    // user id -> status, role, role source, can moderate, inviter, exit type, exited by
    QMap<int, QString> people;
    QList<int> moderators;
    // People are spread over two lists, both of which go into one map; the ids of the first are
    // noted separately to check who counts as a moderator.
    for (const QLatin1String list : { QLatin1String("moderators"), QLatin1String("members") }) {
        for (const QJsonValue &value : data.value(list).toArray()) {
            const QJsonObject person = value.toObject();
            const int id = person.value(QLatin1String("user_id")).toInt();
            if (list == QLatin1String("moderators"))
                moderators.append(id);
            // A leaving time belongs to people who are out, that is inactive or blocked. Active
            // members and those with a pending invitation must not have one.
            QCOMPARE(person.value(QLatin1String("left_at")).isString(),
                     person.value(QLatin1String("status")).toString() != QLatin1String("active")
                             && person.value(QLatin1String("status")).toString() != QLatin1String("pending"));
            QVERIFY(person.value(QLatin1String("name")).isString());
            QVERIFY(person.contains(QLatin1String("profile_picture")));
            // Turns a field into text for the joined line: null becomes "-", while a missing field
            // becomes an empty string and so fails the comparison. Booleans read "true" or
            // "false".
            const auto text = [&person](const char *key) {
                const QJsonValue field = person.value(QLatin1String(key));
                return field.isNull() ? QStringLiteral("-") : field.toVariant().toString();
            };
            // Joins seven fields with bars, so one comparison per person shows all differences at
            // once. The order must match the expected strings below.
            people.insert(id, QStringList { text("status"), text("role"), text("role_source"), text("can_moderate"),
                                            text("invited_by_name"), text("exit_type"), text("exited_by_name") }
                                      .join(QLatin1Char('|')));
        }
    }
    QCOMPARE(moderators, (QList<int> { Yohanes, Ruth }));
    // Yohanes is looking at himself here: as the owner he can be moderated by nobody, hence
    // "false" in fourth place.
    QCOMPARE(people.value(Yohanes), QStringLiteral("active|moderator|owner|false|Owner|-|-"));
    // Only developers act on admins.
    QCOMPARE(people.value(Ruth), QStringLiteral("active|admin|global|false|Owner|-|-"));
    // The only "true" in this list: Maria is an active, ordinary member. For the pending, blocked
    // and former ones the flag is off even for the owner.
    QCOMPARE(people.value(Maria), QStringLiteral("active|member|group|true|Ruth Wijaya|-|-"));
    QCOMPARE(people.value(Lukas), QStringLiteral("pending|member|group|false|Ruth Wijaya|-|-"));
    // A block and a removal name the person who did it, as here and in the next line. Samuel left
    // of his own accord, so nobody is named for him.
    QCOMPARE(people.value(Debora), QStringLiteral("blocked|member|group|false|Owner|blocked|Yohanes Pardede"));
    QCOMPARE(people.value(Ester), QStringLiteral("inactive|member|group|false|Owner|removed|Ruth Wijaya"));
    QCOMPARE(people.value(Samuel), QStringLiteral("inactive|member|group|false|Owner|left|-"));
    // Nobody beyond those checked above may appear, and each person appears under one id.
    QCOMPARE(people.size(), 7);

    // A plain member moderates nobody.
    const Answer asMember = call("GET", QStringLiteral("/groups/1"), Maria);
    for (const QJsonValue &value : asMember.data().value(QLatin1String("members")).toArray())
        QCOMPARE(value.toObject().value(QLatin1String("can_moderate")).toBool(), false);
}

void TestGroupRoutes::blockedUserCannotRejoinButOneWhoLeftCan()
{
    // The code itself is fine, as Samuel uses the same one successfully a few lines down. The
    // block alone is the reason.
    QCOMPARE(call("POST", QStringLiteral("/join-codes/MTS7K2QA/accept"), Debora).status, 403);
    QCOMPARE(call("GET", QStringLiteral("/groups/1"), Debora).status, 403);

    QCOMPARE(call("POST", QStringLiteral("/join-codes/MTS7K2QA/accept"), Samuel).status, 200);
    const Answer answer = call("GET", QStringLiteral("/groups/1"), Samuel);
    QCOMPARE(answer.status, 200);
    QCOMPARE(answer.data().value(QLatin1String("has_left")).toBool(), false);
    QStringList statuses;
    // Collects all entries for Samuel, not just the first. A single "active" shows that his old
    // record was revived or replaced and no second one was left beside it.
    for (const QJsonValue &value : answer.data().value(QLatin1String("members")).toArray()) {
        if (value.toObject().value(QLatin1String("user_id")).toInt() == Samuel)
            statuses << value.toObject().value(QLatin1String("status")).toString();
    }
    QCOMPARE(statuses, QStringList { "active" });
}

QString TestGroupRoutes::standing(int group, int user)
{
    // The owner is taken from the store because owners see people in every status, which a plain
    // member might not. The group must exist, as the pointer is used without a check.
    const int owner = m_routes.server().store().groups().group(group)->ownerId;
    const Answer answer = call("GET", QStringLiteral("/groups/%1").arg(group), owner);
    for (const char *list : { "moderators", "members" }) {
        for (const QJsonValue &value : answer.data().value(QLatin1String(list)).toArray()) {
            const QJsonObject person = value.toObject();
            if (person.value(QLatin1String("user_id")).toInt() != user)
                continue;
            const QString status = person.value(QLatin1String("status")).toString();
            // The exit type is preferred over the role: a removed member gives "inactive/removed",
            // a pending invitee without an exit type "pending/member".
            const QJsonValue exit = person.value(QLatin1String("exit_type"));
            return status + QLatin1Char('/')
                    + (exit.isString() ? exit.toString() : person.value(QLatin1String("role")).toString());
        }
    }
    return {};
}

// Role changes, removing, blocking and unblocking: who may, what the
// service answers, and where the person stands afterwards.
void TestGroupRoutes::memberChanges_data()
{
    QTest::addColumn<int>("caller");
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("target");
    QTest::addColumn<QString>("action"); // "role:<role>", "remove", "block" or "unblock"
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("after");

    // Group 1: owner Yohanes, member Maria, Ruth (admin) as moderator, Debora blocked.
    QTest::newRow("owner makes a member moderator") << int(Yohanes) << 1 << int(Maria) << "role:moderator" << 200
                                                     << "active/moderator";
    // Removing and blocking end differently: a removed person becomes inactive, a blocked one gets
    // a status of their own.
    QTest::newRow("owner removes a member") << int(Yohanes) << 1 << int(Maria) << "remove" << 200 << "inactive/removed";
    QTest::newRow("owner blocks a member") << int(Yohanes) << 1 << int(Maria) << "block" << 200 << "blocked/blocked";
    QTest::newRow("an unknown role is refused") << int(Yohanes) << 1 << int(Maria) << "role:owner" << 422
                                                << "active/member";
    // Ruth is an admin throughout the service. The owner may change roles, so the answer is 422, a
    // change that makes no sense, and not 403.
    QTest::newRow("a global role is not changed here") << int(Yohanes) << 1 << int(Ruth) << "role:member" << 422
                                                       << "active/admin";
    QTest::newRow("owner cannot remove an admin") << int(Yohanes) << 1 << int(Ruth) << "remove" << 403
                                                  << "active/admin";
    // Maria may neither remove, change roles nor unblock. These three rows send the requests
    // directly, without the page that would hide the buttons.
    QTest::newRow("a member forcing a removal") << int(Maria) << 1 << int(Ruth) << "remove" << 403 << "active/admin";
    QTest::newRow("a member forcing a role change") << int(Maria) << 1 << int(Ruth) << "role:member" << 403
                                                    << "active/admin";
    QTest::newRow("a member forcing an unblock") << int(Maria) << 1 << int(Debora) << "unblock" << 403
                                                 << "blocked/blocked";
    // Being the owner protects even against an admin, and in the next row against a developer.
    QTest::newRow("nobody removes the owner") << int(Ruth) << 1 << int(Yohanes) << "remove" << 403
                                              << "active/moderator";
    QTest::newRow("nobody blocks the owner") << int(Daniel) << 1 << int(Yohanes) << "block" << 403
                                             << "active/moderator";
    // Unblocking does not bring the person back: Debora becomes a former member and would have to
    // join again.
    QTest::newRow("admin unblocks: a former member") << int(Ruth) << 1 << int(Debora) << "unblock" << 200
                                                     << "inactive/removed";
    // Samuel left and is not blocked, so there is no block to lift: 404, and his record stays as
    // it was.
    QTest::newRow("unblocking someone not blocked") << int(Ruth) << 1 << int(Samuel) << "unblock" << 404
                                                    << "inactive/left";
    // Group 5: owner Maria; Yohanes, a moderator by his global role; member Lukas.
    QTest::newRow("global moderator removes a member") << int(Yohanes) << 5 << int(Lukas) << "remove" << 200
                                                       << "inactive/removed";
    // Removing members is within a moderator's reach, as the row above shows, but giving out roles
    // is not.
    QTest::newRow("global moderator may not change roles") << int(Yohanes) << 5 << int(Lukas) << "role:moderator"
                                                           << 403 << "active/member";
    QTest::newRow("a member forcing a block") << int(Lukas) << 5 << int(Yohanes) << "block" << 403
                                              << "active/moderator";
}

void TestGroupRoutes::memberChanges()
{
    QFETCH(int, caller);
    QFETCH(int, group);
    QFETCH(int, target);
    QFETCH(QString, action);
    QFETCH(int, status);
    QFETCH(QString, after);

    // Ends with a slash so that the action can be appended as it stands, for example
    // "/groups/1/members/1/remove".
    const QString base = QStringLiteral("/groups/%1/members/%2/").arg(group).arg(target);
    Answer answer;
    if (action.startsWith(QLatin1String("role:"))) {
        // The role starts after the five characters of "role:", so "role:moderator" sends
        // "moderator". An unknown role is passed on unchanged, for the server to refuse.
        const QByteArray body = QJsonDocument(QJsonObject { { "role", action.mid(5) } }).toJson(QJsonDocument::Compact);
        answer = call("PUT", base + QStringLiteral("role"), caller, body);
    } else {
        answer = call("POST", base + action, caller);
    }
    QCOMPARE(answer.status, status);
    // Every answer, refusals included, says what happened.
    QVERIFY(!answer.message().isEmpty());
    // Checked for refusals too, where the table gives the unchanged standing.
    QCOMPARE(standing(group, target), after);
}

// Whatever the group record tells a caller about a person ("can_moderate"),
// forcing the removal gets the matching answer: 200 where it said yes,
// 403 where it said no. Each call starts from the demo data.
void TestGroupRoutes::moderationAnswersAsTheFlagsSay()
{
    // Pairs of caller and group. They mix owners, an admin, a developer, moderators and plain
    // members, so that both values of the flag occur.
    const QList<std::pair<int, int>> callers { { Yohanes, 1 }, { Ruth, 1 }, { Maria, 1 },  { Daniel, 10 },
                                               { Yohanes, 10 }, { Maria, 5 }, { Yohanes, 5 }, { Lukas, 5 } };
    int allowed = 0;
    int refused = 0;
    for (const auto &[caller, group] : callers) {
        const Answer record = call("GET", QStringLiteral("/groups/%1").arg(group), caller);
        QCOMPARE(record.status, 200);
        // The flags are copied out before the first removal, since the server that produced them
        // is stopped in the loop below.
        QList<std::pair<int, bool>> people;
        for (const char *list : { "moderators", "members" }) {
            for (const QJsonValue &value : record.data().value(QLatin1String(list)).toArray()) {
                const QJsonObject person = value.toObject();
                // Only active people are compared; for pending, blocked or former ones a removal
                // would raise other questions than the right to moderate.
                if (person.value(QLatin1String("status")).toString() == QLatin1String("active"))
                    people.append({ person.value(QLatin1String("user_id")).toInt(),
                                    person.value(QLatin1String("can_moderate")).toBool() });
            }
        }
        for (const auto &[target, flag] : people) {
            // Restarts the server before each removal. Otherwise an earlier success would change
            // the group, and the flags read at the beginning would no longer describe it.
            cleanup();
            init();
            const Answer answer = call("POST", QStringLiteral("/groups/%1/members/%2/remove").arg(group).arg(target),
                                       caller);
            // Names the case on failure, as the loop has no table rows to tell the combinations
            // apart.
            const QString where = QStringLiteral("caller %1, group %2, target %3").arg(caller).arg(group).arg(target);
            QVERIFY2(answer.status == (flag ? 200 : 403), qPrintable(where));
            (flag ? allowed : refused) += 1;
        }
        // Restores the demo data once more for the next caller's record. It also leaves a running
        // server behind, which the framework's own cleanup() then stops.
        cleanup();
        init();
    }
    // The table covers both answers.
    QVERIFY(allowed > 0 && refused > 0);
}

void TestGroupRoutes::userCheck_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("name"); // empty: not registered

    QTest::newRow("as stored") << "6281200000001" << 200 << "Maria Simanjuntak";
    // The local form is recognised despite the spaces: "0812 0000 0002" becomes "6281200000002",
    // the number of Yohanes.
    QTest::newRow("local form with spaces") << "0812 0000 0002" << 200 << "Yohanes Pardede";
    QTest::newRow("plus and dashes") << "+62 812-0000-0003" << 200 << "Ruth Wijaya";
    // A number without an account is a valid question with the answer "not registered", so it
    // gives 200. Only input without digits is an error.
    QTest::newRow("nobody's number") << "081299999999" << 200 << "";
    QTest::newRow("no digits") << "abc" << 422 << "";
}

void TestGroupRoutes::userCheck()
{
    QFETCH(QString, number);
    QFETCH(int, status);
    QFETCH(QString, name);

    QUrlQuery query;
    // Encoded beforehand because QUrlQuery leaves a plus sign as it is, and a server may read that
    // as a space. "+62" travels as "%2B62".
    query.addQueryItem(QStringLiteral("phone_number"), QString::fromLatin1(QUrl::toPercentEncoding(number)));
    const Answer answer = call("GET", QStringLiteral("/users/check?") + query.toString(QUrl::FullyEncoded), Maria);
    QCOMPARE(answer.status, status);
    if (status != 200)
        return;
    // Both fields must agree: an unregistered number has the flag off and no name.
    QCOMPARE(answer.data().value(QLatin1String("is_registered")).toBool(), !name.isEmpty());
    QCOMPARE(answer.data().value(QLatin1String("name")).toString(), name);
    // No user is passed here, so the request is anonymous; the lookup is not open to people who
    // are signed out.
    QCOMPARE(call("GET", QStringLiteral("/users/check?phone_number=6281200000001")).status, 401);
}

void TestGroupRoutes::inviteByNumber_data()
{
    QTest::addColumn<int>("caller");
    QTest::addColumn<int>("group");
    QTest::addColumn<QString>("number");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("link");
    QTest::addColumn<int>("invitee"); // the account now pending; 0: none

    // "0812 0000 0005" is the number of Lukas, so the invitation goes to his account and he
    // becomes pending. No link is needed.
    QTest::newRow("owner invites an account") << int(Yohanes) << 6 << "0812 0000 0005" << 200 << false << int(Lukas);
    // Nobody has this number, so there is no account to mark as pending. The answer carries a link
    // to pass on instead.
    QTest::newRow("owner invites a number without account") << int(Yohanes) << 6 << "0812 9999 9999" << 200 << true
                                                            << 0;
    QTest::newRow("member where everyone may invite") << int(Maria) << 1 << "6281200000009" << 200 << false << 9;
    QTest::newRow("member where only moderators may") << int(Lukas) << 5 << "6281200000006" << 403 << false << 0;
    // Maria left group 8 and may no longer invite to it, although she can still see it in her
    // list.
    QTest::newRow("someone who left") << int(Maria) << 8 << "6281200000005" << 403 << false << 0;
    QTest::newRow("already a member") << int(Yohanes) << 6 << "6281200000001" << 422 << false << 0;
    // The caller may invite, so this is 422: it is this particular number that cannot be invited.
    // Someone already in the group is handled the same way.
    QTest::newRow("blocked from the group") << int(Yohanes) << 1 << "6281200000008" << 422 << false << 0;
    QTest::newRow("no digits") << int(Yohanes) << 6 << "abc" << 422 << false << 0;
}

void TestGroupRoutes::inviteByNumber()
{
    QFETCH(int, caller);
    QFETCH(int, group);
    QFETCH(QString, number);
    QFETCH(int, status);
    QFETCH(bool, link);
    QFETCH(int, invitee);

    const QByteArray body = QJsonDocument(QJsonObject { { "phone_number", number }, { "role_to_invite", "member" } })
                                    .toJson(QJsonDocument::Compact);
    const Answer answer = call("POST", QStringLiteral("/groups/%1/invite").arg(group), caller, body);
    QCOMPARE(answer.status, status);
    QVERIFY(!answer.message().isEmpty());
    const QJsonValue inviteLink = answer.data().value(QLatin1String("invite_link"));
    // The link counts only as a non-empty string. Rows without one thus accept a null, an empty
    // text or a missing field.
    QCOMPARE(inviteLink.isString() && !inviteLink.toString().isEmpty(), link);
    // Read back through the owner's view, which shows that the invitation was recorded and not
    // just confirmed.
    if (invitee)
        QCOMPARE(standing(group, invitee), QStringLiteral("pending/member"));
    if (link) {
        // The same number keeps its invitation.
        const Answer again = call("POST", QStringLiteral("/groups/%1/invite").arg(group), caller, body);
        QCOMPARE(again.data().value(QLatin1String("invite_link")), inviteLink);
    }
}

namespace {

/// What the settings page shows of a group, as an admin sees it.
QJsonObject settingsOf(const QJsonObject &record)
{
    QJsonObject shown;
    // The people are included, so a refused attempt to leave shows up as well as a refused save.
    // Inserting an absent value adds no key, and a field missing before must be missing afterwards
    // too.
    for (const char *key : { "name", "description", "start_date", "max_member", "member_join_window_days",
                             "invite_policy", "members", "moderators" })
        shown.insert(QLatin1String(key), record.value(QLatin1String(key)));
    return shown;
}

} // namespace

void TestGroupRoutes::settingsActions_data()
{
    QTest::addColumn<int>("user");
    QTest::addColumn<int>("group");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    // For a success: a key of the group record and its new value.
    QTest::addColumn<QString>("key");
    QTest::addColumn<QJsonValue>("value");

    // Group 9 (owner Maria, member Lukas) starts tomorrow; group 5 (owner
    // Maria, moderator Yohanes, member Lukas) starts today.
    const QString tomorrow = QDate::currentDate().addDays(1).toString(Qt::ISODate);
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    // The two limits are put into the JSON as they are written, so "12" becomes a number and
    // "null" a JSON null. Names must not contain quotes, as nothing is escaped.
    const auto update = [](const QString &name, const QString &start, const char *max, const char *window) {
        return QStringLiteral(R"({"name":"%1","description":"","start_date":"%2","max_member":%3,)"
                              R"("member_join_window_days":%4})")
                .arg(name, start, QLatin1String(max), QLatin1String(window))
                .toUtf8();
    };

    QTest::newRow("owner saves") << int(Maria) << 9 << QByteArray("PUT") << "/update"
                                 << update("Doa Malam Baru", tomorrow, "12", "7") << 200 << "name"
                                 << QJsonValue("Doa Malam Baru");
    // Sends null for the member limit and 0 for the window. The expected value is the number 0, so
    // a server that turned 0 into null would fail.
    QTest::newRow("owner clears the limit") << int(Maria) << 9 << QByteArray("PUT") << "/update"
                                            << update("Doa Malam Keluarga", tomorrow, "null", "0") << 200
                                            << "member_join_window_days" << QJsonValue(0);
    QTest::newRow("member forces a save") << int(Lukas) << 9 << QByteArray("PUT") << "/update"
                                          << update("Doa Malam Keluarga", tomorrow, "5", "null") << 403 << ""
                                          << QJsonValue();
    // A moderator may save the form while the name stays as it is. The next row changes the name
    // and is refused.
    QTest::newRow("group moderator saves") << int(Yohanes) << 5 << QByteArray("PUT") << "/update"
                                           << update("Sahabat Injil Yohanes", today, "20", "null") << 200
                                           << "max_member" << QJsonValue(20);
    QTest::newRow("group moderator renames") << int(Yohanes) << 5 << QByteArray("PUT") << "/update"
                                             << update("Nama Lain", today, "null", "null") << 403 << ""
                                             << QJsonValue();
    // Group 5 starts today, so its start can no longer be moved, not even by the owner. The error
    // must appear under "start_date".
    QTest::newRow("a start that has come keeps") << int(Maria) << 5 << QByteArray("PUT") << "/update"
                                                 << update("Sahabat Injil Yohanes", tomorrow, "null", "null") << 422
                                                 << "start_date" << QJsonValue();
    // No limit is expressed by null, as in the rows around it; 0 is refused and not taken to mean
    // the same.
    QTest::newRow("a limit of 0") << int(Maria) << 9 << QByteArray("PUT") << "/update"
                                  << update("Doa Malam Keluarga", tomorrow, "0", "null") << 422 << "max_member"
                                  << QJsonValue();
    // Maria, Yohanes and Lukas make three members, so a limit of 2 is already exceeded.
    QTest::newRow("a limit below the members") << int(Maria) << 5 << QByteArray("PUT") << "/update"
                                               << update("Sahabat Injil Yohanes", today, "2", "null") << 422
                                               << "max_member" << QJsonValue();
    QTest::newRow("an empty name") << int(Maria) << 9 << QByteArray("PUT") << "/update"
                                   << update("", tomorrow, "null", "null") << 422 << "name" << QJsonValue();

    QTest::newRow("owner opens invitations") << int(Maria) << 5 << QByteArray("PUT") << "/invite-policy"
                                             << QByteArray(R"({"invite_policy":"members"})") << 200 << "invite_policy"
                                             << QJsonValue("members");
    QTest::newRow("admin closes them") << int(Ruth) << 1 << QByteArray("PUT") << "/invite-policy"
                                       << QByteArray(R"({"invite_policy":"moderators"})") << 200 << "invite_policy"
                                       << QJsonValue("moderators");
    // A moderator may use the invitations but not decide who else may; that right stays with the
    // owner and the admins.
    QTest::newRow("group moderator forces the policy") << int(Yohanes) << 5 << QByteArray("PUT") << "/invite-policy"
                                                       << QByteArray(R"({"invite_policy":"members"})") << 403 << ""
                                                       << QJsonValue();
    QTest::newRow("member forces the policy") << int(Lukas) << 5 << QByteArray("PUT") << "/invite-policy"
                                              << QByteArray(R"({"invite_policy":"members"})") << 403 << ""
                                              << QJsonValue();
    QTest::newRow("an unknown policy") << int(Maria) << 5 << QByteArray("PUT") << "/invite-policy"
                                       << QByteArray(R"({"invite_policy":"semua"})") << 422 << "invite_policy"
                                       << QJsonValue();

    // Leaving changes no setting, so key and value are empty; the test follows a branch of its own
    // for this action.
    QTest::newRow("member leaves") << int(Lukas) << 5 << QByteArray("POST") << "/leave" << QByteArray() << 200
                                   << "" << QJsonValue();
    QTest::newRow("owner cannot leave") << int(Maria) << 5 << QByteArray("POST") << "/leave" << QByteArray() << 403
                                        << "" << QJsonValue();
    // Lukas has only a pending invitation in group 1. That does not make him a member who could
    // leave.
    QTest::newRow("no member cannot leave") << int(Lukas) << 1 << QByteArray("POST") << "/leave" << QByteArray()
                                            << 403 << "" << QJsonValue();
}

void TestGroupRoutes::settingsActions()
{
    QFETCH(int, user);
    QFETCH(int, group);
    QFETCH(QByteArray, method);
    QFETCH(QString, action);
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(QString, key);
    QFETCH(QJsonValue, value);

    const QString groupPath = QStringLiteral("/groups/%1").arg(group);
    // Snapshots before and after are read as Ruth, because an admin sees each of these groups
    // whether or not she belongs to it. Reading both as the same user keeps the answers
    // comparable.
    const QJsonObject before = call("GET", groupPath, Ruth).data();
    const Answer answer = call(method, groupPath + action, user, body);
    QCOMPARE(answer.status, status);
    // Every answer says in words what happened.
    QVERIFY(!answer.message().isEmpty());
    const QJsonObject after = call("GET", groupPath, Ruth).data();

    if (status != 200) {
        // A refused request must leave the settings and the people untouched, including fields
        // that were valid in the same request.
        QCOMPARE(settingsOf(after), settingsOf(before));
        // For a validation error the row's key names the field, and its first message must also be
        // the message of the whole answer.
        if (status == 422)
            QCOMPARE(answer.body.value(QLatin1String("errors")).toObject().value(key).toArray().first().toString(),
                     answer.message());
        return;
    }
    if (action == QLatin1String("/leave")) {
        // Read as the person who left, who can still open the group and finds both flags changed.
        const QJsonObject mine = call("GET", groupPath, user).data();
        QCOMPARE(mine.value(QLatin1String("has_left")), QJsonValue(true));
        QCOMPARE(mine.value(QLatin1String("is_member")), QJsonValue(false));
        return;
    }
    // Compares type and value together, so a number stored as text would not pass.
    QCOMPARE(after.value(key), value);
}

// This file has a main() of its own and is therefore built as a program separate from the other
// tests.
QTEST_MAIN(TestGroupRoutes)
#include "tst_group_routes.moc"
