/*
 * Runs the group list's data and screen code against a scripted HTTP server reached through the
 * fixture's m_api. The table-driven tests register a reply for a path, run a coroutine to its end
 * with QCoro::waitFor, then compare its result and the requests the server recorded. The last test
 * drives a whole screen state with delayed answers, so that loads overlap. A reply has to be
 * registered before the call that fetches it. The stored token is read back to show that a refused
 * request leaves the session in place.
 */
#include "ScriptedApiTest.h"

#include "core/network/ScreenHttpClient.h"
#include "features/group/data/GroupListRequests.h"
#include "features/group/presentation/GroupListFilters.h"
#include "features/group/presentation/GroupListItem.h"
#include "features/group/presentation/GroupListScreenState.h"

#include <QCoroTask>
#include <QJsonDocument>
#include <QTest>

namespace {

// The path as the server sees it. The calls below pass only "/groups", so a match here also shows
// that the client puts the "/api/v1" prefix in front.
const QString kPath = QStringLiteral("/api/v1/groups");
const QString kUser = QStringLiteral("/api/v1/user");

// Turns the outcome into a word so that the tables can hold plain text and a mismatch prints
// readably. A value outside the four cases gives an empty string, which equals no expected
// outcome.
QString outcomeName(EntryListReply::Outcome outcome)
{
    switch (outcome) {
    case EntryListReply::Outcome::Listed:
        return QStringLiteral("listed");
    case EntryListReply::Outcome::SessionExpired:
        return QStringLiteral("expired");
    case EntryListReply::Outcome::Failed:
        return QStringLiteral("failed");
    case EntryListReply::Outcome::WrongShape:
        return QStringLiteral("wrong shape");
    }
    return {};
}

// Builds the map by parsing JSON, so that numbers, texts and absent keys have the same variant
// types as in a real reply. Text that does not parse gives an empty map.
QVariantMap entry(const char *json)
{
    return QJsonDocument::fromJson(json).object().toVariantMap();
}

} // namespace

/// The requests the dashboard and the group list share, against a scripted
/// server: how a list reply is told apart, when the own id is asked for and
/// kept, and which live events raise a group's unread chat count.
class TestGroupListRequests : public ScriptedApiTest
{
    Q_OBJECT
private Q_SLOTS:
    void listReplies_data();
    void listReplies();
    void ownIdIsAskedUntilKnown_data();
    void ownIdIsAskedUntilKnown();
    void chatLinesRaiseTheCount_data();
    void chatLinesRaiseTheCount();
    void overlappingLoadsShowTheNewest();
};

void TestGroupListRequests::listReplies_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<bool>("allObjects");

    QTest::newRow("a list") << 200 << QByteArray(R"({"data":[{"name":"A"},{"name":"B"}]})") << "listed"
                            << QStringList { "A", "B" } << true;
    QTest::newRow("an empty list") << 200 << QByteArray(R"({"data":[]})") << "listed" << QStringList() << true;
    // The 7 is not dropped: it stays as an entry without a name, giving {"A", ""}, and allObjects
    // turns false. The reply still counts as listed.
    QTest::newRow("an element that is no object")
            << 200 << QByteArray(R"({"data":[{"name":"A"},7]})") << "listed" << QStringList { "A", "" } << false;
    QTest::newRow("401") << 401 << QByteArray(R"({"message":"Unauthenticated."})") << "expired" << QStringList()
                         << true;
    // The body would pass as a list, so this row shows that the status is judged too: a 403 yields
    // no entries, whatever it carries.
    QTest::newRow("403") << 403 << QByteArray(R"({"data":[{"name":"A"}]})") << "wrong shape" << QStringList()
                         << true;
    QTest::newRow("201 is no list reply") << 201 << QByteArray(R"({"data":[{"name":"A"}]})") << "wrong shape"
                                          << QStringList() << true;
    QTest::newRow("data is an object") << 200 << QByteArray(R"({"data":{"name":"A"}})") << "wrong shape"
                                       << QStringList() << true;
    QTest::newRow("no data") << 200 << QByteArray(R"({"meta":{"status":200}})") << "wrong shape" << QStringList()
                             << true;
    QTest::newRow("a list as the body") << 200 << QByteArray(R"([{"name":"A"}])") << "wrong shape" << QStringList()
                                        << true;
    QTest::newRow("not JSON") << 200 << QByteArray("<html>") << "wrong shape" << QStringList() << true;
    // The one row that expects "failed", and so the one where the reply must carry an error text.
    QTest::newRow("500") << 500 << QByteArray(R"({"message":"Server Error"})") << "failed" << QStringList() << true;
}

