/*
 * Runs a real DashboardScreenState against a DevServer in the same process and checks both what it
 * publishes and what it requests. A test calls startService, which brings up the server, base URL,
 * engine and a stored session token, and then creates the state, usually through openScreen, which
 * waits for the first dashboardLoaded. Replies are scripted through m_override, while the server's
 * request observer fills m_paths and m_readingsAsked for assertions on traffic. init clears these
 * records and pins the clock before a test; cleanup takes the objects down in a fixed order after
 * it.
 */
#include "InMemorySecureStorage.h"

#include "DevServer.h"
#include "core/config/AppEnv.h"
#include "core/services/SessionManager.h"
#include "core/utils/AppScope.h"
#include "core/utils/Clock.h"
#include "features/auth/data/AuthTokenStorage.h"
#include "features/daily_reading/presentation/DashboardScreenState.h"

#include <Engine.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Upper bound of a single wait. The waits end as soon as their condition holds, so the length only
// costs time when a test is about to fail.
constexpr int kWaitMs = 15000;
// User ids for createSession. The tests depend on what the demo data holds for them, such as two
// pending invitations for Maria and one for Lukas.
constexpr int kMaria = 1;
constexpr int kLukas = 5; // invited into a group, not yet answered

// Text that does not parse, or whose root is no array, gives an empty array, so a typo in kGroups
// would show up as a group count of 0 instead of 3.
QJsonArray json(const char *text)
{
    return QJsonDocument::fromJson(text).array();
}

/// Three groups: the first one's plan has two unread readings, the second
/// one's plan fails with 500, the third one's is refused.
const char *kGroups = R"([
    {"id":11,"name":"Matius Pagi","unread_chat_count":2,"start_date":"2026-03-01"},
    {"id":"12","name":"Roma","unread_chat_count":0},
    {"id":13,"name":"Mazmur"}])";

} // namespace

/// The dashboard's state against the stand-in service, with the group list
/// and reading plans scripted where a case needs them: the unread reading
/// counts, the subscriptions, the user's name and phone, the invitations,
/// and what a refused or expired load leaves.
class TestDashboardState : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void countsAndSubscriptions();
    void refusedGroupListChangesNothing();
    void expiredSessionSignsOutOnce();
    void lateRefusalOfAnEarlierSessionEndsNothing();
    void userShown_data();
    void userShown();
    void invitationsListed();
    void failedInvitationLoadsKeepTheList_data();
    void failedInvitationLoadsKeepTheList();
    void chatCountsFollowTheReadMarks();
    void thousandsOfGroupsCostWhatIsShown();

private:
    void startService(int userId);
    void openScreen(const QVariant &name = {}, const QVariant &phone = {});
    // `path` is the method and path as the observer joins them, such as "GET /groups". The match
    // is exact and leaves the query out; the count runs over the whole test, not over the latest
    // load.
    int requestsTo(const QString &path) const { return m_paths.count(path); }

    // One directory for the whole run: it holds the settings written by all the tests and is
    // removed with the test object.
    QTemporaryDir m_preferences;
    // The scope and the storage are built with a raw pointer to this engine, so it is created
    // before them and reset after them.
    std::unique_ptr<Engine> m_engine;
    std::unique_ptr<AppScope> m_scope;
    std::unique_ptr<InMemorySecureStorage> m_storage;
    std::unique_ptr<DevServer> m_server;
    std::unique_ptr<DashboardScreenState> m_state;
    QStringList m_paths;
    // The group_id of each /readings request, repeats included: its size counts requests, and a
    // set made from it counts distinct groups.
    QStringList m_readingsAsked;
    QString m_token;
    // Asked for each request. An empty function or a nullopt result leaves the request to the
    // server's own handling.
    std::function<std::optional<ApiReply>(const ApiRequest &)> m_override;
};

// Has to come before the first QSettings object, since setPath does not affect existing ones.
// Where native settings are files, the user's own preferences are then neither read nor written.
void TestDashboardState::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("OrveliaTests"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_preferences.path());
}

