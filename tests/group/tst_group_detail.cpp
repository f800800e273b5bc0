/*
 * Runs a GroupDetailScreenState without any user interface and checks the HTTP requests it sends,
 * the values it exposes and the pages it asks for. Around each test, init() fixes the clock,
 * starts a scripted server and records snack bar texts, and cleanup() takes this down in reverse
 * dependency order. Most tests call scriptAll() to register the fixture replies, change a route if
 * they need a failure, and then call open(), which waits until loading ends. From there they feed
 * in live events or openings and compare counts traced from the fixture. The last test swaps the
 * scripted replies for a DevServer with its demo data and the real clock.
 */
#include "InMemorySecureStorage.h"
#include "ScriptedApiScope.h"

#include "DevServer.h"
#include "core/config/AppEnv.h"
#include "core/services/AppNavigator.h"
#include "core/services/SessionManager.h"
#include "core/utils/AppScope.h"
#include "core/utils/Clock.h"
#include "core/widgets/SnackBarHost.h"
#include "features/group/presentation/GroupDetailScreenState.h"

#include <Engine.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Upper limit for the polling checks, which go on as soon as their condition holds, so a large
// value costs time only when a test fails.
constexpr int kWaitMs = 15000;
// Written without the "/api/v1" prefix, which the API base URL carries; the tests add it when they
// register or look up a route on the server.
const QString kGroup = QStringLiteral("/groups/5");
const QString kHistories = QStringLiteral("/groups/5/histories");

// The parse error is not looked at: malformed text, or a root that is not an object, yields an
// empty object.
QJsonObject object(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}

/// Group 5 started on Sunday 7 June 2026; the clock says Wednesday 10 June, day 4.
const char *kGroupReply = R"({"meta": {"status": 200}, "data": {
    "id": 5, "name": "Grup <b>Matius</b>", "start_date": "2026-06-07", "is_owner": false,
    "has_left": false, "is_archived": false, "moderators": [],
    "members": [{"user_id": 7, "name": "Ani", "status": "active"}]}})";

const char *kHistoryReply = R"({
    "data": [
        {"id": 31, "type": "chat", "user_id": 8, "user": {"id": 8, "name": "Budi", "profile_picture": "b.png"}, "content": "Halo"},
        {"id": 30, "type": "attendance", "user_id": 7, "user": {"id": 7, "name": "Ani"}, "content": "SELESAI"}
    ],
    "unread_chat_count": 1, "last_read_history_id": 30, "current_page": 1, "last_page": 3,
    "mention_history_ids": ["12", 5, "x"], "unread_mention_history_ids": [5]})";

/// The readings of the fixture: introductions three days and one day before
/// the start, days 1 and 2, day 4 in three parts, and day 5 (not due yet).
const char *kReadingsReply = R"({
    "kata_pengantars": [
        {"id": 1, "title": "Pengantar", "days_before": 3, "opened_at": "2026-06-04T08:00:00", "attended_at": "2026-06-04T08:10:00"},
        {"id": 2, "title": " ", "icon": "✨", "days_before": 1}
    ],
    "data": [
        {"id": 101, "day": 1, "menu_text": "Matius 5:1-12", "opened_at": "2026-06-07T07:00:00", "attended_at": "2026-06-07T07:20:00"},
        {"id": 102, "day": 2, "menu_text": "Matius 5:13-16", "opened_at": "2026-06-08T07:00:00"},
        {"id": 141, "day": 4, "menu_text": "Mazmur 1"},
        {"id": 142, "day": 4, "menu_text": "", "has_prologue": true},
        {"id": 143, "day": 4, "menu_text": "  Amsal 1:1-7  "},
        {"id": 105, "day": 5, "menu_text": "Matius 6:5-15"}
    ],
    "pending_before": {"daily:141": [{"type": "kata_pengantar", "id": 2, "has_opened": false},
                                     {"type": "daily", "id": 102, "has_opened": true}]}})";

