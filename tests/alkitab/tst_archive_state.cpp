/*
 * Runs the archive notifier against a server living in the same process and checks that what the
 * client shows agrees with what the server stores. init() builds a fresh server, engine, scope and
 * session before each test function and data row, and cleanup() releases them, so stored data does
 * not carry over. The highlight test starts a coroutine, reads state() before the event loop has
 * run, then waits and reads again, which tells the local change from the server's answer. The
 * server's side is read straight from its store, and describe() brings both sides into one
 * comparable text.
 */
#include "ClientOutcome.h"

#include "core/config/AppEnv.h"
#include "core/utils/AppScope.h"
#include "features/alkitab/data/ArchiveRemoteDataSource.h"
#include "features/alkitab/presentation/providers/ArchiveNotifier.h"
#include "features/auth/data/AuthTokenStorage.h"
#include "features/auth/presentation/providers/AuthNotifier.h"

#include <DevServer.h>
#include <Engine.h>
#include <InMemorySecureStorage.h>

#include <QTest>

namespace {

// Upper limit in milliseconds for the polling checks. A check that passes returns as soon as its
// condition holds, so a large value costs time just when a test fails.
constexpr int waitMs = 20000;
const QString pink = QStringLiteral("4294947770");
const QString blue = QStringLiteral("4290437631");

QStringList texts(std::initializer_list<const char *> items)
{
    QStringList list;
    for (const char *item : items)
        list.append(QString::fromLatin1(item));
    return list;
}

// Puts a whole list into one line, so that a single QCOMPARE covers book, chapter, verses, colour
// and order and prints both sides on a mismatch. Ids and names are left out on purpose: a local
// entry and the server's entry for the same verses must give the same text. An empty list gives an
// empty string.
QString describe(const QList<UserHighlight> &highlights)
{
    QStringList parts;
    for (const UserHighlight &highlight : highlights) {
        // The book id fills %1; the call with three strings then fills %2 to %4 in one pass, so a
        // percent sign inside a value is not taken for a marker. Book 19, chapter 23, verses 1 and
        // 2 in pink give 19:23:1,2:4294947770.
        parts.append(QStringLiteral("%1:%2:%3:%4")
                             .arg(highlight.bookId)
                             .arg(highlight.chapter, highlight.verses.join(u','), highlight.color));
    }
    return parts.join(QLatin1String(" | "));
}

} // namespace

/// The archive state against the stand-in service, signed in as one user.
class TestArchiveState : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void highlightsChangeAtOnceThenFollowTheServer();
    // Qt Test pairs this slot with the test by the _data suffix and runs the test once per row,
    // with init() and cleanup() around each run.
    void failedHighlightChangeEndsOnTheServersList_data();
    void failedHighlightChangeEndsOnTheServersList();
    void historyKeepsTheTwentyNewestWithoutDuplicates();
    void notesReplaceTheirSelectionAndReportFailures();
    void endingTheSessionEmptiesTheArchive();
    void withoutASessionTheReloadFails();

private:
    /// The user's highlights as the server holds them, in the client's terms.
    QString serverHighlights();

    // Rebuilt by init() for each run. The scope and the storage both receive a raw pointer to the
    // engine, so the engine has to outlive them.
    std::unique_ptr<DevServer> m_server;
    std::unique_ptr<Engine> m_engine;
    std::unique_ptr<AppScope> m_scope;
    std::unique_ptr<InMemorySecureStorage> m_storage;
    // Borrowed from m_scope, which is why cleanup() sets it to null before releasing the scope.
    ArchiveNotifier *m_archive = nullptr;
    int m_psalms = 0;
};

// The order matters: the server must be listening before its base URL is known, and the URL must
// be in AppEnv before the client makes requests. A QVERIFY that fails in here makes Qt Test skip
// the test function.
void TestArchiveState::init()
{
    m_server = std::make_unique<DevServer>();
    QString error;
    QVERIFY2(m_server->loadData(DevServer::defaultDataPath(), &error), qPrintable(error));
    QVERIFY(m_server->listen() != 0);
    m_server->setRequestLog([](const QString &) {});
    AppEnv::loadFromText(QStringLiteral("API_BASE_URL=") + m_server->baseUrl().toString());
    m_engine = std::make_unique<Engine>(EngineProject(QStringLiteral("data")));
    m_scope = std::make_unique<AppScope>(m_engine.get());
    m_storage = std::make_unique<InMemorySecureStorage>(m_engine.get());
    // Signs in without a login request: the server creates a session for user 1 and its token goes
    // into the storage under the key the client reads. The server-side checks below ask for user 1
    // as well.
    m_storage->setEntry(QString::fromLatin1(AuthTokenStorage::keyToken), m_server->store().createSession(1));
    m_archive = m_scope->get<ArchiveNotifier>();
    // Book ids belong to one version, so the id is looked up in version 1 instead of being written
    // into the tests. Zero stands for not found, which the check after the loop turns into a
    // failure.
    for (const ScriptureLibrary::Book &book : m_server->scripture().books(1)) {
        if (book.name == QLatin1String("Psalms"))
            m_psalms = book.id;
    }
    QVERIFY(m_psalms != 0);
}