void TestDashboardState::init()
{
    // The pattern matches any text, so one unexpected warning fails the test. QtTest drops the
    // filter after each test function, which is why it is set here and not in initTestCase.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    m_paths.clear();
    m_readingsAsked.clear();
    // An override may capture locals of its test by reference, so none is carried into the next
    // test.
    m_override = nullptr;
    // One day after the start_date of group 11 in kGroups; the expected day label and reading
    // count depend on this date.
    Clock::setSourceForTesting([] { return QDateTime(QDate(2026, 3, 2), QTime(9, 0)); });
}

void TestDashboardState::cleanup()
{
    // The order runs from the users to what they use: the state first, then the scope, and the
    // engine only after the storage that was given a pointer to it.
    m_state.reset();
    m_scope.reset();
    // No event loop runs between these resets, so objects handed to deleteLater would otherwise
    // live on past the engine and the server. The event type is named because plain event
    // processing can leave deferred deletes pending.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_storage.reset();
    m_engine.reset();
    m_server.reset();
    // The loaded base URL belongs to the server just destroyed, and the next startService loads a
    // new one.
    AppEnv::reset();
    Clock::setSourceForTesting({});
}

// The order matters: the data is loaded before a session is created for one of its users, and the
// server listens before its base URL is read. Tests that need further storage entries add them
// after this call, because the storage is created here.
void TestDashboardState::startService(int userId)
{
    m_server = std::make_unique<DevServer>();
    m_server->setRequestLog([](const QString &) {});
    QString error;
    QVERIFY2(m_server->loadData(DevServer::defaultDataPath(), &error), qPrintable(error));
    // Port 0 lets the system choose a free port, so parallel runs do not collide; a result of 0
    // means that listening failed.
    QVERIFY(m_server->listen(0) != 0);
    // Requests answered by m_override are recorded as well, which lets tests count GET /groups
    // while they script its reply.
    m_server->setRequestObserver([this](const ApiRequest &request, const ApiReply &) {
        m_paths.append(QString::fromLatin1(request.method) + QLatin1Char(' ') + request.path);
        if (request.path == QLatin1String("/readings"))
            m_readingsAsked.append(request.query.queryItemValue(QStringLiteral("group_id")));
    });
    // The wrapper reads m_override at the time of each request, so a test can set or swap the
    // script after the server has started and between two loads.
    m_server->setReplyOverride([this](const ApiRequest &request) -> std::optional<ApiReply> {
        return m_override ? m_override(request) : std::nullopt;
    });
    AppEnv::loadFromText(QStringLiteral("API_BASE_URL=") + m_server->baseUrl().toString());
    m_engine = std::make_unique<Engine>(EngineProject(QStringLiteral("data")));
    m_scope = std::make_unique<AppScope>(m_engine.get());
    m_storage = std::make_unique<InMemorySecureStorage>(m_engine.get());
    // The same token goes into the server's session store and the client's storage, so the state
    // starts signed in without a login request that would add to m_paths.
    m_token = m_server->store().createSession(userId);
    m_storage->setEntry(QLatin1String(AuthTokenStorage::keyToken), m_token);
}

// Name and phone are set before componentComplete, which starts the load. On return the lists have
// been answered or refused, but reading counts and subscriptions may still be under way, so
// callers poll for those.
void TestDashboardState::openScreen(const QVariant &name, const QVariant &phone)
{
    m_state = std::make_unique<DashboardScreenState>();
    m_state->setName(name);
    m_state->setPhone(phone);
    // Connected before the load starts. wait only accepts a signal that arrives while it runs, so
    // this relies on dashboardLoaded being emitted after componentComplete has returned.
    QSignalSpy loaded(m_state.get(), &DashboardScreenState::dashboardLoaded);
    m_state->componentComplete();
    QVERIFY(loaded.wait(kWaitMs));
}

