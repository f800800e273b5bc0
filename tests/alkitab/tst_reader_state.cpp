/*
 * Runs the reader's state object against a local HTTP server and checks where reading starts, what
 * a move between chapters loads and what ending the session drops. Each test gets its own server,
 * engine, scope and secure storage, and the server's address reaches the app through AppEnv. A
 * test first stores the token and the last-read place, then fetches the reader, which begins to
 * load. Results are checked in the reader's state, in the request log and in the server's reading
 * history. The log is cleared between steps once the earlier requests are in, so that late lines
 * do not mix.
 */
#include "core/config/AppEnv.h"
#include "core/utils/AppScope.h"
#include "features/alkitab/presentation/providers/AlkitabNotifier.h"
#include "features/alkitab/presentation/providers/ArchiveNotifier.h"
#include "features/auth/data/AuthTokenStorage.h"
#include "features/auth/presentation/providers/AuthNotifier.h"

#include <DevServer.h>
#include <Engine.h>
#include <InMemorySecureStorage.h>
#include <LoopbackServer.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace {

// An upper bound for the polling waits, which end as soon as their condition holds.
constexpr int waitMs = 20000;
const QString api = QStringLiteral("/api/v1");

/// The stand-in service's request log without statuses: "GET /api/v1/…".
class RequestLog
{
public:
    // The callback keeps a pointer to this object, so the log has to stay alive while the server
    // may still report. The text from the first " -> " on is cut off, which lets a test compare an
    // entry without knowing the reply's status.
    void attach(DevServer &server)
    {
        server.setRequestLog([this](const QString &line) { m_lines.append(line.section(QStringLiteral(" -> "), 0, 0)); });
    }
    QStringList lines() const { return m_lines; }
    void clear() { m_lines.clear(); }
    bool contains(const QString &line) const { return m_lines.contains(line); }

private:
    QStringList m_lines;
};

// Book ids come from the server's data, so the tests name a book and look its id up here. The
// result is 0 when the version has no book of that name, and callers treat 0 as not found.
int bookIdNamed(DevServer &server, int versionId, const QString &name)
{
    for (const ScriptureLibrary::Book &book : server.scripture().books(versionId)) {
        if (book.name == name)
            return book.id;
    }
    return 0;
}

} // namespace

/// The reader's state against the stand-in service with its real text.
class TestReaderState : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void startsAtTheLastReadPlace_data();
    void startsAtTheLastReadPlace();
    void crossingBooksLoadsOnlyTheChapterShown();
    void movingPastTheEndsChangesNothing();
    void endingTheSessionForgetsThePlace();

private:
    void signIn();
    AlkitabNotifier *startReader();

    std::unique_ptr<DevServer> m_server;
    RequestLog m_log;
    std::unique_ptr<Engine> m_engine;
    std::unique_ptr<AppScope> m_scope;
    std::unique_ptr<InMemorySecureStorage> m_storage;
};

void TestReaderState::init()
{
    m_server = std::make_unique<DevServer>();
    QString error;
    QVERIFY2(m_server->loadData(DevServer::defaultDataPath(), &error), qPrintable(error));
    // The address given to the app below is read only once the server is listening; a result of 0
    // counts as failure.
    QVERIFY(m_server->listen() != 0);
    // Attached before the scope is made, so the app's first request is already in the log.
    m_log.attach(*m_server);
    AppEnv::loadFromText(QStringLiteral("API_BASE_URL=") + m_server->baseUrl().toString());
    m_engine = std::make_unique<Engine>(EngineProject(QStringLiteral("data")));
    m_scope = std::make_unique<AppScope>(m_engine.get());
    m_storage = std::make_unique<InMemorySecureStorage>(m_engine.get());
}

void TestReaderState::cleanup()
{
    // Teardown runs against the order of setup: scope and storage were given the engine's raw
    // pointer, so they go before it. The log is emptied after the server is gone and can add no
    // more lines.
    m_scope.reset();
    m_storage.reset();
    m_engine.reset();
    m_server.reset();
    m_log.clear();
    AppEnv::reset();
}

void TestReaderState::signIn()
{
    // User 1 is also the user whose places and history the tests write and read on the server. The
    // token must be in storage before startReader().
    const QString token = m_server->store().createSession(1);
    m_storage->setEntry(QString::fromLatin1(AuthTokenStorage::keyToken), token);
}