/// The root's page stack as the navigator sees it: each pushed page is an
/// object holding its properties; popping removes the top one.
class PageStack : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QObject *currentItem READ currentItem)
public:
    // Stands in for the view the navigator drives. A push stores the properties and adds a blank
    // QObject as the page; the page name is ignored.
    explicit PageStack(AppNavigator *navigator)
    {
        connect(navigator, &AppNavigator::pushRequested, this, [this](const QString &, const QVariantMap &properties) {
            pushed.append(properties);
            m_pages.append(new QObject(this));
        });
        // The page is deleted at once, not through deleteLater(), so it is gone by the time this
        // handler returns. The check is needed because takeLast() must not be called on an empty
        // list.
        connect(navigator, &AppNavigator::popRequested, this, [this] {
            if (!m_pages.isEmpty())
                delete m_pages.takeLast();
        });
        navigator->attach(this);
    }

    QObject *currentItem() const { return m_pages.isEmpty() ? nullptr : m_pages.last(); }

    // A log of the pushes so far, oldest first. Pops leave it alone, so its size counts pushes and
    // not the depth of the stack.
    QList<QVariantMap> pushed;

private:
    // Pages still open, topmost last. They are children of the stack and go with it if a test ends
    // without popping them.
    QList<QObject *> m_pages;
};

// Keeps the order of arrival, so comparing the result checks both which requests were made and
// their sequence. Query strings are not part of it.
QStringList paths(const QList<RecordedRequest> &requests)
{
    QStringList out;
    for (const RecordedRequest &request : requests)
        out.append(request.path);
    return out;
}

} // namespace

/// A group's detail state: the loading sequence and its failures, the
/// readings page, live lines and reactions, and opening a reading.
class TestGroupDetail : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void loadsInOrderWithOneToken();
    void unauthorizedGroupEndsTheSessionOnce();
    void failedRequestsLeaveTheRest_data();
    void failedRequestsLeaveTheRest();
    void liveLinesAndReactions();
    void openingAReading();
    void againstTheStandIn_data();
    void againstTheStandIn();

private:
    void scriptAll();
    void open();

    QTemporaryDir m_preferences;
    std::unique_ptr<ScriptedApiScope> m_api;
    std::unique_ptr<QObject> m_snackView;
    std::unique_ptr<GroupDetailScreenState> m_state;
    // Snack bar texts shown since init(), in order; empty means the user was told nothing.
    QStringList m_messages;
};