void TestGroupListRequests::listReplies()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, outcome);
    QFETCH(QStringList, names);
    QFETCH(bool, allObjects);

    m_api->server->on("GET", kPath, status, body, { { "Content-Type", "application/json" } });
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("scope"), QStringLiteral("mine"));
    // waitFor runs an event loop until the coroutine is done, so the reply is complete when the
    // checks start.
    const EntryListReply reply = QCoro::waitFor(
            GroupListRequests::fetchEntries(ScreenHttpClient(), QStringLiteral("/groups"), query, QStringLiteral("tok")));

    QCOMPARE(outcomeName(reply.outcome), outcome);
    QStringList shown;
    for (const QVariantMap &group : reply.entries)
        shown.append(group.value(QStringLiteral("name")).toString());
    QCOMPARE(shown, names);
    QCOMPARE(reply.allObjects, allObjects);
    // Ties the error text to one outcome: it is filled for "failed" and empty for "listed",
    // "expired" and "wrong shape".
    QCOMPARE(reply.error.isEmpty(), outcome != QLatin1String("failed"));

    // One request, with the token and the query; a 401 is only reported.
    const QList<RecordedRequest> requests = m_api->server->requestsTo(kPath);
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.first().header("Authorization"), QByteArray("Bearer tok"));
    QCOMPARE(requests.first().query.queryItemValue(QStringLiteral("scope")), QStringLiteral("mine"));
    // Matters most for the 401 row: fetchEntries reports "expired" but must leave the token where
    // it is.
    QCOMPARE(m_api->storage->entry(QStringLiteral("auth_token")), QStringLiteral("tok"));
}

void TestGroupListRequests::ownIdIsAskedUntilKnown_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("id"); // empty: unknown

    QTest::newRow("a number") << 200 << QByteArray(R"({"id":7,"name":"Maria"})") << "7";
    QTest::newRow("a text") << 200 << QByteArray(R"({"id":"u-7"})") << "u-7";
    QTest::newRow("no id") << 200 << QByteArray(R"({"name":"Maria"})") << "";
    QTest::newRow("a null id") << 200 << QByteArray(R"({"id":null})") << "";
    // An empty text is treated like no id. Were it kept as known, the second ensure() would not
    // ask again.
    QTest::newRow("an empty id") << 200 << QByteArray(R"({"id":""})") << "";
    // The refused rows carry a usable id on purpose. The expected result is still "unknown", so
    // the id may be taken only from a successful reply.
    QTest::newRow("401") << 401 << QByteArray(R"({"id":7})") << "";
    QTest::newRow("403") << 403 << QByteArray(R"({"id":7})") << "";
    QTest::newRow("500") << 500 << QByteArray(R"({"id":7})") << "";
}

void TestGroupListRequests::ownIdIsAskedUntilKnown()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, id);

    m_api->server->on("GET", kUser, status, body, { { "Content-Type", "application/json" } });
    // OwnUserId is given a pointer to this object, so it is declared first and thereby destroyed
    // last.
    QObject screen;
    OwnUserId own(&screen);
    QCoro::waitFor(own.ensure(ScreenHttpClient(), QStringLiteral("tok")));
    QCOMPARE(own.value().value_or(QString()), id);
    // The comparison above cannot tell an unset value from a set but empty one; this one can.
    QCOMPARE(own.value().has_value(), !id.isEmpty());
    QCOMPARE(m_api->server->requestsTo(kUser).first().header("Authorization"), QByteArray("Bearer tok"));

    // A known id is kept without asking again; an unknown one is asked for again.
    QCoro::waitFor(own.ensure(ScreenHttpClient(), QStringLiteral("tok")));
    // With id 7 the second ensure() sends nothing and the total stays 1; after a reply without an
    // id it asks again and the total is 2.
    QCOMPARE(m_api->server->requestsTo(kUser).size(), id.isEmpty() ? 2 : 1);
    // The id matches as a number and as text alike. For "u-7" and for an unknown id both calls
    // must return false.
    QCOMPARE(own.isOwn(QVariant(7)), id == QLatin1String("7"));
    QCOMPARE(own.isOwn(QVariant(QStringLiteral("7"))), id == QLatin1String("7"));
    // A line without a user id is nobody's own, even while the own id is unknown too: two unknowns
    // must not count as equal.
    QVERIFY(!own.isOwn(QVariant()));
    // The session is not ended by this request.
    QCOMPARE(m_api->storage->entry(QStringLiteral("auth_token")), QStringLiteral("tok"));
}

