/*
 * Exercises the chat routes of groups as different users, from paging through the history to
 * searching it. Qt Test calls init and cleanup around each test function and data row, so the
 * service runs only while one of them does. call sends a raw JSON body as the user with a given
 * id, so no test signs in by password, and ids turns a JSON list into integers to compare. Tests
 * that write then read the history again, in places as another user, to see what the change did.
 * What they expect is tied to the demo groups 1, 7 and 10.
 */
#include "RouteTestClient.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

#include <memory>

namespace {

using Answer = RouteAnswer;

// Group 1: Yohanes (2) owns it, Maria (1) and Ruth (3) are members, Samuel
// (7) left it. Group 7 is archived with Maria in it. Group 10 holds the long
// demo history, with Daniel (4) as owner and Maria, Yohanes and Ruth.
enum DemoUserId { Maria = 1, Yohanes = 2, Ruth = 3, Daniel = 4, Lukas = 5, Samuel = 7 };

// Bodies are given as text, not built from objects, so a test can send ids as strings, wrong types
// or emoji just as written.
QByteArray json(const char *text)
{
    return QByteArray(text);
}

// A missing key or a value that is no array gives an empty list, and an element that is no number
// becomes 0.
QList<int> ids(const QJsonValue &value)
{
    QList<int> out;
    for (const QJsonValue &id : value.toArray())
        out.append(id.toInt());
    return out;
}

} // namespace

/// The stand-in's chat: history pages, sending with mentions and replies,
/// reactions, read marks, mention reads and search, with who may do each.
class TestChatRoutes : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void longHistoryPagesWithoutGapsOrRepeats();
    void pagesBesideALine();
    void pagesBesideALineRefuseBadIds_data();
    void pagesBesideALineRefuseBadIds();
    void whoMayWrite_data();
    void whoMayWrite();
    void sendCarriesMentionsAndReply();
    void sendRefusesBadInput_data();
    void sendRefusesBadInput();
    void reactionsToggleAndReplace();
    void readMarksAndMentionReads();
    void searchFindsTextAnyCase();

private:
    Answer call(const QByteArray &method, const QString &path, int userId, const QByteArray &body = {});

    RouteTestClient m_routes;
};

void TestChatRoutes::init()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    m_routes.start();
}

void TestChatRoutes::cleanup()
{
    m_routes.stop();
}

Answer TestChatRoutes::call(const QByteArray &method, const QString &path, int userId, const QByteArray &body)
{
    RouteRequest request;
    request.body = body;
    // Takes a user id where a login would need phone and password, so a test can act as anyone in
    // the enum.
    request.authorization = m_routes.sessionOf(userId);
    return m_routes.send(method, path, request);
}

void TestChatRoutes::longHistoryPagesWithoutGapsOrRepeats()
{
    const Answer first = call("GET", QStringLiteral("/groups/10/histories"), Maria);
    QCOMPARE(first.status, 200);
    const int lastPage = first.body.value("last_page").toInt();
    QVERIFY2(lastPage >= 15, "the long demo history spans many pages");
    QCOMPARE(first.body.value("unread_chat_count").toInt(), 150);

    QList<int> all;
    QSet<int> mentioned;
    for (int page = 1; page <= lastPage; ++page) {
        const Answer answer = call("GET", QStringLiteral("/groups/10/histories?page=%1").arg(page), Maria);
        QCOMPARE(answer.body.value("current_page").toInt(), page);
        for (const QJsonValue &line : answer.body.value("data").toArray()) {
            all.append(line.toObject().value("id").toInt());
            for (const QJsonValue &mention : line.toObject().value("mentions").toArray())
                mentioned.insert(mention.toObject().value("user_id").toInt());
        }
    }
    // The count and the strict order below work together: a repeated line would break the falling
    // ids, and a skipped one would leave the list shorter than the total.
    QCOMPARE(all.size(), first.body.value("total").toInt());
    for (int i = 1; i < all.size(); ++i)
        QVERIFY2(all.at(i) < all.at(i - 1), "newest first, no line twice");
    // Every member of the group is mentioned somewhere.
    QCOMPARE(mentioned, (QSet<int> { Daniel, Maria, Yohanes, Ruth }));
}