void TestDashboardState::countsAndSubscriptions()
{
    startService(kMaria);
    // The ids come as the number 11, the string "12" and the number 13; the checks below expect
    // all of them as strings, so both forms must end up alike.
    const QJsonArray groups = json(kGroups);
    m_override = [groups](const ApiRequest &request) -> std::optional<ApiReply> {
        if (request.path == QLatin1String("/groups"))
            return ApiReply::ok(groups);
        if (request.path != QLatin1String("/readings"))
            return std::nullopt;
        const QString group = request.query.queryItemValue(QStringLiteral("group_id"));
        if (group == QLatin1String("11")) {
            // Day index 1: the introduction, day 1 (one part opened: read) and day 2 count; day 3 not yet.
            return ApiReply::plain(QJsonDocument::fromJson(R"({"kata_pengantars":[{"id":1,"days_before":3}],
                "data":[{"day":1,"opened_at":"2026-03-01T05:00:00Z"},{"day":1},{"day":2},{"day":3}]})").object());
        }
        if (group == QLatin1String("12"))
            return ApiReply::error(500, QStringLiteral("Server error"));
        return ApiReply::error(403, QStringLiteral("Anda bukan anggota grup ini."), QStringLiteral("forbidden"));
    };
    openScreen(QStringLiteral("Maria"), QStringLiteral("6281200000001"));

    // Each group's plan was asked for once, with the bearer token.
    QTRY_COMPARE_WITH_TIMEOUT(m_readingsAsked.size(), 3, kWaitMs);
    // Three requests and three distinct ids together rule out a group asked twice and another one
    // skipped.
    QCOMPARE(QSet<QString>(m_readingsAsked.cbegin(), m_readingsAsked.cend()),
             (QSet<QString> { "11", "12", "13" }));
    // From 1 March to 2 March is day index 1, so days 1 and 2 are due. Day 1 counts as read, which
    // leaves day 2 and the introduction: 2. The default of -1 keeps a count that has not arrived
    // apart from a real 0.
    QTRY_COMPARE_WITH_TIMEOUT(m_state->readingCounts().value(QStringLiteral("11"), -1), 2, kWaitMs);
    QCOMPARE(m_state->groupCount(), 3);
    DashboardGroupModel *cards = m_state->groups();
    QCOMPARE(cards->card(0).value("readingCount").toInt(), 2);
    QCOMPARE(cards->card(0).value("chatCount").toInt(), 2);
    // The label counts from one: day index 1 is shown as day 2.
    QCOMPARE(cards->card(0).value("dayLabel").toString(), QStringLiteral("Hari ke-2"));
    // A failed or refused count leaves no count, so no badge.
    QVERIFY(!m_state->readingCounts().contains(QStringLiteral("12")));
    QVERIFY(!m_state->readingCounts().contains(QStringLiteral("13")));
    // The count map has no entry for this group, and the card turns the missing entry into 0.
    QCOMPARE(cards->card(1).value("readingCount").toInt(), 0);

    // Every listed group is subscribed, after the own id was asked for.
    QTRY_COMPARE_WITH_TIMEOUT(m_state->subscribedGroupIds(), (QStringList { "11", "12", "13" }), kWaitMs);
    QCOMPARE(requestsTo(QStringLiteral("GET /user")), 1);

    // Coming back from a group: both lists load and every group is counted
    // again; no group is subscribed twice and the own id is not asked again.
    m_readingsAsked.clear();
    // m_paths is not cleared along with m_readingsAsked, so the request counts below are totals
    // over both loads: 2 for the lists, still 1 for the user.
    QSignalSpy loaded(m_state.get(), &DashboardScreenState::dashboardLoaded);
    m_state->loadDashboardData();
    QVERIFY(loaded.wait(kWaitMs));
    QTRY_COMPARE_WITH_TIMEOUT(m_readingsAsked.size(), 3, kWaitMs);
    QCOMPARE(requestsTo(QStringLiteral("GET /groups")), 2);
    QCOMPARE(requestsTo(QStringLiteral("GET /groups/invitations/pending")), 2);
    QCOMPARE(requestsTo(QStringLiteral("GET /user")), 1);
    QCOMPARE(m_state->subscribedGroupIds(), (QStringList { "11", "12", "13" }));
}