AlkitabNotifier *TestReaderState::startReader()
{
    // The tests make no other call to start the loading. The session token and the recorded place
    // therefore have to be set up before this first fetch.
    AlkitabNotifier *reader = m_scope->get<AlkitabNotifier>();
    return reader;
}

void TestReaderState::startsAtTheLastReadPlace_data()
{
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<int>("placeVersion"); // 0: no place recorded
    QTest::addColumn<QString>("placeBook");
    QTest::addColumn<int>("placeChapter");
    QTest::addColumn<int>("version");
    QTest::addColumn<QString>("book");
    QTest::addColumn<QString>("chapter");

    // The parts of a place fall back separately: version 99 becomes version 1, while Psalms and
    // chapter 23 are kept.
    QTest::newRow("version no longer exists") << true << 99 << "Psalms" << 23 << 1 << "Psalms" << "23";
    QTest::newRow("the place itself") << true << 2 << "Psalms" << 119 << 2 << "Psalms" << "119";
    // Without Tobit the reader opens Genesis, yet chapter 5 stays because Genesis has one. In the
    // next row chapter 3 falls back to 1, as Jude has no third chapter.
    QTest::newRow("book not in the version") << true << 2 << "Tobit" << 5 << 2 << "Genesis" << "5";
    QTest::newRow("chapter not in the book") << true << 1 << "Jude" << 3 << 1 << "Jude" << "1";
    QTest::newRow("signed in, nothing read yet") << true << 0 << "" << 0 << 1 << "Genesis" << "1";
    QTest::newRow("nobody signed in") << false << 0 << "" << 0 << 1 << "Genesis" << "1";
}

void TestReaderState::startsAtTheLastReadPlace()
{
    QFETCH(bool, signedIn);
    QFETCH(int, placeVersion);
    QFETCH(QString, placeBook);
    QFETCH(int, placeChapter);
    QFETCH(int, version);
    QFETCH(QString, book);
    QFETCH(QString, chapter);

    if (signedIn)
        signIn();
    if (placeVersion) {
        // A book id of version 1 when the place's version is gone, else of that version (Tobit: absent from KJV).
        const int lookIn = placeVersion == 99 ? 1 : placeVersion;
        int bookId = bookIdNamed(*m_server, lookIn, placeBook);
        // Tobit gives 0 in version 2 and is then looked up in version 1, so the recorded place
        // names a real book that its version lacks.
        if (bookId == 0)
            bookId = bookIdNamed(*m_server, 1, placeBook);
        QVERIFY(bookId != 0);
        m_server->archives().recordReading(1, placeVersion, bookId, placeChapter);
    }
    // Looked up in the version expected to open, which need not be the recorded one.
    const int expectedBookId = bookIdNamed(*m_server, version, book);

    AlkitabNotifier *reader = startReader();
    // The history POST is the last request of the start, so its arrival means the earlier ones
    // were made. The empty check comes first because last() must not be called on an empty list.
    QTRY_VERIFY_WITH_TIMEOUT(!m_log.lines().isEmpty() && m_log.lines().last().startsWith(QStringLiteral("POST")),
                             waitMs);

    const AlkitabState &state = reader->state();
    QVERIFY(!state.error);
    QVERIFY(!state.isLoadingTypes && !state.isLoadingBooks && !state.isLoadingChapters && !state.isLoadingVerses);
    QCOMPARE(state.types.size(), 2);
    QCOMPARE(state.selectedType->id, version);
    QCOMPARE(state.selectedBook->name, book);
    QCOMPARE(state.selectedBook->id, expectedBookId);
    // The text is the selected version's (a book has one id in every version).
    QVERIFY(!state.verses.isEmpty());
    QCOMPARE(state.verses.first().text,
             m_server->scripture().chapter(expectedBookId, state.selectedChapter->toInt(), version).first().text);
    QCOMPARE(state.selectedChapter, std::optional<QString>(chapter));
    QVERIFY(!state.verses.isEmpty());
    for (const ScriptureVerse &verse : state.verses) {
        QCOMPARE(verse.chapter, chapter);
        QCOMPARE(verse.scriptureBookId, expectedBookId);
    }

    // Order counts as well as content: the last-read place is asked for after the versions and
    // before the books, and only with a session. The history POST is expected with or without one.
    QStringList expected { QStringLiteral("GET /api/v1/scriptures/types") };
    if (signedIn)
        expected << QStringLiteral("GET /api/v1/user/last-read");
    expected << QStringLiteral("GET /api/v1/scriptures/books")
             << QStringLiteral("GET /api/v1/scriptures/books/%1/chapters").arg(expectedBookId)
             << QStringLiteral("GET /api/v1/scriptures/verses") << QStringLiteral("POST /api/v1/user/reading-history");
    QCOMPARE(m_log.lines(), expected);

    if (signedIn) {
        // The chapter shown is now the newest history entry, on the server and in the archive.
        ArchiveNotifier *archive = m_scope->get<ArchiveNotifier>();
        QTRY_VERIFY_WITH_TIMEOUT(!archive->state().history.isEmpty(), waitMs);
        const UserReadingHistory &newest = archive->state().history.first();
        QCOMPARE(newest.scriptureTypeId, version);
        QCOMPARE(newest.bookId, expectedBookId);
        QCOMPARE(newest.chapter, chapter);
        QCOMPARE(m_server->archives().history(1).first().chapter, chapter.toInt());
    }
}

