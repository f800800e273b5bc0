#include "InMemorySecureStorage.h"
#include "ScriptedApiScope.h"

#include "core/config/AppEnv.h"
#include "core/utils/Clock.h"
#include "core/widgets/SnackBarHost.h"
#include "features/group/presentation/ChatViewRules.h"
#include "features/group/presentation/GroupChatState.h"
#include "features/group/presentation/GroupDetailScreenState.h"

#include <QAbstractItemModelTester>
#include <QEasingCurve>
#include <QCoroTask>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Upper limit for waiting on something that must happen. The QTRY macros return as soon as their
// condition holds, so a passing test does not spend this time.
constexpr int kWaitMs = 15000;
constexpr int kPageSize = 20;
const QString kApi = QStringLiteral("/api/v1");
// Group 5 is the id that open() sets, so the two must stay in step.
const QString kHistories = QStringLiteral("/api/v1/groups/5/histories");
// The same user as id 7 in the "/user" reply and in kGroupReply; History uses it to decide which
// lines are the user's own.
const QString kMe = QStringLiteral("7");

// Text that does not parse gives an empty object without an error, so a typo in a JSON literal
// shows up as missing data in the test that uses it.
QJsonObject object(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}

/// The group: the user (7, Ani) with Budi, Ana, Dana and Andi, who left.
const char *kGroupReply = R"({"meta": {"status": 200}, "data": {
    "id": 5, "name": "Grup Matius", "start_date": "2026-06-07", "is_owner": false,
    "has_left": false, "is_archived": false,
    "moderators": [{"user_id": 8, "name": "Budi", "status": "active"}],
    "members": [{"user_id": 7, "name": "Ani", "status": "active"},
                {"user_id": 11, "name": "Dana", "status": "active"},
                {"user_id": 9, "name": "Ana"},
                {"user_id": 10, "name": "Andi", "status": "left"},
                {"user_id": 8, "name": "Budi lagi", "status": "active"}]}})";

/// A chat history of `total` lines, ids 1 (oldest) to `total`, served page
/// by page (20 a page, page 1 the newest) as the service does. Odd ids are
/// Budi's, even ids the user's, unless every line after the last-read one
/// is the user's own.
struct History
{
    // The defaults describe three full pages that are read to the end, so opening loads the newest
    // page and asks for no older ones.
    int total = 60;
    int lastRead = 60;
    // Sent as it stands and not worked out from lastRead, so a test that changes one has to choose
    // a fitting value for the other.
    int unread = 0;
    bool unreadAllMine = false;
    // Ids of the lines that mention the user. The lines themselves carry an empty "mentions" list,
    // so these two lists are where the screen learns of mentions.
    QList<int> mentions;
    QList<int> unreadMentions;

    QString author(int id) const
    {
        if (unreadAllMine && id > lastRead)
            return kMe;
        return id % 2 ? QStringLiteral("8") : kMe;
    }

    QJsonObject line(int id) const
    {
        const QString user = author(id);
        return { { "id", id },
                 { "type", "chat" },
                 { "user_id", user.toInt() },
                 { "user", QJsonObject { { "id", user.toInt() }, { "name", user == kMe ? "Ani" : "Budi" } } },
                 { "content", QStringLiteral("pesan %1").arg(id) },
                 { "created_at", QDateTime(QDate(2026, 6, 1), QTime(8, 0)).addSecs(qint64(id) * 3600).toString(Qt::ISODate) },
                 { "mentions", QJsonArray() },
                 { "reactions", QJsonArray() } };
    }

    // Builds the reply for one page, counting pages from 1. The counters and mention ids describe
    // the whole history and are the same on each page.
    QJsonObject page(int page) const
    {
        QJsonArray data;
        for (int id = total - (page - 1) * kPageSize; id > qMax(0, total - page * kPageSize); --id)
            data.append(line(id));
        QJsonArray mentionIds;
        for (const int id : mentions)
            mentionIds.append(id);
        QJsonArray unreadMentionIds;
        for (const int id : unreadMentions)
            unreadMentionIds.append(id);
        // "last_page" is rounded up: 49 lines give (49 + 19) / 20 = 3, so the short last page is
        // counted too.
        return { { "data", data },
                 { "current_page", page },
                 { "last_page", (total + kPageSize - 1) / kPageSize },
                 { "total", total },
                 { "unread_chat_count", unread },
                 { "last_read_history_id", lastRead },
                 { "mention_history_ids", mentionIds },
                 { "unread_mention_history_ids", unreadMentionIds } };
    }
};

// Lists the page numbers in the order they were asked for. A request without a "page" parameter
// appears as 0, because an empty text converts to 0; a test that includes the opening request has
// to cut it off first.
QList<int> pagesAsked(const QList<RecordedRequest> &requests)
{
    QList<int> pages;
    for (const RecordedRequest &request : requests) {
        if (request.method == "GET")
            pages.append(request.query.queryItemValue(QStringLiteral("page")).toInt());
    }
    return pages;
}

/// The report of a list showing rows `from` to `to`, each a fifth of the view, row `from` at the bottom.
QList<ChatVisibleItem> showing(int from, int to)
{
    // Edges count from the bottom of the view: showing(10, 14) puts row 10 at 0 to 0.2 and row 14
    // at 0.8 to 1.0. Five rows fill the view exactly, and each is fully visible.
    QList<ChatVisibleItem> items;
    for (int row = from; row <= to; ++row)
        items.append({ row, 0.2 * (row - from), 0.2 * (row - from + 1) });
    return items;
}

} // namespace

/// The chat of a group's detail screen against a scripted service: older
/// pages and the unread divider, read marks and mention reads, composing
/// with mentions, sending and reacting, search and jumps.
class TestGroupChat : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void visibleItemsFromGeometry_data();
    void visibleItemsFromGeometry();
    void scrollDownButton_data();
    void scrollDownButton();
    void modelRowsShowDatesAndDivider();
    void openingPreloadsUpToTheLastReadLine_data();
    void openingPreloadsUpToTheLastReadLine();
    void readMarkOnceTheListIsStill();
    void readMarkCarriesTheHighestIdOnceTheListRests();
    void mentionReadAfterDwell();
    void mentionSuggestionsAndInsertion();
    void mentionTokenAroundLineBreaks_data();
    void mentionTokenAroundLineBreaks();
    void sendBodies_data();
    void sendBodies();
    void sentLineThatArrivedLiveStaysSingle();
    void sendFailures_data();
    void sendFailures();
    void reactionsReplaceTheList();
    void reactionReplyYieldsToANewerLiveList();
    void reloadKeepsWhatArrivedLive();
    void userWithoutIdOwnsNothing_data();
    void userWithoutIdOwnsNothing();
    void linesWithoutNumericIds();
    void menuActsOnItsLineWhileLinesArrive();
    void hugeLinesAreShownShortenedAndCopiedWhole();
    void requestPathsEncodeIds_data();
    void requestPathsEncodeIds();
    void searchControlFromFiftyLines_data();
    void searchControlFromFiftyLines();
    void searchWaitsForTheLastKeystroke();
    void searchHitOlderPagesLoadsAndPulses();
    void staleSearchLeavesNoSpinner();
    void mentionNavigatorJumps();
    void mentionMissingOnTheServer();
    void mentionNavigatorPlace_data();
    void mentionNavigatorPlace();

private:
    void script(const History &history);
    void open();
    // Needs m_state, so it may be called only after open() or after a test has built the screen
    // itself.
    GroupChatState *chat() const { return m_state->chat(); }
    // Matches the whole path: requests to "/histories/search" or "/histories/mark-read" are not
    // among those for "/histories". Tests rely on this when they count page requests.
    QList<RecordedRequest> requestsTo(const QString &path) const { return m_api->server->requestsTo(path); }

    // Holds the settings written during the run, away from the user's own; the directory is
    // removed together with the test object.
    QTemporaryDir m_preferences;
    std::unique_ptr<ScriptedApiScope> m_api;
    std::unique_ptr<QObject> m_snackView;
    // Declared after the server scope and the snack view, so it would also be destroyed before
    // them if cleanup() had not already done so.
    std::unique_ptr<GroupDetailScreenState> m_state;
    // Texts of the snack bars shown since init(), in order. An empty list is how tests state that
    // the user was told nothing.
    QStringList m_messages;
    // The time that Clock reports. It moves only when a test changes it, which lets a dwell of
    // 1500 ms pass without waiting for it.
    QDateTime m_now;
};

// Runs once before the first test. The settings path has to be set before a QSettings object is
// created, because objects that already exist keep their old path.
void TestGroupChat::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("OrveliaTests"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_preferences.path());
    GroupChatState::Delays delays;
    // Tests that expect nothing to happen wait for 200 or 300 ms. Such a check proves something
    // only while the delay set here is clearly shorter than that wait.
    delays.markRead = 40;
    delays.mentionDwell = 40;
    delays.mentionFlush = 40;
    delays.searchDebounce = 60;
    GroupChatState::setDelaysForTesting(delays);
}

// Runs before each data row. The order matters: the server must exist before its address can go
// into the environment, and the scope before the snack bar host can be taken from it.
void TestGroupChat::init()
{
    // The pattern matches every message, so a warning logged during a test fails it even if all
    // comparisons hold.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    m_messages.clear();
    m_now = QDateTime(QDate(2026, 6, 10), QTime(9, 0));
    // The function reads m_now at each call, so a later change to m_now takes effect at once
    // without setting the source again.
    Clock::setSourceForTesting([this] { return m_now; });
    m_api = std::make_unique<ScriptedApiScope>();
    // No realtime server listens on port 9: subscriptions fail at once.
    AppEnv::loadFromText(QStringLiteral("API_BASE_URL=%1/api/v1\nREVERB_HOST=127.0.0.1\nREVERB_PORT=9\n")
                                 .arg(m_api->server->baseUrl().toString()));
    // A plain QObject is enough to act as the attached view, since the tests read the messages
    // from the host and draw nothing.
    m_snackView = std::make_unique<QObject>();
    SnackBarHost *host = m_api->scope->get<SnackBarHost>();
    host->attachView(m_snackView.get());
    // The signal can also come when no message is showing any more, so the text is taken only
    // while the host is showing one.
    connect(host, &SnackBarHost::currentChanged, this, [this, host] {
        if (host->showing())
            m_messages.append(host->text());
    });
}