// Releases users before what they use: the scope and the storage go before the engine, and the
// server goes after the client objects that talk to it.
void TestArchiveState::cleanup()
{
    m_archive = nullptr;
    m_scope.reset();
    m_storage.reset();
    m_engine.reset();
    m_server.reset();
    AppEnv::reset();
}

// Reads the store directly, without a request, so it shows what the server holds whatever the
// client believes. Chapter and verses are numbers there and strings in the client, hence the
// conversion before describe().
QString TestArchiveState::serverHighlights()
{
    QList<UserHighlight> highlights;
    for (const ArchiveStore::Highlight &stored : m_server->archives().highlights(1)) {
        UserHighlight highlight;
        highlight.bookId = stored.bookId;
        highlight.chapter = QString::number(stored.chapter);
        for (int verse : stored.verses)
            highlight.verses.append(QString::number(verse));
        highlight.color = stored.color;
        highlights.append(highlight);
    }
    return describe(highlights);
}

void TestArchiveState::highlightsChangeAtOnceThenFollowTheServer()
{
    const QString chapter = QStringLiteral("23");
    // A QCoro task starts running when it is called and hands control back at its first
    // suspension. Keeping the task in a variable instead of waiting for it lets the next checks
    // see the state before any reply has been handled.
    QCoro::Task<bool> first = m_archive->saveHighlight(m_psalms, chapter, pink, QStringLiteral("Mzm 23:1-2"),
                                                       texts({ "1", "2" }));
    // Shown before the server answers, under a temporary id.
    QCOMPARE(m_archive->state().highlights.size(), 1);
    const QString temporaryId = m_archive->state().highlights.first().id;
    QVERIFY(QCoro::waitFor(first));
    const QString storedId = m_archive->state().highlights.first().id;
    // The server's entry has taken the place of the local one, so an id read before the task
    // finished must not be kept for later use.
    QVERIFY(storedId != temporaryId);
    QCOMPARE(m_archive->state().highlights.first().name, std::optional<QString>(QStringLiteral("Psalms")));

    // The same verses again: replaced in place, first locally, then by the server's entry.
    QCoro::Task<bool> recolour = m_archive->saveHighlight(m_psalms, chapter, blue, QStringLiteral("Mzm 23:1-2"),
                                                          texts({ "1", "2" }));
    QCOMPARE(m_archive->state().highlights.size(), 1);
    QCOMPARE(m_archive->state().highlights.first().color, blue);
    QVERIFY(QCoro::waitFor(recolour));
    // An unchanged id shows that the server recoloured its existing entry instead of storing a
    // second one.
    QCOMPARE(m_archive->state().highlights.first().id, storedId);

    // Another selection comes at the end.
    QVERIFY(QCoro::waitFor(m_archive->saveHighlight(m_psalms, chapter, pink, QStringLiteral("Mzm 23:5"), texts({ "5" }))));
    // arg() replaces both occurrences of %1 with the book id, and the colours then fill %2 and %3.
    // The recoloured entry keeps its place in front of the new one, so order is part of the check.
    QCOMPARE(describe(m_archive->state().highlights),
             QStringLiteral("%1:23:1,2:%2 | %1:23:5:%3").arg(m_psalms).arg(blue, pink));

    // Clearing verse 1 leaves verse 2 at once; the reload then shows the server's list.
    QCoro::Task<bool> clearOne = m_archive->deleteHighlight(m_psalms, chapter, texts({ "1" }));
    QCOMPARE(describe(m_archive->state().highlights),
             QStringLiteral("%1:23:2:%2 | %1:23:5:%3").arg(m_psalms).arg(blue, pink));
    QVERIFY(QCoro::waitFor(clearOne));
    QCOMPARE(describe(m_archive->state().highlights), serverHighlights());

    // Verses without a highlight: nothing changes, the request still goes out.
    const QString before = describe(m_archive->state().highlights);
    QVERIFY(QCoro::waitFor(m_archive->deleteHighlight(m_psalms, chapter, texts({ "9" }))));
    QCOMPARE(describe(m_archive->state().highlights), before);
    QVERIFY(!m_archive->state().error);
}