// Takes the history read by page number as the reference and compares walks by before_id and
// after_id with it.
void TestChatRoutes::pagesBesideALine()
{
    const auto lineIds = [](const Answer &answer) {
        QList<int> out;
        for (const QJsonValue &line : answer.body.value("data").toArray())
            out.append(line.toObject().value("id").toInt());
        return out;
    };
    // The whole history by page number, newest first.
    QList<int> byPage;
    const int lastPage = call("GET", QStringLiteral("/groups/10/histories"), Maria).body.value("last_page").toInt();
    for (int page = 1; page <= lastPage; ++page)
        byPage.append(lineIds(call("GET", QStringLiteral("/groups/10/histories?page=%1").arg(page), Maria)));
    QCOMPARE(byPage.size(), 400);

    // Walking back from just above the newest line gives the same lines.
    QList<int> backwards;
    // before_id leaves out the line it names, so the walk starts one above: with 400 as the newest
    // id, 401 brings it in.
    int before = byPage.first() + 1;
    for (bool more = true; more;) {
        const Answer answer = call("GET", QStringLiteral("/groups/10/histories?before_id=%1").arg(before), Maria);
        QCOMPARE(answer.status, 200);
        const QList<int> page = lineIds(answer);
        QVERIFY(page.size() <= 20);
        QCOMPARE(answer.body.value("unread_chat_count").toInt(), 150);
        backwards.append(page);
        more = answer.body.value("has_more").toBool();
        // An empty page cannot move the walk on, so if it also claimed more lines, the same
        // request would repeat forever.
        QVERIFY2(!page.isEmpty() || !more, "a page with more beyond it holds lines");
        if (!page.isEmpty())
            before = page.last();
    }
    QCOMPARE(backwards, byPage);

    // Forward from the oldest line: each page newest first, the pages climbing.
    QList<int> forwards;
    int after = byPage.last();
    for (bool more = true; more;) {
        const Answer answer = call("GET", QStringLiteral("/groups/10/histories?after_id=%1").arg(after), Maria);
        QCOMPARE(answer.status, 200);
        const QList<int> page = lineIds(answer);
        // Each page is newer than those before it, so it goes in front. If the ids ran 1, 2, 3 and
        // so on, after_id=1 would give 21 to 2, then after_id=21 would give 41 to 22, and joined
        // they run 41 to 2.
        forwards = page + forwards;
        more = answer.body.value("has_more").toBool();
        if (!page.isEmpty())
            after = page.first();
    }
    // The oldest line is the starting point and is itself left out, so 399 of the 400 lines come
    // back.
    QCOMPARE(forwards, byPage.mid(0, byPage.size() - 1));

    // The page just newer than a line holds the twenty lines above it.
    const int middle = byPage.at(100);
    // The list runs newest first, so positions 80 to 99 are the twenty lines just above position
    // 100, not the twenty newest of the group. before_id gives positions 101 to 120, and the line
    // itself is in neither page.
    QCOMPARE(lineIds(call("GET", QStringLiteral("/groups/10/histories?after_id=%1").arg(middle), Maria)), byPage.mid(80, 20));
    QCOMPARE(lineIds(call("GET", QStringLiteral("/groups/10/histories?before_id=%1").arg(middle), Maria)), byPage.mid(101, 20));
    // Only the group's people read it.
    QCOMPARE(call("GET", QStringLiteral("/groups/10/histories?before_id=%1").arg(middle), Lukas).status, 403);
}

void TestChatRoutes::pagesBesideALineRefuseBadIds_data()
{
    QTest::addColumn<QString>("query");

    QTest::newRow("both sides") << "before_id=50&after_id=10";
    QTest::newRow("zero") << "before_id=0";
    QTest::newRow("not a number") << "after_id=lima";
    // A parameter that is there but empty is an error; it is not treated as left out.
    QTest::newRow("empty") << "before_id=";
}

