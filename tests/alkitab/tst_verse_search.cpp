/*
 * Drives the shared SearchNotifier, and SearchScreenState on top of it, against a local server
 * fixture, checking the resulting state as well as the requests that reached the server. A test
 * types through updateQuery() or page.edit(), runs the search and lets it finish before it reads
 * the state. The page tests compare what the page shows with the same notifier's state, so both
 * have to work on one shared object. The last tests also start the reader, because opening a
 * result and naming its book depend on the books the reader has loaded.
 */
#include "ArchiveFixture.h"

#include "features/alkitab/presentation/providers/ReaderJump.h"
#include "features/alkitab/presentation/providers/SearchNotifier.h"
#include "features/alkitab/presentation/screens/SearchScreenState.h"
#include "features/auth/presentation/providers/AuthNotifier.h"

#include <QCoroTask>

/// Verse search: the shared search state against the stand-in service and
/// what the search page shows of it and does with a result.
class TestVerseSearch : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void searchesTheTrimmedTextAndKeepsWhatWasTyped();
    void blankTextSendsNothing();
    void editingClearsResultsAndErrorAtOnce();
    void aFailedSearchKeepsTheResultsAndShowsItsMessage();
    void endingTheSessionForgetsTheSearch();
    void theBodyFollowsTheState_data();
    void theBodyFollowsTheState();
    void openingAResultMovesTheReader_data();
    void openingAResultMovesTheReader();
    void resultsAreNamedInTheReadersVersion();

private:
    std::unique_ptr<ArchiveFixture> m_app;
    // Borrowed from the fixture's scope and not deleted here; it is valid only while m_app lives.
    SearchNotifier *m_search = nullptr;
};

void TestVerseSearch::init()
{
    // Qt Test calls init() before every test function and every data row, so no query, result or
    // recorded request carries over. The exact request lists and counts compared below rely on
    // that.
    m_app = std::make_unique<ArchiveFixture>();
    m_search = m_app->scope->get<SearchNotifier>();
}

void TestVerseSearch::cleanup()
{
    // Cleared before the fixture goes, so the pointer never refers to a destroyed notifier.
    m_search = nullptr;
    m_app.reset();
}

void TestVerseSearch::searchesTheTrimmedTextAndKeepsWhatWasTyped()
{
    // One space on each side tells two rules apart: the request must carry q=kasih, while the
    // state must still hold all seven characters typed.
    m_search->updateQuery(QStringLiteral(" kasih "));
    // waitFor() spins an event loop until the coroutine ends, so the reply has been handled when
    // the state is read.
    QCoro::waitFor(m_search->executeSearch());
    QCOMPARE(m_app->requestsTo(QStringLiteral("GET /scriptures/search")),
             QStringList { QStringLiteral("GET /scriptures/search?q=kasih") });
    QCOMPARE(m_search->state().query, QStringLiteral(" kasih "));
    QVERIFY(!m_search->state().isLoading);
    QVERIFY(!m_search->state().error);

    // A word of the stand-in's text: the verses come in the reply's order.
    m_search->updateQuery(QStringLiteral("shepherd"));
    QCoro::waitFor(m_search->executeSearch());
    const QList<ScriptureVerse> results = m_search->state().results;
    // Without this check an empty list would let the loop pass without comparing anything.
    QVERIFY(!results.isEmpty());
    for (const ScriptureVerse &verse : results)
        QVERIFY2(verse.text.contains(QStringLiteral("shepherd"), Qt::CaseInsensitive), qPrintable(verse.text));
}

void TestVerseSearch::blankTextSendsNothing()
{
    // Covers a null string and one that is blank only after trimming.
    for (const QString &text : { QString(), QStringLiteral("   ") }) {
        m_search->updateQuery(text);
        QCoro::waitFor(m_search->executeSearch());
    }
    QVERIFY(m_app->requestsTo(QStringLiteral("GET /scriptures/search")).isEmpty());
    // Comparing the whole state shows that results, error and loading flag are still at their
    // defaults; only the text of the last pass, three spaces, differs.
    QCOMPARE(m_search->state(), SearchState().copyWith({ .query = QStringLiteral("   ") }));
}

void TestVerseSearch::editingClearsResultsAndErrorAtOnce()
{
    m_search->updateQuery(QStringLiteral("shepherd"));
    QCoro::waitFor(m_search->executeSearch());
    QVERIFY(!m_search->state().results.isEmpty());

    // The same text again changes nothing; a trailing space is another text.
    m_search->updateQuery(QStringLiteral("shepherd"));
    QVERIFY(!m_search->state().results.isEmpty());
    m_search->updateQuery(QStringLiteral("shepherd "));
    // Nothing is awaited between the edit and this check, so updateQuery() has to clear the
    // results itself, before it returns.
    QVERIFY(m_search->state().results.isEmpty());
    // The one request comes from executeSearch(); neither edit sent another.
    QCOMPARE(m_app->requestsTo(QStringLiteral("GET /scriptures/search")).size(), 1);
}