// Each row is a change the server must refuse. The two clears differ in their verses, which the
// test uses to pick the chapter.
void TestArchiveState::failedHighlightChangeEndsOnTheServersList_data()
{
    QTest::addColumn<bool>("save");
    QTest::addColumn<QString>("color");
    QTest::addColumn<QStringList>("verses");
    QTest::newRow("save with a bad colour") << true << QStringLiteral("merah") << texts({ "1", "2" });
    QTest::newRow("save without verses") << true << blue << QStringList();
    QTest::newRow("clear without verses") << false << QString() << QStringList();
    QTest::newRow("clear in a chapter the book lacks") << false << QString() << texts({ "1" });
}

void TestArchiveState::failedHighlightChangeEndsOnTheServersList()
{
    QFETCH(bool, save);
    QFETCH(QString, color);
    QFETCH(QStringList, verses);
    // Stores a valid highlight first, so there is something a refused change could damage. The row
    // with a bad colour aims at these same verses, where a local recolouring would differ from the
    // server's list.
    QVERIFY(QCoro::waitFor(m_archive->saveHighlight(m_psalms, QStringLiteral("23"), pink, QStringLiteral("Mzm 23:1-2"),
                                                    texts({ "1", "2" }))));
    const QString serverList = serverHighlights();

    // The condition groups as (verses.isEmpty() || save). Saves and the clear without verses use
    // chapter 23; the clear of verse 1 is left, and it gets chapter 999.
    const QString chapter = verses.isEmpty() || save ? QStringLiteral("23") : QStringLiteral("999");
    QCoro::Task<bool> change = save ? m_archive->saveHighlight(m_psalms, chapter, color, QString(), verses)
                                    : m_archive->deleteHighlight(m_psalms, chapter, verses);
    QVERIFY(!QCoro::waitFor(change));
    QCOMPARE(serverHighlights(), serverList);
    // The reload started by the failure puts the server's list back.
    QTRY_COMPARE_WITH_TIMEOUT(describe(m_archive->state().highlights), serverList, waitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!m_archive->state().isLoading, waitMs);
    // Once the reload is through, no error text remains; the false result is what tells the caller
    // of the failure.
    QVERIFY(!m_archive->state().error);
}

void TestArchiveState::historyKeepsTheTwentyNewestWithoutDuplicates()
{
    // One chapter more than the list holds, so chapter 1 falls out. Saving chapter 5 again must
    // then move its entry to the front instead of adding another.
    for (int chapter = 1; chapter <= 21; ++chapter)
        QCoro::waitFor(m_archive->saveHistory(m_psalms, QString::number(chapter), 1));
    QCoro::waitFor(m_archive->saveHistory(m_psalms, QStringLiteral("5"), 1));

    QStringList chapters;
    for (const UserReadingHistory &entry : m_archive->state().history) {
        QCOMPARE(entry.bookId, m_psalms);
        QCOMPARE(entry.name, std::optional<QString>(QStringLiteral("Psalms")));
        chapters.append(entry.chapter);
    }
    // Chapter 5, then 21 down to 2 without 5: 1 + 19 = 20 entries.
    QStringList expected { QStringLiteral("5") };
    for (int chapter = 21; chapter >= 2; --chapter) {
        if (chapter != 5)
            expected.append(QString::number(chapter));
    }
    QCOMPARE(chapters, expected);

    // The same chapter of another version is an entry of its own and pushes the oldest out.
    int kjvPsalms = 0;
    for (const ScriptureLibrary::Book &book : m_server->scripture().books(2)) {
        if (book.name == QLatin1String("Psalms"))
            kjvPsalms = book.id;
    }
    QCoro::waitFor(m_archive->saveHistory(kjvPsalms, QStringLiteral("21"), 2));
    // The new entry comes first, followed by 5 and by chapter 21 of version 1, which stays because
    // the version differs. Chapter 2 was last and drops out, leaving 3 at the end.
    const QList<UserReadingHistory> history = m_archive->state().history;
    QCOMPARE(history.size(), 20);
    QCOMPARE(history.at(0).scriptureTypeId, 2);
    QCOMPARE(history.at(1).chapter, QStringLiteral("5"));
    QCOMPARE(history.at(2).chapter, QStringLiteral("21"));
    QCOMPARE(history.last().chapter, QStringLiteral("3"));
}