void TestGroupListRequests::chatLinesRaiseTheCount_data()
{
    QTest::addColumn<bool>("idKnown");
    QTest::addColumn<QString>("groupId");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QList<qint64>>("counts");

    // The user ids differ in type, the number 9 and the text "7", while the own id arrives as the
    // number 7. The comparison must not depend on the type.
    const QByteArray chatOfOther = R"({"history":{"type":"chat","user_id":9}})";
    const QByteArray chatOfOwn = R"({"history":{"type":"chat","user_id":"7"}})";
    // The entries start at 1, 3 and 0. A line for group "2" raises the second, giving 1, 4, 0.
    QTest::newRow("another member's line") << true << "2" << chatOfOther << QList<qint64> { 1, 4, 0 };
    // The first and third entries share id 1. The first goes from 1 to 2 and the third stays at 0,
    // so the search stops at the first hit.
    QTest::newRow("the first of two entries with that id")
            << true << "1" << chatOfOther << QList<qint64> { 2, 3, 0 };
    QTest::newRow("a group that is not listed") << true << "8" << chatOfOther << QList<qint64> { 1, 3, 0 };
    QTest::newRow("the user's own line") << true << "2" << chatOfOwn << QList<qint64> { 1, 3, 0 };
    // Without a known id the user's own line cannot be recognised, so it is counted like anybody
    // else's: 3 becomes 4.
    QTest::newRow("the own line before the id is known") << false << "2" << chatOfOwn << QList<qint64> { 1, 4, 0 };
    QTest::newRow("no chat line") << true << "2" << QByteArray(R"({"history":{"type":"member_joined","user_id":9}})")
                                  << QList<qint64> { 1, 3, 0 };
    QTest::newRow("history is no map") << true << "2" << QByteArray(R"({"history":"chat"})")
                                       << QList<qint64> { 1, 3, 0 };
    // The type stands at the top level here, not inside "history", and is therefore ignored.
    QTest::newRow("no history") << true << "2" << QByteArray(R"({"type":"chat"})") << QList<qint64> { 1, 3, 0 };
}

void TestGroupListRequests::chatLinesRaiseTheCount()
{
    QFETCH(bool, idKnown);
    QFETCH(QString, groupId);
    QFETCH(QByteArray, payload);
    QFETCH(QList<qint64>, counts);

    QObject screen;
    OwnUserId own(&screen);
    if (idKnown) {
        m_api->server->on("GET", kUser, 200, QByteArray(R"({"id":7})"), { { "Content-Type", "application/json" } });
        QCoro::waitFor(own.ensure(ScreenHttpClient(), QStringLiteral("tok")));
        // Stops the row early if the id did not arrive; otherwise the own-line row would fail with
        // a misleading count.
        QVERIFY(own.value());
    }
    // Counts as the service sends them: a whole number, a real, none.
    QList<QVariantMap> groups { entry(R"({"id":1,"unread_chat_count":1})"),
                                entry(R"({"id":"2","unread_chat_count":3.0})"), entry(R"({"id":1})") };
    // Keeps the old values for the comparison at the end: the containers share data only until one
    // of them is written to.
    const QList<QVariantMap> before = groups;
    const bool changed = GroupListItem::countChatLine(groups, groupId, QJsonDocument::fromJson(payload).object().toVariantMap(), own);

    QList<qint64> shown;
    for (const QVariantMap &group : std::as_const(groups))
        shown.append(GroupListItem::count(group, "unread_chat_count"));
    QCOMPARE(shown, counts);
    // The returned flag must be true exactly when an entry changed, so a caller can rely on it to
    // decide whether to refresh.
    QCOMPARE(changed, groups != before);
}