// Takes things down in reverse order of use: the screen goes first, while the server, the scope
// and the scripted clock it works with are still there.
void TestGroupChat::cleanup()
{
    m_state.reset();
    // Objects released with deleteLater() go away only when this event is delivered. Sending it
    // here destroys them before the scope is reset, not at some point during the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_snackView.reset();
    m_api.reset();
    // The installed function captures this test object, so it is taken out again instead of
    // staying behind in the global clock.
    Clock::setSourceForTesting({});
}

// Registers the answers for a normal opening and for read marks. Tests that need another answer
// call on() again for the same method and path afterwards, so script() has to come first.
void TestGroupChat::script(const History &history)
{
    LoopbackServer &server = *m_api->server;
    server.on("GET", kApi + "/user", 200, object(R"({"id": 7, "name": "Ani"})"));
    server.on("GET", kApi + "/groups/5", 200, object(kGroupReply));
    server.on("GET", kApi + "/readings", 200, object(R"({"data": []})"));
    // The history is captured by value, so the answers keep their content when the caller's
    // variable changes or ends. The opening request names no page and gets page 1.
    server.on("GET", kHistories, [history](const RecordedRequest &request) {
        const QString page = request.query.queryItemValue(QStringLiteral("page"));
        return LoopbackReply::json(200, history.page(page.isEmpty() ? 1 : page.toInt()));
    });
    // Echoes the id it was sent, so the last-read id follows the mark. The unread count of 2
    // differs from the 10 that the read-mark tests start with, which makes the arrival of this
    // answer visible.
    server.on("POST", kHistories + "/mark-read", [](const RecordedRequest &request) {
        const int id = request.json().toObject().value("last_history_id").toInt();
        return LoopbackReply::json(200, QJsonObject { { "last_read_history_id", id }, { "unread_chat_count", 2 } });
    });
    server.on("POST", kHistories + "/mentions/read", 200, object(R"({"message": "OK"})"));
}

// Builds the screen for group 5 and returns once loading has ended. The routes must be scripted
// before this call, since the requests go out during it.
void TestGroupChat::open()
{
    m_state = std::make_unique<GroupDetailScreenState>();
    m_state->setGroupId(QStringLiteral("5"));
    // Called by hand because no QML engine creates the object here. The group id is set first, so
    // that loading knows which group to ask for.
    m_state->componentComplete();
    QTRY_VERIFY_WITH_TIMEOUT(!m_state->loading(), kWaitMs);
    // Drops the requests made while opening, so the counts in a test cover just what the test
    // itself caused.
    m_api->server->clearRequests();
}

void TestGroupChat::visibleItemsFromGeometry_data()
{
    QTest::addColumn<double>("top");
    QTest::addColumn<double>("height");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<double>("leading");
    QTest::addColumn<double>("trailing");
    QTest::addColumn<double>("fraction");

    // A view 200 high; edges count from its bottom, as the list runs bottom to top.
    QTest::newRow("whole, at the bottom") << 160.0 << 40.0 << true << 0.0 << 0.2 << 1.0;
    // The row spans 180 to 220 in a view that ends at 200, so its lower edge is (200 - 220) / 200
    // = -0.1 and 20 of its 40 units show.
    QTest::newRow("half below the view") << 180.0 << 40.0 << true << -0.1 << 0.1 << 0.5;
    // The row spans -12 to 28: edges (200 - 28) / 200 = 0.86 and (200 + 12) / 200 = 1.06, with 28
    // of 40 units showing.
    QTest::newRow("70% showing at the top") << -12.0 << 40.0 << true << 0.86 << 1.06 << 0.7;
    // A row that only touches the edge of the view is not reported. The edges and the fraction
    // given in these last two rows are not compared, because the test returns early for them.
    QTest::newRow("just above the view") << -40.0 << 40.0 << false << 1.0 << 1.2 << 0.0;
    QTest::newRow("just below the view") << 200.0 << 40.0 << false << -0.2 << 0.0 << 0.0;
}

void TestGroupChat::visibleItemsFromGeometry()
{
    QFETCH(double, top);
    QFETCH(double, height);
    QFETCH(bool, visible);
    QFETCH(double, leading);
    QFETCH(double, trailing);
    QFETCH(double, fraction);

    // The 4 is an arbitrary row number that must come back unchanged, which shows that items keep
    // their own index and are not counted afresh.
    const QList<ChatVisibleItem> items = chatVisibleItems({ { 4, top, height } }, 200);
    QCOMPARE(items.size(), visible ? 1 : 0);
    if (!visible)
        return;
    QCOMPARE(items.first().index, 4);
    // Values such as 0.86 have no exact binary form, so the comparison allows a tiny difference.
    QVERIFY(qAbs(items.first().leading - leading) < 1e-9);
    QVERIFY(qAbs(items.first().trailing - trailing) < 1e-9);
    QVERIFY(qAbs(items.first().visibleFraction() - fraction) < 1e-9);
}

void TestGroupChat::scrollDownButton_data()
{
    QTest::addColumn<int>("lowest");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<int>("duration");

    // The button depends on the lowest visible row: from row 10 on it shows, at row 9 it does not.
    QTest::newRow("5 visible from 10") << 10 << 5 << true << 350;
    QTest::newRow("5 visible from 9") << 9 << 5 << false << 350;
    QTest::newRow("at the newest") << 0 << 5 << false << 350;
    // Row 60 is the last one from which the list glides down in 350; from row 61 on the duration
    // is 0, a direct jump.
    QTest::newRow("from 60: animated") << 60 << 5 << true << 350;
    QTest::newRow("from 61: at once") << 61 << 5 << true << 0;
}

void TestGroupChat::scrollDownButton()
{
    QFETCH(int, lowest);
    QFETCH(int, count);
    QFETCH(bool, shown);
    QFETCH(int, duration);

    History history;
    history.total = 100;
    script(history);
    open();
    // Just the row numbers count here. Opening loads 20 lines, yet the last data row reports rows
    // 61 to 65, far beyond what the model holds.
    chat()->onItemPositionsChanged(showing(lowest, lowest + count - 1));
    QCOMPARE(chat()->showScrollDown(), shown);

    // The spy starts after the report, so the one signal it sees comes from scrollToBottom(). Its
    // arguments hold the row at 0, the duration at 2 and the easing curve at 3.
    QSignalSpy scrolls(chat(), &GroupChatState::scrollRequested);
    chat()->scrollToBottom();
    QCOMPARE(scrolls.size(), 1);
    QCOMPARE(scrolls.first().at(0).toInt(), 0);
    QCOMPARE(scrolls.first().at(2).toInt(), duration);
    QCOMPARE(scrolls.first().at(3).toInt(), int(QEasingCurve::OutCubic));

    // An empty report leaves the button as it was.
    chat()->onItemPositionsChanged({});
    QCOMPARE(chat()->showScrollDown(), shown);
}

void TestGroupChat::modelRowsShowDatesAndDivider()
{
    // Passing nullptr leaves "created_at" out altogether, which gives a line without a time. No
    // name is passed for the sender, which matters for the spoken text further down.
    const auto item = [](int id, const char *createdAt, const char *user = "8") {
        QVariantMap map { { "id", id }, { "type", "chat" }, { "user_id", user }, { "content", "<b>x</b>" } };
        if (createdAt)
            map.insert("created_at", createdAt);
        return GroupChatLine::fromItem(map);
    };
    GroupChatModel model;
    // Watches the model during the whole test and reports a failure when rows and signals do not
    // agree, for example an insertion that was not announced. It has to exist before the first
    // reset.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Newest first: two lines of 5 January, one without a time, one of 4 January.
    model.reset({ item(4, "2026-01-05T10:00:00"), item(3, "2026-01-05T08:30:00"), item(2, nullptr),
                  item(1, "2026-01-04T23:59:00") });
    const auto header = [&model](int row) { return model.index(row).data(GroupChatModel::DateHeaderRole).toString(); };
    // The list runs bottom to top, so a day's header belongs above its oldest line. Row 0 has row
    // 1 of the same day above it and therefore shows none; row 1 is the oldest of 5 January and
    // does.
    QCOMPARE(header(0), QString());
    QCOMPARE(header(1), QStringLiteral("Senin, 5 Januari 2026"));
    // A line without a time belongs to no day: it gets no header itself, and it does not take the
    // one from the line before it.
    QCOMPARE(header(2), QString());
    QCOMPARE(header(3), QStringLiteral("Minggu, 4 Januari 2026"));
    QCOMPARE(model.index(1).data(GroupChatModel::TimeTextRole).toString(), QStringLiteral("08:30"));
    QCOMPARE(model.index(2).data(GroupChatModel::TimeTextRole).toString(), QString());
    // What a member typed stays text.
    QCOMPARE(model.index(0).data(GroupChatModel::ContentRole).toString(), QStringLiteral("<b>x</b>"));

    // An older page of the same day takes the header off the line that was oldest.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.appendOlder({ item(0, "2026-01-04T20:00:00") });
    QCOMPARE(header(3), QString());
    QCOMPARE(header(4), QStringLiteral("Minggu, 4 Januari 2026"));
    // Row 3 was not inserted or moved, so a view learns that its header has gone only through this
    // signal.
    QVERIFY(!changed.isEmpty());

    // The divider row moves with a line added at the front.
    model.setDivider(2, 3);
    // The divider was set on row 2 with a count of 3. The new line takes row 0 and pushes the rest
    // up by one, so the divider must now be on row 3, still above the same line.
    model.prepend(item(5, "2026-01-05T11:00:00"));
    QVERIFY(model.index(3).data(GroupChatModel::ShowDividerRole).toBool());
    QCOMPARE(model.index(3).data(GroupChatModel::DividerCountRole).toInt(), 3);
    QVERIFY(!model.index(2).data(GroupChatModel::ShowDividerRole).toBool());

    // A screen reader hears the whole row: header, divider, sender, text and
    // time, and hears it again when whose line it is becomes known.
    const auto spoken = [&model](int row) { return model.index(row).data(GroupChatModel::SpokenTextRole).toString(); };
    // Row 3 is the line without a time, so the spoken text ends after the content. With no name
    // given, the sender is read as "Seseorang".
    QCOMPARE(spoken(3), QStringLiteral("3 pesan belum dibaca, Seseorang: <b>x</b>"));
    QCOMPARE(spoken(5), QStringLiteral("Minggu, 4 Januari 2026, Seseorang: <b>x</b>, 20:00"));
    // Clearing the spy makes first() below the signal caused by setMyUserId(), not one left from
    // the changes before it.
    changed.clear();
    model.setMyUserId(QStringLiteral("8"));
    // Argument 2 of dataChanged is the list of changed roles. The spoken text has to be in it,
    // because the sender turns into "Anda" once the line is known to be the user's.
    QVERIFY(changed.first().at(2).value<QList<int>>().contains(GroupChatModel::SpokenTextRole));
    QCOMPARE(spoken(0), QStringLiteral("Anda: <b>x</b>, 11:00"));
    // Lines that are not chat messages are read out as one sentence, without a sender in front.
    model.reset({ GroupChatLine::fromItem({ { "id", 1 }, { "type", "member_joined" }, { "user_name", "Yohanes" } }),
                  GroupChatLine::fromItem({ { "id", 2 }, { "type", "system" }, { "content", "Grup dibuat" } }) });
    QCOMPARE(spoken(0), QStringLiteral("Yohanes bergabung sebagai anggota."));
    QCOMPARE(spoken(1), QStringLiteral("Grup dibuat"));
}

