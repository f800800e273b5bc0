/*
 * Loads scripture in a chain of versions, books, chapters and verses, where each step stores its
 * list, picks an entry and starts the next step. The selection methods enter the chain at their
 * own level after clearing what lies below it. All changes go through `setState`, and each of the
 * four levels has a counter that numbers its loads. After a wait a loader first checks that the
 * object still exists and that its number is the latest; book, chapter and verse loads also check
 * that the selection they were started for still stands.
 */
#include "AlkitabNotifier.h"

#include "ArchiveNotifier.h"
#include "features/alkitab/data/AlkitabRemoteDataSource.h"
#include "features/auth/presentation/providers/AuthNotifier.h"

#include <exception>

namespace {

// Reads the exception's text as UTF-8 for the state's error field.
QString failureText(const std::exception &error)
{
    return QString::fromUtf8(error.what());
}

} // namespace

// Takes its collaborators from the application scope and starts over when a session ends. The
// other constructor gets them handed in and makes no such connection.
AlkitabNotifier::AlkitabNotifier(QObject *parent)
    : AlkitabNotifier(AppScope::current()->get<AlkitabRemoteDataSource>(), AppScope::current()->get<ArchiveNotifier>(),
                      parent)
{
    connect(AppScope::current()->get<AuthNotifier>(), &AuthNotifier::sessionEnded, this, &AlkitabNotifier::restart);
}

AlkitabNotifier::AlkitabNotifier(AlkitabRemoteDataSource *remote, ArchiveNotifier *archive, QObject *parent)
    : QObject(parent)
    , m_remote(remote)
    , m_archive(archive)
{
    // Loading starts with construction; the task is not awaited, and its results arrive through
    // `stateChanged`.
    fetchTypes();
}

// An equal state is dropped without a signal, so callers may set one without checking whether it
// changes anything.
void AlkitabNotifier::setState(const AlkitabState &state)
{
    if (state == m_state)
        return;
    m_state = state;
    Q_EMIT stateChanged();
}

void AlkitabNotifier::restart()
{
    // Raising all four numbers makes every load still waiting fail its check, so nothing asked for
    // before the restart can write into the fresh state or record history.
    ++m_typesLoad;
    ++m_booksLoad;
    ++m_chaptersLoad;
    ++m_versesLoad;
    setState(AlkitabState());
    fetchTypes();
}

void AlkitabNotifier::setTargetVerse(const QString &verse)
{
    AlkitabState::Change change;
    change.targetVerse = verse;
    setState(m_state.copyWith(change));
}

// Clearing uses a flag of its own, because a change that leaves `targetVerse` unset says nothing
// about it.
void AlkitabNotifier::clearTargetVerse()
{
    AlkitabState::Change change;
    change.clearTargetVerse = true;
    setState(m_state.copyWith(change));
}

// Loads the versions and, if none is chosen by then, selects one and goes on to its books. A
// last-read place decides the choice where it can.
QCoro::Task<> AlkitabNotifier::fetchTypes()
{
    QPointer<AlkitabNotifier> self(this);
    // This load's own number. If two loads overlap, the older one finds a higher number in the
    // member when it wakes up and leaves without touching the state.
    const quint64 load = ++m_typesLoad;
    AlkitabState::Change start;
    start.isLoadingTypes = true;
    start.clearError = true;
    setState(m_state.copyWith(start));
    if (!m_remote)
        co_return;

    QList<ScriptureType> types;
    try {
        QCoro::Task<QList<ScriptureType>> call = m_remote->getTypes();
        types = co_await call;
    } catch (const std::exception &error) {
        if (!self || self->m_typesLoad != load)
            co_return;
        AlkitabState::Change failed;
        failed.isLoadingTypes = false;
        failed.error = failureText(error);
        self->setState(self->m_state.copyWith(failed));
        co_return;
    }
    if (!self || self->m_typesLoad != load)
        co_return;
    AlkitabState::Change done;
    done.isLoadingTypes = false;
    done.types = types;
    // The versions are published before the last-read place is asked for, so the user can already
    // choose while that request runs.
    self->setState(self->m_state.copyWith(done));
    if (types.isEmpty())
        co_return;

    std::optional<UserReadingHistory> lastRead;
    if (self->m_archive) {
        QCoro::Task<std::optional<UserReadingHistory>> ask = self->m_archive->fetchLastRead();
        lastRead = co_await ask;
        if (!self || self->m_typesLoad != load)
            co_return;
    }
    // The user chose a version while the place was asked for: that choice stands.
    if (self->m_state.selectedType)
        co_return;

    // The first version is the fallback. With ids 1, 2 and 5, a last read in 2 selects the second,
    // while a last read in 9 or none at all selects the first.
    ScriptureType chosen = types.first();
    if (lastRead) {
        const auto match = std::find_if(types.cbegin(), types.cend(), [&](const ScriptureType &type) {
            return type.id == lastRead->scriptureTypeId;
        });
        if (match != types.cend())
            chosen = *match;
    }
    AlkitabState::Change select;
    select.selectedType = chosen;
    // The selection has to be in the state before the books are fetched, as `fetchBooks` drops a
    // list whose version is not the selected one.
    self->setState(self->m_state.copyWith(select));
    QCoro::Task<> books = self->fetchBooks(chosen.id, lastRead);
    co_await books;
}