void TestChatRoutes::pagesBesideALineRefuseBadIds()
{
    QFETCH(QString, query);
    QCOMPARE(call("GET", QStringLiteral("/groups/10/histories?") + query, Maria).status, 422);
}

void TestChatRoutes::whoMayWrite_data()
{
    QTest::addColumn<int>("user");
    QTest::addColumn<QString>("group");
    QTest::addColumn<int>("status");

    // The casts are needed because a cell must have exactly the type of its column, and the enum
    // is a type of its own.
    QTest::newRow("member") << int(Maria) << "1" << 201;
    QTest::newRow("owner") << int(Yohanes) << "1" << 201;
    QTest::newRow("outsider") << int(Lukas) << "1" << 403;
    QTest::newRow("member who left") << int(Samuel) << "1" << 403;
    QTest::newRow("archived group") << int(Maria) << "7" << 403;
    QTest::newRow("no such group") << int(Maria) << "999" << 404;
}

void TestChatRoutes::whoMayWrite()
{
    QFETCH(int, user);
    QFETCH(QString, group);
    QFETCH(int, status);

    const Answer sent = call("POST", "/groups/" + group + "/histories/chat", user, json(R"({"content": "Halo"})"));
    QCOMPARE(sent.status, status);
    // Reacting follows the same rule; a refused writer changes nothing.
    const Answer page = call("GET", "/groups/" + group + "/histories", Maria);
    // Without a readable history there is no line to react to, so the row ends with the send
    // check.
    if (page.status != 200)
        return;
    const int lineId = page.body.value("data").toArray().first().toObject().value("id").toInt();
    const Answer reacted = call("POST", QStringLiteral("/groups/%1/histories/%2/reactions").arg(group).arg(lineId), user,
                                json(R"({"emoji": "👍"})"));
    // Creating a line answers 201 and a reaction 200, so success is translated; a refusal has the
    // same code for both, 403 staying 403.
    QCOMPARE(reacted.status, status == 201 ? 200 : status);
}

void TestChatRoutes::sendCarriesMentionsAndReply()
{
    const Answer page = call("GET", QStringLiteral("/groups/1/histories"), Maria);
    const QJsonObject quoted = page.body.value("data").toArray().at(1).toObject();
    // A non-member (Lukas), the sender herself and a repeat are dropped from the mentions.
    const QByteArray body = QStringLiteral(R"({"content": "hai @Ruth @Yohanes", "mention_user_ids": ["3", 2, "3", "5", "1"],
                                             "reply_to_id": %1})")
                                    .arg(quoted.value("id").toInt())
                                    .toUtf8();
    const Answer sent = call("POST", QStringLiteral("/groups/1/histories/chat"), Maria, body);
    QCOMPARE(sent.status, 201);
    const QJsonObject line = sent.data();
    QCOMPARE(line.value("content").toString(), QStringLiteral("hai @Ruth @Yohanes"));
    QCOMPARE(line.value("user_id").toInt(), int(Maria));
    QList<int> mentioned;
    for (const QJsonValue &mention : line.value("mentions").toArray())
        mentioned.append(mention.toObject().value("user_id").toInt());
    // Sent were "3", 2, "3", "5" and "1". The second "3" is a repeat, 5 is outside the group and 1
    // is the sender, which leaves 3 and 2 in the order they came. Ids count the same as text or as
    // numbers.
    QCOMPARE(mentioned, (QList<int> { Ruth, Yohanes }));
    QCOMPARE(line.value("reply_to").toObject().value("id").toInt(), quoted.value("id").toInt());
    QCOMPARE(line.value("reply_to").toObject().value("content").toString(), quoted.value("content").toString());

    // The new line heads the page, and is an unread mention for Ruth but not for Maria.
    const Answer ruth = call("GET", QStringLiteral("/groups/1/histories"), Ruth);
    QCOMPARE(ruth.body.value("data").toArray().first().toObject().value("id").toInt(), line.value("id").toInt());
    QVERIFY(ids(ruth.body.value("unread_mention_history_ids")).contains(line.value("id").toInt()));
    const Answer maria = call("GET", QStringLiteral("/groups/1/histories"), Maria);
    QVERIFY(!ids(maria.body.value("mention_history_ids")).contains(line.value("id").toInt()));
}