void TestGroupChat::openingPreloadsUpToTheLastReadLine_data()
{
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("lastRead");
    QTest::addColumn<int>("unread");
    QTest::addColumn<bool>("allMine");
    QTest::addColumn<QList<int>>("pages");
    QTest::addColumn<int>("dividerIndex");
    QTest::addColumn<int>("dividerCount");

    // 13 pages; the last-read line 30 is on page 12: ten older pages, no more.
    // The divider sits above the oldest loaded line of Budi's (41, row 219)
    // and counts only loaded lines.
    QTest::newRow("11 pages back") << 260 << 30 << 200 << false << QList<int> { 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 } << 219 << 110;
    QTest::newRow("on page 3") << 260 << 210 << 25 << false << QList<int> { 2, 3 } << 49 << 25;
    // With an unread count of 0 no older page is loaded, however far back the last-read line lies.
    QTest::newRow("nothing unread") << 260 << 30 << 0 << false << QList<int> {} << -1 << 0;
    QTest::newRow("unread lines all the user's") << 260 << 250 << 5 << true << QList<int> {} << -1 << 0;
}

void TestGroupChat::openingPreloadsUpToTheLastReadLine()
{
    QFETCH(int, total);
    QFETCH(int, lastRead);
    QFETCH(int, unread);
    QFETCH(bool, allMine);
    QFETCH(QList<int>, pages);
    QFETCH(int, dividerIndex);
    QFETCH(int, dividerCount);

    History history;
    history.total = total;
    history.lastRead = lastRead;
    history.unread = unread;
    history.unreadAllMine = allMine;
    script(history);
    // Repeats the steps of open() without calling it, because open() clears the recorded requests
    // and those are what this test looks at.
    m_state = std::make_unique<GroupDetailScreenState>();
    m_state->setGroupId(QStringLiteral("5"));
    m_state->componentComplete();
    QTRY_VERIFY_WITH_TIMEOUT(!m_state->loading(), kWaitMs);

    const QList<RecordedRequest> asked = requestsTo(kHistories);
    // The newest page is asked for without a "page" parameter. That request is left out of the
    // comparison below, which covers the older pages only.
    QCOMPARE(asked.first().query.hasQueryItem(QStringLiteral("page")), false);
    QCOMPARE(pagesAsked(asked.mid(1)), pages);
    QCOMPARE(chat()->unreadDividerIndex(), dividerIndex);
    QCOMPARE(chat()->unreadDividerCount(), dividerCount);
    // The list starts at the divider, or at the newest line when there is no divider and the index
    // is -1.
    QCOMPARE(chat()->initialIndex(), qMax(0, dividerIndex));
    // The first page plus the older ones, 20 lines each: ten older pages give 220 lines. The
    // totals in the data are multiples of 20, so no page is short.
    QCOMPARE(chat()->lines().size(), qsizetype(20 * (pages.size() + 1)));
    if (dividerIndex >= 0) {
        const QModelIndex row = chat()->model()->index(dividerIndex);
        QVERIFY(row.data(GroupChatModel::ShowDividerRole).toBool());
        QCOMPARE(row.data(GroupChatModel::DividerCountRole).toInt(), dividerCount);
    }
}

void TestGroupChat::readMarkOnceTheListIsStill()
{
    History history;
    history.total = 60;
    history.lastRead = 40;
    history.unread = 10;
    script(history);
    open();

    // On the readings page nothing is marked; the scroll-down button still follows.
    chat()->onItemPositionsChanged(showing(10, 14));
    // The button follows reports on either page, while read marks need the chat page in front.
    QVERIFY(chat()->showScrollDown());
    // Scrolling down to the newest line, then the chat page comes to the front.
    chat()->onItemPositionsChanged(showing(5, 9));
    chat()->onItemPositionsChanged(showing(2, 6));
    QVERIFY(requestsTo(kHistories + "/mark-read").isEmpty());
    // From this call on, the chat page counts as the one in front, and reports may lead to read
    // marks.
    m_state->onPageChanged(2999);
    chat()->onItemPositionsChanged(showing(0, 4));

    // 2 is the count in the scripted answer, so this waits until the answer was taken over and not
    // just until the request went out.
    QTRY_COMPARE_WITH_TIMEOUT(m_state->unreadChatCount(), 2, kWaitMs);
    const QList<RecordedRequest> marks = requestsTo(kHistories + "/mark-read");
    QCOMPARE(marks.size(), 1);
    QCOMPARE(marks.first().body, QByteArray(R"({"last_history_id":60})"));
    QCOMPARE(marks.first().header("authorization"), QByteArray("Bearer tok"));
    QCOMPARE(chat()->lastReadHistoryId(), 60);

    // Nothing newer is visible afterwards: no further mark.
    chat()->onItemPositionsChanged(showing(1, 5));
    // The answer can only arrive while the event loop runs, so a spy created after the report
    // still misses nothing.
    QSignalSpy answered(chat(), &GroupChatState::unreadCountReported);
    QVERIFY(!answered.wait(200));
    QCOMPARE(requestsTo(kHistories + "/mark-read").size(), 1);
}

void TestGroupChat::readMarkCarriesTheHighestIdOnceTheListRests()
{
    History history;
    history.total = 60;
    history.lastRead = 40;
    history.unread = 10;
    script(history);
    open();
    m_state->onPageChanged(2999);

    // Scrolling down through the unread lines, report after report: the
    // mark waits for the list to rest and carries the highest line seen then.
    QSignalSpy answered(chat(), &GroupChatState::unreadCountReported);
    // The four reports come without the event loop running between them, so the delay cannot end
    // early. Their highest lines are 45, 50, 55 and 58, and only 58 may be sent.
    chat()->onItemPositionsChanged(showing(15, 19));
    chat()->onItemPositionsChanged(showing(10, 14));
    chat()->onItemPositionsChanged(showing(5, 9));
    chat()->onItemPositionsChanged(showing(2, 6));
    QVERIFY(answered.wait(kWaitMs));
    const QList<RecordedRequest> marks = requestsTo(kHistories + "/mark-read");
    QCOMPARE(marks.size(), 1);
    QCOMPARE(marks.first().body, QByteArray(R"({"last_history_id":58})"));
    QCOMPARE(chat()->lastReadHistoryId(), 58);

    // Lines already read mark nothing more; a newer one does, once.
    chat()->onItemPositionsChanged(showing(4, 8));
    QVERIFY(!answered.wait(200));
    chat()->onItemPositionsChanged(showing(1, 5));
    QVERIFY(answered.wait(kWaitMs));
    QCOMPARE(requestsTo(kHistories + "/mark-read").size(), 2);
    QCOMPARE(requestsTo(kHistories + "/mark-read").last().body, QByteArray(R"({"last_history_id":59})"));
}

