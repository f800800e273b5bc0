/*
 * Drives the note editor's state object without any QML, against a server in the same process.
 * editor() sets the object up the way a QML engine would, and storedNote() supplies an existing
 * note for the tests that edit or delete one. The tests then call a single action and compare its
 * traces: messages shown, requests sent, pages closed, notes in the server's store and notes in
 * the archive state. ArchiveFixture records the first three and owns the server and the scope, and
 * it is rebuilt for each run.
 */
#include "ArchiveFixture.h"

#include "features/alkitab/presentation/providers/ReaderJump.h"
#include "features/alkitab/presentation/screens/NoteEditorScreenState.h"

#include <QCoroTask>
#include <QJsonArray>

namespace {

// Verses are strings on the client side, so the tests pass them as text. The order given is kept,
// which several tests depend on.
QStringList texts(std::initializer_list<const char *> items)
{
    QStringList list;
    for (const char *item : items)
        list.append(QString::fromLatin1(item));
    return list;
}

} // namespace

/// The note editor against the stand-in service: its checks, saving,
/// deleting, the quote it loads and opening the note's verses.
class TestNoteEditor : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void aNoteTravelsAsAMap();
    void refusesBlankTexts_data();
    void refusesBlankTexts();
    void savesANewNoteAndClosesWithTrue_data();
    void savesANewNoteAndClosesWithTrue();
    void editingSendsTheStoredSelectionUnchanged();
    void deletesANote_data();
    void deletesANote();
    void aRefusedSaveKeepsTheEditorOpen();
    void loadsItsQuoteWhenNoneIsPassed();
    void aPassedQuoteIsShownWithoutARequest();
    void openingTheVersesReturnsToTheFirstPage();

private:
    /// An editor as a caller sets it up, complete (its quote load started).
    std::unique_ptr<NoteEditorScreenState> editor(int bookId, const QString &chapter, const QStringList &verses,
                                                  const QString &reference, const QString &quote,
                                                  const QVariant &note, bool embedded = false);
    /// The user's one stored note, loaded into the archive, as the archive hands it over.
    QVariant storedNote(int bookId);

    // The editors are local to the test functions, so they are gone before cleanup() releases the
    // fixture they work with.
    std::unique_ptr<ArchiveFixture> m_app;
};

void TestNoteEditor::init()
{
    m_app = std::make_unique<ArchiveFixture>();
}

void TestNoteEditor::cleanup()
{
    m_app.reset();
}

// Follows the life cycle of an object created from QML: classBegin(), the properties, then
// componentComplete(). The last step decides whether a quote has to be loaded, so the book,
// chapter, verses and quote must be set before it.
std::unique_ptr<NoteEditorScreenState> TestNoteEditor::editor(int bookId, const QString &chapter,
                                                              const QStringList &verses, const QString &reference,
                                                              const QString &quote, const QVariant &note,
                                                              bool embedded)
{
    auto state = std::make_unique<NoteEditorScreenState>();
    state->classBegin();
    // Properties are set by name, as QML does. setProperty() does not stop at a misspelt name but
    // creates a dynamic property, so these strings must match the declared properties exactly.
    state->setProperty("bookId", bookId);
    state->setProperty("chapter", chapter);
    state->setProperty("verses", verses);
    state->setProperty("reference", reference);
    state->setProperty("quoteText", quote);
    state->setNote(note);
    state->setProperty("embedded", embedded);
    state->componentComplete();
    return state;
}

// Writes the note straight into user 1's store and then has the archive fetch it, so that the note
// carries the id the server gave it. An invalid QVariant is returned unless exactly one note
// arrives; callers check isValid() before going on.
QVariant TestNoteEditor::storedNote(int bookId)
{
    ArchiveStore::Note note;
    note.bookId = bookId;
    note.chapter = 23;
    // Deliberately not in ascending order, so that a test can notice if the selection gets sorted
    // on its way through the editor.
    note.verses = { 4, 1 };
    note.reference = QStringLiteral("Mzm 23:1,4");
    note.title = QStringLiteral("Gembala");
    note.content = QStringLiteral("Tuhan menuntun.");
    m_app->server->archives().saveNote(1, note);
    ArchiveNotifier *archive = m_app->scope->get<ArchiveNotifier>();
    QCoro::waitFor(archive->fetchArchives());
    if (archive->state().notes.size() != 1)
        return {};
    return NoteEditorScreenState::noteToVariant(archive->state().notes.first());
}