void TestGroupDetail::initTestCase()
{
    // Points QSettings at the temporary directory so that a run neither reads nor changes the
    // preferences of whoever starts it. The path applies to QSettings objects created afterwards,
    // so it is set before the first test.
    QCoreApplication::setOrganizationName(QStringLiteral("OrveliaTests"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_preferences.path());
}

void TestGroupDetail::init()
{
    // Any warning logged during a test fails it, so inputs that are meant to be ignored must also
    // be ignored silently. Qt drops the pattern after each test function, which is why it is set
    // here and not in initTestCase().
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    m_messages.clear();
    // The labels, the due readings and the overdue flags asserted below depend on this instant;
    // moving it changes the expected values.
    Clock::setSourceForTesting([] { return QDateTime(QDate(2026, 6, 10), QTime(9, 0)); });
    // Has to come before the environment is loaded, because the base URL contains the address of
    // this scope's server.
    m_api = std::make_unique<ScriptedApiScope>();
    // No realtime server listens on port 9: subscriptions fail at once.
    AppEnv::loadFromText(QStringLiteral("API_BASE_URL=%1/api/v1\nREVERB_HOST=127.0.0.1\nREVERB_PORT=9\n")
                                 .arg(m_api->server->baseUrl().toString()));
    m_snackView = std::make_unique<QObject>();
    SnackBarHost *host = m_api->scope->get<SnackBarHost>();
    host->attachView(m_snackView.get());
    // The showing() check keeps a change that leaves no snack bar on display out of the recorded
    // messages.
    connect(host, &SnackBarHost::currentChanged, this, [this, host] {
        if (host->showing())
            m_messages.append(host->text());
    });
}

void TestGroupDetail::cleanup()
{
    // The state goes first, while the scope it works with still exists. Sending the DeferredDelete
    // events then destroys objects waiting on deleteLater() now, instead of during the next test.
    m_state.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_snackView.reset();
    m_api.reset();
    // An empty source returns to the real time; againstTheStandIn() uses the same call in the
    // middle of a test.
    Clock::setSourceForTesting({});
}

// Registers a successful reply for the four loading requests and the two logout calls. A test that
// wants a failure calls on() again for the same route afterwards, and its reply takes the place of
// this one.
void TestGroupDetail::scriptAll()
{
    LoopbackServer &server = *m_api->server;
    server.on("GET", QStringLiteral("/api/v1/user"), 200, object(R"({"id": 7, "name": "Ani"})"));
    server.on("GET", QStringLiteral("/api/v1") + kGroup, 200, object(kGroupReply));
    server.on("GET", QStringLiteral("/api/v1") + kHistories, 200, object(kHistoryReply));
    server.on("GET", QStringLiteral("/api/v1/readings"), 200, object(kReadingsReply));
    server.on("POST", QStringLiteral("/api/v1/devices/logout"), 200, object(R"({"meta": {"status": 200}})"));
    server.on("POST", QStringLiteral("/api/v1/auth/logout"), 200, object(R"({"meta": {"status": 200}})"));
}

// Follows the order QML uses: properties first, then componentComplete(), which starts the load.
// loading() must be true as soon as that call returns, otherwise the wait below would pass before
// anything was fetched.
void TestGroupDetail::open()
{
    m_state = std::make_unique<GroupDetailScreenState>();
    m_state->setGroupId(QStringLiteral("5"));
    m_state->componentComplete();
    QVERIFY(m_state->loading());
    QTRY_VERIFY_WITH_TIMEOUT(!m_state->loading(), kWaitMs);
}

void TestGroupDetail::loadsInOrderWithOneToken()
{
    scriptAll();
    // The token changes while the screen loads: every request keeps the one read first.
    connect(m_api->server.get(), &LoopbackServer::requestReceived, this, [this](const RecordedRequest &request) {
        // Of the four loading paths only the first ends in "/user", so the stored token changes
        // once, before the group, histories and readings requests go out.
        if (request.path.endsWith(QLatin1String("/user")))
            m_api->storage->setEntry(QStringLiteral("auth_token"), QStringLiteral("other"));
    });
    open();

    const QList<RecordedRequest> requests = m_api->server->requests();
    QCOMPARE(paths(requests), (QStringList { "/api/v1/user", "/api/v1" + kGroup, "/api/v1" + kHistories, "/api/v1/readings" }));
    for (const RecordedRequest &request : requests)
        QCOMPARE(request.header("authorization"), QByteArray("Bearer tok"));
    // The path comparison above does not cover the query, so the group the readings belong to is
    // checked separately.
    QCOMPARE(requests.last().query.queryItemValue(QStringLiteral("group_id")), QStringLiteral("5"));

    // The server sends the id as the number 7, while the state exposes it as text.
    QCOMPARE(m_state->myUserId(), std::optional<QString>(QStringLiteral("7")));
    QCOMPARE(m_state->title(), QStringLiteral("Grup <b>Matius</b>"));
    // The start date counts as day 1: 10 June is three days after 7 June, so this is day 4.
    QCOMPARE(m_state->dayLabel(), QStringLiteral("Hari ke-4"));
    QCOMPARE(m_state->bottomArea(), QStringLiteral("composer"));

    // The newest history page with its counts; absent keys take their defaults.
    QCOMPARE(m_state->histories().size(), 2);
    QCOMPARE(m_state->histories().first().value("user_name").toString(), QStringLiteral("Budi"));
    QCOMPARE(m_state->unreadChatCount(), 1);
    QCOMPARE(m_state->unreadDividerAnchorId(), std::optional<qint64>(30));
    QCOMPARE(m_state->lastPage(), 3);
    QCOMPARE(m_state->totalHistories(), 2);
    // Sent as "12", 5, "x": the numeric string is converted, the text is dropped and the result is
    // in ascending order.
    QCOMPARE(m_state->mentionHistoryIds(), (QList<qint64> { 5, 12 }));
    QCOMPARE(m_state->unreadMentionIds(), (QSet<qint64> { 5 }));

    // The readings page: unattended readings by day, then attended ones latest first.
    const QVariantList cards = m_state->readingCards();
    QStringList labels;
    QStringList texts;
    QList<bool> badges;
    QList<bool> attended;
    for (const QVariant &card : cards) {
        labels.append(card.toMap().value("label").toString());
        texts.append(card.toMap().value("text").toString());
        badges.append(card.toMap().value("isNew").toBool());
        attended.append(card.toMap().value("attended").toBool());
    }
    // The second introduction and days 2 and 4 are unattended. Day 1, attended on 7 June, comes
    // before the first introduction, attended on 4 June. Day 5 gets no card because the clock
    // stands at day 4.
    QCOMPARE(labels, (QStringList { "Kata Pengantar", "Hari ke-2 : Senin, 8 Juni 2026", "Hari ke-4 : Rabu, 10 Juni 2026",
                                    "Hari ke-1 : Minggu, 7 Juni 2026", "Kata Pengantar" }));
    // The blank title of the second introduction falls back to the general name. Day 4 is one card
    // for three parts: the empty text is skipped, the third is trimmed, and the rest are joined by
    // a line break.
    QCOMPARE(texts, (QStringList { "Kata Pengantar", "Matius 5:13-16", "Mazmur 1\nAmsal 1:1-7", "Matius 5:1-12", "Pengantar" }));
    // The badge marks readings not opened yet. Day 2 has been opened but not attended, so it has
    // none.
    QCOMPARE(badges, (QList<bool> { true, false, true, false, false }));
    QCOMPARE(attended, (QList<bool> { false, false, false, true, true }));
    QCOMPARE(cards.at(0).toMap().value("emoji").toString(), QStringLiteral("✨"));
    // One part with a prologue, 142, is enough to set this for the whole day.
    QCOMPARE(cards.at(2).toMap().value("hasPrologue").toBool(), true);
    // The second introduction and day 4, counted as a single entry. Day 5 is unopened too but not
    // due, so it does not count.
    QCOMPARE(m_state->unopenedReadingsCount(), 2);
}

void TestGroupDetail::unauthorizedGroupEndsTheSessionOnce()
{
    scriptAll();
    m_api->server->on("GET", QStringLiteral("/api/v1") + kGroup, 401, object(R"({"message": "Unauthenticated."})"));
    open();
    // Loading can end while the logout is still under way, so the requests are counted only after
    // the session manager has finished.
    QTRY_VERIFY_WITH_TIMEOUT(!SessionManager::instance()->isBusy(), kWaitMs);

    QCOMPARE(m_api->server->requestsTo(QStringLiteral("/api/v1") + kHistories).size(), 0);
    QCOMPARE(m_api->server->requestsTo(QStringLiteral("/api/v1/readings")).size(), 0);
    // The 401 must stop the sequence after the group request and lead to a single logout, with the
    // stored token removed and the title back at its default.
    QCOMPARE(m_api->server->requestsTo(QStringLiteral("/api/v1/auth/logout")).size(), 1);
    QVERIFY(!m_api->storage->contains(QStringLiteral("auth_token")));
    QCOMPARE(m_state->title(), QStringLiteral("Grup"));
    QVERIFY(!m_state->realtimeSubscribed());
}

// Status 500 is reported to the user, while 403 and 404 leave their part empty without a message.
// In each row the other list still loads.
void TestGroupDetail::failedRequestsLeaveTheRest_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("historiesShown");
    QTest::addColumn<bool>("readingsShown");
    QTest::addColumn<bool>("message");

    QTest::newRow("500 on the histories") << kHistories << 500 << false << true << true;
    QTest::newRow("403 on the histories") << kHistories << 403 << false << true << false;
    QTest::newRow("500 on the readings") << QStringLiteral("/readings") << 500 << true << false << true;
    QTest::newRow("404 on the readings") << QStringLiteral("/readings") << 404 << true << false << false;
}