void TestGroupChat::mentionReadAfterDwell()
{
    History history;
    history.total = 60;
    history.mentions = { 12, 57, 58 };
    history.unreadMentions = { 57, 58 };
    script(history);
    open();
    m_state->onPageChanged(2999);

    // Row 3 (line 57) shows at 93 %, row 2 (line 58) at 50 %.
    QList<ChatVisibleItem> report { { 0, 0.0, 0.2 }, { 1, 0.2, 0.4 }, { 2, 0.95, 1.05 }, { 3, 0.72, 1.02 } };
    // Row 3 shows (1.0 - 0.72) / 0.30 = 93 % of its height, row 2 only (1.0 - 0.95) / 0.10 = 50 %.
    // The first is enough to start the dwell, the second is not.
    chat()->onItemPositionsChanged(report);
    // Time passes past the threshold before the dwell timer fires.
    m_now = m_now.addMSecs(1500);

    QTRY_COMPARE_WITH_TIMEOUT(requestsTo(kHistories + "/mentions/read").size(), 1, kWaitMs);
    QCOMPARE(requestsTo(kHistories + "/mentions/read").first().body, QByteArray(R"({"history_ids":[57]})"));
    QCOMPARE(m_state->unreadMentionIds(), (QSet<qint64> { 58 }));

    // A mention seen for less than the threshold is not read.
    report[2] = { 2, 0.3, 0.6 };
    // Row 2 now lies wholly inside the view, and its dwell starts with the clock as it stands at
    // this report.
    chat()->onItemPositionsChanged(report);
    m_now = m_now.addMSecs(1000);
    QSignalSpy changed(chat(), &GroupChatState::mentionsChanged);
    // The timer fires during this wait, but the clock says that only 1000 ms have passed, which is
    // not enough. The time is judged by the clock and not by the timer.
    QVERIFY(!changed.wait(300));
    QCOMPARE(m_state->unreadMentionIds(), (QSet<qint64> { 58 }));
    // Seen again long enough after the next report: read.
    m_now = m_now.addMSecs(500);
    chat()->onItemPositionsChanged(report);
    QTRY_COMPARE_WITH_TIMEOUT(requestsTo(kHistories + "/mentions/read").size(), 2, kWaitMs);
    QCOMPARE(requestsTo(kHistories + "/mentions/read").last().body, QByteArray(R"({"history_ids":[58]})"));
}

void TestGroupChat::mentionSuggestionsAndInsertion()
{
    History history;
    script(history);
    open();

    // Reads the names in the order they are offered, so the comparisons below check the sorting as
    // well.
    const auto names = [this] {
        QStringList out;
        for (const QVariant &member : chat()->mentionSuggestions())
            out.append(member.toMap().value("name").toString());
        return out;
    };
    // Only "@" offers everyone active but the user, sorted, each id once.
    chat()->composerChanged(QStringLiteral("@"), 1);
    // Ana has no status and counts as active, while Andi has left and is missing. Id 8 appears
    // twice in the group's reply, and the moderator entry "Budi" wins over "Budi lagi". Ani is the
    // user.
    QCOMPARE(names(), (QStringList { "Ana", "Budi", "Dana" }));
    // No token after a letter, or with more words after it.
    chat()->composerChanged(QStringLiteral("mail@an"), 7);
    // The "@" in "mail@an" follows a letter, as in a mail address, so it starts no mention.
    QVERIFY(names().isEmpty());
    chat()->composerChanged(QStringLiteral("hai @an apa"), 11);
    QVERIFY(names().isEmpty());

    chat()->composerChanged(QStringLiteral("hai @an"), 7);
    QCOMPARE(chat()->activeMentionToken(), std::optional<QString>(QStringLiteral("an")));
    // The token matches anywhere in the name and regardless of case: "an" is found in "Ana" and in
    // "Dana", but not in "Budi".
    QCOMPARE(names(), (QStringList { "Ana", "Dana" }));
    QSignalSpy replaced(chat(), &GroupChatState::composerReplaced);
    chat()->insertMention(chat()->mentionSuggestions().first().toMap());
    QCOMPARE(replaced.size(), 1);
    QCOMPARE(replaced.first().at(0).toString(), QStringLiteral("hai @Ana "));
    // The cursor goes behind the added space: "hai @Ana " is 9 characters long. That space also
    // ends the token, so the suggestions close.
    QCOMPARE(replaced.first().at(1).toInt(), 9);
    QVERIFY(names().isEmpty());
    // The cursor in the middle: the rest of the text stays after the name.
    chat()->composerChanged(QStringLiteral("x @Da dan"), 5);
    QCOMPARE(names(), QStringList { "Dana" });
    chat()->insertMention(chat()->mentionSuggestions().first().toMap());
    // Two spaces follow the name: one comes with the insertion, the other was already in the text
    // after the cursor. The cursor stands between them, at 2 + 5 + 1 = 8.
    QCOMPARE(replaced.last().at(0).toString(), QStringLiteral("x @Dana  dan"));
    QCOMPARE(replaced.last().at(1).toInt(), 8);
}

void TestGroupChat::mentionTokenAroundLineBreaks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("token"); // "-" for none
    QTest::addColumn<QString>("picked"); // the text after choosing the first suggestion

    // A line break right before the cursor ends any token: nothing is offered, nothing is replaced.
    QTest::newRow("break after the token") << QStringLiteral("hi @ab\n") << 7 << QStringLiteral("-") << QString();
    // Position 7 is directly behind the line break, since "hi @ab" takes up 0 to 5 and the break
    // is at 6. The text after the cursor changes nothing.
    QTest::newRow("break after the token, text after it")
            << QStringLiteral("hi @ab\nlagi") << 7 << QStringLiteral("-") << QString();
    QTest::newRow("two breaks after the token") << QStringLiteral("@an\n\n") << 5 << QStringLiteral("-") << QString();
    // A token on a new line is still a token; the line break before it stays.
    QTest::newRow("token on the second line")
            << QStringLiteral("hi\n@an") << 6 << QStringLiteral("an") << QStringLiteral("hi\n@Ana ");
    // Position 6 is still in front of the break, so the token "an" is open. The name and its space
    // go in before the break, and the second line stays as it was.
    QTest::newRow("token before a later line")
            << QStringLiteral("hi @an\nlagi") << 6 << QStringLiteral("an") << QStringLiteral("hi @Ana \nlagi");
}

void TestGroupChat::mentionTokenAroundLineBreaks()
{
    QFETCH(QString, text);
    QFETCH(int, cursor);
    QFETCH(QString, token);
    QFETCH(QString, picked);

    History history;
    script(history);
    open();

    chat()->composerChanged(text, cursor);
    // Created after the text was set, so it records only what insertMention() causes.
    QSignalSpy replaced(chat(), &GroupChatState::composerReplaced);
    // The dash marks a row without a token. An empty string would be unclear, as a bare "@" is a
    // token with nothing typed after it.
    if (token == QLatin1String("-")) {
        QCOMPARE(chat()->activeMentionToken(), std::nullopt);
        QVERIFY(chat()->mentionSuggestions().isEmpty());
        // No suggestion is offered to pick from, so the member is built by hand. Without a token
        // there is no place to put the name, and the call must leave the composer alone.
        chat()->insertMention({ { "user_id", "9" }, { "name", "Ana" } });
        QVERIFY(replaced.isEmpty());
        return;
    }
    QCOMPARE(chat()->activeMentionToken(), std::optional<QString>(token));
    QVERIFY(!chat()->mentionSuggestions().isEmpty());
    chat()->insertMention(chat()->mentionSuggestions().first().toMap());
    QCOMPARE(replaced.size(), 1);
    QCOMPARE(replaced.first().at(0).toString(), picked);
}

void TestGroupChat::sendBodies_data()
{
    QTest::addColumn<QString>("finalText");
    QTest::addColumn<bool>("reply");
    QTest::addColumn<QByteArray>("body");

    // The two spaces at the end are cut off before sending. The member's id goes out as text, "9",
    // not as a number.
    QTest::newRow("mention kept") << "hai @Ana apa kabar  " << false
                                  << QByteArray(R"({"content":"hai @Ana apa kabar","mention_user_ids":["9"]})");
    // Ana was chosen, but her name is no longer in the final text, so the key for mentions is left
    // out entirely and not sent as an empty list.
    QTest::newRow("mention edited away") << "hai semua" << false << QByteArray(R"({"content":"hai semua"})");
    // The name stands in the text twice, yet the id is sent once.
    QTest::newRow("twice the same member") << "@Ana dan @Ana" << false
                                           << QByteArray(R"({"content":"@Ana dan @Ana","mention_user_ids":["9"]})");
    // Row 0 is the newest line, 60, and its id goes out as a number, unlike the ids of mentioned
    // members.
    QTest::newRow("answering a line") << "setuju" << true << QByteArray(R"({"content":"setuju","reply_to_id":60})");
}

void TestGroupChat::sendBodies()
{
    QFETCH(QString, finalText);
    QFETCH(bool, reply);
    QFETCH(QByteArray, body);

    History history;
    script(history);
    // The answer carries id 500, which does not occur in the history, so the new line can be told
    // apart below.
    m_api->server->on("POST", kHistories + "/chat", 201,
                      object(R"({"data": {"id": 500, "type": "chat", "user_id": 7, "content": "x"}})"));
    open();
    // Each data row picks Ana first and then replaces the text. This leaves a chosen member behind
    // whose name the final text may or may not still contain.
    chat()->composerChanged(QStringLiteral("hai @an"), 7);
    chat()->insertMention(chat()->mentionSuggestions().first().toMap());
    if (reply) {
        chat()->replyToRow(0);
        QVERIFY(chat()->hasReply());
    }
    chat()->composerChanged(finalText, int(finalText.size()));
    // A quick double Enter posts once.
    chat()->sendChat();
    // The event loop does not run between the two calls, so the second one surely meets the first
    // still on its way.
    chat()->sendChat();
    QVERIFY(chat()->sending());
    QTRY_VERIFY_WITH_TIMEOUT(!chat()->sending(), kWaitMs);

    const QList<RecordedRequest> sent = requestsTo(kHistories + "/chat");
    QCOMPARE(sent.size(), 1);
    // Compared byte by byte, which fixes the types, the absence of spaces and the keys that must
    // not be there.
    QCOMPARE(sent.first().body, body);
    // Sent: the line heads the list, the composer, reply and mentions are cleared.
    QCOMPARE(chat()->lines().first().id, 500);
    QCOMPARE(chat()->composerText(), QString());
    QVERIFY(!chat()->hasReply());
    QVERIFY(chat()->mentionedMembers().isEmpty());
    QVERIFY(m_messages.isEmpty());
}