void TestVerseSearch::aFailedSearchKeepsTheResultsAndShowsItsMessage()
{
    m_search->updateQuery(QStringLiteral("shepherd"));
    QCoro::waitFor(m_search->executeSearch());
    const QList<ScriptureVerse> earlier = m_search->state().results;
    QVERIFY(!earlier.isEmpty());

    m_app->server.reset(); // nothing answers any more
    // The search is repeated without an edit on purpose: a changed text would clear the results
    // itself, and nothing would be left to show that a failure keeps them.
    QCoro::waitFor(m_search->executeSearch());
    QVERIFY(!m_search->state().isLoading);
    // A failing QVERIFY returns from the test, so the optional is known to hold a value before the
    // next line dereferences it.
    QVERIFY(m_search->state().error);
    QVERIFY(!m_search->state().error->isEmpty());
    QCOMPARE(m_search->state().results, earlier);

    // The next edit removes the error with the results.
    m_search->updateQuery(QStringLiteral("shepherds"));
    QVERIFY(!m_search->state().error);
    QVERIFY(m_search->state().results.isEmpty());
}

void TestVerseSearch::endingTheSessionForgetsTheSearch()
{
    m_search->updateQuery(QStringLiteral("shepherd"));
    QCoro::waitFor(m_search->executeSearch());
    QVERIFY(!m_search->state().results.isEmpty());

    // A search under way when the session ends must not land in the next one.
    m_search->updateQuery(QStringLiteral("David"));
    // A QCoro task starts running when it is called, so the search is already under way when the
    // session ends. The task is kept to be awaited further down.
    QCoro::Task<> late = m_search->executeSearch();
    Q_EMIT m_app->scope->get<AuthNotifier>()->sessionEnded();
    // No event loop runs between the signal and this check, so the reset must happen while the
    // signal is being delivered.
    QCOMPARE(m_search->state(), SearchState());
    // Lets the outdated search run to its end; the second comparison then proves that its outcome
    // was dropped and not written into the cleared state.
    QCoro::waitFor(late);
    QCOMPARE(m_search->state(), SearchState());
}

void TestVerseSearch::theBodyFollowsTheState_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("search");
    QTest::addColumn<bool>("serverDown");
    // Held as an int, which is why the enum values are cast here and again where the body is
    // compared.
    QTest::addColumn<int>("body");
    QTest::addColumn<QString>("emptyText");

    const int empty = int(SearchScreenState::Body::Empty);
    const QString start = QStringLiteral("Mulai ketik untuk mencari ayat...");
    const QString none = QStringLiteral("Ayat tidak ditemukan.");
    QTest::newRow("nothing typed") << QString() << false << false << empty << start;
    // The search is run here, yet the page must still show the starting hint, as blank text counts
    // as nothing typed.
    QTest::newRow("spaces only") << QStringLiteral("   ") << true << false << empty << start;
    // Text without results already gives the "not found" wording, even before a search has been
    // sent.
    QTest::newRow("typing, not yet searched") << QStringLiteral("shep") << false << false << empty << none;
    QTest::newRow("no verse has it") << QStringLiteral("zzqxj") << true << false << empty << none;
    // emptyText() is compared in every row, also where the body is not Empty. It follows the typed
    // text, so a non-blank query expects the "not found" wording here too.
    QTest::newRow("results") << QStringLiteral("shepherd") << true << false << int(SearchScreenState::Body::Results)
                             << none;
    QTest::newRow("failure") << QStringLiteral("shepherd") << true << true << int(SearchScreenState::Body::Error)
                             << none;
}

void TestVerseSearch::theBodyFollowsTheState()
{
    QFETCH(QString, typed);
    QFETCH(bool, search);
    QFETCH(bool, serverDown);
    QFETCH(int, body);
    QFETCH(QString, emptyText);

    SearchScreenState page;
    // Called by hand because no QML engine creates this page; for an object made in QML the engine
    // makes this call.
    page.componentComplete();
    if (serverDown)
        m_app->server.reset();
    page.edit(typed);
    if (search) {
        page.search();
        // The page's search is not awaited as a task here, so its end is polled through the
        // notifier's loading flag, which also drops after a failure.
        QTRY_VERIFY_WITH_TIMEOUT(!m_search->state().isLoading, ArchiveFixture::waitMs);
    }
    QCOMPARE(int(page.body()), body);
    QCOMPARE(page.emptyText(), emptyText);
    // The optional error is dereferenced only in the row that expects one.
    if (body == int(SearchScreenState::Body::Error))
        QCOMPARE(page.errorText(), *m_search->state().error);
    QCOMPARE(page.results().size(), m_search->state().results.size());
}

