/*
 * Runs the reading page's state class against an in-process HTTP server and checks what it sends,
 * shows and signals when a member records attendance. Before each test, init builds a fresh API
 * scope, a loaded server, a page stack and a snack bar listener; the requests and notices they see
 * collect in m_log and m_messages, which the tests then compare. A test signs in by creating a
 * session and storing its token, fetches a reading entry over HTTP, hands it to a state through
 * makeState and drives that state as the page would. Network effects arrive through the event
 * loop, so they are awaited with a time limit, while signals raised directly by a call are
 * compared at once. The last tests need no requests and check tab layout, JSON parsing and chat
 * wording on plain values.
 */
#include "InMemorySecureStorage.h"
#include "ScriptedApiScope.h"

#include "DevServer.h"
#include "core/config/AppEnv.h"
#include "core/network/HttpClient.h"
#include "core/services/AppNavigator.h"
#include "core/utils/AppScope.h"
#include "core/widgets/SnackBarHost.h"
#include "features/group/data/AttendanceRecords.h"
#include "features/group/data/GroupDetailRecords.h"
#include "features/group/data/ReadingDayEmoji.h"
#include "features/group/presentation/ReadingDetailScreenState.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// Upper limit for each awaited condition, in milliseconds. The waits poll and go on as soon as the
// condition holds, so a passing run does not spend this time.
constexpr int kWaitMs = 20000;

/// The root's page stack as the navigator sees it: each pushed page is an
/// object holding its properties; popping removes the top one.
class PageStack : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QObject *currentItem READ currentItem)
public:
    // Both connections are made before the stack is attached, so a push or pop requested from then
    // on finds its handler in place.
    explicit PageStack(AppNavigator *navigator)
    {
        connect(navigator, &AppNavigator::pushRequested, this, [this](const QString &page, const QVariantMap &properties) {
            pages.append(page);
            pushed.append(properties);
            m_pages.append(new QObject(this));
        });
        connect(navigator, &AppNavigator::popRequested, this, [this] {
            if (m_pages.isEmpty())
                return;
            // The entry reads as null when its object was destroyed elsewhere. Only objects
            // created by the push handler have this stack as parent and are deleted here; a state
            // added through show() belongs to the test's unique_ptr and would otherwise be deleted
            // twice.
            QObject *top = m_pages.takeLast();
            if (top && top->parent() == this)
                delete top;
        });
        navigator->attach(this);
    }

    /// Shows `page` on top without owning it (the reading page's state).
    void show(QObject *page) { m_pages.append(page); }

    // Null when the stack is empty, and also when the top entry's object has been destroyed.
    QObject *currentItem() const { return m_pages.isEmpty() ? nullptr : m_pages.last().data(); }
    // Counts entries, including those whose object is already gone, because a cleared QPointer
    // keeps its place in the list.
    qsizetype depth() const { return m_pages.size(); }

    // A history of pushes that a pop does not shorten. Both lists grow together, so the same index
    // in each describes the same push.
    QStringList pages;
    QList<QVariantMap> pushed;

private:
    // Guarded pointers, since a shown state can be destroyed by its test while its entry is still
    // here.
    QList<QPointer<QObject>> m_pages;
};

/// One request the stand-in answered.
struct Logged
{
    QString line; // "POST /readings/attendances -> 200"
    // The JSON body of the request, not of the reply.
    QJsonObject body;
};

} // namespace

/// The reading page's state against the stand-in service: the attendance
/// in every case the page meets (the request log, the notice and how the
/// page closes), the opening record and the verses; and the attendance
/// records and chat texts on their own.
class TestReadingAttendance : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void attendanceScenarios_data();
    void attendanceScenarios();
    void closesOnlyItsOwnPageWhileShown_data();
    void closesOnlyItsOwnPageWhileShown();
    void chosenTabStaysWhenTheReadingIsUpdated();
    void openingAndVerses();
    void pageShape_data();
    void pageShape();
    void pendingItems_data();
    void pendingItems();
    void chatTexts_data();
    void chatTexts();

private:
    /// The reading entry of day `day` (or the introduction `introduction`)
    /// of `groupId` as the group detail builds it for the signed-in user.
    QVariantMap entry(int groupId, int day);
    void openReading(int groupId, int day);
    std::unique_ptr<ReadingDetailScreenState> makeState(const QVariantMap &reading, int groupId, int day, bool overdue);
    // By default the opening requests are left out, so the result holds what the attendance itself
    // sent. Pass an empty string to get the openings as well.
    QList<Logged> posts(const QString &except = QStringLiteral("/readings/opens")) const;

    // Holds the settings files written during the run, and is removed with the test object.
    QTemporaryDir m_preferences;
    std::unique_ptr<ScriptedApiScope> m_api;
    std::unique_ptr<DevServer> m_server;
    std::unique_ptr<PageStack> m_stack;
    std::unique_ptr<QObject> m_snackView;
    // The text of each notice at the moment it was showing, in order.
    QStringList m_messages;
    QList<Logged> m_log;
    // Read by entry() and openReading() for their Authorization header, so a test must set it
    // before calling either. It is not reset between tests.
    QString m_token;
};

// The settings path applies only to QSettings objects created afterwards, so it is redirected
// once, before the first test can create one.
void TestReadingAttendance::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("OrveliaTests"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_preferences.path());
}

