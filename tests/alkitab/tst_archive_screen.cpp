/*
 * Tests the archive page's logic without its QML: ArchiveScreenState is created and called
 * directly, while ArchiveLists shows what the page would display. Both work on the notifiers in
 * the fixture's scope, so a test usually stores entries on the server, loads the archive, acts on
 * the page state and then compares the reader, the lists, the requests and the messages. Most
 * steps are coroutines run to their end with QCoro::waitFor; work the page starts by itself is
 * polled with a timeout.
 */
#include "ArchiveFixture.h"

#include "core/theme/AppTheme.h"
#include "features/alkitab/data/ArchiveRemoteDataSource.h"
#include "features/alkitab/presentation/providers/ReaderJump.h"
#include "features/alkitab/presentation/screens/ArchiveLists.h"
#include "features/alkitab/presentation/screens/ArchiveScreenState.h"

#include <LoopbackServer.h>

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonDocument>

/// The personal archive page: what it shows of the archive, opening
/// entries in the reader and deleting highlights.
class TestArchiveScreen : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void highlightColours_data();
    void highlightColours();
    void progressShowsOnlyWhileNothingIsHeld();
    void readerMovesToTheChosenPlace_data();
    void readerMovesToTheChosenPlace();
    void openingAHighlightEndsOnItsPlaceAndCloses();
    void openingAHistoryEntrySetsNoTarget();
    void deletingAHighlight();
    void theTappedHighlightIsKeptThroughAReload();
    void aFailedDeletionIsReportedAndTheHighlightComesBack();
    void onlyASavingEditorReloads();

private:
    /// Loads the archive into the state the page reads.
    void loadArchive();

    std::unique_ptr<ArchiveFixture> m_app;
};

// A new fixture for each test, and for each data row, so request counts, messages and pops start
// empty.
void TestArchiveScreen::init()
{
    m_app = std::make_unique<ArchiveFixture>();
}

void TestArchiveScreen::cleanup()
{
    m_app.reset();
}

// Blocks until the fetch has ended, so the lists can be read right after it. The notifier is
// looked up on each call, which lets a test replace it in the scope first. Each call also adds one
// archive request to the count.
void TestArchiveScreen::loadArchive()
{
    QCoro::waitFor(m_app->scope->get<ArchiveNotifier>()->fetchArchives());
}

void TestArchiveScreen::highlightColours_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QColor>("shown");

    // The fallback for any stored text that isn't a plain decimal number within 32 bits.
    const QColor yellow = QColor::fromRgba(0xFFFFEB3B);
    // The stored text is the ARGB value in decimal: 4294947770 is 0xFFFFB3BA, fully opaque.
    QTest::newRow("pink") << QStringLiteral("4294947770") << QColor::fromRgba(4294947770u);
    // 1073741823 is 0x3FFFFFFF, so the alpha of 0x3F must survive and not be forced to opaque.
    QTest::newRow("translucent blue") << QStringLiteral("1073741823") << QColor::fromRgba(0x3FFFFFFFu);
    QTest::newRow("a colour name") << QStringLiteral("merah") << yellow;
    QTest::newRow("hexadecimal") << QStringLiteral("0xFFFF0000") << yellow;
    QTest::newRow("negative") << QStringLiteral("-1") << yellow;
    // 4294967296 is one more than the largest 32-bit value; cut to 32 bits it would become 0,
    // fully transparent, instead of the fallback.
    QTest::newRow("wider than 32 bits") << QStringLiteral("4294967296") << yellow;
    QTest::newRow("empty") << QString() << yellow;
}

void TestArchiveScreen::highlightColours()
{
    QFETCH(QString, stored);
    QFETCH(QColor, shown);
    // Compared as 32-bit values, alpha included, because QColor's own comparison also looks at how
    // the colour is specified.
    QCOMPARE(ArchiveLists::highlightColor(stored).rgba(), shown.rgba());
}