void TestNoteEditor::aNoteTravelsAsAMap()
{
    UserNote note;
    note.id = QStringLiteral("12");
    note.bookId = 19;
    note.chapter = QStringLiteral("23");
    note.verses = texts({ "4", "1" });
    note.reference = QStringLiteral("Mzm 23:1,4");
    // Markup in the title and the line break in the content must survive the round trip unchanged.
    note.title = QStringLiteral("<b>Gembala</b>");
    note.content = QStringLiteral("baris 1\nbaris 2");
    QCOMPARE(NoteEditorScreenState::noteFromVariant(NoteEditorScreenState::noteToVariant(note)),
             std::optional<UserNote>(note));
    // An unset variant, a null from QML and a plain string are not maps, so they mean that there
    // is no note and the editor starts a new one.
    for (const QVariant &none : { QVariant(), QVariant::fromValue(nullptr), QVariant(QStringLiteral("12")) })
        QVERIFY(!NoteEditorScreenState::noteFromVariant(none));
}

void TestNoteEditor::refusesBlankTexts_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("message");

    const QString noTitle = QStringLiteral("Judul catatan tidak boleh kosong.");
    const QString noContent = QStringLiteral("Isi catatan tidak boleh kosong.");
    QTest::newRow("title of spaces") << QStringLiteral("   ") << QStringLiteral("isi") << noTitle;
    // With both fields empty just one message may appear, since the title is checked first and the
    // check ends there.
    QTest::newRow("both empty: only the title is named") << QString() << QString() << noTitle;
    QTest::newRow("content of line breaks") << QStringLiteral("Judul") << QStringLiteral("\n \t\n") << noContent;
}

void TestNoteEditor::refusesBlankTexts()
{
    QFETCH(QString, title);
    QFETCH(QString, content);
    QFETCH(QString, message);

    // A new note with a quote passed in, so the sole fault in the input is the blank text from the
    // row.
    auto state = editor(m_app->bookId(QStringLiteral("Psalms")), QStringLiteral("23"), texts({ "1" }),
                        QStringLiteral("Mzm 23:1"), QStringLiteral("1. Tuhan"), {});
    QCoro::waitFor(state->saveNote(title, content));
    // Comparing the whole list also catches a second message. The request log shows that the
    // refusal happens in the editor, before anything is sent.
    QCOMPARE(m_app->messages, QStringList { message });
    QVERIFY(m_app->requestsTo(QStringLiteral("POST /user/notes")).isEmpty());
    QCOMPARE(m_app->pops->size(), 0);
}

void TestNoteEditor::savesANewNoteAndClosesWithTrue_data()
{
    QTest::addColumn<bool>("embedded");
    QTest::newRow("as a page") << false;
    QTest::newRow("embedded") << true;
}

void TestNoteEditor::savesANewNoteAndClosesWithTrue()
{
    QFETCH(bool, embedded);
    const int psalms = m_app->bookId(QStringLiteral("Psalms"));
    auto state = editor(psalms, QStringLiteral("23"), texts({ "1", "2" }), QStringLiteral("Mzm 23:1-2"),
                        QStringLiteral("1. Tuhan\n2. Padang"), {}, embedded);
    // Without a note to edit, the verse reference is offered as the title, and the page title and
    // button label take their wording for a new note.
    QCOMPARE(state->initialTitle(), QStringLiteral("Mzm 23:1-2"));
    QCOMPARE(state->pageTitle(), QStringLiteral("Tambah Catatan"));
    QCOMPARE(state->saveLabel(), QStringLiteral("Simpan"));

    // The outer spaces must be removed before sending: the store is expected to hold "Gembala"
    // without them.
    QCoro::waitFor(state->saveNote(QStringLiteral("  Gembala  "), QStringLiteral(" Tuhan menuntun. ")));
    QCOMPARE(m_app->messages, QStringList { QStringLiteral("Catatan berhasil disimpan.") });
    const QList<ArchiveStore::Note> stored = m_app->server->archives().notes(1);
    QCOMPARE(stored.size(), 1);
    QCOMPARE(stored.first().title, QStringLiteral("Gembala"));
    QCOMPARE(stored.first().content, QStringLiteral("Tuhan menuntun."));
    // The verses left the editor as the strings "1" and "2" and are stored as numbers.
    QCOMPARE(stored.first().verses, (QList<int> { 1, 2 }));
    QCOMPARE(m_app->scope->get<ArchiveNotifier>()->state().notes.size(), 1);
    // A page closes with true; embedded, nothing closes.
    QCOMPARE(m_app->pops->size(), embedded ? 0 : 1);
}