// The order matters: the base address handed to AppEnv contains the port, which is known only
// after the server listens, and the navigator and snack bar host come from the scope built first.
void TestReadingAttendance::init()
{
    m_messages.clear();
    m_log.clear();
    m_api = std::make_unique<ScriptedApiScope>();
    m_server = std::make_unique<DevServer>();
    // An empty handler swallows the server's own log lines; the tests use the observer set below
    // instead.
    m_server->setRequestLog([](const QString &) {});
    QString error;
    QVERIFY2(m_server->loadData(DevServer::defaultDataPath(), &error), qPrintable(error));
    // Port 0 lets the system choose a free port, so parallel runs do not collide. A result of 0
    // counts as failure.
    QVERIFY(m_server->listen(0) != 0);
    // The observer gets the request together with its reply, which is how one log line can carry
    // both the path and the resulting status.
    m_server->setRequestObserver([this](const ApiRequest &request, const ApiReply &reply) {
        m_log.append({ QStringLiteral("%1 %2 -> %3").arg(QString::fromLatin1(request.method), request.path).arg(reply.status),
                       request.json() });
    });
    // No realtime server listens on port 9: the stand-in's live events fail quietly.
    AppEnv::loadFromText(QStringLiteral("API_BASE_URL=%1\nREVERB_HOST=127.0.0.1\nREVERB_PORT=9\n").arg(m_server->baseUrl().toString()));
    m_stack = std::make_unique<PageStack>(m_api->scope->get<AppNavigator>());
    m_snackView = std::make_unique<QObject>();
    SnackBarHost *host = m_api->scope->get<SnackBarHost>();
    host->attachView(m_snackView.get());
    // The signal can also arrive when no notice is up, so the text is taken only while one is
    // showing.
    connect(host, &SnackBarHost::currentChanged, this, [this, host] {
        if (host->showing())
            m_messages.append(host->text());
    });
}

// Objects waiting in deleteLater are destroyed first, while the scope and server still exist. The
// view and the page stack then go before the scope that holds the host and navigator they were
// attached to.
void TestReadingAttendance::cleanup()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_snackView.reset();
    m_stack.reset();
    m_server.reset();
    m_api.reset();
}

// Fetches the group's readings with a client of its own and returns the entry of the wanted day.
// An empty map means that the request got no reply or no day matched, so callers check for it. The
// request is a GET and therefore never shows up in posts().
QVariantMap TestReadingAttendance::entry(int groupId, int day)
{
    HttpClientOptions options;
    options.baseUrl = m_server->baseUrl().toString();
    const HttpClient client(options);
    HttpHeaders headers;
    headers.set("Authorization", "Bearer " + m_token.toUtf8());
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("group_id"), QString::number(groupId));
    // Runs an event loop until the coroutine finishes, which lets the helper return its result
    // like an ordinary function.
    const HttpResult result = QCoro::waitFor(client.get(QStringLiteral("/readings"), query, headers));
    if (!result.isReply())
        return {};
    const QList<QVariantMap> entries = group_detail::buildReadingEntries(result.reply().object().toVariantMap());
    for (const QVariantMap &candidate : entries) {
        // The fallback of -1 keeps an entry without a day from matching a real day number.
        if (!group_detail::isIntroduction(candidate) && group_detail::entryDay(candidate, -1) == day)
            return candidate;
    }
    return {};
}

// Marks a day as opened on the service before the page under test exists. The request lands in
// m_log as a POST, so a test that counts openings must allow for it. A failed check leaves only
// this helper, though the running test is still marked as failed.
void TestReadingAttendance::openReading(int groupId, int day)
{
    const QVariantMap reading = entry(groupId, day);
    const QVariantList parts = reading.value(QStringLiteral("parts")).toList();
    QVERIFY(!parts.isEmpty());
    HttpClientOptions options;
    options.baseUrl = m_server->baseUrl().toString();
    const HttpClient client(options);
    HttpHeaders headers;
    headers.set("Authorization", "Bearer " + m_token.toUtf8());
    // The group goes as text and the reading part as a number, the same shape the page's own
    // opening is checked for.
    const JsonBody body { { QStringLiteral("group_id"), QString::number(groupId) },
                          { QStringLiteral("menu_daily_reading_id"), parts.first().toMap().value("id").toInt() } };
    const HttpResult result = QCoro::waitFor(client.post(QStringLiteral("/readings/opens"), body, headers));
    QCOMPARE(result.status(), 200);
}

// Builds the state the way the page would: every property first, then completion, then its place
// on top of the stack. The caller owns the result; the stack only watches it.
std::unique_ptr<ReadingDetailScreenState> TestReadingAttendance::makeState(const QVariantMap &reading, int groupId,
                                                                           int day, bool overdue)
{
    auto state = std::make_unique<ReadingDetailScreenState>();
    state->setReading(reading);
    state->setTitle(QStringLiteral("Hari ke-%1").arg(day));
    state->setGroupId(QString::number(groupId));
    state->setOverdue(overdue);
    state->setEmoji(reading_day_emoji::readingItemEmoji(reading));
    // The QML engine normally calls this once the properties are set. No engine runs here, so it
    // is called by hand, and it has to stay after the setters.
    state->componentComplete();
    // The page shown on top is the reading page.
    m_stack->show(state.get());
    return state;
}

QList<Logged> TestReadingAttendance::posts(const QString &except) const
{
    QList<Logged> out;
    for (const Logged &logged : m_log) {
        // The empty case needs its own test because every string contains the empty string, so the
        // filter would otherwise drop every request.
        if (logged.line.startsWith(QLatin1String("POST ")) && (except.isEmpty() || !logged.line.contains(except)))
            out.append(logged);
    }
    return out;
}