void TestGroupChat::sentLineThatArrivedLiveStaysSingle()
{
    History history;
    script(history);
    // A string literal lives as long as the program, so the handler may keep the bare pointer.
    const char *line = R"({"id": 500, "type": "chat", "user_id": 7, "user": {"name": "Ani"}, "content": "halo"})";
    // The live event of the line arrives while the reply is on its way.
    m_api->server->on("POST", kHistories + "/chat", [this, line](const RecordedRequest &) {
        // Handing in the event inside the handler fixes the order: after the request went out and
        // before its answer is on the way back.
        m_state->handleActivityEvent({ { QStringLiteral("history"), object(line).toVariantMap() } });
        return LoopbackReply::json(201, QJsonObject { { "data", object(line) } });
    });
    open();
    chat()->composerChanged(QStringLiteral("halo"), 4);
    chat()->sendChat();
    QTRY_VERIFY_WITH_TIMEOUT(!chat()->sending(), kWaitMs);
    // The 20 lines from opening plus the new one. Adding the line from both the event and the
    // reply would give 22.
    QCOMPARE(chat()->lines().size(), 21);
    QCOMPARE(std::count_if(chat()->lines().cbegin(), chat()->lines().cend(),
                           [](const GroupChatLine &l) { return l.id == 500; }),
             1);
    QCOMPARE(chat()->composerText(), QString());
}

void TestGroupChat::sendFailures_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("message");

    // A 422 is the case here whose own text reaches the user; the 403 below has a text too, but
    // the general one is shown.
    QTest::newRow("422 with a message") << 422 << QByteArray(R"({"message": "Pesan terlalu panjang"})") << "Pesan terlalu panjang";
    // The message is a number, not text, so it cannot be shown and the general text takes its
    // place.
    QTest::newRow("429 without one") << 429 << QByteArray(R"({"message": 5})") << "Gagal mengirim pesan";
    QTest::newRow("403") << 403 << QByteArray(R"({"message": "Dilarang"})") << "Gagal mengirim pesan";
    QTest::newRow("500") << 500 << QByteArray(R"({})") << "Gagal mengirim pesan";
    // The request succeeded but brought no line to add. No message appears, and the draft stays
    // just as after an error.
    QTest::newRow("200 without the line") << 200 << QByteArray(R"({"data": null})") << QString();
}

void TestGroupChat::sendFailures()
{
    QFETCH(int, status);
    QFETCH(QByteArray, reply);
    QFETCH(QString, message);

    History history;
    script(history);
    m_api->server->on("POST", kHistories + "/chat", status, reply, { { "Content-Type", "application/json" } });
    open();
    chat()->replyToRow(1);
    // The spaces around the text are there on purpose: trimming is for the request only, and the
    // composer must get its text back unchanged after a failure.
    chat()->composerChanged(QStringLiteral("  halo  "), 8);
    chat()->sendChat();
    QTRY_VERIFY_WITH_TIMEOUT(!chat()->sending(), kWaitMs);
    QCOMPARE(m_messages, message.isEmpty() ? QStringList() : QStringList { message });
    // Nothing is lost: the text and the reply stay for another try.
    QCOMPARE(chat()->composerText(), QStringLiteral("  halo  "));
    QVERIFY(chat()->hasReply());
    QCOMPARE(chat()->lines().size(), 20);

    // Only spaces send nothing.
    chat()->composerChanged(QStringLiteral("   "), 3);
    chat()->sendChat();
    // Nothing was started, so this can be checked at once without waiting.
    QVERIFY(!chat()->sending());
    QCOMPARE(requestsTo(kHistories + "/chat").size(), 1);
}

void TestGroupChat::reactionsReplaceTheList()
{
    History history;
    script(history);
    m_api->server->on("POST", kHistories + "/59/reactions", 200,
                      object(R"({"data": [{"emoji": "👍", "user": {"name": "Ani"}}, {"emoji": "😂"}, {"emoji": "👍"}]})"));
    m_api->server->on("POST", kHistories + "/58/reactions", 500, object(R"({})"));
    open();
    chat()->react(1, QStringLiteral("👍"));
    // The index may be kept while waiting because no line is added or removed in this test; a new
    // line at the front would make it point to another one.
    const QModelIndex row = chat()->model()->index(1);
    QTRY_COMPARE_WITH_TIMEOUT(row.data(GroupChatModel::ReactionCountRole).toInt(), 3, kWaitMs);
    QCOMPARE(requestsTo(kHistories + "/59/reactions").first().body, QByteArray(R"({"emoji":"👍"})"));
    // The count takes in all three reactions, while the emojis are listed once each in order of
    // first appearance.
    QCOMPARE(row.data(GroupChatModel::ReactionEmojisRole).toStringList(), (QStringList { "👍", "😂" }));

    chat()->react(2, QStringLiteral("🙏"));
    QTRY_COMPARE_WITH_TIMEOUT(m_messages, QStringList { "Gagal memberi reaksi" }, kWaitMs);
    // The refused reaction leaves no trace in the row, so nothing has to be taken back by the
    // user.
    QCOMPARE(chat()->model()->index(2).data(GroupChatModel::ReactionCountRole).toInt(), 0);
}

void TestGroupChat::reactionReplyYieldsToANewerLiveList()
{
    History history;
    script(history);
    // Dana's reaction comes live while the user's own is on its way; the
    // reply carries the list as it was before Dana's.
    m_api->server->on("POST", kHistories + "/59/reactions", [this](const RecordedRequest &) {
        // The live list holds two reactions, while the reply returned below holds one. Whichever
        // is applied last would win, unless the state notices that the event came after the
        // request.
        const QVariantList live { QVariantMap { { "emoji", "👍" } }, QVariantMap { { "emoji", "🙏" } } };
        m_state->handleReactionEvent({ { "history_id", 59 }, { "reactions", live } });
        return LoopbackReply::json(200, object(R"({"data": [{"emoji": "👍"}]})"));
    });
    m_api->server->on("POST", kHistories + "/58/reactions", 200, object(R"({"data": [{"emoji": "😂"}]})"));
    open();
    // A live list that came before the request went out does not stop the reply.
    m_state->handleReactionEvent({ { "history_id", 58 }, { "reactions", QVariantList { QVariantMap { { "emoji", "😮" } } } } });

    chat()->react(1, QStringLiteral("👍"));
    // Both requests are under way together, so what is noted about a newer live list has to be
    // kept for each line separately.
    chat()->react(2, QStringLiteral("😂"));
    QTRY_COMPARE_WITH_TIMEOUT(requestsTo(kHistories + "/59/reactions").size(), 1, kWaitMs);
    // The reply replaces the 😮 that was there before. That live list is older than the request, so
    // here the reply is the newer of the two.
    QTRY_COMPARE_WITH_TIMEOUT(chat()->model()->index(2).data(GroupChatModel::ReactionEmojisRole).toStringList(),
                              QStringList { "😂" }, kWaitMs);
    // Still the two live reactions: the reply to the user's own reaction knew only the first of
    // them and must not remove the second.
    QCOMPARE(chat()->model()->index(1).data(GroupChatModel::ReactionEmojisRole).toStringList(),
             (QStringList { "👍", "🙏" }));
}

void TestGroupChat::reloadKeepsWhatArrivedLive()
{
    History history;
    script(history);
    open();
    QCOMPARE(chat()->lines().size(), 20);

    // While the reload asks for the newest page, line 61 and a reaction on
    // line 59 come live; line 62 comes while the readings are asked for,
    // after the page was answered. The page knows none of them.
    const auto liveLine = [this](int id) {
        const QVariantMap line { { "id", id }, { "type", "chat" }, { "user_id", 8 }, { "content", "baru" } };
        m_state->handleActivityEvent({ { QStringLiteral("history"), line } });
    };
    // Registered after open(), so the first load is not affected. The live events arrive before
    // this page is answered, and the page is built without them.
    m_api->server->on("GET", kHistories, [history, liveLine, this](const RecordedRequest &) {
        liveLine(61);
        m_state->handleReactionEvent({ { "history_id", 59 }, { "reactions", QVariantList { QVariantMap { { "emoji", "🙏" } } } } });
        return LoopbackReply::json(200, history.page(1));
    });
    m_api->server->on("GET", kApi + "/readings", [liveLine](const RecordedRequest &) {
        liveLine(62);
        return LoopbackReply::json(200, object(R"({"data": []})"));
    });
    m_state->reload();
    // Waiting for the request first makes sure that the reload has really got as far as the
    // readings. Looking at loading() alone could succeed before it has begun.
    QTRY_COMPARE_WITH_TIMEOUT(requestsTo(kApi + "/readings").size(), 1, kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!m_state->loading(), kWaitMs);

    QList<qint64> ids;
    for (const GroupChatLine &line : chat()->lines())
        ids.append(line.id);
    // The kept lines are put in front of the page in order of id, newest first, although they
    // arrived at two different moments of the reload.
    QCOMPARE(ids.mid(0, 4), (QList<qint64> { 62, 61, 60, 59 }));
    QCOMPARE(ids.size(), 22);
    QCOMPARE(chat()->model()->index(3).data(GroupChatModel::ReactionEmojisRole).toStringList(), QStringList { "🙏" });

    // Once the reload is over, the next one takes the page as it is.
    m_api->server->on("GET", kHistories, [history](const RecordedRequest &) {
        return LoopbackReply::json(200, history.page(1));
    });
    m_api->server->on("GET", kApi + "/readings", 200, object(R"({"data": []})"));
    // Starts the count again, so that the wait for one request below refers to the second reload.
    m_api->server->clearRequests();
    m_state->reload();
    QTRY_COMPARE_WITH_TIMEOUT(requestsTo(kApi + "/readings").size(), 1, kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!m_state->loading(), kWaitMs);
    QCOMPARE(chat()->lines().size(), 20);
    QCOMPARE(chat()->lines().first().id, qint64(60));
}