void TestGroupDetail::failedRequestsLeaveTheRest()
{
    QFETCH(QString, path);
    QFETCH(int, status);
    QFETCH(bool, historiesShown);
    QFETCH(bool, readingsShown);
    QFETCH(bool, message);

    scriptAll();
    m_api->server->on("GET", QStringLiteral("/api/v1") + path, status, object(R"({"message": "gagal"})"));
    open();

    // All four requests go out even when the third fails, and a failed one is not repeated.
    QCOMPARE(m_api->server->requests().size(), 4);
    QCOMPARE(m_state->title(), QStringLiteral("Grup <b>Matius</b>"));
    QCOMPARE(m_state->histories().isEmpty(), !historiesShown);
    QCOMPARE(m_state->readingCards().isEmpty(), !readingsShown);
    QCOMPARE(m_messages.size(), message ? 1 : 0);
    if (message)
        QVERIFY2(m_messages.first().startsWith(QStringLiteral("Error: ")), qPrintable(m_messages.first()));
}

void TestGroupDetail::liveLinesAndReactions()
{
    scriptAll();
    open();
    // Builds a live event around one history line. The user id is sent as text here, whereas the
    // loaded page has it as a number, so comparisons with the current user must accept both forms.
    const auto line = [](int id, int userId, const char *type, const QJsonArray &mentions = {}) {
        return QVariantMap { { QStringLiteral("history"),
                               QJsonObject { { "id", id }, { "type", type }, { "user_id", QString::number(userId) },
                                             { "user", QJsonObject { { "name", "Budi" } } }, { "content", "Amin" },
                                             { "mentions", mentions } }
                                       .toVariantMap() } };
    };

    // On the readings page: someone else's chat line raises the count once;
    // a line already loaded, the user's own line and a system line do not.
    m_state->handleActivityEvent(line(40, 8, "chat"));
    m_state->handleActivityEvent(line(40, 8, "chat"));
    m_state->handleActivityEvent(line(31, 8, "chat"));
    m_state->handleActivityEvent(line(41, 7, "chat"));
    m_state->handleActivityEvent(line(42, 8, "attendance"));
    // A history that is not a map is dropped without adding a line.
    m_state->handleActivityEvent({ { QStringLiteral("history"), QStringLiteral("x") } });
    QCOMPARE(m_state->histories().size(), 5);
    QCOMPARE(m_state->histories().first().value("id").toInt(), 42);
    QCOMPARE(m_state->histories().at(2).value("user_name").toString(), QStringLiteral("Budi"));
    QCOMPARE(m_state->unreadChatCount(), 2);

    // Mentions of the user by others count; the user's own mention of themself does not.
    const QJsonArray mentionsMe { QJsonObject { { "user_id", 7 } } };
    m_state->handleActivityEvent(line(44, 8, "chat", mentionsMe));
    m_state->handleActivityEvent(line(45, 7, "chat", mentionsMe));
    QCOMPARE(m_state->mentionHistoryIds(), (QList<qint64> { 5, 12, 44 }));
    QVERIFY(m_state->unreadMentionIds().contains(44) && !m_state->unreadMentionIds().contains(45));
    QCOMPARE(m_state->unreadChatCount(), 3);

    // On the chat page the count stays; a line the user sent is added once,
    // whether its live echo or the reply to the send comes first.
    m_state->onPageChanged(2999);
    QVERIFY(m_state->chatActive());
    QCOMPARE(m_state->currentTab(), 1);
    m_state->handleActivityEvent(line(46, 8, "chat"));
    QCOMPARE(m_state->unreadChatCount(), 3);
    // addOwnLine() returns whether it added the line. For 47 the reply comes first and the echo is
    // ignored; for 48 the echo comes first and the reply returns false.
    QVERIFY(m_state->addOwnLine(line(47, 7, "chat").value("history").toMap()));
    m_state->handleActivityEvent(line(47, 7, "chat"));
    m_state->handleActivityEvent(line(48, 7, "chat"));
    QVERIFY(!m_state->addOwnLine(line(48, 7, "chat").value("history").toMap()));
    // The five lines from before, then 44 and 45, then 46, 47 and 48 once each.
    QCOMPARE(m_state->histories().size(), 10);
    m_state->onPageChanged(3000);
    QVERIFY(!m_state->chatActive());
    m_state->handleActivityEvent(line(49, 8, "chat"));
    QCOMPARE(m_state->unreadChatCount(), 4);

    // Reactions replace the line's list; an event without them empties it.
    const QVariantList praying { QVariantMap { { "emoji", "🙏" }, { "user", QVariantMap { { "name", "Ani" } } } } };
    m_state->handleReactionEvent({ { "history_id", 31 }, { "reactions", praying } });
    m_state->handleReactionEvent({ { "history_id", 999 }, { "reactions", praying } });
    m_state->handleReactionEvent({ { "reactions", praying } });
    // Returns a marker when the line is absent, so that a lost line cannot be mistaken for one
    // with an empty reaction list.
    const auto reactionsOf = [this](int id) {
        for (const QVariantMap &item : m_state->histories()) {
            if (item.value("id").toInt() == id)
                return item.value("reactions").toList();
        }
        return QVariantList { QStringLiteral("missing") };
    };
    QCOMPARE(reactionsOf(31), praying);
    m_state->handleReactionEvent({ { "history_id", "31" } });
    QCOMPARE(reactionsOf(31), QVariantList());
}