void TestReadingAttendance::attendanceScenarios_data()
{
    QTest::addColumn<int>("user");
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("day");
    QTest::addColumn<bool>("overdue");
    QTest::addColumn<QList<int>>("openFirst");   // days the member opens before
    QTest::addColumn<bool>("chatFails");
    QTest::addColumn<QString>("flow");           // what the page asks: confirm, catchUp, readFirst
    // Compared as a whole list, so an extra, missing or reordered request fails the row.
    QTest::addColumn<QStringList>("sent");       // POSTs after the opening, with their statuses
    QTest::addColumn<QString>("chatText");
    QTest::addColumn<QString>("notice");
    QTest::addColumn<QString>("result");         // "true", "open", "none"

    const QString g5 = QStringLiteral("/groups/5/histories/");
    const QString g1 = QStringLiteral("/groups/1/histories/");
    const QString g2 = QStringLiteral("/groups/2/histories/");
    const QString ok = QStringLiteral("Berhasil memberitahu grup!");

    // Demo user 1 (Maria). Group 5 starts today; group 1 thirteen days ago
    // (today is day 14), with days 4 (opened), 9, 13 and 14 unattended; group 2
    // follows a three-day plan started two days ago, day 2 unattended.
    QTest::newRow("no pending reading") << 1 << 5 << 1 << false << QList<int>() << false << "confirm"
            << QStringList { "POST /readings/attendances -> 200", "POST " + g5 + "chat -> 201", "POST " + g5 + "mark-read -> 200" }
            << QStringLiteral("SELESAI \U0001F4D6 Matius 5:1-12 (Hari ke-1)") << ok << "true";
    // Day 4 is the oldest unattended day, so nothing is pending before it and a plain confirmation
    // is enough. Being overdue changes only the first word of the chat text.
    QTest::newRow("overdue day") << 1 << 1 << 4 << true << QList<int>() << false << "confirm"
            << QStringList { "POST /readings/attendances -> 200", "POST " + g1 + "chat -> 201", "POST " + g1 + "mark-read -> 200" }
            << QStringLiteral("TERTINGGAL \U0001F33F Matius 6:5-15 (Hari ke-4)") << ok << "true";
    // Days 4 and 9 are pending before day 13. Day 4 is already opened and day 9 is opened by the
    // setup, so the page offers to confirm them along. All three days are late and share one
    // heading.
    QTest::newRow("two pending confirmed") << 1 << 1 << 13 << true << QList<int> { 9 } << false << "catchUp"
            << QStringList { "POST /readings/attendances -> 200", "POST " + g1 + "chat -> 201", "POST " + g1 + "mark-read -> 200" }
            << QStringLiteral("TERTINGGAL\n\U0001F4D6 Matius 6:5-15 (Hari ke-4)\n\U0001F4D6 Yohanes 3:1-21 (Hari ke-9)\n"
                              "\U0001F90D 1 Korintus 13:1-13 (Hari ke-13)")
            << ok << "true";
    // Days 4, 9 and 13 are pending before day 14. The page sends no attendance and finishes with a
    // request to open day 4, the first in the pending list.
    QTest::newRow("three pending: nothing sent, the oldest opened")
            << 1 << 1 << 14 << false << QList<int>() << false << "readFirst" << QStringList() << QString() << QString()
            << "open";
    // The group starts today, so day 2 is tomorrow's reading. The refused attendance ends the
    // sequence: no chat is posted and the page stays open.
    QTest::newRow("reading not yet open: 422 with its message, no chat")
            << 1 << 5 << 2 << false << QList<int>() << false << "confirm"
            << QStringList { "POST /readings/attendances -> 422" } << QString()
            << QStringLiteral("Bacaan ini belum dibuka. Silakan tunggu jadwalnya.") << "none";
    // The attendance succeeds before the chat fails, and mark-read is not sent because it follows
    // only a posted chat. This row also runs the second press at the end of the test.
    QTest::newRow("chat post answers 500: attendance recorded once")
            << 1 << 5 << 1 << false << QList<int>() << true << "confirm"
            << QStringList { "POST /readings/attendances -> 200", "POST " + g5 + "chat -> 500" }
            << QStringLiteral("SELESAI \U0001F4D6 Matius 5:1-12 (Hari ke-1)")
            << QStringLiteral("Gagal memberitahu grup. Silakan coba lagi.") << "none";
    // Day 3 is the last of the plan and day 2 is late, so the text has a block for each heading
    // and then the congratulation. The menu text keeps its line break in the block, but the
    // congratulation joins its two lines with a comma: "Mazmur 1:1-6, Amsal 1:1-7".
    QTest::newRow("plan completed") << 1 << 2 << 3 << false << QList<int> { 2 } << false << "catchUp"
            << QStringList { "POST /readings/attendances -> 200", "POST " + g2 + "chat -> 201", "POST " + g2 + "mark-read -> 200" }
            << QStringLiteral("TERTINGGAL\n\U0001F4D6 Matius 5:13-16 (Hari ke-2)\nSELESAI\n\U0001F54A\uFE0F Mazmur 1:1-6\nAmsal 1:1-7 (Hari ke-3)"
                              "\n\n\U0001F389 SELAMAT! Telah menyelesaikan Mazmur 1:1-6, Amsal 1:1-7, bacaan TERAKHIR dari menu OVL. "
                              "Ini adalah khatam ke-1 di Orvelia. Puji Tuhan! \U0001F64F")
            << ok << "true";
}