void TestArchiveScreen::progressShowsOnlyWhileNothingIsHeld()
{
    const int psalms = m_app->bookId(QStringLiteral("Psalms"));
    m_app->server->archives().saveHighlight(1, psalms, 23, { 1 }, QStringLiteral("4294947770"), QStringLiteral("Mzm 23:1"));

    ArchiveLists lists;
    // What the page showed, each time it changed: "spinner", "bar" or
    // "lists". Changes that leave the same view (a reading place saved in
    // the meantime, say) are not a new view.
    QStringList shown;
    // Equal views in a row are folded into one, so the expected lists below name only the
    // transitions.
    connect(&lists, &ArchiveLists::changed, &lists, [&] {
        const QString view = lists.showsOnlyProgress() ? QStringLiteral("spinner")
                : lists.showsProgressBar()             ? QStringLiteral("bar")
                                                       : QStringLiteral("lists");
        if (shown.isEmpty() || shown.constLast() != view)
            shown.append(view);
    });
    ArchiveNotifier *archive = m_app->scope->get<ArchiveNotifier>();
    {
        // The block ends the first page's life before the second one opens.
        ArchiveScreenState page;
        // Called by hand, since no QML engine creates the object here; this is what starts the
        // page's load.
        page.componentComplete();
        // Queued behind the page's first frame.
        QVERIFY(!archive->isLoading());
        QTRY_COMPARE_WITH_TIMEOUT(m_app->requestsTo(QStringLiteral("GET /user/archives")).size(), 1,
                                  ArchiveFixture::waitMs);
        // The server records a request before the client has handled the answer, so the end of
        // loading is waited for separately.
        QTRY_VERIFY_WITH_TIMEOUT(!archive->isLoading(), ArchiveFixture::waitMs);
    }
    QCOMPARE(shown, (QStringList { QStringLiteral("spinner"), QStringLiteral("lists") }));
    QCOMPARE(lists.highlights().size(), 1);
    QCOMPARE(lists.highlights().first().toMap().value(QStringLiteral("reference")).toString(),
             QStringLiteral("Mzm 23:1"));

    // Opening again over held lists: the thin bar, the lists stay.
    shown.clear();
    ArchiveScreenState again;
    again.componentComplete();
    // The count runs over the whole test: one request from the first opening, one from this one.
    QTRY_COMPARE_WITH_TIMEOUT(m_app->requestsTo(QStringLiteral("GET /user/archives")).size(), 2,
                              ArchiveFixture::waitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!archive->isLoading(), ArchiveFixture::waitMs);
    QCOMPARE(shown, (QStringList { QStringLiteral("bar"), QStringLiteral("lists") }));
    QCOMPARE(lists.highlights().size(), 1);
}

void TestArchiveScreen::readerMovesToTheChosenPlace_data()
{
    QTest::addColumn<QString>("book"); // empty: an id the version lacks
    QTest::addColumn<QString>("chapter");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("endBook");

    QTest::newRow("another book with a verse") << "Genesis" << "3" << "15" << "Genesis";
    QTest::newRow("another book without a verse") << "Genesis" << "2" << QString() << "Genesis";
    QTest::newRow("the book already selected") << "Psalms" << "100" << "2" << "Psalms";
    // The reader must fall back to the version's first book and still take the chapter and verse;
    // "first" is resolved to a name in the test.
    QTest::newRow("a book the version lacks") << QString() << "4" << "1" << "first";
}

void TestArchiveScreen::readerMovesToTheChosenPlace()
{
    QFETCH(QString, book);
    QFETCH(QString, chapter);
    QFETCH(QString, target);
    QFETCH(QString, endBook);

    AlkitabNotifier *reader = m_app->startedReader();
    const ScriptureBook psalms = *ReaderJump::bookFor(reader->state(), m_app->bookId(QStringLiteral("Psalms")));
    // Starting from Psalms makes the Genesis rows a real change of book and the Psalms row a jump
    // within the selected one.
    QCoro::waitFor(reader->selectBook(psalms));
    // An empty book name becomes 999999, an id meant to match no book.
    const int bookId = book.isEmpty() ? 999999 : m_app->bookId(book);
    // No verse is passed as nullopt and not as an empty string, and the same value is expected
    // back as the target at the end.
    const std::optional<QString> verse = target.isEmpty() ? std::nullopt : std::optional<QString>(target);

    QVERIFY(QCoro::waitFor(ReaderJump::open(reader, bookId, chapter, verse)));
    const AlkitabState &state = reader->state();
    const QString expectedBook = endBook == QLatin1String("first") ? state.books.first().name : endBook;
    QCOMPARE(state.selectedBook->name, expectedBook);
    QCOMPARE(state.selectedChapter, std::optional<QString>(chapter));
    QVERIFY(!state.isLoadingVerses);
    QVERIFY(!state.verses.isEmpty());
    // The loaded verses must belong to the new chapter; a selection that moved while the old
    // verses stayed would fail here.
    QCOMPARE(state.verses.first().chapter, chapter);
    QCOMPARE(state.targetVerse, verse);
}