void TestReaderState::crossingBooksLoadsOnlyTheChapterShown()
{
    signIn();
    AlkitabNotifier *reader = startReader();
    QTRY_VERIFY_WITH_TIMEOUT(!reader->state().verses.isEmpty() && m_log.contains(QStringLiteral("POST /api/v1/user/reading-history")),
                             waitMs);
    // Copies, because the reader's state changes with the moves below while the steps still need
    // both books.
    const ScriptureBook genesis = reader->state().books.at(0);
    const ScriptureBook exodus = reader->state().books.at(1);
    QCoro::waitFor(reader->selectBook(exodus));
    QCOMPARE(reader->state().selectedChapter, std::optional<QString>(QStringLiteral("1")));
    // Polled, since the end of selectBook() alone does not show that the history entry has been
    // stored. The two entries are Genesis 1 and Exodus 1.
    QTRY_COMPARE_WITH_TIMEOUT(m_server->archives().history(1).size(), 2, waitMs);

    struct Step
    {
        const char *name;
        // A function and not a stored task, because a QCoro task starts running when its coroutine
        // is called: two tasks in the table would begin both moves at once.
        std::function<QCoro::Task<>()> move;
        ScriptureBook book;
        QString chapter;
        int verseCount;
    };
    const Step steps[] = {
        { "back over the book's start", [&] { return reader->previousChapter(); }, genesis, QStringLiteral("50"), 26 },
        { "forward over the book's end", [&] { return reader->nextChapter(); }, exodus, QStringLiteral("1"), 22 },
    };
    for (const Step &step : steps) {
        m_log.clear();
        // A chapter already in the history moves to the front instead of being added again. The
        // first step therefore goes from 2 entries to 3, and the second stays at 3.
        const int historyBefore = int(m_server->archives().history(1).size());
        QCoro::waitFor(step.move());
        const AlkitabState &state = reader->state();
        QVERIFY2(state.selectedBook && state.selectedBook->id == step.book.id, step.name);
        QCOMPARE(state.selectedChapter, std::optional<QString>(step.chapter));
        QCOMPARE(state.verses.size(), step.verseCount);
        QCOMPARE(state.verses.first().chapter, step.chapter);
        QCOMPARE(state.verses.last().chapter, step.chapter);
        // Waits for the third line, the history POST, before the order is compared and before the
        // next step clears the log.
        QTRY_VERIFY_WITH_TIMEOUT(m_log.lines().size() == 3, waitMs);
        QCOMPARE(m_log.lines(), QStringList({ QStringLiteral("GET /api/v1/scriptures/books/%1/chapters").arg(step.book.id),
                                              QStringLiteral("GET /api/v1/scriptures/verses"),
                                              QStringLiteral("POST /api/v1/user/reading-history") }));
        // One entry, for the chapter shown; a chapter passed over is never recorded.
        const QList<ArchiveStore::HistoryEntry> history = m_server->archives().history(1);
        QCOMPARE(history.first().bookId, step.book.id);
        QCOMPARE(history.first().chapter, step.chapter.toInt());
        QVERIFY(history.size() <= historyBefore + 1);
    }
    const QList<ArchiveStore::HistoryEntry> history = m_server->archives().history(1);
    QCOMPARE(history.size(), 3); // Genesis 1, Exodus 1 (moved to the front again), Genesis 50
}