void TestGroupDetail::openingAReading()
{
    scriptAll();
    open();
    PageStack stack(m_api->scope->get<AppNavigator>());
    // Cards are sorted differently from readings(), so a card's position is translated into the
    // entry index openReading() expects. It is looked up afresh at each use because opening a
    // reading changes the cards.
    const auto cardIndex = [this](int position) {
        return m_state->readingCards().at(position).toMap().value("entryIndex").toInt();
    };

    // The unopened introduction: opened at once, named by the readings of
    // other days that wait for it; no date text, and overdue since the day before the start.
    m_state->openReading(cardIndex(0));
    QCOMPARE(stack.pushed.size(), 1);
    QVariantMap shown = stack.pushed.last();
    QCOMPARE(shown.value("title").toString(), QStringLiteral("Kata Pengantar"));
    QCOMPARE(shown.value("dateText").toString(), QString());
    QCOMPARE(shown.value("overdue").toBool(), true);
    QCOMPARE(shown.value("emoji").toString(), QStringLiteral("✨"));
    QCOMPARE(shown.value("groupId").toString(), QStringLiteral("5"));
    QCOMPARE(shown.value("hasLeft").toBool(), false);
    // The opening is recorded in the state's own data before the page gets it; that alone removes
    // the badge and lowers the count from 2 to 1.
    QVERIFY(shown.value("reading").toMap().value("parts").toList().first().toMap().contains("opened_at"));
    QCOMPARE(m_state->readingCards().at(0).toMap().value("isNew").toBool(), false);
    QCOMPARE(m_state->unopenedReadingsCount(), 1);
    // Entries in readings() are the two introductions, then days 1, 2, 4 and 5, so index 4 is day
    // 4. Its list came under the key of part 141, and its first item, introduction 2, has now
    // turned from unopened to opened.
    const QVariantList waiting = m_state->readings().at(4).value("pending_before").toList();
    QCOMPARE(waiting.size(), 2);
    QCOMPARE(waiting.at(0).toMap().value("has_opened").toBool(), true);

    // Going back changes nothing more.
    m_api->scope->get<AppNavigator>()->pop();
    // Lets queued events run, so that a reload started by the pop would show up in the request
    // count.
    QTest::qWait(0);
    QCOMPARE(m_api->server->requests().size(), 4);

    // Day 2 asks to open an earlier reading first: the entry holding part 143 (day 4) opens.
    m_state->openReading(cardIndex(1));
    QCOMPARE(stack.pushed.last().value("title").toString(), QStringLiteral("Hari ke-2"));
    // Title and date text together form the card's label, which is why the date text begins with
    // the separator.
    QCOMPARE(stack.pushed.last().value("dateText").toString(), QStringLiteral(" : Senin, 8 Juni 2026"));
    QCOMPARE(stack.pushed.last().value("overdue").toBool(), true);
    // The id is given as text while the fixture has a number. It names the third part of day 4,
    // and the page that opens must hold all three parts.
    const QVariantMap request { { "open_reading", QVariantMap { { "type", "daily" }, { "id", "143" } } } };
    m_api->scope->get<AppNavigator>()->pop(request);
    QTRY_COMPARE_WITH_TIMEOUT(stack.pushed.size(), 3, kWaitMs);
    QCOMPARE(stack.pushed.last().value("title").toString(), QStringLiteral("Hari ke-4"));
    QCOMPARE(stack.pushed.last().value("overdue").toBool(), false);
    QCOMPARE(stack.pushed.last().value("reading").toMap().value("parts").toList().size(), 3);

    // A request for a reading of another kind finds nothing.
    const QVariantMap unknown { { "open_reading", QVariantMap { { "type", "kata_pengantar" }, { "id", 143 } } } };
    m_api->scope->get<AppNavigator>()->pop(unknown);
    // Waits a moment so that a page pushed late would still be caught by the count below.
    QTest::qWait(50);
    QCOMPARE(stack.pushed.size(), 3);

    // An attendance: everything loads again, from the server's data.
    m_state->openReading(cardIndex(2));
    // The result true stands for an attendance and triggers a second run of the four loading
    // requests, making 8.
    m_api->scope->get<AppNavigator>()->pop(true);
    QTRY_COMPARE_WITH_TIMEOUT(m_api->server->requests().size(), 8, kWaitMs);
    // The eighth request has arrived but its reply may not have been handled yet. Afterwards the
    // count is back at 2, because the scripted reply knows nothing of the local openings.
    QTRY_VERIFY_WITH_TIMEOUT(!m_state->loading(), kWaitMs);
    QCOMPARE(m_state->unopenedReadingsCount(), 2);
}