void TestArchiveScreen::openingAHighlightEndsOnItsPlaceAndCloses()
{
    AlkitabNotifier *reader = m_app->startedReader();
    const int genesis = m_app->bookId(QStringLiteral("Genesis"));
    // The reader is first moved away from Genesis, so that ending there can only come from opening
    // the highlight.
    QCoro::waitFor(reader->selectBook(*ReaderJump::bookFor(reader->state(), m_app->bookId(QStringLiteral("Psalms")))));
    QVERIFY(reader->state().selectedBook->id != genesis);
    // Stored out of order: the first verse of the list is the target.
    m_app->server->archives().saveHighlight(1, genesis, 12, { 3, 2 }, QStringLiteral("4294947770"),
                                            QStringLiteral("Kej 12:2-3"));
    loadArchive();

    ArchiveScreenState page;
    // The only stored highlight, hence row 0.
    QCoro::waitFor(page.openHighlightAt(0));
    QCOMPARE(reader->state().selectedBook->id, genesis);
    QCOMPARE(reader->state().selectedChapter, std::optional<QString>(QStringLiteral("12")));
    QCOMPARE(reader->state().targetVerse, std::optional<QString>(QStringLiteral("3")));
    // The page closes itself exactly once after the jump.
    QCOMPARE(m_app->pops->size(), 1);
}

void TestArchiveScreen::openingAHistoryEntrySetsNoTarget()
{
    AlkitabNotifier *reader = m_app->startedReader();
    const int genesis = m_app->bookId(QStringLiteral("Genesis"));
    QCoro::waitFor(reader->selectBook(*ReaderJump::bookFor(reader->state(), m_app->bookId(QStringLiteral("Psalms")))));
    // Recorded in another version: the reader's own version opens it.
    m_app->server->archives().recordReading(1, 2, genesis, 5);
    loadArchive();
    // Opening the entry must leave the reader's version alone, though the reading was recorded
    // under version 2.
    const int versionBefore = reader->state().selectedType->id;

    ArchiveLists lists;
    // The row is searched by title, since the history may hold other readings and its order isn't
    // relied on. It stays -1 when nothing matches, which the check below catches before it is used
    // as an index.
    int row = -1;
    for (int i = 0; i < lists.history().size(); ++i) {
        if (lists.history().at(i).toMap().value(QStringLiteral("title")).toString() == QLatin1String("Genesis Pasal 5"))
            row = i;
    }
    QVERIFY(row >= 0);
    ArchiveScreenState page;
    QCoro::waitFor(page.openHistoryAt(row));
    QCOMPARE(reader->state().selectedType->id, versionBefore);
    QCOMPARE(reader->state().selectedBook->id, genesis);
    QCOMPARE(reader->state().selectedChapter, std::optional<QString>(QStringLiteral("5")));
    QVERIFY(!reader->state().targetVerse);
    QCOMPARE(m_app->pops->size(), 1);
}

