/*
 * Runs the session storage against an in-memory store and a frozen clock, and compares the exact
 * calls that reached the store. Before each test init() builds engine, scope and store in that
 * order, and cleanup() removes them in reverse, so entries, logs and planned failures do not pass
 * from one row to the next. A test either puts entries straight into the store and asks for a
 * judgement, or runs a storage coroutine through await() and reads the store's log.
 */
#include "InMemorySecureStorage.h"

#include "core/utils/AppScope.h"
#include "core/utils/Clock.h"
#include "features/auth/data/AuthTokenStorage.h"

#include <Engine.h>

#include <QCoroTask>
#include <QRegularExpression>
#include <QTest>

#include <memory>

namespace {

// Local time, since no zone is given. The 250 ms make the fraction visible in the stored text,
// which must end in 12:00:00.250.
const QDateTime kNow(QDate(2025, 3, 10), QTime(12, 0, 0, 250));

// Runs the event loop until the coroutine ends and hands back its value, so a test slot can stay
// an ordinary function. The task is moved because QCoro tasks cannot be copied.
template<typename T>
T await(QCoro::Task<T> task)
{
    return QCoro::waitFor(std::move(task));
}

// A plain function wins over the template in overload resolution, so tasks without a value come
// here.
void await(QCoro::Task<> task)
{
    QCoro::waitFor(std::move(task));
}

} // namespace

/// The session in secure storage: what is written, in which order, how a
/// stored session is judged, and how storage failures stay inside.
class TestAuthTokenStorage : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void sessionValidity_data();
    void sessionValidity();
    void saveTokenStoresTheTokenThenTheTime();
    void saveUserWritesInOrderAndDropsAMissingPicture();
    void clearTokenDeletesEveryEntryInOrder();
    void failingStoreStopsAtTheFailingEntry_data();
    void failingStoreStopsAtTheFailingEntry();
    void readsGiveNothingWhenTheStoreFails();

private:
    std::unique_ptr<Engine> m_engine;
    std::unique_ptr<AppScope> m_scope;
    std::unique_ptr<InMemorySecureStorage> m_store;
    // Built with the test object, before init() has made a store, and kept for all rows. It has to
    // find the current store at the time of a call.
    AuthTokenStorage m_storage;
};

void TestAuthTokenStorage::init()
{
    // The pattern matches every text, so a warning fails the test even when its comparisons pass.
    // Qt Test drops this setting after each test function, hence the call in init().
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    m_engine = std::make_unique<Engine>(EngineProject(QStringLiteral("data")));
    m_scope = std::make_unique<AppScope>(m_engine.get());
    m_store = std::make_unique<InMemorySecureStorage>(m_engine.get());
    // With the real clock the row for exactly 30 days could not be hit, and the time written by
    // saveToken() could not be compared as text.
    Clock::setSourceForTesting([] { return kNow; });
}

void TestAuthTokenStorage::cleanup()
{
    Clock::setSourceForTesting({});
    m_store.reset();
    m_scope.reset();
    m_engine.reset();
}

void TestAuthTokenStorage::sessionValidity_data()
{
    QTest::addColumn<QVariant>("token");   // null: no entry
    QTest::addColumn<QVariant>("savedAt"); // null: no entry
    QTest::addColumn<bool>("storeFails");
    QTest::addColumn<bool>("valid");

    // Uses the storage's own formatter, so the rows follow its format. A negative age gives a
    // future time: ago(-40 * day) lies 40 days after kNow.
    const auto ago = [](qint64 seconds) { return QVariant(AuthTokenStorage::formatActivityTime(kNow.addSecs(-seconds))); };
    const qint64 day = 24 * 3600;

    // The limit itself is already too old: 29 days 23 hours are 2,588,400 seconds and valid, 30
    // days are 2,592,000 and not.
    QTest::newRow("29 days 23 hours") << QVariant("t") << ago(29 * day + 23 * 3600) << false << true;
    QTest::newRow("30 days exactly") << QVariant("t") << ago(30 * day) << false << false;
    QTest::newRow("45 days") << QVariant("t") << ago(45 * day) << false << false;
    QTest::newRow("saved just now") << QVariant("t") << ago(0) << false << true;
    QTest::newRow("in the future") << QVariant("t") << ago(-40 * day) << false << true;
    // With a token present, a time that is absent or unreadable leaves the session valid; age
    // counts against it when it can be read.
    QTest::newRow("no time") << QVariant("t") << QVariant() << false << true;
    QTest::newRow("unparsable time") << QVariant("t") << QVariant("kemarin sore") << false << true;
    // Three digits from Qt plus "417" give six, as in 12:00:00.250417. If such a fraction failed
    // to parse, the rule of the row above would make the session valid and this row would fail.
    QTest::newRow("time with microseconds, 31 days")
        << QVariant("t") << QVariant(kNow.addDays(-31).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + "417")
        << false << false;
    QTest::newRow("time without fraction, 2 days")
        << QVariant("t") << QVariant(kNow.addDays(-2).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))) << false << true;
    // QVariant("") is not null, so the entry is written, but with empty text. That counts as no
    // session, like the row without an entry.
    QTest::newRow("empty token") << QVariant("") << ago(0) << false << false;
    QTest::newRow("no token") << QVariant() << ago(0) << false << false;
    // Same data as "saved just now"; the failing store alone turns the answer to false.
    QTest::newRow("storage error") << QVariant("t") << ago(0) << true << false;
}