void TestReaderState::movingPastTheEndsChangesNothing()
{
    // Nobody is signed in here, and the history POST is still the request to wait for.
    AlkitabNotifier *reader = startReader();
    QTRY_VERIFY_WITH_TIMEOUT(!reader->state().verses.isEmpty() && m_log.contains(QStringLiteral("POST /api/v1/user/reading-history")),
                             waitMs);
    m_log.clear();
    // A copy, so the comparison is with the state before the move and not with the live state
    // itself.
    const AlkitabState atStart = reader->state();
    QCoro::waitFor(reader->previousChapter());
    QCOMPARE(reader->state(), atStart);

    const ScriptureBook lastBook = reader->state().books.last();
    QCoro::waitFor(reader->selectBook(lastBook));
    // Choosing the book has already fetched its chapter list, verses and history entry, three
    // requests. This call adds verses and history only, which makes five.
    QCoro::waitFor(reader->selectChapter(reader->state().chapters.last()));
    QCOMPARE(reader->state().selectedChapter, std::optional<QString>(QStringLiteral("22")));
    QTRY_VERIFY_WITH_TIMEOUT(m_log.lines().size() == 5, waitMs); // chapters, verses and history twice over, less one chapter list
    m_log.clear();
    const AlkitabState atEnd = reader->state();
    QCoro::waitFor(reader->nextChapter());
    QCOMPARE(reader->state(), atEnd);
    // The same version and chapter chosen again ask for nothing.
    QCoro::waitFor(reader->selectType(atEnd.types.first()));
    QCoro::waitFor(reader->selectChapter(QStringLiteral("22")));
    // Lets pending events run, so a request that was just sent has a chance to reach the log
    // before it is compared.
    QTest::qWait(0);
    QCOMPARE(m_log.lines(), QStringList());
}

void TestReaderState::endingTheSessionForgetsThePlace()
{
    signIn();
    const int psalms = bookIdNamed(*m_server, 2, QStringLiteral("Psalms"));
    // Recorded before the reader is fetched, so it opens at Psalms 23 in version 2 and the later
    // return to Genesis 1 in version 1 is a visible change.
    m_server->archives().recordReading(1, 2, psalms, 23);
    AlkitabNotifier *reader = startReader();
    QTRY_VERIFY_WITH_TIMEOUT(!reader->state().verses.isEmpty() && m_log.contains(QStringLiteral("POST /api/v1/user/reading-history")),
                             waitMs);
    QCOMPARE(reader->state().selectedBook->id, psalms);

    // Signed out while another chapter is on its way: that reply is dropped too.
    QCoro::Task<> pending = reader->selectChapter(QStringLiteral("24"));
    // The token goes first, because the reader loads afresh after clear() and must not find the
    // old session in storage.
    m_storage->clearEntries();
    m_scope->get<AuthNotifier>()->clear();
    // Checked without waiting: the old place has to be gone by the time clear() returns.
    QCOMPARE(reader->state().selectedBook, std::optional<ScriptureBook>());
    // Lets the overtaken request run to its end, so that a reply still being applied would show up
    // as chapter 24 in the checks below.
    QCoro::waitFor(pending);
    QTRY_VERIFY_WITH_TIMEOUT(!reader->state().verses.isEmpty() && !reader->state().isLoadingVerses, waitMs);
    const AlkitabState &state = reader->state();
    QCOMPARE(state.selectedType->id, 1);
    QCOMPARE(state.selectedBook->name, QStringLiteral("Genesis"));
    QCOMPARE(state.selectedChapter, std::optional<QString>(QStringLiteral("1")));
    QCOMPARE(state.verses.first().scriptureBookId, state.selectedBook->id);
    // The log has not been cleared since init(), so the one request belongs to the first start.
    // The second start has no session and asks for no place.
    QCOMPARE(m_log.lines().count(QStringLiteral("GET /api/v1/user/last-read")), 1);
}

QTEST_MAIN(TestReaderState)
#include "tst_reader_state.moc"