// Each row goes through the same stages: sign in, prepare the service, show the page and let its
// opening be recorded, press the button, answer the question it asks, then compare how the page
// ended, what was sent and which notice appeared.
void TestReadingAttendance::attendanceScenarios()
{
    QFETCH(int, user);
    QFETCH(int, group);
    QFETCH(int, day);
    QFETCH(bool, overdue);
    QFETCH(QList<int>, openFirst);
    QFETCH(bool, chatFails);
    QFETCH(QString, flow);
    QFETCH(QStringList, sent);
    QFETCH(QString, chatText);
    QFETCH(QString, notice);
    QFETCH(QString, result);

    // The session must exist and its token be stored before the state is made, because the page
    // sends its opening only when it finds a token.
    m_token = m_server->store().createSession(user);
    m_api->storage->setEntry(QStringLiteral("auth_token"), m_token);
    for (const int earlier : std::as_const(openFirst))
        openReading(group, earlier);
    if (chatFails) {
        // Replaces only the chat reply; returning no value leaves other requests to the server's
        // normal handling.
        m_server->setReplyOverride([](const ApiRequest &request) -> std::optional<ApiReply> {
            if (request.path.endsWith(QLatin1String("/histories/chat")))
                return ApiReply::error(500, QStringLiteral("Server error"));
            return std::nullopt;
        });
    }
    // Fetched after the earlier days were opened, so the entry given to the page already reflects
    // them.
    const QVariantMap reading = entry(group, day);
    QVERIFY(!reading.isEmpty());
    const QVariantList pendingBefore = reading.value(QStringLiteral("pending_before")).toList();

    std::unique_ptr<ReadingDetailScreenState> state = makeState(reading, group, day, overdue);
    QSignalSpy finished(state.get(), &ReadingDetailScreenState::finished);
    QSignalSpy confirmation(state.get(), &ReadingDetailScreenState::confirmationRequested);
    QSignalSpy catchUp(state.get(), &ReadingDetailScreenState::catchUpRequested);
    QSignalSpy readFirst(state.get(), &ReadingDetailScreenState::readFirstRequested);
    // The opening is recorded first, whatever follows.
    QTRY_VERIFY_WITH_TIMEOUT(posts(QString()).size() > openFirst.size(), kWaitMs);
    // The list includes the openings made by the setup, which is why the wait above asks for more
    // than openFirst.size(). The last one is the page's own.
    QVERIFY(posts(QString()).last().line.startsWith(QLatin1String("POST /readings/opens -> 200")));
    // From here on the log holds only what follows the press of the button.
    m_log.clear();

    state->notifyGroup();
    if (flow == QLatin1String("confirm")) {
        // The question is signalled directly from notifyGroup(), so no waiting is needed.
        QCOMPARE(confirmation.size(), 1);
        QVERIFY(m_log.isEmpty());
        state->confirmNotify();
    } else if (flow == QLatin1String("catchUp")) {
        QCOMPARE(catchUp.size(), 1);
        const QVariantList rows = state->catchUpItems();
        // One row for each pending reading and a last one for the page's own day: with days 4 and
        // 9 pending before day 13, three rows.
        QCOMPARE(rows.size(), pendingBefore.size() + 1);
        QCOMPARE(rows.last().toMap().value("label").toString(), QStringLiteral("Hari ke-%1").arg(day));
        // The confirmation shows only once every switch is on.
        for (int row = 0; row < rows.size(); ++row) {
            QVERIFY(!state->catchUpAllChecked());
            state->setCatchUpChecked(row, true);
        }
        QVERIFY(state->catchUpAllChecked());
        state->answerCatchUp(true, -1);
    } else {
        QCOMPARE(readFirst.size(), 1);
        QVERIFY(!state->isSubmitting());
        QCOMPARE(state->readFirstItem().value("label").toString(), pendingBefore.first().toMap().value("label").toString());
        // Closing this dialog is what makes the page finish with the reading to open, checked
        // further down.
        state->readFirstClosed();
    }

    if (result == QLatin1String("true")) {
        // The congratulation in the expected text marks the row that completes a plan; in the
        // other successful rows no page may be pushed.
        if (!chatText.contains(QLatin1String("SELAMAT"))) {
            QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, kWaitMs);
            QVERIFY(m_stack->pages.isEmpty());
        } else {
            // The completion page comes first; the reading page closes after it.
            QTRY_COMPARE_WITH_TIMEOUT(m_stack->pages.size(), 1, kWaitMs);
            QVERIFY(m_stack->pages.first().endsWith(QLatin1String("KhatamScreen.qml")));
            QCOMPARE(m_stack->pushed.first().value("groupName").toString(), QStringLiteral("Persekutuan Doa Pagi"));
            QCOMPARE(m_stack->pushed.first().value("khatamCount").toInt(), 1);
            // The attendance already counts while the completion page is on top, but the reading
            // page must not have finished yet.
            QVERIFY(state->isAttended());
            QCOMPARE(finished.size(), 0);
            // Removes the completion page, which puts the reading state back on top and lets it
            // finish.
            m_api->scope->get<AppNavigator>()->pop();
            QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, kWaitMs);
        }
        QCOMPARE(finished.first().first(), QVariant(true));
        QVERIFY(state->isAttended());
    } else if (result == QLatin1String("open")) {
        QCOMPARE(finished.size(), 1);
        const QVariantMap request = finished.first().first().toMap().value("open_reading").toMap();
        QCOMPARE(request.value("type").toString(), QStringLiteral("daily"));
        QCOMPARE(request.value("id").toLongLong(), pendingBefore.first().toMap().value("id").toLongLong());
    } else {
        // The notice and the end of submitting are awaited separately, so neither has to come
        // first. The state stays unattended even in the row where the service has recorded the
        // attendance but the chat failed.
        QTRY_VERIFY_WITH_TIMEOUT(!m_messages.isEmpty(), kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!state->isSubmitting(), kWaitMs);
        QCOMPARE(finished.size(), 0);
        QVERIFY(!state->isAttended());
    }

    const QList<Logged> log = posts();
    QStringList lines;
    for (const Logged &logged : log)
        lines.append(logged.line);
    QCOMPARE(lines, sent);
    if (!sent.isEmpty()) {
        const QJsonObject body = log.first().body;
        // The group must arrive as text, while the reading id below is a number.
        QCOMPARE(body.value("group_id"), QJsonValue(QString::number(group)));
        QCOMPARE(body.value("menu_daily_reading_id").toInt(),
                 reading.value("parts").toList().first().toMap().value("id").toInt());
        // The earlier readings confirmed along, in the pending list's order.
        QJsonArray expectedIds;
        if (flow == QLatin1String("catchUp")) {
            for (const QVariant &pending : pendingBefore) {
                expectedIds.append(QJsonObject { { "type", "daily" }, { "id", pending.toMap().value("id").toInt() } });
            }
        }
        QCOMPARE(body.value("confirmed_reading_ids").toArray(), expectedIds);
        // A missing key also reads as an empty array in the check above. This one tells the two
        // apart: with nothing to confirm along, the key must be absent.
        QCOMPARE(body.contains("confirmed_reading_ids"), !expectedIds.isEmpty());
    }
    if (!chatText.isEmpty()) {
        QVERIFY(log.size() >= 2);
        // The attendance is always the first request, so the chat is the second.
        QCOMPARE(log.at(1).body.value("content").toString(), chatText);
    }
    // With three requests the last is mark-read, which has to name a real history entry.
    if (log.size() == 3)
        QVERIFY(log.at(2).body.value("last_history_id").toInt() > 0);
    if (!notice.isEmpty())
        QCOMPARE(m_messages, QStringList { notice });
    else
        QVERIFY(m_messages.isEmpty());

    if (chatFails) {
        // Pressed again: the service already holds the attendance and says so.
        m_log.clear();
        m_messages.clear();
        // The chat override is still active, but it is not reached: the single POST is the
        // attendance, which the service refuses as a duplicate.
        state->notifyGroup();
        state->confirmNotify();
        QTRY_VERIFY_WITH_TIMEOUT(!m_messages.isEmpty(), kWaitMs);
        QCOMPARE(m_messages, QStringList { QStringLiteral("Anda sudah absen untuk bacaan ini.") });
        QCOMPARE(posts().size(), 1);
    }
}