void TestArchiveState::notesReplaceTheirSelectionAndReportFailures()
{
    const QString chapter = QStringLiteral("23");
    QVERIFY(QCoro::waitFor(m_archive->saveNote(m_psalms, chapter, QStringLiteral("Gembala"), QStringLiteral("Mzm 23:1"),
                                               QStringLiteral("Judul"), texts({ "1" }))));
    QVERIFY(QCoro::waitFor(m_archive->saveNote(m_psalms, chapter, QStringLiteral("Air tenang"), QStringLiteral("Mzm 23:2"),
                                               QString(), texts({ "2" }))));
    const QString firstId = m_archive->state().notes.first().id;
    // Verse 1 already has a note, so this replaces its content: the count stays at two, and the
    // note keeps its id and its place.
    QVERIFY(QCoro::waitFor(m_archive->saveNote(m_psalms, chapter, QStringLiteral("Gembala yang baik"),
                                               QStringLiteral("Mzm 23:1"), QStringLiteral("Judul"), texts({ "1" }))));
    QCOMPARE(m_archive->state().notes.size(), 2);
    QCOMPARE(m_archive->state().notes.first().id, firstId);
    QCOMPARE(m_archive->state().notes.first().content, QStringLiteral("Gembala yang baik"));

    // Content of spaces counts as empty. The refusal must leave an error text, a cleared loading
    // flag and an untouched list.
    QVERIFY(!QCoro::waitFor(m_archive->saveNote(m_psalms, chapter, QStringLiteral("  "), QString(), QString(),
                                                texts({ "3" }))));
    QCOMPARE(m_archive->state().error, std::optional<QString>(QStringLiteral("Isi catatan wajib diisi.")));
    QVERIFY(!m_archive->state().isLoading);
    QCOMPARE(m_archive->state().notes.size(), 2);

    QVERIFY(QCoro::waitFor(m_archive->deleteNote(firstId)));
    // The error left by the refused save is gone after a successful call, while the second delete
    // of the same id sets a new one.
    QVERIFY(!m_archive->state().error);
    QCOMPARE(m_archive->state().notes.size(), 1);
    QVERIFY(!QCoro::waitFor(m_archive->deleteNote(firstId)));
    QCOMPARE(m_archive->state().error, std::optional<QString>(QStringLiteral("Catatan tidak ditemukan.")));
    QCOMPARE(m_archive->state().notes.size(), 1);
}

void TestArchiveState::endingTheSessionEmptiesTheArchive()
{
    QVERIFY(QCoro::waitFor(m_archive->saveHighlight(m_psalms, QStringLiteral("23"), pink, QString(), texts({ "1" }))));
    QVERIFY(QCoro::waitFor(m_archive->saveNote(m_psalms, QStringLiteral("23"), QStringLiteral("c"), QString(), QString(),
                                               texts({ "1" }))));
    QCoro::waitFor(m_archive->saveHistory(m_psalms, QStringLiteral("23"), 1));
    // Fills all three lists, since the comparison with an empty state further down would prove
    // nothing if they were empty from the start.
    QCoro::waitFor(m_archive->fetchArchives());
    QVERIFY(!m_archive->state().highlights.isEmpty() && !m_archive->state().notes.isEmpty()
            && !m_archive->state().history.isEmpty());

    // Replies still under way when the session ends must not bring the data back.
    QCoro::Task<> reload = m_archive->fetchArchives();
    QCoro::Task<> history = m_archive->saveHistory(m_psalms, QStringLiteral("24"), 1);
    QCoro::Task<bool> note = m_archive->saveNote(m_psalms, QStringLiteral("23"), QStringLiteral("d"), QString(),
                                                 QString(), texts({ "2" }));
    // Nothing has waited on the three tasks yet, so they are still open here. The comparison right
    // after it shows that the archive is emptied within this call and not by a later event.
    m_scope->get<AuthNotifier>()->clear();
    QCOMPARE(m_archive->state(), ArchiveState());
    QCoro::waitFor(reload);
    QCoro::waitFor(history);
    // The save reports false because its session is over; whether the server stored the note is
    // not checked. The state is compared again once all three tasks have ended, when a late reply
    // would have shown.
    QVERIFY(!QCoro::waitFor(note));
    QCOMPARE(m_archive->state(), ArchiveState());
}

void TestArchiveState::withoutASessionTheReloadFails()
{
    // Removes the token that init() stored, so the next call finds no session. fetchArchives()
    // reports this in the state, whereas fetchLastRead() just returns an empty optional.
    m_storage->clearEntries();
    QCoro::waitFor(m_archive->fetchArchives());
    QCOMPARE(m_archive->state().error, std::optional<QString>(QStringLiteral("Sesi Anda telah berakhir. Silakan login kembali.")));
    QVERIFY(!m_archive->state().isLoading);
    QCOMPARE(QCoro::waitFor(m_archive->fetchLastRead()), std::optional<UserReadingHistory>());
}

// Provides the application object whose event loop QCoro::waitFor() and the polling macros depend
// on. The .moc include after it is needed because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestArchiveState)
#include "tst_archive_state.moc"