void TestNoteEditor::editingSendsTheStoredSelectionUnchanged()
{
    const int psalms = m_app->bookId(QStringLiteral("Psalms"));
    const QVariant note = storedNote(psalms);
    QVERIFY(note.isValid());
    const QVariantMap map = note.toMap();
    // The values come from the note's own map, as a caller would pass them on. The quote is empty,
    // so the editor starts loading one, and that request can be recorded alongside the save.
    auto state = editor(psalms, map.value(QStringLiteral("chapter")).toString(),
                        map.value(QStringLiteral("verses")).toStringList(),
                        map.value(QStringLiteral("reference")).toString(), QString(), note);
    QCOMPARE(state->initialTitle(), QStringLiteral("Gembala"));
    QCOMPARE(state->initialContent(), QStringLiteral("Tuhan menuntun."));
    QCOMPARE(state->pageTitle(), QStringLiteral("Edit Catatan"));
    QCOMPARE(state->saveLabel(), QStringLiteral("Simpan Perubahan"));

    // Both lists are cleared together because they are read in parallel below: the body at an
    // index belongs to the request at the same index. Clearing just one would shift them against
    // each other.
    m_app->bodies.clear();
    m_app->requests.clear();
    QCoro::waitFor(state->saveNote(QStringLiteral("Gembala yang baik"), QStringLiteral("Isi baru")));
    QCOMPARE(m_app->requestsTo(QStringLiteral("POST /user/notes")).size(), 1);
    const QJsonObject body = m_app->bodies.at(m_app->requests.indexOf(QStringLiteral("POST /user/notes")));
    QCOMPARE(body.value(QStringLiteral("reference")).toString(), QStringLiteral("Mzm 23:1,4"));
    // The body must carry strings in the stored order, 4 before 1. Sorting them or turning them
    // into numbers would fail here.
    QCOMPARE(body.value(QStringLiteral("verses")).toArray(), (QJsonArray { QStringLiteral("4"), QStringLiteral("1") }));
    // No id is sent, so it is the verse selection that tells the server which note to update. That
    // is why the selection must not change during an edit.
    QVERIFY(!body.contains(QStringLiteral("id")));
    // The server updated the note on these verses instead of adding one.
    const QList<ArchiveStore::Note> stored = m_app->server->archives().notes(1);
    QCOMPARE(stored.size(), 1);
    QCOMPARE(stored.first().title, QStringLiteral("Gembala yang baik"));
    QCOMPARE(m_app->scope->get<ArchiveNotifier>()->state().notes.size(), 1);
}

void TestNoteEditor::deletesANote_data()
{
    QTest::addColumn<bool>("embedded");
    QTest::newRow("as a page") << false;
    QTest::newRow("embedded") << true;
}

void TestNoteEditor::deletesANote()
{
    QFETCH(bool, embedded);
    const int psalms = m_app->bookId(QStringLiteral("Psalms"));
    const QVariant note = storedNote(psalms);
    QVERIFY(note.isValid());
    // The quote is passed in, so the editor has no reason to load one while the test runs.
    auto state = editor(psalms, QStringLiteral("23"), texts({ "4", "1" }), QStringLiteral("Mzm 23:1,4"),
                        QStringLiteral("1. x"), note, embedded);

    QCoro::waitFor(state->removeNote());
    QCOMPARE(m_app->messages, QStringList { QStringLiteral("Catatan berhasil dihapus.") });
    // The note must be gone on both sides, from the server's store and from the list the client
    // shows.
    QVERIFY(m_app->server->archives().notes(1).isEmpty());
    QVERIFY(m_app->scope->get<ArchiveNotifier>()->state().notes.isEmpty());
    QCOMPARE(m_app->pops->size(), embedded ? 0 : 1);

    // The same note again: the service no longer has it, the editor stays.
    m_app->scope->get<SnackBarHost>()->clear();
    QCoro::waitFor(state->removeNote());
    // The fixture's record is not affected by the clear() above: it holds the success text and now
    // the refusal, two in all. The wording of the refusal is left open; it must just be non-empty
    // and not claim success.
    QCOMPARE(m_app->messages.size(), 2);
    QVERIFY(m_app->messages.last() != QStringLiteral("Catatan berhasil dihapus."));
    QVERIFY(!m_app->messages.last().isEmpty());
    // The same numbers as after the first delete, so the failed one has closed nothing.
    QCOMPARE(m_app->pops->size(), embedded ? 0 : 1);
}

void TestNoteEditor::aRefusedSaveKeepsTheEditorOpen()
{
    // Verses in a chapter the book does not have: the service refuses.
    auto state = editor(m_app->bookId(QStringLiteral("Psalms")), QStringLiteral("999"), texts({ "1" }),
                        QStringLiteral("Mzm 999:1"), QStringLiteral("1. x"), {});
    QCoro::waitFor(state->saveNote(QStringLiteral("Judul"), QStringLiteral("Isi")));
    // Title and content are filled in, so the editor's own checks pass and the request does go
    // out. This sets the case apart from the blank texts, which are stopped before sending.
    QCOMPARE(m_app->requestsTo(QStringLiteral("POST /user/notes")).size(), 1);
    QCOMPARE(m_app->messages.size(), 1);
    const QString shown = m_app->messages.first();
    // The editor shows the notifier's error text as it is instead of wording a message of its own.
    QCOMPARE(shown, m_app->scope->get<ArchiveNotifier>()->errorText());
    QVERIFY(!shown.isEmpty());
    QCOMPARE(m_app->pops->size(), 0);
}