void TestReadingAttendance::closesOnlyItsOwnPageWhileShown_data()
{
    QTest::addColumn<QString>("meanwhile");
    // What happens between the attendance's success and the pause's end.
    QTest::newRow("nothing: the page closes") << QStringLiteral("nothing");
    QTest::newRow("the member goes back") << QStringLiteral("back");
    QTest::newRow("a page is opened over it") << QStringLiteral("over");
}

// Changes the page stack while the page pauses between its success and its closing, then checks
// that the page closes itself only if it is still on top. The change is made inside the
// attendanceChanged handler, so it falls before the pause ends.
void TestReadingAttendance::closesOnlyItsOwnPageWhileShown()
{
    QFETCH(QString, meanwhile);
    // Maria, group 5, day 1: nothing pending, so the attendance goes at once.
    m_token = m_server->store().createSession(1);
    m_api->storage->setEntry(QStringLiteral("auth_token"), m_token);
    const QVariantMap reading = entry(5, 1);
    QVERIFY(!reading.isEmpty());
    AppNavigator *navigator = m_api->scope->get<AppNavigator>();
    // The group page lies under the reading page.
    QVERIFY(navigator->push(QUrl(QStringLiteral("qrc:/GroupDetailScreen.qml"))));
    // Kept to compare identity at the end, since depth alone would not show which page is left.
    QObject *groupPage = m_stack->currentItem();

    std::unique_ptr<ReadingDetailScreenState> state = makeState(reading, 5, 1, false);
    // Found by object name, so renaming the timer in the state class makes the next check fail.
    auto *pause = state->findChild<QTimer *>(QStringLiteral("closeTimer"));
    QVERIFY(pause);
    // Gives the test something to wait for in the rows where finished must not come: its absence
    // is checked after the moment it would have been emitted.
    QSignalSpy pauseEnds(pause, &QTimer::timeout);
    QSignalSpy finished(state.get(), &ReadingDetailScreenState::finished);
    connect(state.get(), &ReadingDetailScreenState::attendanceChanged, this, [&] {
        if (!state->isAttended() || meanwhile == QLatin1String("nothing"))
            return;
        // Going back takes the state off the stack without destroying it, because the test owns
        // it. Its timer therefore still runs out, now with the group page on top.
        if (meanwhile == QLatin1String("back"))
            navigator->pop();
        else
            navigator->push(QUrl(QStringLiteral("qrc:/ArchiveScreen.qml")));
        meanwhile = QStringLiteral("done");
    });
    QTRY_VERIFY_WITH_TIMEOUT(!posts(QString()).isEmpty(), kWaitMs);
    state->notifyGroup();
    state->confirmNotify();
    QTRY_VERIFY_WITH_TIMEOUT(state->isAttended(), kWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(pauseEnds.size(), 1, kWaitMs);

    // The row is told by its tag because the handler above overwrites meanwhile.
    const QString row = QString::fromLatin1(QTest::currentDataTag());
    if (row.startsWith(QLatin1String("nothing"))) {
        QCOMPARE(finished.size(), 1);
        // The stack held the group page and the reading page; closing leaves one.
        QCOMPARE(m_stack->depth(), 1);
    } else if (row.contains(QLatin1String("back"))) {
        // The group page the member went back to stays.
        QCOMPARE(finished.size(), 0);
        QCOMPARE(m_stack->depth(), 1);
    } else {
        // The page opened over it stays, and the reading page under it.
        QCOMPARE(finished.size(), 0);
        // The group page, the reading page and the page opened over it.
        QCOMPARE(m_stack->depth(), 3);
        // Only pages created by a push have the stack as parent, so the top is the opened page and
        // not the reading state.
        QCOMPARE(m_stack->currentItem()->parent(), m_stack.get());
    }
    QCOMPARE(m_stack->currentItem() == groupPage, !row.contains(QLatin1String("over")));
}

void TestReadingAttendance::chosenTabStaysWhenTheReadingIsUpdated()
{
    // Maria, group 1, day 10: a reading with verses.
    m_token = m_server->store().createSession(1);
    m_api->storage->setEntry(QStringLiteral("auth_token"), m_token);
    const QVariantMap reading = entry(1, 10);
    std::unique_ptr<ReadingDetailScreenState> state = makeState(reading, 1, 10, true);
    // Created after makeState(), so setting the reading there is not counted and an update seen
    // here comes later.
    QSignalSpy updates(state.get(), &ReadingDetailScreenState::readingChanged);
    const int initial = state->initialTab();
    QCOMPARE(state->currentTab(), initial);
    // The last tab, which must differ from the initial one or the test would prove nothing.
    const int chosen = state->tabTitles().size() - 1;
    QVERIFY(chosen != initial);
    QSignalSpy tabs(state.get(), &ReadingDetailScreenState::currentTabChanged);
    state->setCurrentTab(chosen);
    QCOMPARE(tabs.size(), 1);

    // The "opened" reply updates the reading; the chosen tab stays.
    QTRY_VERIFY_WITH_TIMEOUT(!posts(QString()).isEmpty() && updates.size() > 0, kWaitMs);
    QVERIFY(posts(QString()).first().line.startsWith(QLatin1String("POST /readings/opens -> 200")));
    QCOMPARE(state->currentTab(), chosen);
    // Still a single change. This also catches a jump to another tab and back, which comparing the
    // current tab alone would miss.
    QCOMPARE(tabs.size(), 1);
}

void TestReadingAttendance::openingAndVerses()
{
    // Maria, group 1, day 10, attended: two parts (John 15:1-17, Psalm 121:1-8).
    m_token = m_server->store().createSession(1);
    m_api->storage->setEntry(QStringLiteral("auth_token"), m_token);
    // The book names are shared between states, so names left by an earlier test are dropped
    // before checking that this page loads them.
    ReadingDetailScreenState::bookNameCache().clear();
    QVariantMap reading = entry(1, 10);
    QCOMPARE(reading.value("parts").toList().size(), 2);

    std::unique_ptr<ReadingDetailScreenState> state = makeState(reading, 1, 10, true);
    QTRY_VERIFY_WITH_TIMEOUT(!state->isLoadingVerses(), kWaitMs);
    QCOMPARE(state->verseError(), QString());
    const QVariantList verses = state->verses();
    // The verses of both parts form one list, 25 in all.
    QCOMPARE(verses.size(), 17 + 8);
    QCOMPARE(verses.first().toMap().value("chapter").toString(), QStringLiteral("15"));
    QCOMPARE(verses.first().toMap().value("verse").toString(), QStringLiteral("1"));
    // Index 17 follows the 17 verses of the first part, so it is the first verse of the second.
    QCOMPARE(verses.at(17).toMap().value("chapter").toString(), QStringLiteral("121"));
    QVERIFY(!verses.first().toMap().value("text").toString().trimmed().isEmpty());
    const QString bookId = verses.first().toMap().value("scripture_book_id").toString();
    // The names have a wait of their own, since the verses can be ready before them.
    QTRY_VERIFY_WITH_TIMEOUT(state->bookNames().contains(bookId), kWaitMs);

    // The opening: the group as text, the first part's id; the part marked opened.
    QTRY_VERIFY_WITH_TIMEOUT(!posts(QString()).isEmpty(), kWaitMs);
    const Logged opening = posts(QString()).first();
    QCOMPARE(opening.line, QStringLiteral("POST /readings/opens -> 200"));
    QCOMPARE(opening.body.value("group_id"), QJsonValue(QStringLiteral("1")));
    QCOMPARE(opening.body.value("menu_daily_reading_id").toInt(), reading.value("parts").toList().first().toMap().value("id").toInt());
    // The request named the first part, but the mark is looked for on the last one.
    QTRY_VERIFY_WITH_TIMEOUT(state->reading().value("parts").toList().last().toMap().contains("opened_at"), kWaitMs);

    // A second page over the same books asks for no names again.
    state.reset();
    // Cleared only after the first state is gone, so the requests checked below belong to the
    // second page.
    m_log.clear();
    std::unique_ptr<ReadingDetailScreenState> again = makeState(reading, 1, 10, true);
    QTRY_VERIFY_WITH_TIMEOUT(!again->isLoadingVerses(), kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!posts(QString()).isEmpty(), kWaitMs);
    // Looks through the whole log, since the name lookups would not be among the POSTs.
    for (const Logged &logged : std::as_const(m_log)) {
        QVERIFY2(!logged.line.contains(QLatin1String("/scriptures/types")) && !logged.line.contains(QLatin1String("/scriptures/books")),
                 qPrintable(logged.line));
    }
    QVERIFY(again->bookNames().contains(bookId));

    // Without a token no opening is sent.
    m_log.clear();
    m_api->storage->clearEntries();
    std::unique_ptr<ReadingDetailScreenState> noToken = makeState(reading, 1, 10, true);
    // The verses load without a token too. Waiting for them gives an opening time to appear before
    // its absence is checked.
    QTRY_VERIFY_WITH_TIMEOUT(!noToken->isLoadingVerses(), kWaitMs);
    QVERIFY(posts(QString()).isEmpty());
}

void TestReadingAttendance::pageShape_data()
{
    QTest::addColumn<QString>("reading");
    QTest::addColumn<QStringList>("tabs");
    QTest::addColumn<int>("initialTab");
    QTest::addColumn<QStringList>("prologues");
    QTest::addColumn<QString>("targetKey");
    QTest::addColumn<QString>("target");
    // The page each tab shows: prologue 0, verses 1, attendance 2.
    QTest::addColumn<QList<int>>("pages");

    // With no parts the target falls back to the reading's own id, 7.
    QTest::newRow("no parts") << R"({"id": 7, "menu_text": "Matius 1"})"
                              << QStringList { "Prolog", "Matius 1", "Absen" } << 1 << QStringList() << "menu_daily_reading_id" << "7" << QList<int> { 0, 1, 2 };
    // An introduction shows its parts' content as prologue, with line breaks turned into HTML
    // ones, and its target is stored under a different key.
    QTest::newRow("introduction shows each part's content")
            << R"({"id": 3, "is_kata_pengantar": true, "menu_text": "", "parts": [{"id": 30, "content": "Halo\ndunia"}]})"
            << QStringList { "Prolog", "Absen" } << 0 << QStringList { "Halo<br>dunia" } << "kata_pengantar_id" << "30" << QList<int> { 0, 2 };
    QTest::newRow("menu text of blanks: no verse tab")
            << R"({"id": 1, "menu_text": "   ", "parts": [{"id": 11}]})" << QStringList { "Prolog", "Absen" } << 0
            << QStringList() << "menu_daily_reading_id" << "11" << QList<int> { 0, 2 };
    // The flag alone decides the initial tab. The content of an ordinary day's part is not taken
    // as a prologue, so the list stays empty.
    QTest::newRow("has_prologue without a text opens on Prolog")
            << R"({"id": 1, "menu_text": "Mzm 1", "has_prologue": true, "parts": [{"id": 11, "content": "bukan prolog"}]})"
            << QStringList { "Prolog", "Mzm 1", "Absen" } << 0 << QStringList() << "menu_daily_reading_id" << "11" << QList<int> { 0, 1, 2 };
    // Part 12 has no prologue and is skipped, leaving two texts for three parts. The tab title is
    // trimmed, while the prologues keep their blanks.
    QTest::newRow("two prologues, untrimmed; the reading's own not shown")
            << R"({"id": 1, "menu_text": " A\nB ", "prologue_text": "x", "parts": [{"id": 11, "prologue_text": " <b>Satu</b> "}, {"id": 12}, {"id": 13, "prologue_text": "Dua"}]})"
            << QStringList { "Prolog", "A\nB", "Absen" } << 0 << QStringList { " <b>Satu</b> ", "Dua" } << "menu_daily_reading_id" << "11" << QList<int> { 0, 1, 2 };
}

// The state is never completed here, so everything checked is derived from the reading alone.
void TestReadingAttendance::pageShape()
{
    QFETCH(QString, reading);
    QFETCH(QStringList, tabs);
    QFETCH(int, initialTab);
    QFETCH(QStringList, prologues);
    QFETCH(QString, targetKey);
    QFETCH(QString, target);
    QFETCH(QList<int>, pages);

    ReadingDetailScreenState state;
    state.setReading(QJsonDocument::fromJson(reading.toUtf8()).object().toVariantMap());
    QCOMPARE(state.tabTitles(), tabs);
    QCOMPARE(state.initialTab(), initialTab);
    QCOMPARE(state.prologueTexts(), prologues);
    QCOMPARE(state.targetKey(), targetKey);
    QCOMPARE(state.targetId().toString(), target);
    QList<int> shown;
    // Tab numbers and page numbers differ when there is no verse tab: the attendance is then tab 1
    // but still page 2.
    for (int tab = 0; tab < tabs.size(); ++tab)
        shown.append(state.pageOfTab(tab));
    QCOMPARE(shown, pages);
}

void TestReadingAttendance::pendingItems_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("chatLine");
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("id");
    QTest::addColumn<bool>("valid");

    // An empty icon is replaced by the default book emoji, and an introduction's line carries no
    // day in brackets.
    QTest::newRow("introduction, empty icon, no menu text")
            << R"({"type": "kata_pengantar", "id": 4, "label": "Pengantar", "icon": ""})"
            << "\U0001F4D6 Pengantar" << "Pengantar" << qint64(4) << true;
    // The menu text is trimmed both in the chat line and in the name.
    QTest::newRow("menu text with blanks") << R"({"type": "daily", "id": 9, "label": "Hari ke-9", "menu_text": "  Yoh 3  ", "icon": "🔥"})"
                                           << "🔥 Yoh 3 (Hari ke-9)" << "Yoh 3" << qint64(9) << true;
    // The label stands in for the missing menu text and is also the day in brackets, so it appears
    // twice.
    QTest::newRow("no menu text") << R"({"id": 2, "label": "Hari ke-2"})" << "\U0001F4D6 Hari ke-2 (Hari ke-2)" << "Hari ke-2"
                                  << qint64(2) << true;
    // The fraction is cut off, not rounded: 5.9 gives 5.
    QTest::newRow("id with a fraction") << R"({"id": 5.9, "label": "L"})" << "\U0001F4D6 L (L)" << "L" << qint64(5) << true;
    // This row and the two below have a value of the wrong JSON type. Each must be rejected with
    // an exception and not converted, so their other columns are not read for comparison.
    QTest::newRow("id as text") << R"({"id": "5", "label": "L"})" << QString() << QString() << qint64(0) << false;
    QTest::newRow("has_opened as number") << R"({"id": 5, "has_opened": 1})" << QString() << QString() << qint64(0) << false;
    QTest::newRow("menu_text as list") << R"({"id": 5, "menu_text": []})" << QString() << QString() << qint64(0) << false;
}