void TestArchiveScreen::deletingAHighlight()
{
    const int psalms = m_app->bookId(QStringLiteral("Psalms"));
    // Both highlights lie in the same chapter, so the test also shows that only the chosen one is
    // removed and its neighbour stays.
    m_app->server->archives().saveHighlight(1, psalms, 23, { 1, 2 }, QStringLiteral("4294947770"),
                                            QStringLiteral("Mzm 23:1-2"));
    m_app->server->archives().saveHighlight(1, psalms, 23, { 5 }, QStringLiteral("4290437631"),
                                            QStringLiteral("Mzm 23:5"));
    loadArchive();
    ArchiveLists lists;
    ArchiveScreenState page;

    // "Batal" (or dismissing the dialog) deletes nothing.
    page.askToDeleteHighlight(0);
    // A refusal ends the question, so the deletion below has to ask again before it confirms.
    page.answerDeletion(false);
    // The bare method as prefix counts deletions of any kind, not just of highlights.
    QCOMPARE(m_app->requestsTo(QStringLiteral("DELETE")).size(), 0);

    page.askToDeleteHighlight(0);
    // The coroutine is awaited directly, so the request and its message are complete when the next
    // lines check them.
    QCoro::waitFor(page.deleteConfirmed());
    QCOMPARE(m_app->requestsTo(QStringLiteral("DELETE /user/highlights")).size(), 1);
    QCOMPARE(m_app->messages, QStringList { QStringLiteral("Stabilo berhasil dihapus.") });
    // The bar has the theme's error colour although the deletion succeeded.
    QCOMPARE(m_app->scope->get<SnackBarHost>()->backgroundColor(),
             m_app->scope->get<AppTheme>()->colors().error);
    // The archive may still be loading after the deletion has ended, so the lists are compared
    // only once it is idle.
    QTRY_VERIFY_WITH_TIMEOUT(!m_app->scope->get<ArchiveNotifier>()->isLoading(), ArchiveFixture::waitMs);
    QCOMPARE(m_app->server->archives().highlights(1).size(), 1);
    QCOMPARE(lists.highlights().size(), 1);
    QCOMPARE(lists.highlights().first().toMap().value(QStringLiteral("reference")).toString(),
             QStringLiteral("Mzm 23:5"));
}

void TestArchiveScreen::theTappedHighlightIsKeptThroughAReload()
{
    AlkitabNotifier *reader = m_app->startedReader();
    const int psalms = m_app->bookId(QStringLiteral("Psalms"));
    m_app->server->archives().saveHighlight(1, psalms, 23, { 1 }, QStringLiteral("4294947770"), QStringLiteral("Mzm 23:1"));
    loadArchive();
    ArchiveLists lists;
    ArchiveScreenState page;
    QCOMPARE(lists.highlights().size(), 1);
    // From here the page must hold on to the highlight itself and not to row 0, which the next
    // load can give to another.
    page.chooseHighlight(0);
    QCOMPARE(page.chosenHighlightReference(), QStringLiteral("Mzm 23:1"));

    // Meanwhile the reload every opening starts brings another highlight,
    // which takes the tapped one's row.
    m_app->server->archives().saveHighlight(1, psalms, 91, { 4 }, QStringLiteral("4290437631"), QStringLiteral("Mzm 91:4"));
    loadArchive();
    QCOMPARE(lists.highlights().size(), 2);
    // Either place is accepted, so the test doesn't depend on how the lists are sorted.
    QVERIFY(lists.highlights().first().toMap().value(QStringLiteral("reference")).toString() == QLatin1String("Mzm 91:4")
            || lists.highlights().last().toMap().value(QStringLiteral("reference")).toString() == QLatin1String("Mzm 91:4"));

    // The confirmation names the tapped highlight, and it is the one removed.
    QSignalSpy confirmation(&page, &ArchiveScreenState::deletionConfirmationRequested);
    page.askToDeleteChosenHighlight();
    QCOMPARE(confirmation.size(), 1);
    QCOMPARE(page.chosenHighlightReference(), QStringLiteral("Mzm 23:1"));
    QCoro::waitFor(page.deleteConfirmed());
    // Read from the server's store: what counts is which highlight was really deleted, not what
    // the page shows.
    const QList<ArchiveStore::Highlight> left = m_app->server->archives().highlights(1);
    QCOMPARE(left.size(), 1);
    QCOMPARE(left.first().reference, QStringLiteral("Mzm 91:4"));

    // "Buka Ayat" opens the one tapped, whatever row it is in now.
    loadArchive();
    int row = -1;
    for (int i = 0; i < lists.highlights().size(); ++i) {
        if (lists.highlights().at(i).toMap().value(QStringLiteral("reference")).toString() == QLatin1String("Mzm 91:4"))
            row = i;
    }
    QVERIFY(row >= 0);
    page.chooseHighlight(row);
    // A third highlight may shift the rows once more between choosing and opening.
    m_app->server->archives().saveHighlight(1, psalms, 5, { 2 }, QStringLiteral("4290437631"), QStringLiteral("Mzm 5:2"));
    loadArchive();
    // Nothing here to await, so the pop that closes the page serves as the sign that the jump has
    // ended.
    page.openChosenHighlight();
    QTRY_VERIFY_WITH_TIMEOUT(m_app->pops->size() == 1, ArchiveFixture::waitMs);
    QCOMPARE(reader->state().selectedChapter, std::optional<QString>(QStringLiteral("91")));
    QCOMPARE(reader->state().targetVerse, std::optional<QString>(QStringLiteral("4")));
}