// The two flags say whether the list has anything in it, and the last column names what the bottom
// of the screen offers.
void TestGroupDetail::againstTheStandIn_data()
{
    QTest::addColumn<int>("user");
    QTest::addColumn<QString>("groupId");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("histories");
    QTest::addColumn<bool>("readings");
    QTest::addColumn<QString>("bottom");

    // Demo users: 1 Maria, 3 Ruth (admin).
    QTest::newRow("owner") << 1 << "2" << "Persekutuan Doa Pagi" << true << true << "composer";
    QTest::newRow("admin outside the group sees the group only")
            << 3 << "6" << "Komsel Roma" << false << false << "notMember";
    QTest::newRow("member who left reads what was before") << 1 << "8" << "Pembaca Kitab Wahyu" << true << true << "left";
    QTest::newRow("archived") << 1 << "7" << "Alumni Kisah Para Rasul" << true << true << "archived";
}

void TestGroupDetail::againstTheStandIn()
{
    QFETCH(int, user);
    QFETCH(QString, groupId);
    QFETCH(QString, title);
    QFETCH(bool, histories);
    QFETCH(bool, readings);
    QFETCH(QString, bottom);

    // The stand-in's groups start relative to today.
    Clock::setSourceForTesting({});
    DevServer server;
    server.setRequestLog([](const QString &) {});
    QString error;
    QVERIFY2(server.loadData(DevServer::defaultDataPath(), &error), qPrintable(error));
    // Port 0 lets the system pick a free one. The base URL is read after this call, since it
    // depends on that port.
    QVERIFY(server.listen(0) != 0);
    AppEnv::loadFromText(QStringLiteral("API_BASE_URL=%1\nREVERB_HOST=127.0.0.1\nREVERB_PORT=9\n").arg(server.baseUrl().toString()));
    // Replaces the scripted token with a session of the row's user. It must be stored before
    // componentComplete(), because loading starts there and reads the token.
    m_api->storage->setEntry(QStringLiteral("auth_token"), server.store().createSession(user));

    m_state = std::make_unique<GroupDetailScreenState>();
    m_state->setGroupId(groupId);
    m_state->componentComplete();
    QTRY_VERIFY_WITH_TIMEOUT(!m_state->loading(), kWaitMs);
    QCOMPARE(m_state->title(), title);
    QCOMPARE(!m_state->histories().isEmpty(), histories);
    QCOMPARE(!m_state->readingCards().isEmpty(), readings);
    QCOMPARE(m_state->bottomArea(), bottom);
    // Holds for the non-member too: the missing histories and readings are not reported as errors.
    QVERIFY(m_messages.isEmpty());
    if (histories) {
        // Newest first, and the first page only.
        const QList<QVariantMap> &lines = m_state->histories();
        QVERIFY(lines.size() <= 20);
        // Strictly greater, so the demo groups with histories need at least two lines.
        QVERIFY(lines.first().value("id").toInt() > lines.last().value("id").toInt());
        QVERIFY(m_state->totalHistories() >= int(lines.size()));
    }
    if (bottom == QLatin1String("left")) {
        // Nothing written after the member left (three days ago in the demo).
        const QDateTime newest = QDateTime::fromString(m_state->histories().first().value("created_at").toString(), Qt::ISODate);
        // An unparsable date is rejected before the comparison. The 60 seconds leave some slack
        // around the moment three days ago.
        QVERIFY(newest.isValid() && newest < QDateTime::currentDateTimeUtc().addDays(-3).addSecs(60));
    }
    // The server is local to this function, so the state is destroyed here while the server still
    // runs; cleanup() would come too late.
    m_state.reset();
}

// Supplies main() with an application object and runs the slots. The moc include has to follow
// because classes using Q_OBJECT are defined in this source file.
QTEST_MAIN(TestGroupDetail)
#include "tst_group_detail.moc"