void TestNoteEditor::loadsItsQuoteWhenNoneIsPassed()
{
    const int psalms = m_app->bookId(QStringLiteral("Psalms"));
    const QList<ScriptureLibrary::Verse> chapter = m_app->server->scripture().chapter(psalms, 23);
    // Guards the fixed indexes used below: verse 1 is at index 0 and verse 4 at index 3.
    QVERIFY(chapter.size() >= 4);

    // Listed out of order, with a verse the chapter lacks.
    auto state = editor(psalms, QStringLiteral("23"), texts({ "4", "99", "1" }), QStringLiteral("Mzm 23:1,4"),
                        QString(), {});
    // Loading is already flagged when editor() returns, before the event loop has handled a reply.
    QVERIFY(state->quoteLoading());
    QTRY_VERIFY_WITH_TIMEOUT(!state->quoteLoading(), ArchiveFixture::waitMs);
    // For the selection 4, 99, 1 the quote lists verse 1, then verse 4, one per line with its
    // number in front. It follows the chapter's order, not the selection's, and verse 99 is
    // skipped without a trace.
    const QString expected = QStringLiteral("1. ") + chapter.at(0).text.trimmed() + QStringLiteral("\n4. ")
            + chapter.at(3).text.trimmed();
    QCOMPARE(state->shownQuote(), expected);

    // A chapter that cannot be loaded leaves no quote and says nothing.
    auto missing = editor(psalms, QStringLiteral("999"), texts({ "1" }), QStringLiteral("Mzm 999:1"), QString(), {});
    QTRY_VERIFY_WITH_TIMEOUT(!missing->quoteLoading(), ArchiveFixture::waitMs);
    QCOMPARE(missing->shownQuote(), QString());
    QVERIFY(m_app->messages.isEmpty());
}

void TestNoteEditor::aPassedQuoteIsShownWithoutARequest()
{
    auto state = editor(m_app->bookId(QStringLiteral("Psalms")), QStringLiteral("23"), texts({ "1" }),
                        QStringLiteral("Mzm 23:1"), QStringLiteral("1. Tuhan"), {});
    QCOMPARE(state->shownQuote(), QStringLiteral("1. Tuhan"));
    QVERIFY(!state->quoteLoading());
    // Nor without verses.
    auto empty = editor(1, QStringLiteral("1"), {}, QString(), QString(), {});
    QVERIFY(!empty->quoteLoading());
    // Lets the event loop run once, so that a request queued by either editor has a chance to
    // start before the log is checked.
    QTest::qWait(0);
    QVERIFY(m_app->requestsTo(QStringLiteral("GET /scriptures/verses")).isEmpty());
}

void TestNoteEditor::openingTheVersesReturnsToTheFirstPage()
{
    AlkitabNotifier *reader = m_app->startedReader();
    const int genesis = m_app->bookId(QStringLiteral("Genesis"));
    // Puts the reader on another book first. Were it already on Genesis, the check after the jump
    // could pass without anything having moved.
    QCoro::waitFor(reader->selectBook(*ReaderJump::bookFor(reader->state(), m_app->bookId(QStringLiteral("Psalms")))));
    QVERIFY(reader->state().selectedBook->id != genesis);
    UserNote note;
    note.id = QStringLiteral("5");
    note.bookId = genesis;
    note.chapter = QStringLiteral("8");
    // Verse 22 is listed before 20 to show which one becomes the target: the first in the list,
    // not the lowest.
    note.verses = texts({ "22", "20" });
    // This note exists nowhere on the server, so its id is arbitrary; the jump works from what the
    // editor was given.
    auto state = editor(genesis, note.chapter, note.verses, QStringLiteral("Kej 8:20,22"), QString(),
                        NoteEditorScreenState::noteToVariant(note), true);

    QCoro::waitFor(state->openInReader());
    QCOMPARE(reader->state().selectedBook->id, genesis);
    QCOMPARE(reader->state().selectedChapter, std::optional<QString>(QStringLiteral("8")));
    QCOMPARE(reader->state().targetVerse, std::optional<QString>(QStringLiteral("22")));
    // The return to the first page happens although the editor is embedded, unlike saving and
    // deleting, which close nothing in that mode.
    QCOMPARE(m_app->popsToFirst->size(), 1);
}

// Supplies the main function and the application object; without a running application the waits
// above would have no event loop to work with.
QTEST_MAIN(TestNoteEditor)
#include "tst_note_editor.moc"