// Loads the books of a version, which must already be selected, then picks the last-read book or
// else the first and goes on to its chapters.
QCoro::Task<> AlkitabNotifier::fetchBooks(int scriptureTypeId, std::optional<UserReadingHistory> lastRead)
{
    QPointer<AlkitabNotifier> self(this);
    const quint64 load = ++m_booksLoad;
    AlkitabState::Change start;
    start.isLoadingBooks = true;
    start.clearError = true;
    setState(m_state.copyWith(start));
    if (!m_remote)
        co_return;

    QList<ScriptureBook> books;
    std::optional<QString> failure;
    try {
        QCoro::Task<QList<ScriptureBook>> call = m_remote->getBooks(scriptureTypeId);
        books = co_await call;
    } catch (const std::exception &error) {
        // The failure is only noted here and reported further down, after the checks that decide
        // whether this load still matters.
        failure = failureText(error);
    }
    if (!self || self->m_booksLoad != load)
        co_return;
    AlkitabState::Change done;
    done.isLoadingBooks = false;
    // A list for a version no longer chosen is dropped.
    const bool current = self->m_state.selectedType && self->m_state.selectedType->id == scriptureTypeId;
    // The load number alone does not notice a selection that changed without a newer book load. In
    // that case the loading flag is cleared, and both the list and any error are dropped.
    if (!current) {
        self->setState(self->m_state.copyWith(done));
        co_return;
    }
    if (failure) {
        done.error = failure;
        self->setState(self->m_state.copyWith(done));
        co_return;
    }
    done.books = books;
    // An empty list is stored as it is and ends the chain, as there is no book to select.
    if (books.isEmpty()) {
        self->setState(self->m_state.copyWith(done));
        co_return;
    }
    ScriptureBook chosen = books.first();
    if (lastRead) {
        const auto match = std::find_if(books.cbegin(), books.cend(),
                                        [&](const ScriptureBook &book) { return book.id == lastRead->bookId; });
        if (match != books.cend())
            chosen = *match;
    }
    done.selectedBook = chosen;
    // List and selected book arrive in one change, so no listener sees the new books without a
    // choice among them.
    self->setState(self->m_state.copyWith(done));
    std::optional<QString> chapter;
    if (lastRead)
        chapter = lastRead->chapter;
    QCoro::Task<> chapters = self->fetchChapters(chosen.id, chapter);
    co_await chapters;
}

// The entry for callers that have no say in the direction: without a usable last-read chapter it
// opens the first.
QCoro::Task<> AlkitabNotifier::fetchChapters(int bookId, std::optional<QString> lastReadChapter)
{
    QCoro::Task<> load = loadChapters(bookId, std::move(lastReadChapter), Pick::First);
    co_await load;
}