void TestDashboardState::refusedGroupListChangesNothing()
{
    startService(kMaria);
    bool refuse = true;
    // Captures the flag by reference, so the test switches between refusal and the demo data
    // without installing a new override.
    m_override = [&refuse](const ApiRequest &request) -> std::optional<ApiReply> {
        if (request.path == QLatin1String("/groups") && refuse)
            return ApiReply::error(403, QStringLiteral("Forbidden"), QStringLiteral("forbidden"));
        return std::nullopt;
    };
    // Returning from here already shows that a refused load still ends with dashboardLoaded.
    openScreen();
    // Refused on the first load: no groups, no counts, no own id, nothing subscribed.
    QCOMPARE(m_state->groupCount(), 0);
    QCOMPARE(requestsTo(QStringLiteral("GET /readings")), 0);
    QCOMPARE(requestsTo(QStringLiteral("GET /user")), 0);
    QVERIFY(m_state->subscribedGroupIds().isEmpty());
    // A 403 refuses this list only and must not end the session, unlike the 401 in
    // expiredSessionSignsOutOnce.
    QCOMPARE(requestsTo(QStringLiteral("POST /auth/logout")), 0);

    refuse = false;
    // One spy serves all three reloads, since each wait needs a signal beyond those already
    // recorded.
    QSignalSpy loaded(m_state.get(), &DashboardScreenState::dashboardLoaded);
    m_state->loadDashboardData();
    QVERIFY(loaded.wait(kWaitMs));
    const QList<QVariantMap> listed = m_state->groupEntries();
    // With a filled list the comparisons below mean something: an empty one would equal itself
    // even if a refusal cleared the groups.
    QVERIFY(listed.size() > 1);
    QTRY_VERIFY_WITH_TIMEOUT(!m_state->subscribedGroupIds().isEmpty(), kWaitMs);
    const QStringList subscribed = m_state->subscribedGroupIds();

    // Refused again, and a list of another shape: the list stays as it was.
    refuse = true;
    m_state->loadDashboardData();
    QVERIFY(loaded.wait(kWaitMs));
    QCOMPARE(m_state->groupEntries(), listed);
    // This reply succeeds but carries an object where the array is expected. Taking it for an
    // empty list would wipe the groups.
    m_override = [](const ApiRequest &request) -> std::optional<ApiReply> {
        if (request.path == QLatin1String("/groups"))
            return ApiReply::ok(QJsonObject { { QStringLiteral("groups"), QJsonArray() } });
        return std::nullopt;
    };
    m_state->loadDashboardData();
    QVERIFY(loaded.wait(kWaitMs));
    QCOMPARE(m_state->groupEntries(), listed);
    QCOMPARE(m_state->subscribedGroupIds(), subscribed);
}