void TestReadingAttendance::pendingItems()
{
    QFETCH(QString, json);
    QFETCH(QString, chatLine);
    QFETCH(QString, name);
    QFETCH(qint64, id);
    QFETCH(bool, valid);

    const QJsonObject object = QJsonDocument::fromJson(json.toUtf8()).object();
    if (!valid) {
        QVERIFY_THROWS_EXCEPTION(PendingReadingShapeError, PendingReadingItem::fromJson(object));
        return;
    }
    const PendingReadingItem item = PendingReadingItem::fromJson(object);
    QCOMPARE(item.chatLine(), chatLine);
    QCOMPARE(item.displayName(), name);
    QCOMPARE(item.id, id);
    // The confirmation sent to the service carries the type and id and nothing else.
    QCOMPARE(item.toConfirmationJson(), (QJsonObject { { "type", item.type }, { "id", id } }));
}

void TestReadingAttendance::chatTexts_data()
{
    QTest::addColumn<bool>("introduction");
    QTest::addColumn<bool>("overdue");
    QTest::addColumn<QString>("menuText");
    QTest::addColumn<QString>("readingTitle");
    QTest::addColumn<QString>("text");

    QTest::newRow("day") << false << false << "Mzm 1\nAms 1" << "" << "SELESAI ✨ Mzm 1\nAms 1 (Hari ke-2)";
    QTest::newRow("overdue day") << false << true << "Mzm 1" << "" << "TERTINGGAL ✨ Mzm 1 (Hari ke-2)";
    QTest::newRow("empty menu text") << false << false << "Kata Pengantar" << "" << "SELESAI ✨ Kata Pengantar (Hari ke-2)";
    // For an introduction the overdue flag has no effect and the day is left out; a title follows
    // the menu text after a colon.
    QTest::newRow("introduction with a title, overdue") << true << true << "Kata Pengantar" << "Sambutan"
                                                        << "SELESAI ✨ Kata Pengantar: Sambutan";
    QTest::newRow("introduction without a title") << true << false << "Kata Pengantar" << "" << "SELESAI ✨ Kata Pengantar";
}