// Loads the chapters of the selected book and opens one. `pick` says which end to take when no
// last-read chapter applies; stepping back through the books needs the last one.
QCoro::Task<> AlkitabNotifier::loadChapters(int bookId, std::optional<QString> lastReadChapter, Pick pick)
{
    QPointer<AlkitabNotifier> self(this);
    const quint64 load = ++m_chaptersLoad;
    AlkitabState::Change start;
    start.isLoadingChapters = true;
    start.clearError = true;
    setState(m_state.copyWith(start));
    if (!m_remote)
        co_return;

    QStringList chapters;
    std::optional<QString> failure;
    try {
        QCoro::Task<QStringList> call = m_remote->getChapters(bookId);
        chapters = co_await call;
    } catch (const std::exception &error) {
        failure = failureText(error);
    }
    if (!self || self->m_chaptersLoad != load)
        co_return;
    AlkitabState::Change done;
    done.isLoadingChapters = false;
    const bool current = self->m_state.selectedBook && self->m_state.selectedBook->id == bookId;
    if (!current) {
        self->setState(self->m_state.copyWith(done));
        co_return;
    }
    if (failure) {
        done.error = failure;
        self->setState(self->m_state.copyWith(done));
        co_return;
    }
    done.chapters = chapters;
    if (chapters.isEmpty()) {
        self->setState(self->m_state.copyWith(done));
        co_return;
    }
    // With chapters 1, 2 and 3, `First` gives 1 and `Last` gives 3. A last-read 2 overrides both,
    // but a last-read 7 is not in the list and changes nothing.
    QString chosen = pick == Pick::Last ? chapters.last() : chapters.first();
    if (lastReadChapter && chapters.contains(*lastReadChapter))
        chosen = *lastReadChapter;
    done.selectedChapter = chosen;
    // Stored before `fetchVerses`, which takes no arguments and reads the chapter from the state.
    self->setState(self->m_state.copyWith(done));
    QCoro::Task<> verses = self->fetchVerses();
    co_await verses;
}

// Loads the verses for the selected version, book and chapter; if one of them is missing it does
// nothing, not even raise the load number.
QCoro::Task<> AlkitabNotifier::fetchVerses()
{
    if (!m_state.selectedType || !m_state.selectedBook || !m_state.selectedChapter)
        co_return;
    QPointer<AlkitabNotifier> self(this);
    const quint64 load = ++m_versesLoad;
    // The three values are copied before the wait, since the state can change meanwhile. They
    // serve the request, the later comparison and the history entry.
    const int typeId = m_state.selectedType->id;
    const int bookId = m_state.selectedBook->id;
    const QString chapter = *m_state.selectedChapter;
    AlkitabState::Change start;
    start.isLoadingVerses = true;
    start.clearError = true;
    // The old verses go at once, so they are not shown under the new chapter while it loads.
    start.clearVerses = true;
    setState(m_state.copyWith(start));
    if (!m_remote)
        co_return;

    QList<ScriptureVerse> verses;
    std::optional<QString> failure;
    try {
        QCoro::Task<QList<ScriptureVerse>> call = m_remote->getVerses(bookId, chapter, typeId);
        verses = co_await call;
    } catch (const std::exception &error) {
        failure = failureText(error);
    }
    if (!self || self->m_versesLoad != load)
        co_return;
    AlkitabState::Change done;
    done.isLoadingVerses = false;
    const AlkitabState &now = self->m_state;
    // All three parts must still match, because selecting another version or book clears the
    // chapter without starting a verse load right away.
    const bool current = now.selectedType && now.selectedType->id == typeId && now.selectedBook
        && now.selectedBook->id == bookId && now.selectedChapter == chapter;
    if (!current) {
        self->setState(self->m_state.copyWith(done));
        co_return;
    }
    if (failure) {
        done.error = failure;
        self->setState(self->m_state.copyWith(done));
        co_return;
    }
    done.verses = verses;
    self->setState(self->m_state.copyWith(done));
    // Reached only when verses came in for the current selection, so a failed or abandoned chapter
    // is not recorded as read.
    if (self->m_archive)
        self->m_archive->saveHistory(bookId, chapter, typeId);
}

// Choosing the current version again does nothing. A new one clears book, chapter, verses and both
// lists first, so entries of two versions never mix, and then opens without a last-read place.
QCoro::Task<> AlkitabNotifier::selectType(ScriptureType type)
{
    if (m_state.selectedType && m_state.selectedType->id == type.id)
        co_return;
    AlkitabState::Change change;
    change.selectedType = type;
    change.clearBook = true;
    change.clearChapter = true;
    change.clearVerses = true;
    change.books = QList<ScriptureBook>();
    change.chapters = QStringList();
    setState(m_state.copyWith(change));
    QCoro::Task<> books = fetchBooks(type.id);
    co_await books;
}