void TestGroupChat::userWithoutIdOwnsNothing_data()
{
    QTest::addColumn<QByteArray>("userReply");

    // The three rows are the ways an id can be absent: no key, null, and an empty text. Each must
    // lead to a user without an id, not to one whose id is empty or 0.
    QTest::newRow("no id") << QByteArray(R"({"name": "Ani"})");
    QTest::newRow("null id") << QByteArray(R"({"id": null, "name": "Ani"})");
    QTest::newRow("empty id") << QByteArray(R"({"id": "", "name": "Ani"})");
}

void TestGroupChat::userWithoutIdOwnsNothing()
{
    QFETCH(QByteArray, userReply);

    History history;
    script(history);
    // A member entry and a line that carry no "user_id".
    QJsonObject group = object(kGroupReply);
    // Qt's JSON objects are values, so this is a copy. The changed data has to be inserted into
    // the group again below, or the reply would stay as it was.
    QJsonObject data = group.value("data").toObject();
    data.insert("members", QJsonArray { QJsonObject { { "name", "Tanpa Id" }, { "status", "active" } } });
    data.insert("moderators", QJsonArray());
    group.insert("data", data);
    m_api->server->on("GET", kApi + "/groups/5", 200, group);
    m_api->server->on("GET", kApi + "/user", 200, QJsonDocument::fromJson(userReply).object());
    open();

    // With neither side having an id, a plain comparison would call them equal. The checks below
    // make sure that this does not turn the user into a member or into the author of the line.
    QVERIFY(!m_state->myUserId().has_value());
    QCOMPARE(m_state->bottomArea(), QStringLiteral("notMember"));
    const QVariantMap line { { "id", 70 }, { "type", "chat" }, { "content", "tanpa penulis" } };
    const int unread = m_state->unreadChatCount();
    m_state->handleActivityEvent({ { QStringLiteral("history"), line } });
    QCOMPARE(chat()->lines().first().id, qint64(70));
    QVERIFY(!chat()->model()->index(0).data(GroupChatModel::MineRole).toBool());
    // The line counts as somebody else's and therefore raises the unread count by one.
    QCOMPARE(m_state->unreadChatCount(), unread + 1);
}

void TestGroupChat::linesWithoutNumericIds()
{
    History history;
    script(history);
    // The newest page holds lines whose ids are missing or not numbers, and
    // line 3 that answers a line without an id.
    const QJsonArray page {
        QJsonObject { { "type", "chat" }, { "user_id", 8 }, { "content", "tanpa id 1" } },
        QJsonObject { { "id", "a1" }, { "type", "chat" }, { "user_id", 8 }, { "content", "id teks" } },
        QJsonObject { { "id", 3 }, { "type", "chat" }, { "user_id", 8 }, { "content", "tiga" },
                      { "reply_to", QJsonObject { { "content", "tanpa id 2" } } } },
        QJsonObject { { "id", QJsonValue(QJsonValue::Null) }, { "type", "chat" }, { "user_id", 8 }, { "content", "tanpa id 2" } },
        QJsonObject { { "id", 2 }, { "type", "chat" }, { "user_id", 8 }, { "content", "dua" } },
    };
    // The older page repeats "a1", which is loaded already, and brings two new lines, one of them
    // without an id.
    const QJsonObject older { { "data", QJsonArray {
                                      QJsonObject { { "type", "chat" }, { "user_id", 8 }, { "content", "tanpa id lama" } },
                                      QJsonObject { { "id", "a1" }, { "type", "chat" }, { "content", "id teks lagi" } },
                                      QJsonObject { { "id", 1 }, { "type", "chat" }, { "content", "satu" } } } },
                              { "current_page", 2 }, { "last_page", 2 } };
    m_api->server->on("GET", kHistories, [page, older](const RecordedRequest &request) {
        if (request.query.queryItemValue(QStringLiteral("page")) == QLatin1String("2"))
            return LoopbackReply::json(200, older);
        return LoopbackReply::json(200, QJsonObject { { "data", page }, { "current_page", 1 }, { "last_page", 2 } });
    });
    open();
    // All five lines are kept. The two without an id must not be taken for copies of each other.
    QCOMPARE(chat()->lines().size(), 5);

    const auto contents = [this] {
        QStringList texts;
        for (const GroupChatLine &line : chat()->lines())
            texts.append(line.content);
        return texts;
    };
    // Live lines without an id are new lines; an equal text id or an equal
    // number (also as text) is the same line.
    struct Live
    {
        QVariantMap item;
        // The return value expected from addLiveLine(): true for a new line, false for one the
        // list already has.
        bool added;
    };
    const Live live[] = {
        { QVariantMap { { "type", "chat" }, { "content", "tanpa id baru" } }, true },
        { QVariantMap { { "id", QVariant() }, { "type", "chat" }, { "content", "null baru" } }, true },
        { QVariantMap { { "id", "b2" }, { "type", "chat" }, { "content", "b2" } }, true },
        { QVariantMap { { "id", "b2" }, { "type", "chat" }, { "content", "b2 lagi" } }, false },
        { QVariantMap { { "id", "a1" }, { "type", "chat" }, { "content", "a1 lagi" } }, false },
        { QVariantMap { { "id", "3" }, { "type", "chat" }, { "content", "tiga lagi" } }, false },
    };
    for (const Live &line : live)
        QCOMPARE(chat()->addLiveLine(line.item, false), line.added);
    // The newest stands first. The text is still "b2" and not "b2 lagi", so a refused line does
    // not overwrite the one that is there.
    QCOMPARE(contents().mid(0, 3), (QStringList { "b2", "null baru", "tanpa id baru" }));

    // The older page brings its line without an id and line 1; "a1" is loaded already.
    QVERIFY(QCoro::waitFor(chat()->loadOlderHistoryPage()));
    // The five opening lines and three live ones fill rows 0 to 7, so the older page starts at row
    // 8. "id teks lagi" is missing, since its id was known.
    QCOMPARE(contents().mid(8), (QStringList { "tanpa id lama", "satu" }));

    // A reply to a line without an id jumps nowhere; line 3 is found by its number.
    QSignalSpy scrolls(chat(), &GroupChatState::scrollRequested);
    const int replyRow = chat()->model()->rowOf(3);
    QCOMPARE(chat()->lines().at(replyRow).content, QStringLiteral("tiga"));
    // The quoted line has no id, so what this role yields must not match the lines that have none
    // either. Otherwise the jump would end at the first of them.
    chat()->scrollToMessage(chat()->model()->index(replyRow).data(GroupChatModel::ReplyToIdRole).toLongLong());
    QCOMPARE(scrolls.size(), 0);
    QVERIFY(!chat()->pulsingHistoryId().has_value());
    chat()->scrollToMessage(3);
    QCOMPARE(scrolls.size(), 1);
    QCOMPARE(scrolls.first().first().toInt(), replyRow);
    for (int row = 0; row < chat()->lines().size(); ++row)
        QCOMPARE(chat()->model()->index(row).data(GroupChatModel::PulsingRole).toBool(), row == replyRow);
    chat()->stopPulse();
}

void TestGroupChat::menuActsOnItsLineWhileLinesArrive()
{
    History history;
    script(history);
    m_api->server->on("POST", kHistories + "/59/reactions", 200, object(R"({"data": [{"emoji": "🙏"}]})"));
    open();

    // The menu opens on line 59 (row 1); two live lines arrive while it and
    // the emoji picker after it are open, moving that line to row 3.
    QSignalSpy menus(chat(), &GroupChatState::lineMenuRequested);
    // The row is used at this moment to find the line. From here on the menu has to remember the
    // line itself, since row numbers shift with each arrival.
    chat()->openLineMenu(1);
    QCOMPARE(menus.size(), 1);
    for (const int id : { 61, 62 }) {
        const QVariantMap line { { "id", id }, { "type", "chat" }, { "user_id", 8 }, { "content", "baru" } };
        m_state->handleActivityEvent({ { QStringLiteral("history"), line } });
    }
    QCOMPARE(chat()->model()->rowOf(59), 3);

    chat()->reactToMenuLine(QStringLiteral("🙏"));
    QTRY_COMPARE_WITH_TIMEOUT(chat()->model()->index(3).data(GroupChatModel::ReactionCountRole).toInt(), 1, kWaitMs);
    QCOMPARE(requestsTo(kHistories + "/59/reactions").size(), 1);
    QCOMPARE(chat()->model()->index(1).data(GroupChatModel::ReactionCountRole).toInt(), 0);

    chat()->replyToMenuLine();
    QVERIFY(chat()->hasReply());
    QCOMPARE(chat()->replyTo()->value("id").toInt(), 59);
    QCOMPARE(chat()->replyContent(), QStringLiteral("pesan 59"));
    QVERIFY(m_messages.isEmpty());
}