void TestDashboardState::expiredSessionSignsOutOnce()
{
    startService(kMaria);
    // Both lists answer 401: one sign-out, and nothing of either load goes on.
    m_override = [](const ApiRequest &request) -> std::optional<ApiReply> {
        if (request.path == QLatin1String("/groups") || request.path == QLatin1String("/groups/invitations/pending"))
            return ApiReply::unauthenticated();
        return std::nullopt;
    };
    openScreen(QStringLiteral("Maria"), QStringLiteral("6281200000001"));
    // The token vanishing from the storage is the local half of the sign-out; the logout request
    // below is the half the server sees. They are polled separately because either may come later
    // than dashboardLoaded.
    QTRY_VERIFY_WITH_TIMEOUT(!m_storage->contains(QLatin1String(AuthTokenStorage::keyToken)), kWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(requestsTo(QStringLiteral("POST /auth/logout")), 1, kWaitMs);
    // Read after the sign-out has shown, so these zeros describe the state once the refusals were
    // handled and not a moment before it.
    QCOMPARE(m_state->groupCount(), 0);
    QCOMPARE(requestsTo(QStringLiteral("GET /readings")), 0);
    QCOMPARE(requestsTo(QStringLiteral("GET /user")), 0);
    QVERIFY(m_state->subscribedGroupIds().isEmpty());
}

// Both lists are refused with 401 for the token they were sent with, and the
// user signed in again while they were out: the late answers end nothing.
// A list asked for with the newer session is answered as usual.
void TestDashboardState::lateRefusalOfAnEarlierSessionEndsNothing()
{
    startService(kMaria);
    const QString tokenKey = QLatin1String(AuthTokenStorage::keyToken);
    const QString earlierToken = m_token;
    const QString laterToken = m_server->store().createSession(kMaria);
    m_override = [&](const ApiRequest &request) -> std::optional<ApiReply> {
        if (request.path != QLatin1String("/groups") && request.path != QLatin1String("/groups/invitations/pending"))
            return std::nullopt;
        // A request carrying any other token gets a valid empty list, so only the earlier session
        // is ever refused.
        if (request.header("Authorization") != "Bearer " + earlierToken.toUtf8())
            return ApiReply::ok(QJsonArray());
        // Runs while the server handles the request, before the 401 goes out, so the client's
        // storage already holds the later token when the refusal arrives. If both list requests
        // get here, the second write stores the same value.
        m_storage->setEntry(tokenKey, laterToken);
        return ApiReply::unauthenticated();
    };
    openScreen(QStringLiteral("Maria"), QStringLiteral("6281200000001"));
    // One request each: a refused list is not sent again with the later token.
    QCOMPARE(requestsTo(QStringLiteral("GET /groups")), 1);
    QCOMPARE(requestsTo(QStringLiteral("GET /groups/invitations/pending")), 1);
    QCOMPARE(m_storage->entry(tokenKey), laterToken);
    QCOMPARE(requestsTo(QStringLiteral("POST /auth/logout")), 0);
    // The logout count only covers requests that have reached the server; this also excludes a
    // sign-out that has begun but not got that far.
    QVERIFY(!SessionManager::instance()->isBusy());
    QCOMPARE(m_state->groupCount(), 0);
    QCOMPARE(requestsTo(QStringLiteral("GET /readings")), 0);
}

// Name and phone are QVariants because a value that was not given (invalid) must differ from an
// empty string, as the second row shows.
void TestDashboardState::userShown_data()
{
    QTest::addColumn<QVariant>("name");
    QTest::addColumn<QVariant>("phone");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<QString>("expectedName");
    QTest::addColumn<QString>("expectedPhone");

    QTest::newRow("given") << QVariant("Ani") << QVariant("62811") << true << "Ani" << "62811";
    QTest::newRow("given, an empty name stays empty") << QVariant("") << QVariant("62811") << true << "" << "62811";
    // Name and phone count as a pair: with the phone missing, the given "Ani" is dropped too and
    // both come from the storage, so a name never appears beside another user's phone.
    QTest::newRow("only the name given: both stored") << QVariant("Ani") << QVariant() << true
                                                      << "Maria Simanjuntak" << "6281200000001";
    // With neither source available, fixed placeholders are shown in place of empty text.
    QTest::newRow("nothing given, nothing stored") << QVariant() << QVariant() << false << "Pengguna Talvero" << "-";
}

// Builds the state itself instead of calling openScreen, because it has to look at isLoading
// before and during the load.
void TestDashboardState::userShown()
{
    QFETCH(QVariant, name);
    QFETCH(QVariant, phone);
    QFETCH(bool, stored);
    QFETCH(QString, expectedName);
    QFETCH(QString, expectedPhone);

    startService(kMaria);
    // Stored values are also present in the rows where both are given, so those rows show that
    // given values win over stored ones.
    if (stored) {
        m_storage->setEntry(QLatin1String(AuthTokenStorage::keyUserName), QStringLiteral("Maria Simanjuntak"));
        m_storage->setEntry(QLatin1String(AuthTokenStorage::keyUserPhone), QStringLiteral("6281200000001"));
    }
    m_state = std::make_unique<DashboardScreenState>();
    m_state->setName(name);
    m_state->setPhone(phone);
    QVERIFY(m_state->isLoading());
    QSignalSpy loaded(m_state.get(), &DashboardScreenState::dashboardLoaded);
    m_state->componentComplete();
    QTRY_VERIFY_WITH_TIMEOUT(!m_state->isLoading(), kWaitMs);
    QCOMPARE(m_state->userName(), expectedName);
    QCOMPARE(m_state->userPhone(), expectedPhone);
    // dashboardLoaded may have come during the polling above or may still be due. wait alone would
    // miss the first case and time out, hence the look at the count.
    QVERIFY(loaded.count() > 0 || loaded.wait(kWaitMs));
}

// The invitations are exposed twice, as a plain list and as a model, and both have to agree on the
// number of entries.
void TestDashboardState::invitationsListed()
{
    startService(kLukas);
    openScreen();
    const QVariantList invitations = m_state->pendingInvitations();
    QCOMPARE(invitations.size(), 1);
    const QVariantMap first = invitations.first().toMap();
    QVERIFY(first.contains(QStringLiteral("invite_id")));
    QVERIFY(first.contains(QStringLiteral("expires_at")));
    QCOMPARE(m_state->invitations()->rowCount(), 1);

    // A refused reload keeps them.
    m_override = [](const ApiRequest &request) -> std::optional<ApiReply> {
        if (request.path == QLatin1String("/groups/invitations/pending"))
            return ApiReply::error(500, QStringLiteral("Server error"));
        return std::nullopt;
    };
    // openScreen's spy was local to it, so the reload needs its own.
    QSignalSpy loaded(m_state.get(), &DashboardScreenState::dashboardLoaded);
    m_state->loadDashboardData();
    QVERIFY(loaded.wait(kWaitMs));
    QCOMPARE(m_state->pendingInvitations(), invitations);
}

// The rows mark out what counts as a list: status 200, an object as the body, and a "data" array
// made of objects only. Each row breaks one of these conditions.
void TestDashboardState::failedInvitationLoadsKeepTheList_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");

    QTest::newRow("403") << 403 << QByteArray(R"({"meta":{"status":403,"message":"Dilarang."}})");
    QTest::newRow("404") << 404 << QByteArray(R"({"message":"Not Found"})");
    QTest::newRow("201 is no success") << 201 << QByteArray(R"({"data":[]})");
    QTest::newRow("data is no list") << 200 << QByteArray(R"({"data":{"invite_id":1}})");
    QTest::newRow("no data") << 200 << QByteArray(R"({"meta":{"status":200}})");
    QTest::newRow("a list as the body") << 200 << QByteArray(R"([{"invite_id":1}])");
    // The first entry is well formed, yet the reply is rejected as a whole; keeping just that
    // entry would cut Maria's two cards down to one.
    QTest::newRow("an entry that is no object") << 200 << QByteArray(R"({"data":[{"invite_id":1},"x"]})");
    QTest::newRow("not JSON") << 200 << QByteArray("<html>");
}