void TestChatRoutes::sendRefusesBadInput_data()
{
    QTest::addColumn<QByteArray>("body");

    QTest::newRow("blank") << json(R"({"content": "   "})");
    QTest::newRow("missing") << json(R"({})");
    // The two raw strings hold {"content": " and "}, so the 2001 letters end up as one quoted
    // text.
    QTest::newRow("too long") << QByteArray(R"({"content": ")" + QByteArray(2001, 'a') + R"("})");
    QTest::newRow("mentions not a list") << json(R"({"content": "x", "mention_user_ids": "3"})");
    QTest::newRow("mention not an id") << json(R"({"content": "x", "mention_user_ids": ["tiga"]})");
    QTest::newRow("reply to a line elsewhere") << json(R"({"content": "x", "reply_to_id": 999999})");
}

void TestChatRoutes::sendRefusesBadInput()
{
    QFETCH(QByteArray, body);
    // Taken before the request and compared at the end, so a refusal that still stored a line
    // would be noticed.
    const int total = call("GET", QStringLiteral("/groups/1/histories"), Maria).body.value("total").toInt();
    const Answer sent = call("POST", QStringLiteral("/groups/1/histories/chat"), Maria, body);
    QCOMPARE(sent.status, 422);
    // The text may stand at the top level or under meta; either place will do, as long as it is
    // not empty.
    QVERIFY(!sent.body.value("message").toString().isEmpty()
            || !sent.body.value("meta").toObject().value("message").toString().isEmpty());
    QCOMPARE(call("GET", QStringLiteral("/groups/1/histories"), Maria).body.value("total").toInt(), total);
}

void TestChatRoutes::reactionsToggleAndReplace()
{
    const int lineId = call("GET", QStringLiteral("/groups/1/histories"), Maria)
                               .body.value("data").toArray().first().toObject().value("id").toInt();
    const QString path = QStringLiteral("/groups/1/histories/%1/reactions").arg(lineId);
    // Turns each reaction into first name and emoji, such as Maria:👍, so that who and what can be
    // checked in one search.
    const auto emojis = [](const Answer &answer) {
        QStringList out;
        for (const QJsonValue &reaction : answer.body.value("data").toArray())
            out.append(reaction.toObject().value("user").toObject().value("name").toString().section(' ', 0, 0) + ":"
                       + reaction.toObject().value("emoji").toString());
        return out;
    };
    // The count includes this first reaction, so the second user's must add exactly one. That
    // needs a line neither user has reacted to, since a repeat removes a reaction and another
    // emoji replaces it.
    const int before = int(call("POST", path, Ruth, json(R"({"emoji": "😂"})")).body.value("data").toArray().size());
    const QStringList afterRuth = emojis(call("POST", path, Maria, json(R"({"emoji": "👍"})")));
    QCOMPARE(afterRuth.size(), before + 1);
    QVERIFY(afterRuth.contains("Maria:👍") && afterRuth.contains("Ruth:😂"));
    // Another emoji replaces the user's own; the same one again takes it back.
    QStringList list = emojis(call("POST", path, Maria, json(R"({"emoji": "🙏"})")));
    QVERIFY(list.contains("Maria:🙏") && !list.contains("Maria:👍"));
    list = emojis(call("POST", path, Maria, json(R"({"emoji": "🙏"})")));
    // Searching for the name with its colon covers any emoji, so the reaction has to be gone, not
    // just changed.
    QVERIFY(!list.join(',').contains("Maria:"));
    QCOMPARE(call("POST", path, Maria, json(R"({"emoji": ""})")).status, 422);
    QCOMPARE(call("POST", QStringLiteral("/groups/1/histories/999999/reactions"), Maria, json(R"({"emoji": "👍"})")).status, 404);
}