void TestGroupChat::hugeLinesAreShownShortenedAndCopiedWhole()
{
    History history;
    script(history);
    open();

    // One unbroken megabyte from the channel, one a reply to it quoting it
    // whole, and a line just at the service's limit.
    const QString huge = QString(1024 * 1024, QLatin1Char('w'));
    // Exactly as long as what may be shown, so this line has to appear whole and without the
    // notice; one character more would be shortened.
    const QString atLimit = QString(chat_view::shownContentLength, QLatin1Char('k'));
    m_state->handleActivityEvent({ { QStringLiteral("history"),
                                     QVariantMap { { "id", 61 }, { "type", "chat" }, { "user_id", 8 }, { "content", huge } } } });
    m_state->handleActivityEvent(
            { { QStringLiteral("history"),
                QVariantMap { { "id", 62 }, { "type", "chat" }, { "user_id", 8 }, { "content", atLimit },
                              { "reply_to", QVariantMap { { "id", 61 }, { "user_name", "Budi" }, { "content", huge } } } } } });
    GroupChatModel *model = chat()->model();
    QCOMPARE(model->rowOf(61), 1);

    const QString notice = QString::fromUtf8(chat_view::shortenedNotice);
    const QString shown = model->index(1).data(GroupChatModel::ContentRole).toString();
    // The first shownContentLength characters followed by the notice, which means that the
    // displayed text is slightly longer than the limit itself.
    QCOMPARE(shown, huge.left(chat_view::shownContentLength) + notice);
    QCOMPARE(model->index(0).data(GroupChatModel::ContentRole).toString(), atLimit);
    // The quote inside the reply is cut in the same way as the line it quotes; otherwise the full
    // megabyte would be laid out there after all.
    QCOMPARE(model->index(0).data(GroupChatModel::ReplyToContentRole).toString(), shown);
    // The line's menu holds the whole text, which "Copy" puts on the clipboard.
    QCOMPARE(model->lineAt(1).value(QStringLiteral("content")).toString(), huge);
    chat()->openLineMenu(1);
    chat()->replyToMenuLine();
    // The preview above the composer is a third place where the text is shown, and it has to be
    // shortened as well.
    QCOMPARE(chat()->replyContent(), shown);
}

void TestGroupChat::requestPathsEncodeIds_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("tail");

    // The group "g/1 x" and a line "h/2?x": each id is one encoded segment.
    QTest::newRow("older page") << "older" << QByteArray("GET") << "/histories";
    QTest::newRow("send") << "send" << QByteArray("POST") << "/histories/chat";
    // Left as they are, the "/" would split the id into two segments and the "?" would start the
    // query, so both have to be sent as %2F and %3F.
    QTest::newRow("reaction") << "react" << QByteArray("POST") << "/histories/h%2F2%3Fx/reactions";
    QTest::newRow("read mark") << "mark" << QByteArray("POST") << "/histories/mark-read";
    QTest::newRow("mention reads") << "mentions" << QByteArray("POST") << "/histories/mentions/read";
    QTest::newRow("search") << "search" << QByteArray("GET") << "/histories/search";
}

void TestGroupChat::requestPathsEncodeIds()
{
    QFETCH(QString, action);
    QFETCH(QByteArray, method);
    QFETCH(QString, tail);

    // The loopback server sees paths decoded.
    const QString group = kApi + QStringLiteral("/groups/g/1 x");
    // The routes are therefore written with the plain ids, while the check at the end uses the
    // encoded path to see what was really sent.
    const QString histories = group + QStringLiteral("/histories");
    LoopbackServer &server = *m_api->server;
    server.on("GET", kApi + "/user", 200, object(R"({"id": 7, "name": "Ani"})"));
    server.on("GET", group, 200, object(kGroupReply));
    server.on("GET", kApi + "/readings", 200, object(R"({"data": []})"));
    const QJsonObject firstPage = object(R"({
        "data": [{"id": 6, "type": "chat", "user_id": 8, "content": "baru"},
                 {"id": "h/2?x", "type": "chat", "user_id": 8, "content": "halo"},
                 {"id": 4, "type": "chat", "user_id": 8, "content": "hai @Ani"}],
        "current_page": 1, "last_page": 2, "total": 4,
        "unread_chat_count": 0, "last_read_history_id": 4,
        "mention_history_ids": [4], "unread_mention_history_ids": [4]})");
    server.on("GET", histories, [firstPage](const RecordedRequest &request) {
        if (request.query.hasQueryItem(QStringLiteral("page")))
            return LoopbackReply::json(200, object(R"({"data": [{"id": 1, "type": "chat", "user_id": 8}], "current_page": 2})"));
        return LoopbackReply::json(200, firstPage);
    });
    server.on("POST", histories + "/chat", 201, object(R"({"data": {"id": 9, "type": "chat", "user_id": 7, "content": "hai"}})"));
    server.on("POST", histories + "/h/2?x/reactions", 200, object(R"({"data": [{"emoji": "👍"}]})"));
    server.on("POST", histories + "/mark-read", 200, object(R"({"last_read_history_id": 9, "unread_chat_count": 0})"));
    server.on("POST", histories + "/mentions/read", 200, object(R"({})"));
    server.on("GET", histories + "/search", 200, object(R"({"history_ids": []})"));
    // open() is tied to group 5, so the screen is built here with the other id.
    m_state = std::make_unique<GroupDetailScreenState>();
    m_state->setGroupId(QStringLiteral("g/1 x"));
    m_state->componentComplete();
    QTRY_VERIFY_WITH_TIMEOUT(!m_state->loading(), kWaitMs);
    QCOMPARE(chat()->lines().size(), 3);
    // The check below takes the first request recorded, which must be the one caused by the action
    // and not one from opening.
    server.clearRequests();

    // Read marks and mention reads need the chat page in front; for the other actions this makes
    // no difference.
    m_state->onPageChanged(2999);
    if (action == QLatin1String("older")) {
        QVERIFY(QCoro::waitFor(chat()->loadOlderHistoryPage()));
    } else if (action == QLatin1String("send")) {
        chat()->composerChanged(QStringLiteral("hai"), 3);
        chat()->sendChat();
        QTRY_VERIFY_WITH_TIMEOUT(!chat()->sending(), kWaitMs);
    } else if (action == QLatin1String("react")) {
        chat()->react(1, QStringLiteral("👍"));
        QTRY_COMPARE_WITH_TIMEOUT(chat()->model()->index(1).data(GroupChatModel::ReactionCountRole).toInt(), 1, kWaitMs);
    } else if (action == QLatin1String("mark")) {
        chat()->onItemPositionsChanged({ { 0, 0.0, 0.5 } });
    } else if (action == QLatin1String("mentions")) {
        // Line 4 mentions the user and stays in view past the dwell.
        chat()->onItemPositionsChanged({ { 2, 0.0, 0.5 } });
        m_now = m_now.addMSecs(1500);
    } else {
        chat()->openSearch();
        chat()->searchTextChanged(QStringLiteral("halo"));
    }
    QTRY_VERIFY_WITH_TIMEOUT(!server.requests().isEmpty(), kWaitMs);
    const RecordedRequest sent = server.requests().first();
    QCOMPARE(sent.method, method);
    // The slash and the space in the group's id are encoded, while the slashes between the
    // segments stay.
    QCOMPARE(sent.encodedPath, QStringLiteral("/api/v1/groups/g%2F1%20x") + tail);
    QVERIFY(m_messages.isEmpty());
}

void TestGroupChat::searchControlFromFiftyLines_data()
{
    QTest::addColumn<int>("total");
    QTest::addColumn<bool>("available");

    // The limit is judged by the total the service reports. Only 20 lines are loaded in both rows,
    // so counting the loaded ones would hide the search in both.
    QTest::newRow("49 lines") << 49 << false;
    QTest::newRow("50 lines") << 50 << true;
}

void TestGroupChat::searchControlFromFiftyLines()
{
    QFETCH(int, total);
    QFETCH(bool, available);

    History history;
    history.total = total;
    history.lastRead = total;
    script(history);
    open();
    QCOMPARE(chat()->totalHistories(), total);
    QCOMPARE(chat()->searchAvailable(), available);
    // While open, the bar stays whatever the count.
    chat()->openSearch();
    // This matters for the row with 49 lines, where the control is not offered by itself and must
    // still not vanish while the search is open.
    QVERIFY(chat()->searchAvailable());
    chat()->closeSearch();
    QCOMPARE(chat()->searchAvailable(), available);
}

void TestGroupChat::searchWaitsForTheLastKeystroke()
{
    History history;
    script(history);
    m_api->server->on("GET", kHistories + "/search", 200, object(R"({"history_ids": []})"));
    open();
    chat()->openSearch();
    // The second text comes before the delay has run out, so no request for "d" may go out.
    chat()->searchTextChanged(QStringLiteral("d"));
    chat()->searchTextChanged(QStringLiteral("do "));
    QTRY_VERIFY_WITH_TIMEOUT(!requestsTo(kHistories + "/search").isEmpty(), kWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(chat()->searchQuery(), QStringLiteral("do"), kWaitMs);
    const QList<RecordedRequest> asked = requestsTo(kHistories + "/search");
    // One request for two keystrokes, with the space at the end of "do " removed from the query.
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().query.queryItemValue(QStringLiteral("q")), QStringLiteral("do"));
    QCOMPARE(chat()->searchResultCount(), 0);
    // A search without hits is finished as well: it must not keep the spinner turning.
    QVERIFY(!chat()->searching());

    chat()->closeSearch();
    QVERIFY(!chat()->searchOpen());
    QCOMPARE(chat()->searchQuery(), QString());
}

void TestGroupChat::searchHitOlderPagesLoadsAndPulses()
{
    History history;
    history.total = 100;
    script(history);
    // Hits 95, 12 and 30: newest first, and line 30 lies three pages back.
    m_api->server->on("GET", kHistories + "/search", 200, object(R"({"history_ids": ["30", 95, 12]})"));
    open();
    QSignalSpy scrolls(chat(), &GroupChatState::scrollRequested);
    chat()->openSearch();
    chat()->searchTextChanged(QStringLiteral("pesan"));
    QTRY_COMPARE_WITH_TIMEOUT(scrolls.size(), 1, kWaitMs);
    // The ids arrive unsorted and partly as text; they are turned into numbers and ordered from
    // newest to oldest.
    QCOMPARE(chat()->searchResultIds(), (QList<qint64> { 95, 30, 12 }));
    QCOMPARE(scrolls.last().at(0).toInt(), 5);
    QVERIFY(requestsTo(kHistories).isEmpty());

    chat()->searchOlder();
    QTRY_COMPARE_WITH_TIMEOUT(scrolls.size(), 2, kWaitMs);
    QCOMPARE(pagesAsked(requestsTo(kHistories)), (QList<int> { 2, 3, 4 }));
    const int row = chat()->model()->rowOf(30);
    QCOMPARE(row, 70);
    QCOMPARE(scrolls.last().at(0).toInt(), row);
    QCOMPARE(scrolls.last().at(1).toDouble(), 0.3);
    // Jumps to a line ease in and out, unlike scrollToBottom(), which uses OutCubic.
    QCOMPARE(scrolls.last().at(3).toInt(), int(QEasingCurve::InOutCubic));
    QCOMPARE(chat()->pulsingHistoryId(), std::optional<qint64>(30));
    QVERIFY(chat()->model()->index(row).data(GroupChatModel::PulsingRole).toBool());
    QCOMPARE(chat()->searchPosition(), 2);
    QVERIFY(chat()->canSearchOlder() && chat()->canSearchNewer());

    chat()->stopPulse();
    QVERIFY(!chat()->model()->index(row).data(GroupChatModel::PulsingRole).toBool());
}