void TestDashboardState::failedInvitationLoadsKeepTheList()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);

    // Maria's two invitations, in the service's order, as the stand-in lists them.
    startService(kMaria);
    openScreen();
    const QVariantList listed = m_state->pendingInvitations();
    QStringList groups;
    for (const QVariant &entry : listed)
        groups.append(entry.toMap().value(QStringLiteral("group_name")).toString());
    // Compares names in order, so a reordered list fails as well as an incomplete one.
    QCOMPARE(groups, QStringList({ "Pemuda Mazmur", "Keluarga Amsal" }));
    QCOMPARE(m_state->invitations()->rowCount(), 2);

    // A reply that is not a complete list keeps the cards, silently and
    // without signing out.
    m_override = [status, body](const ApiRequest &request) -> std::optional<ApiReply> {
        if (request.path != QLatin1String("/groups/invitations/pending"))
            return std::nullopt;
        // The raw body is passed through as bytes, since some rows are not JSON at all; the status
        // is then set to the row's value.
        ApiReply reply = ApiReply::file(body, "application/json");
        reply.status = status;
        return reply;
    };
    // Created after the first load, so the signal for the original two invitations is not counted.
    QSignalSpy changed(m_state.get(), &DashboardScreenState::invitationsChanged);
    QSignalSpy loaded(m_state.get(), &DashboardScreenState::dashboardLoaded);
    m_state->loadDashboardData();
    QVERIFY(loaded.wait(kWaitMs));
    // The first load and this one make 2, which proves that the list was kept although it was
    // asked for again, not because the request was left out.
    QCOMPARE(requestsTo(QStringLiteral("GET /groups/invitations/pending")), 2);
    // Stricter than comparing the lists: replacing the cards with equal ones and announcing it
    // would fail here too.
    QCOMPARE(changed.count(), 0);
    QCOMPARE(m_state->pendingInvitations(), listed);
    QCOMPARE(m_state->invitations()->rowCount(), 2);
    QVERIFY(m_storage->contains(QLatin1String(AuthTokenStorage::keyToken)));
    QCOMPARE(requestsTo(QStringLiteral("POST /auth/logout")), 0);

    // An empty list empties it.
    m_override = [](const ApiRequest &request) -> std::optional<ApiReply> {
        if (request.path == QLatin1String("/groups/invitations/pending"))
            return ApiReply::ok(QJsonArray());
        return std::nullopt;
    };
    m_state->loadDashboardData();
    QVERIFY(loaded.wait(kWaitMs));
    // A valid empty array is told apart from the failed replies: it takes the cards from 2 to 0,
    // and also shows that the failure before it did not block later loads.
    QVERIFY(m_state->pendingInvitations().isEmpty());
    QCOMPARE(m_state->invitations()->rowCount(), 0);
}