void TestReadingAttendance::chatTexts()
{
    QFETCH(bool, introduction);
    QFETCH(bool, overdue);
    QFETCH(QString, menuText);
    QFETCH(QString, readingTitle);
    QFETCH(QString, text);

    // The fields are filled by position. The two flags are neighbours and the four texts follow
    // each other, so a swap would still compile; keep this order in step with the struct.
    attendance::ChatTextInput input { introduction, overdue, QStringLiteral("✨"), QStringLiteral("Hari ke-2"), menuText, readingTitle };
    // Only this check depends on the row. The ones below use fixed values and repeat unchanged for
    // each row.
    QCOMPARE(attendance::singleReadingText(input), text);

    // The completion message, and a completion object of only a name.
    QCOMPARE(attendance::khatamChatMessage(2, std::nullopt),
             QStringLiteral("\U0001F389 SELAMAT! Telah menyelesaikan bacaan terakhir, bacaan TERAKHIR dari menu OVL. "
                            "Ini adalah khatam ke-2 di Orvelia. Puji Tuhan! \U0001F64F"));
    // An empty text is treated like a missing one and gives the general wording.
    QVERIFY(attendance::khatamChatMessage(1, QString()).contains(QLatin1String("menyelesaikan bacaan terakhir,")));
    // A text of blanks is not treated as empty and is inserted as it is: the space before it and
    // its own two make the three spaces in front of the comma.
    QVERIFY(attendance::khatamChatMessage(1, QStringLiteral("  ")).contains(QLatin1String("menyelesaikan   ,")));
    const std::optional<attendance::Completion> completion
            = attendance::completionOf(QJsonObject { { "completion", QJsonObject { { "group_name", "G" } } } });
    QVERIFY(completion);
    QCOMPARE(completion->groupName, QStringLiteral("G"));
    // The count falls back to 1 when the completion object does not give one.
    QCOMPARE(completion->khatamCount, 1);
    QVERIFY(!completion->lastMenuText);
    // A completion that is not an object, or a reply that is a list, yields no completion instead
    // of one with default values.
    QVERIFY(!attendance::completionOf(QJsonObject { { "completion", "ya" } }));
    QVERIFY(!attendance::completionOf(QJsonValue(QJsonArray())));
}

// Supplies main() and runs the private slots. The generated code included below must come after
// the class definitions, because both Q_OBJECT classes live in this source file and not in a
// header.
QTEST_MAIN(TestReadingAttendance)
#include "tst_reading_attendance.moc"