void TestGroupChat::staleSearchLeavesNoSpinner()
{
    History history;
    script(history);
    m_api->server->on("GET", kHistories + "/search", [](const RecordedRequest &request) {
        // "abc" takes its time, so the field changes while it is on its way.
        const QString q = request.query.queryItemValue(QStringLiteral("q"));
        return LoopbackReply::json(200, QJsonObject { { "history_ids", QJsonArray { q == "ab" ? 50 : 40 } } }, {},
                                   q == "ab" ? 0 : 300);
    });
    open();
    chat()->openSearch();
    chat()->searchTextChanged(QStringLiteral("ab"));
    QTRY_COMPARE_WITH_TIMEOUT(chat()->searchQuery(), QStringLiteral("ab"), kWaitMs);
    // "abc" goes out; while it is on its way the field is back at "ab".
    chat()->searchTextChanged(QStringLiteral("abc"));
    // Waits until the request for "abc" is under way, since going back to "ab" before that is a
    // different case, tested at the end.
    QTRY_VERIFY_WITH_TIMEOUT(chat()->searching(), kWaitMs);
    chat()->searchTextChanged(QStringLiteral("ab"));
    QTRY_COMPARE_WITH_TIMEOUT(requestsTo(kHistories + "/search").size(), 2, kWaitMs);
    // The answer to "abc" is no longer wanted, but it must not leave the search marked as running.
    QTRY_VERIFY_WITH_TIMEOUT(!chat()->searching(), kWaitMs);
    QCOMPARE(chat()->searchQuery(), QStringLiteral("ab"));
    QCOMPARE(chat()->searchResultIds(), (QList<qint64> { 50 }));

    // Back to "ab" before "abc" went out: nothing more is asked.
    chat()->searchTextChanged(QStringLiteral("abc"));
    chat()->searchTextChanged(QStringLiteral("ab"));
    QSignalSpy changed(chat(), &GroupChatState::searchChanged);
    // The wait is longer than the shortened delay, so a search that was only postponed would show
    // up here.
    QVERIFY(!changed.wait(200));
    QCOMPARE(requestsTo(kHistories + "/search").size(), 2);
    QVERIFY(!chat()->searching());
}

void TestGroupChat::mentionNavigatorJumps()
{
    History history;
    history.total = 60;
    history.mentions = { 5, 18, 30, 44 };
    // Given out of order, so the oldest has to be found by id and cannot simply be the first in
    // the list.
    history.unreadMentions = { 30, 18 };
    script(history);
    open();
    QVERIFY(chat()->showMentionNav());
    // Before the first jump there is no current mention, so there is no older or newer one to step
    // to either.
    QCOMPARE(chat()->cursorIndex(), -1);
    QVERIFY(!chat()->hasOlderMention() && !chat()->hasNewerMention());

    QSignalSpy scrolls(chat(), &GroupChatState::scrollRequested);
    // The oldest unread mention first; a second tap while it loads is ignored.
    chat()->onMentionButton();
    chat()->onMentionButton();
    QTRY_COMPARE_WITH_TIMEOUT(scrolls.size(), 1, kWaitMs);
    QCOMPARE(chat()->mentionCursorId(), std::optional<qint64>(18));
    QCOMPARE(pagesAsked(requestsTo(kHistories)), (QList<int> { 2, 3 }));
    QCOMPARE(scrolls.last().at(0).toInt(), chat()->model()->rowOf(18));
    QCOMPARE(chat()->olderReadMentions(), 1);
    QCOMPARE(chat()->newerUnreadMentions(), 1);
    QCOMPARE(chat()->newerReadMentions(), 1);

    chat()->onMentionDown();
    QTRY_COMPARE_WITH_TIMEOUT(scrolls.size(), 2, kWaitMs);
    QCOMPARE(chat()->mentionCursorId(), std::optional<qint64>(30));
    QCOMPARE(chat()->olderUnreadMentions(), 1);
    QCOMPARE(chat()->olderReadMentions(), 1);
}

void TestGroupChat::mentionMissingOnTheServer()
{
    // Mention 1000 is listed but no page holds it.
    History history;
    history.total = 60;
    history.mentions = { 1000 };
    history.unreadMentions = { 1000 };
    script(history);
    open();
    QSignalSpy scrolls(chat(), &GroupChatState::scrollRequested);
    chat()->onMentionButton();
    // The message is the sign that the search through the pages has ended, so the checks below
    // need no wait of their own.
    QTRY_COMPARE_WITH_TIMEOUT(m_messages, QStringList { "Pesan tidak ditemukan." }, kWaitMs);
    // Every older page was asked for, then it stopped; the cursor stays on the id.
    QCOMPARE(pagesAsked(requestsTo(kHistories)), (QList<int> { 2, 3 }));
    QCOMPARE(chat()->mentionCursorId(), std::optional<qint64>(1000));
    // Without a row for the line there is nowhere to scroll to, so the list stays where it is.
    QVERIFY(scrolls.isEmpty());
    // Not busy any more: the button starts another jump at once (nothing left to load).
    QSignalSpy jumps(chat(), &GroupChatState::mentionsChanged);
    chat()->onMentionButton();
    // Checked without waiting: the cursor is set within the call itself. Had the first jump still
    // been marked as running, the tap would have been ignored.
    QCOMPARE(jumps.size(), 1);
    QCOMPARE(pagesAsked(requestsTo(kHistories)), (QList<int> { 2, 3 }));
}

void TestGroupChat::mentionNavigatorPlace_data()
{
    QTest::addColumn<QList<int>>("unreadMentions");
    QTest::addColumn<bool>("hasLeft");
    QTest::addColumn<QString>("composer");
    QTest::addColumn<bool>("suggestionsShown");
    QTest::addColumn<int>("place");

    // The enum values are stored as int because the data column has that type; the test converts
    // the actual place in the same way.
    const int hidden = GroupChatState::NavHidden;
    const int over = GroupChatState::NavOverLines;
    const int beside = GroupChatState::NavBesideSuggestions;
    // Every row has mentions at 18 and 44; only the listed ones are unread.
    QTest::newRow("unread mention, nothing typed") << QList<int> { 44 } << false << QString() << false << over;
    QTest::newRow("unread mention, choosing a member") << QList<int> { 44 } << false << QStringLiteral("hai @an") << true << beside;
    // While members are being suggested, the navigator stays in reach even though no mention is
    // unread.
    QTest::newRow("all read, choosing a member") << QList<int>() << false << QStringLiteral("hai @an") << true << beside;
    QTest::newRow("all read, plain text") << QList<int>() << false << QStringLiteral("hai") << false << hidden;
    // The token "zz" matches nobody, so no suggestions open and the navigator keeps its usual
    // place.
    QTest::newRow("unread mention, no member matches") << QList<int> { 44 } << false << QStringLiteral("@zz") << false << over;
    // Somebody who has left cannot write, so typing a token opens no suggestions.
    QTest::newRow("left the group, no suggestions shown") << QList<int> { 44 } << true << QStringLiteral("hai @an") << false << over;
}

void TestGroupChat::mentionNavigatorPlace()
{
    QFETCH(QList<int>, unreadMentions);
    QFETCH(bool, hasLeft);
    QFETCH(QString, composer);
    QFETCH(bool, suggestionsShown);
    QFETCH(int, place);

    History history;
    history.mentions = { 18, 44 };
    history.unreadMentions = unreadMentions;
    script(history);
    if (hasLeft) {
        QByteArray group(kGroupReply);
        // Replaces the text exactly as it is written in kGroupReply. If the spacing there changed,
        // nothing would be replaced, and the check of hasLeft() after opening would fail.
        group.replace(R"("has_left": false)", R"("has_left": true)");
        m_api->server->on("GET", kApi + "/groups/5", 200, QJsonDocument::fromJson(group).object());
    }
    open();
    QCOMPARE(m_state->hasLeft(), hasLeft);

    QSignalSpy moved(chat(), &GroupChatState::mentionNavPlaceChanged);
    chat()->composerChanged(composer, int(composer.size()));
    QCOMPARE(chat()->suggestionsShown(), suggestionsShown);
    QCOMPARE(int(chat()->mentionNavPlace()), place);
    // Opening the suggestions moves the navigator from its place over the lines, or from being
    // hidden, so the view has to be told.
    if (suggestionsShown)
        QVERIFY(!moved.isEmpty());

    // Emptying the composer always brings the navigator back over the lines, or hides it.
    chat()->composerChanged(QString(), 0);
    QVERIFY(!chat()->suggestionsShown());
    QCOMPARE(int(chat()->mentionNavPlace()), int(unreadMentions.isEmpty() ? GroupChatState::NavHidden : GroupChatState::NavOverLines));
}

// The include below brings in the generated meta-object code, which is needed because the Q_OBJECT
// class is defined in this source file and not in a header.
QTEST_MAIN(TestGroupChat)
#include "tst_group_chat.moc"