void TestDashboardState::chatCountsFollowTheReadMarks()
{
    // The stand-in counts other members' chat lines after the user's read mark.
    startService(kMaria);
    openScreen();
    // Gives -1 for a group that is not listed, so the final check for 0 cannot pass just because
    // the group has disappeared.
    const auto chatCount = [this](const QString &id) -> qint64 {
        for (const QVariantMap &group : m_state->groupEntries()) {
            if (group.value(QStringLiteral("id")).toString() == id)
                return group.value(QStringLiteral("unread_chat_count")).toLongLong();
        }
        return -1;
    };
    QCOMPARE(chatCount(QStringLiteral("6")), 12);

    // A separate client marks the chat as read behind the state's back, so the new count can only
    // reach the state through its next load.
    QNetworkAccessManager network;
    QNetworkRequest request(m_server->baseUrl().toString() + QStringLiteral("/groups/6/histories/mark-read"));
    request.setRawHeader("Authorization", "Bearer " + m_token.toUtf8());
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    // An id far beyond the chat lines in the data puts all of them before the read mark, which is
    // why the count falls from 12 to 0.
    QNetworkReply *reply = network.post(request, QByteArray(R"({"last_history_id":1000000})"));
    QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), kWaitMs);
    QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    reply->deleteLater();

    QSignalSpy loaded(m_state.get(), &DashboardScreenState::dashboardLoaded);
    m_state->loadDashboardData();
    QVERIFY(loaded.wait(kWaitMs));
    QCOMPARE(chatCount(QStringLiteral("6")), 0);
}