void TestAuthTokenStorage::sessionValidity()
{
    QFETCH(QVariant, token);
    QFETCH(QVariant, savedAt);
    QFETCH(bool, storeFails);
    QFETCH(bool, valid);

    if (!token.isNull())
        m_store->setEntry(QStringLiteral("auth_token"), token.toString());
    if (!savedAt.isNull())
        m_store->setEntry(QStringLiteral("last_activity_time"), savedAt.toString());
    m_store->setFailAll(storeFails);

    QCOMPARE(await(m_storage.isSessionValid()), valid);
}

void TestAuthTokenStorage::saveTokenStoresTheTokenThenTheTime()
{
    await(m_storage.saveToken(QStringLiteral("tok-1")));
    // On an empty store, a failure between the two writes leaves a token without a time, which
    // isSessionValid() still accepts.
    QCOMPARE(m_store->log(), QStringList({ "write auth_token", "write last_activity_time" }));
    QCOMPARE(m_store->entry(QStringLiteral("auth_token")), QStringLiteral("tok-1"));
    QCOMPARE(m_store->entry(QStringLiteral("last_activity_time")), QStringLiteral("2025-03-10T12:00:00.250"));
    QCOMPARE(await(m_storage.getToken()), std::optional<QString>(QStringLiteral("tok-1")));
}

void TestAuthTokenStorage::saveUserWritesInOrderAndDropsAMissingPicture()
{
    await(m_storage.saveUser(QStringLiteral("Rut"), QStringLiteral("6281200000001"), QStringLiteral("/storage/rut.jpg"),
                             QStringLiteral("member")));
    QCOMPARE(m_store->log(), QStringList({ "write user_name", "write user_phone", "write user_role",
                                           "write user_profile_picture" }));
    QCOMPARE(await(m_storage.getUserProfilePicture()), std::optional<QString>(QStringLiteral("/storage/rut.jpg")));

    m_store->clearLog();
    // An absent picture must delete the entry, not skip it: the one from the first call is still
    // stored and would otherwise pass for the new user data.
    await(m_storage.saveUser(QStringLiteral("Rut"), QStringLiteral("6281200000001"), std::nullopt,
                             QStringLiteral("admin")));
    QCOMPARE(m_store->log(), QStringList({ "write user_name", "write user_phone", "write user_role",
                                           "delete user_profile_picture" }));
    QCOMPARE(await(m_storage.getUserProfilePicture()), std::nullopt);
    QCOMPARE(await(m_storage.getUserRole()), std::optional<QString>(QStringLiteral("admin")));
    // Saving the user leaves the session's age alone.
    QVERIFY(!m_store->contains(QStringLiteral("last_activity_time")));
}

void TestAuthTokenStorage::clearTokenDeletesEveryEntryInOrder()
{
    await(m_storage.saveToken(QStringLiteral("tok")));
    await(m_storage.saveUser(QStringLiteral("Rut"), QStringLiteral("62812"), QStringLiteral("p.jpg"), QStringLiteral("member")));
    // An entry outside the session. It shows that clearing goes key by key and does not empty the
    // whole store.
    m_store->setEntry(QStringLiteral("device_install_id"), QStringLiteral("kept"));
    m_store->clearLog();

    await(m_storage.clearToken());
    // The token goes first, so a failure at a later entry still leaves the session ended.
    QCOMPARE(m_store->keysOf(QStringLiteral("delete")),
             QStringList({ "auth_token", "user_name", "user_phone", "user_role", "user_profile_picture",
                           "last_activity_time" }));
    QCOMPARE(m_store->entries().keys(), QStringList({ "device_install_id" }));
}

void TestAuthTokenStorage::failingStoreStopsAtTheFailingEntry_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("failingCall");
    QTest::addColumn<QStringList>("calls");

    // The failing call is logged too and closes the list; user_role, the picture and the time are
    // not tried after it.
    QTest::newRow("clearing") << "clear" << "delete user_phone"
                              << QStringList { "delete auth_token", "delete user_name", "delete user_phone" };
    QTest::newRow("saving the token") << "saveToken" << "write auth_token" << QStringList { "write auth_token" };
    QTest::newRow("saving the user") << "saveUser" << "write user_phone"
                                     << QStringList { "write user_name", "write user_phone" };
}

void TestAuthTokenStorage::failingStoreStopsAtTheFailingEntry()
{
    QFETCH(QString, operation);
    QFETCH(QString, failingCall);
    QFETCH(QStringList, calls);

    // The row uses the log's own form, so the first blank splits it: "delete user_phone" becomes
    // "delete" and "user_phone".
    const qsizetype space = failingCall.indexOf(QLatin1Char(' '));
    m_store->failOn(failingCall.left(space), failingCall.mid(space + 1));
    // Nothing reaches the caller: the call just ends.
    if (operation == QLatin1String("clear"))
        await(m_storage.clearToken());
    else if (operation == QLatin1String("saveToken"))
        await(m_storage.saveToken(QStringLiteral("tok")));
    else
        await(m_storage.saveUser(QStringLiteral("Rut"), QStringLiteral("62812"), std::nullopt, QStringLiteral("member")));
    QCOMPARE(m_store->log(), calls);
}

void TestAuthTokenStorage::readsGiveNothingWhenTheStoreFails()
{
    // Both entries exist, so the empty answers below come from the failure and not from an empty
    // store.
    m_store->setEntry(QStringLiteral("auth_token"), QStringLiteral("tok"));
    m_store->setEntry(QStringLiteral("user_name"), QStringLiteral("Rut"));
    m_store->setFailAll(true);
    QCOMPARE(await(m_storage.getToken()), std::nullopt);
    QCOMPARE(await(m_storage.getUserName()), std::nullopt);
}

QTEST_MAIN(TestAuthTokenStorage)
#include "tst_auth_token_storage.moc"