// Keeps the version and the list of books, clears what belongs to the old book and opens the first
// chapter of the new one.
QCoro::Task<> AlkitabNotifier::selectBook(ScriptureBook book)
{
    if (m_state.selectedBook && m_state.selectedBook->id == book.id)
        co_return;
    AlkitabState::Change change;
    change.selectedBook = book;
    change.clearChapter = true;
    change.clearVerses = true;
    change.chapters = QStringList();
    setState(m_state.copyWith(change));
    QCoro::Task<> chapters = loadChapters(book.id, std::nullopt, Pick::First);
    co_await chapters;
}

// The chapter is not checked against the loaded list; choosing the one already selected starts no
// load.
QCoro::Task<> AlkitabNotifier::selectChapter(QString chapter)
{
    if (m_state.selectedChapter == chapter)
        co_return;
    AlkitabState::Change change;
    change.selectedChapter = chapter;
    change.clearVerses = true;
    setState(m_state.copyWith(change));
    QCoro::Task<> verses = fetchVerses();
    co_await verses;
}

QCoro::Task<> AlkitabNotifier::nextChapter()
{
    // While another book's chapters load, no chapter is selected, so repeated calls in that time
    // do nothing instead of skipping books.
    if (!m_state.selectedChapter || m_state.chapters.isEmpty())
        co_return;
    const qsizetype index = m_state.chapters.indexOf(*m_state.selectedChapter);
    // With chapters 1, 2 and 3, being at 2 (index 1) moves to 3, while 3 (index 2) fails the test
    // and goes on to the next book.
    if (index >= 0 && index < m_state.chapters.size() - 1) {
        QCoro::Task<> verses = selectChapter(m_state.chapters.at(index + 1));
        co_await verses;
        co_return;
    }
    if (!m_state.selectedBook || m_state.books.isEmpty())
        co_return;
    const int bookId = m_state.selectedBook->id;
    const auto book = std::find_if(m_state.books.cbegin(), m_state.books.cend(),
                                   [&](const ScriptureBook &entry) { return entry.id == bookId; });
    // In the last book there is nowhere to go, and the selection stays as it is.
    if (book == m_state.books.cend() || book + 1 == m_state.books.cend())
        co_return;
    // A copy, because `setState` replaces the list that the iterator points into.
    const ScriptureBook following = *(book + 1);
    AlkitabState::Change change;
    change.selectedBook = following;
    change.clearChapter = true;
    change.clearVerses = true;
    change.chapters = QStringList();
    setState(m_state.copyWith(change));
    // Exactly the chapter that will be shown is loaded and recorded.
    QCoro::Task<> chapters = loadChapters(following.id, std::nullopt, Pick::First);
    co_await chapters;
}

QCoro::Task<> AlkitabNotifier::previousChapter()
{
    if (!m_state.selectedChapter || m_state.chapters.isEmpty())
        co_return;
    const qsizetype index = m_state.chapters.indexOf(*m_state.selectedChapter);
    // Only the first chapter, at index 0, leads back into the preceding book.
    if (index >= 1) {
        QCoro::Task<> verses = selectChapter(m_state.chapters.at(index - 1));
        co_await verses;
        co_return;
    }
    if (!m_state.selectedBook || m_state.books.isEmpty())
        co_return;
    const int bookId = m_state.selectedBook->id;
    const auto book = std::find_if(m_state.books.cbegin(), m_state.books.cend(),
                                   [&](const ScriptureBook &entry) { return entry.id == bookId; });
    // Tested before stepping back: at the first book there is no earlier entry to point to.
    if (book == m_state.books.cend() || book == m_state.books.cbegin())
        co_return;
    const ScriptureBook preceding = *(book - 1);
    // Changes the state here instead of calling `selectBook`, which would open the first chapter
    // of the book.
    AlkitabState::Change change;
    change.selectedBook = preceding;
    change.clearChapter = true;
    change.clearVerses = true;
    change.chapters = QStringList();
    setState(m_state.copyWith(change));
    // Straight to the last chapter: the first one is never loaded nor recorded.
    QCoro::Task<> chapters = loadChapters(preceding.id, std::nullopt, Pick::Last);
    co_await chapters;
}