void TestArchiveScreen::aFailedDeletionIsReportedAndTheHighlightComesBack()
{
    // A service that lists the highlight but refuses to delete it.
    LoopbackServer service;
    // Ids are numbers while the chapter, verses and colour are strings, as the client is to read
    // them from the service.
    const QJsonObject highlight { { QStringLiteral("id"), 7 },
                                  { QStringLiteral("book_id"), 19 },
                                  { QStringLiteral("chapter"), QStringLiteral("23") },
                                  { QStringLiteral("verses"), QJsonArray { QStringLiteral("1") } },
                                  { QStringLiteral("color"), QStringLiteral("4294947770") },
                                  { QStringLiteral("reference"), QStringLiteral("Mzm 23:1") },
                                  { QStringLiteral("book"), QJsonObject { { QStringLiteral("name"), QStringLiteral("Mazmur") } } } };
    const QJsonObject archives { { QStringLiteral("data"),
                                   QJsonObject { { QStringLiteral("highlights"), QJsonArray { highlight } },
                                                 { QStringLiteral("notes"), QJsonArray() },
                                                 { QStringLiteral("history"), QJsonArray() } } } };
    // The listing is a fixed answer that holds the highlight before and after the refused
    // deletion, so a later fetch finds it again.
    service.on("GET", QStringLiteral("/user/archives"), 200, archives);
    service.on("DELETE", QStringLiteral("/user/highlights"), 500,
               QJsonObject { { QStringLiteral("message"), QStringLiteral("Server Error") } });
    AppEnv::loadFromText(QStringLiteral("API_BASE_URL=") + service.baseUrl().toString());
    // Order matters: the new address is loaded first, then the data source is replaced, and only
    // then is the notifier built, because it takes the data source from the scope.
    m_app->scope->replace(new ArchiveRemoteDataSource(nullptr));
    m_app->scope->replace(new ArchiveNotifier(m_app->scope->get<ArchiveRemoteDataSource>(), nullptr));
    loadArchive();

    // Created after the replacement, so that the lists and the page work with the new notifier.
    ArchiveLists lists;
    ArchiveScreenState page;
    QCOMPARE(lists.highlights().size(), 1);
    page.askToDeleteHighlight(0);
    // A QCoro task starts running when it is called and returns at its first suspension, so the
    // lists can be checked while the request is still open.
    QCoro::Task<> deleting = page.deleteConfirmed();
    // Gone at once, before the service answers.
    QCOMPARE(lists.highlights().size(), 0);
    QCoro::waitFor(deleting);
    QCOMPARE(m_app->messages, QStringList { QStringLiteral("Gagal menghapus stabilo.") });
    // Asked of this service, since the fixture's own request list records only its DevServer. One
    // request means that the refusal isn't retried.
    QCOMPARE(service.requestsTo(QStringLiteral("/user/highlights")).size(), 1);
    // Polled, as the highlight may return only after the deletion's coroutine has ended.
    QTRY_COMPARE_WITH_TIMEOUT(lists.highlights().size(), 1, ArchiveFixture::waitMs);
    QCOMPARE(lists.highlights().first().toMap().value(QStringLiteral("reference")).toString(),
             QStringLiteral("Mzm 23:1"));
}

void TestArchiveScreen::onlyASavingEditorReloads()
{
    ArchiveScreenState page;
    // None of these is the boolean true. QVariant::toBool() would turn both the text "true" and
    // the number 1 into true, so the result's type has to count as well as its value.
    const QVariantList results { QVariant(), QVariant(false), QVariant(QStringLiteral("true")), QVariant(1) };
    for (const QVariant &result : results)
        page.noteEditorClosed(result);
    QCOMPARE(m_app->requestsTo(QStringLiteral("GET /user/archives")).size(), 0);
    page.noteEditorClosed(true);
    // The one request comes from the result true; the page starts the reload itself, so it is
    // waited for.
    QTRY_COMPARE_WITH_TIMEOUT(m_app->requestsTo(QStringLiteral("GET /user/archives")).size(), 1, ArchiveFixture::waitMs);
}

QTEST_MAIN(TestArchiveScreen)
#include "tst_archive_screen.moc"