void TestGroupListRequests::overlappingLoadsShowTheNewest()
{
    // An admin's list: "mine" answers at once, "all" slowly; "probe" answers
    // later still, so that its answer tells the slow one has come.
    m_api->storage->setEntry(QStringLiteral("user_role"), QStringLiteral("admin"));
    m_api->server->on("GET", kUser, 200, QByteArray(R"({"id":7})"), { { "Content-Type", "application/json" } });
    // The answer depends on the request, so a handler is registered instead of a fixed body:
    // "mine" gets one group, any other scope gets two.
    m_api->server->on("GET", kPath, [](const RecordedRequest &request) {
        const QString scope = request.query.queryItemValue(QStringLiteral("scope"));
        const QJsonArray groups { QJsonObject { { "id", 1 }, { "name", "Grup Saya" } } };
        const QJsonArray all { QJsonObject { { "id", 1 }, { "name", "Grup Saya" } },
                               QJsonObject { { "id", 2 }, { "name", "Grup Lain" } } };
        // The probe is sent after "all" and waits 1200 against 400, so once the probe is answered
        // the answer to "all" has gone out as well.
        const int delay = scope == QLatin1String("all") ? 400 : scope == QLatin1String("probe") ? 1200 : 0;
        return LoopbackReply::json(200, QJsonObject { { "data", scope == QLatin1String("mine") ? groups : all } }, {},
                                   delay);
    });
    GroupListScreenState state;
    // Reads the state anew on each call, which the QTRY macros need because they evaluate their
    // expression repeatedly.
    const auto names = [&state] {
        QStringList shown;
        for (const QVariantMap &group : state.groups())
            shown.append(group.value(QStringLiteral("name")).toString());
        return shown;
    };
    // Called by hand, since no QML engine creates the state here.
    state.componentComplete();
    QTRY_COMPARE_WITH_TIMEOUT(names(), QStringList { "Grup Saya" }, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!state.loading(), 10000);

    // "Semua Grup", then at once back to "Grup Saya": the slow answer for
    // "all" comes after the one for "mine" and is not shown.
    GroupFilterDraft draft;
    // The draft is filled from the state before the scope is changed, so that the other filters go
    // back as they were.
    state.fillDraft(&draft);
    draft.setScope(QStringLiteral("all"));
    state.applyFilters(&draft);
    // The request for "all" must have reached the server before the filter is removed. Otherwise
    // it might never be sent, and no loads would overlap.
    QTRY_COMPARE_WITH_TIMEOUT(m_api->server->requestsTo(kPath).size(), 2, 10000);
    state.removeFilter(QStringLiteral("scope"));
    QTRY_COMPARE_WITH_TIMEOUT(m_api->server->requestsTo(kPath).size(), 3, 10000);
    // Loading ends with the answer to the newest request; it does not wait for the older one still
    // under way.
    QTRY_VERIFY_WITH_TIMEOUT(!state.loading(), 10000);
    QUrlQuery probe;
    probe.addQueryItem(QStringLiteral("scope"), QStringLiteral("probe"));
    // Sent past the state, so waiting for it neither starts a load there nor changes its filters.
    const EntryListReply probed = QCoro::waitFor(
            GroupListRequests::fetchEntries(ScreenHttpClient(), QStringLiteral("/groups"), probe, QStringLiteral("tok")));
    QCOMPARE(probed.entries.size(), 2);
    QCOMPARE(state.requestScope(), QStringLiteral("mine"));
    // Had the late answer been taken over, "Grup Lain" would be listed here as well.
    QCOMPARE(names(), QStringList { "Grup Saya" });
    QVERIFY(!state.loading());
}

// The test class is declared in this .cpp, so the moc output has to be included below for its
// slots to be found.
QTEST_MAIN(TestGroupListRequests)
#include "tst_group_list_requests.moc"