void TestVerseSearch::openingAResultMovesTheReader_data()
{
    QTest::addColumn<bool>("sameBook");

    // The first row needs a change of book; the second covers a jump inside the book that is
    // already open.
    QTest::newRow("another book") << false;
    QTest::newRow("the book already selected") << true;
}

void TestVerseSearch::openingAResultMovesTheReader()
{
    QFETCH(bool, sameBook);

    // Has to come before bookFor(), which looks the result's book up in the reader's loaded state.
    AlkitabNotifier *reader = m_app->startedReader();
    m_search->updateQuery(QStringLiteral("shepherd"));
    QCoro::waitFor(m_search->executeSearch());
    QVERIFY(!m_search->state().results.isEmpty());
    // The last result is used, matching the row number size - 1 passed to the page below.
    const ScriptureVerse verse = m_search->state().results.last();
    const std::optional<ScriptureBook> resultBook = ReaderJump::bookFor(reader->state(), verse.scriptureBookId);
    QVERIFY(resultBook && resultBook->id == verse.scriptureBookId);
    // For the "another book" row the start must differ from the result's book: if the result lies
    // in books[0], index 1 is taken, otherwise index 0. This needs at least two loaded books.
    const ScriptureBook start = sameBook ? *resultBook
                                         : reader->state().books.at(resultBook->id == reader->state().books.first().id
                                                                            ? 1
                                                                            : 0);
    QCoro::waitFor(reader->selectBook(start));
    QCOMPARE(reader->state().selectedBook->id, start.id);

    SearchScreenState page;
    page.componentComplete();
    const int row = int(m_search->state().results.size()) - 1;
    QCOMPARE(page.results().at(row).toMap().value(QStringLiteral("title")).toString(),
             QStringLiteral("%1 %2:%3").arg(resultBook->name, verse.chapter, verse.verse));
    // Counted relative to the present size, so only the pop caused by opening the result matters.
    const qsizetype popsBefore = m_app->pops->size();
    QCoro::waitFor(page.openResult(row));
    QCOMPARE(reader->state().selectedBook->id, verse.scriptureBookId);
    QCOMPARE(reader->state().selectedChapter, std::optional<QString>(verse.chapter));
    QVERIFY(!reader->state().verses.isEmpty());
    // Checks that the verses belong to the chapter jumped to and are not left over from the
    // starting book.
    QCOMPARE(reader->state().verses.first().chapter, verse.chapter);
    // Once the jump is finished, no target verse may remain in the state.
    QVERIFY(!reader->state().targetVerse);
    QCOMPARE(m_app->pops->size(), popsBefore + 1);
}

void TestVerseSearch::resultsAreNamedInTheReadersVersion()
{
    // The reader on the King James Version, which lacks the deuterocanon;
    // the search itself carries no version.
    AlkitabNotifier *reader = m_app->startedReader();
    QCoro::waitFor(reader->selectType(reader->state().types.at(1)));
    // All three conditions are needed: the loading flag alone could still be false before the new
    // list is requested, and the book list alone could be the previous version's.
    QTRY_VERIFY_WITH_TIMEOUT(reader->state().selectedType->id == 2 && !reader->state().books.isEmpty()
                                     && !reader->state().isLoadingBooks,
                             ArchiveFixture::waitMs);
    m_search->updateQuery(QStringLiteral("Horeb"));
    QCoro::waitFor(m_search->executeSearch());

    SearchScreenState page;
    page.componentComplete();
    // The server's own library gives the expected names, independent of what the reader has
    // loaded.
    ScriptureLibrary &library = m_app->server->scripture();
    int named = 0;
    bool deuteronomy = false;
    for (int row = 0; row < page.results().size(); ++row) {
        const ScriptureVerse verse = m_search->state().results.at(row);
        // Every hit in a book the version holds is named by that book.
        const std::optional<ScriptureLibrary::Book> book = library.book(verse.scriptureBookId, 2);
        // Hits in books that version 2 lacks are skipped, as there is no name of that version to
        // compare with.
        if (!book)
            continue;
        QCOMPARE(page.results().at(row).toMap().value(QStringLiteral("title")).toString(),
                 QStringLiteral("%1 %2:%3").arg(book->name, verse.chapter, verse.verse));
        deuteronomy |= book->osisName == QLatin1String("Deut");
        ++named;
    }
    // Guards against a loop that skipped nearly every row: at least six titles must really have
    // been compared, one of them from Deuteronomy.
    QVERIFY(named > 5);
    QVERIFY(deuteronomy);
}

QTEST_MAIN(TestVerseSearch)
#include "tst_verse_search.moc"