void TestDashboardState::thousandsOfGroupsCostWhatIsShown()
{
    startService(kMaria);
    constexpr int total = 5000;
    // Taken from the class, so the expectations follow when the batch size changes; the test needs
    // at least two batches within the total.
    constexpr int batch = DashboardScreenState::groupBatch;
    QJsonArray groups;
    for (int id = 1; id <= total; ++id)
        groups.append(QJsonObject { { "id", id }, { "name", QStringLiteral("Grup %1").arg(id) } });
    m_override = [groups](const ApiRequest &request) -> std::optional<ApiReply> {
        if (request.path == QLatin1String("/groups"))
            return ApiReply::ok(groups);
        if (request.path != QLatin1String("/readings"))
            return std::nullopt;
        // Every group gets a plan that loads, so each one asked for ends up with an entry in
        // readingCounts and the size of that map can be compared with the batch.
        return ApiReply::plain(QJsonDocument::fromJson(R"({"data":[{"day":1}]})").object());
    };
    openScreen(QStringLiteral("Maria"), QStringLiteral("6281200000001"));

    // The first batch is shown, counted and subscribed; nothing beyond it.
    QCOMPARE(m_state->groupCount(), total);
    QCOMPARE(m_state->shownGroupCount(), batch);
    QCOMPARE(m_state->groups()->rowCount(), batch);
    QTRY_COMPARE_WITH_TIMEOUT(m_state->readingCounts().size(), batch, kWaitMs);
    QCOMPARE(m_readingsAsked.size(), batch);
    QTRY_COMPARE_WITH_TIMEOUT(m_state->subscribedGroupIds().size(), batch, kWaitMs);
    // The ids run from 1 in list order, so the last id subscribed equals the batch size if the
    // groups were taken from the front.
    QCOMPARE(m_state->subscribedGroupIds().last(), QString::number(batch));

    // A view far from its end shows nothing more; within a screen of it the
    // next batch is added after the cards shown, which stay.
    QSignalSpy inserted(m_state->groups(), &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(m_state->groups(), &QAbstractItemModel::modelReset);
    // Taken as position, view height and content height, 3000 - 600 - 600 leaves 1800 below the
    // view, more than one screen of 600, so nothing is added.
    m_state->viewMoved(600, 600, 3000);
    // Lets queued work run first, so that growth scheduled by viewMoved would be noticed by the
    // next check.
    QCoreApplication::processEvents();
    QCOMPARE(m_state->shownGroupCount(), batch);
    // Here 3000 - 2500 - 600 is -100: the view has reached the end of the content, so the next
    // batch is due.
    m_state->viewMoved(2500, 600, 3000);
    QTRY_COMPARE(m_state->shownGroupCount(), 2 * batch);
    // The whole batch arrives as one insertion. A reset would make an attached view rebuild the
    // cards it already shows.
    QCOMPARE(inserted.size(), 1);
    QCOMPARE(reset.size(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(m_readingsAsked.size(), 2 * batch, kWaitMs);
    // As many distinct ids as requests: growing the list asks only for the new groups and does not
    // count the first batch again.
    QCOMPARE(QSet<QString>(m_readingsAsked.cbegin(), m_readingsAsked.cend()).size(), 2 * batch);
    QTRY_COMPARE_WITH_TIMEOUT(m_state->subscribedGroupIds().size(), 2 * batch, kWaitMs);

    // A reload counts what is shown again, and shows as much as before.
    m_readingsAsked.clear();
    QSignalSpy loaded(m_state.get(), &DashboardScreenState::dashboardLoaded);
    m_state->loadDashboardData();
    QVERIFY(loaded.wait(kWaitMs));
    // The reload does not fall back to the first batch, which would shorten the list under a user
    // who has scrolled down.
    QCOMPARE(m_state->shownGroupCount(), 2 * batch);
    QTRY_COMPARE_WITH_TIMEOUT(m_readingsAsked.size(), 2 * batch, kWaitMs);
    // The groups shown were subscribed before the reload, so the number stays at two batches while
    // their readings are all asked for again.
    QCOMPARE(m_state->subscribedGroupIds().size(), 2 * batch);
}

// Supplies the application object that the event loops behind the waits and the network need. The
// moc output is included below it because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestDashboardState)
#include "tst_dashboard_state.moc"