void TestChatRoutes::readMarksAndMentionReads()
{
    const Answer page = call("GET", QStringLiteral("/groups/10/histories"), Maria);
    const int unread = page.body.value("unread_chat_count").toInt();
    const int newest = page.body.value("data").toArray().first().toObject().value("id").toInt();
    const int lastRead = page.body.value("last_read_history_id").toInt();

    // A mark never moves back and never past the newest line.
    Answer mark = call("POST", QStringLiteral("/groups/10/histories/mark-read"), Maria,
                       QStringLiteral(R"({"last_history_id": %1})").arg(lastRead - 5).toUtf8());
    QCOMPARE(mark.status, 200);
    QCOMPARE(mark.body.value("last_read_history_id").toInt(), lastRead);
    QCOMPARE(mark.body.value("unread_chat_count").toInt(), unread);
    mark = call("POST", QStringLiteral("/groups/10/histories/mark-read"), Maria,
                QStringLiteral(R"({"last_history_id": %1})").arg(newest + 100).toUtf8());
    // The mark sent was 100 past the newest line and is cut back to that line, which leaves
    // nothing unread. Kept as sent, it would make later lines count as read before they were
    // written.
    QCOMPARE(mark.body.value("last_read_history_id").toInt(), newest);
    QCOMPARE(mark.body.value("unread_chat_count").toInt(), 0);
    QCOMPARE(call("POST", QStringLiteral("/groups/10/histories/mark-read"), Maria, json(R"({"last_history_id": "x"})")).status, 422);

    // Reading the whole chat leaves mentions unread until they are read as mentions.
    const QList<int> unreadMentions = ids(call("GET", QStringLiteral("/groups/10/histories"), Maria)
                                                  .body.value("unread_mention_history_ids"));
    QVERIFY(unreadMentions.size() >= 2);
    const Answer read = call("POST", QStringLiteral("/groups/10/histories/mentions/read"), Maria,
                             QStringLiteral(R"({"history_ids": [%1]})").arg(unreadMentions.first()).toUtf8());
    QCOMPARE(read.status, 200);
    const QList<int> left = ids(call("GET", QStringLiteral("/groups/10/histories"), Maria)
                                        .body.value("unread_mention_history_ids"));
    QCOMPARE(left, unreadMentions.mid(1));
    // Even an empty list is refused to someone outside the group, so membership counts though
    // there is nothing to mark.
    QCOMPARE(call("POST", QStringLiteral("/groups/10/histories/mentions/read"), Lukas, json(R"({"history_ids": []})")).status, 403);
}

void TestChatRoutes::searchFindsTextAnyCase()
{
    const Answer sent = call("POST", QStringLiteral("/groups/1/histories/chat"), Ruth, json(R"({"content": "Renungan ZAKHEUS hari ini"})"));
    const int id = sent.data().value("id").toInt();
    const Answer found = call("GET", QStringLiteral("/groups/1/histories/search?q=zakheus"), Maria);
    QCOMPARE(found.status, 200);
    // Written in capitals and searched in small letters. The list has to hold this one id, so no
    // demo line of the group may contain the word.
    QCOMPARE(ids(found.body.value("history_ids")), (QList<int> { id }));
    // Many hits come newest first.
    const QList<int> many = ids(call("GET", QStringLiteral("/groups/10/histories/search?q=semangat"), Maria)
                                        .body.value("history_ids"));
    QVERIFY(many.size() > 3);
    // Read backwards, a newest-first list must rise: 9, 7, 4 becomes 4, 7, 9.
    QVERIFY(std::is_sorted(many.crbegin(), many.crend()));
    QCOMPARE(call("GET", QStringLiteral("/groups/1/histories/search?q=zakheus"), Lukas).status, 403);
}

QTEST_GUILESS_MAIN(TestChatRoutes)
#include "tst_chat_routes.moc"
