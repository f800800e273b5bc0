/*
 * Holds one user's archive in a single `m_state` and keeps it in step with the server through
 * coroutines. A call notes the session number, asks the data source, and after the reply merges
 * its result into the state as it is by then, not as it was at the start. `clear` raises that
 * number, which is how a late reply is recognised and dropped. Highlight changes show before the
 * server answers and fall back on `fetchArchives` when refused, while note and history changes
 * wait for the reply. State changes go through `setState`, which notifies the listeners.
 */
#include "ArchiveNotifier.h"

#include "features/alkitab/data/ArchiveRemoteDataSource.h"
#include "features/auth/presentation/providers/AuthNotifier.h"

#include <QDateTime>

#include <exception>

namespace {

// Copies the message into a string of its own, because `what()` is only good while the exception
// lives and the state keeps the text much longer. The bytes are read as UTF-8.
QString failureText(const std::exception &error)
{
    return QString::fromUtf8(error.what());
}

} // namespace

// Takes its data source from the current app scope, so a scope must exist before this runs.
ArchiveNotifier::ArchiveNotifier(QObject *parent)
    : ArchiveNotifier(AppScope::current()->get<ArchiveRemoteDataSource>(), parent)
{
    // Every road that ends a session clears the signed-in user's state;
    // the next person to sign in must not see this user's notes.
    connect(AppScope::current()->get<AuthNotifier>(), &AuthNotifier::sessionEnded, this, &ArchiveNotifier::clear);
}

// Makes no connection to the session's end: whoever builds the holder this way has to call `clear`
// when the user changes.
ArchiveNotifier::ArchiveNotifier(ArchiveRemoteDataSource *remote, QObject *parent)
    : QObject(parent)
    , m_remote(remote)
{
}

void ArchiveNotifier::setState(const ArchiveState &state)
{
    // An equal state emits nothing, so calling `startLoading` while already loading with no error
    // set does not wake the listeners.
    if (state == m_state)
        return;
    // Stored before the signal goes out, since directly connected listeners read the state back
    // from within it.
    m_state = state;
    Q_EMIT stateChanged();
}

void ArchiveNotifier::clear()
{
    // Raised before the state is emptied: a listener that starts a call in answer to
    // `stateChanged` then notes the new number, and its reply is kept.
    ++m_session;
    setState(ArchiveState());
}

bool ArchiveNotifier::sameSelection(int bookId, const QString &chapter, const QStringList &verses, int otherBookId,
                                    const QString &otherChapter, const QStringList &otherVerses)
{
    // Joining makes the order count: verses 1, 2 give "1,2" and do not match 2, 1, which give
    // "2,1". Two empty lists match when book and chapter do.
    return bookId == otherBookId && chapter == otherChapter
        && verses.join(QLatin1Char(',')) == otherVerses.join(QLatin1Char(','));
}

void ArchiveNotifier::startLoading()
{
    ArchiveState::Change start;
    start.isLoading = true;
    start.clearError = true;
    setState(m_state.copyWith(start));
}

void ArchiveNotifier::failLoading(const std::exception &error)
{
    ArchiveState::Change failed;
    failed.isLoading = false;
    failed.error = failureText(error);
    setState(m_state.copyWith(failed));
}

QCoro::Task<> ArchiveNotifier::fetchArchives()
{
    // The holder can be destroyed while the call is suspended. The guarded pointer turns null
    // then, so after a `co_await` members are reached through `self` and not through `this`.
    QPointer<ArchiveNotifier> self(this);
    const quint64 session = m_session;
    startLoading();
    // Without a data source the loading begun above ends at once and the lists stay as they are.
    if (!m_remote) {
        setState(m_state.copyWith({ .isLoading = false }));
        co_return;
    }
    try {
        QCoro::Task<UserArchives> call = m_remote->getArchives();
        const UserArchives archives = co_await call;
        // `self` has to be tested first, as reading `m_session` from a destroyed holder is
        // undefined. The same test stands in the handler, because a failure can arrive just as
        // late.
        if (!self || self->m_session != session)
            co_return;
        ArchiveState::Change done;
        done.isLoading = false;
        done.highlights = archives.highlights;
        done.notes = archives.notes;
        done.history = archives.history;
        self->setState(self->m_state.copyWith(done));
    } catch (const std::exception &error) {
        if (!self || self->m_session != session)
            co_return;
        self->failLoading(error);
    }
}

// Touches no member once suspended, so it needs no guarded pointer. A failure looks the same to
// the caller as having no last-read place.
QCoro::Task<std::optional<UserReadingHistory>> ArchiveNotifier::fetchLastRead()
{
    if (!m_remote)
        co_return std::nullopt;
    try {
        QCoro::Task<std::optional<UserReadingHistory>> call = m_remote->getLastRead();
        const std::optional<UserReadingHistory> place = co_await call;
        co_return place;
    } catch (const std::exception &) {
        co_return std::nullopt;
    }
}

// Works without `isLoading` or `error`, so recording a chapter never disturbs what the screens
// show about loading.
QCoro::Task<> ArchiveNotifier::saveHistory(int bookId, QString chapter, int scriptureTypeId)
{
    QPointer<ArchiveNotifier> self(this);
    const quint64 session = m_session;
    if (!m_remote)
        co_return;
    try {
        QCoro::Task<UserReadingHistory> call = m_remote->saveReadingHistory(bookId, chapter, scriptureTypeId);
        const UserReadingHistory saved = co_await call;
        if (!self || self->m_session != session)
            co_return;
        QList<UserReadingHistory> history = self->m_state.history;
        // An earlier entry for the same version, book and chapter goes first, so reading a chapter
        // again moves it to the front instead of listing it twice.
        history.removeIf([&](const UserReadingHistory &entry) {
            return entry.scriptureTypeId == scriptureTypeId && entry.bookId == bookId && entry.chapter == chapter;
        });
        // With 20 entries, a new chapter makes 21 and the last one is cut; a chapter already
        // listed leaves 19, then 20, and nothing is lost.
        history.prepend(saved);
        if (history.size() > historyLimit)
            history.resize(historyLimit);
        ArchiveState::Change done;
        done.history = history;
        self->setState(self->m_state.copyWith(done));
    } catch (const std::exception &) {
        // A chapter that did not make it into the history is not worth a notice.
    }
}

// The arguments are taken by value so that they live in the coroutine's frame: they are still
// needed after the reply, when a caller's own strings may be gone.
QCoro::Task<bool> ArchiveNotifier::saveHighlight(int bookId, QString chapter, QString color, QString reference,
                                                 QStringList verses)
{
    QPointer<ArchiveNotifier> self(this);
    const quint64 session = m_session;

    UserHighlight local;
    local.id = QString::number(QDateTime::currentMSecsSinceEpoch());
    local.bookId = bookId;
    local.chapter = chapter;
    local.verses = verses;
    local.color = color;
    local.reference = reference;
    const QString temporaryId = local.id;

    const auto sameAsCall = [&](const UserHighlight &entry) {
        return sameSelection(bookId, chapter, verses, entry.bookId, entry.chapter, entry.verses);
    };

    QList<UserHighlight> highlights = m_state.highlights;
    // A highlight of exactly the same verses is replaced in its place, so recolouring keeps its
    // position. One that merely overlaps stays beside the new one.
    const auto existing = std::find_if(highlights.begin(), highlights.end(), sameAsCall);
    if (existing != highlights.end())
        *existing = local;
    else
        highlights.append(local);
    ArchiveState::Change optimistic;
    optimistic.highlights = highlights;
    setState(m_state.copyWith(optimistic));

    if (!m_remote)
        co_return false;
    bool stored = false;
    try {
        QCoro::Task<UserHighlight> call = m_remote->saveHighlight(bookId, chapter, color, reference, verses);
        const UserHighlight saved = co_await call;
        if (!self || self->m_session != session)
            co_return false;
        QList<UserHighlight> current = self->m_state.highlights;
        auto target = std::find_if(current.begin(), current.end(),
                                   [&](const UserHighlight &entry) { return entry.id == temporaryId; });
        // A reload finished in the meantime may have swapped the local entry for the server's,
        // which has another id; the selection still finds it. If neither search succeeds, the list
        // is left without the saved record.
        if (target == current.end())
            target = std::find_if(current.begin(), current.end(), sameAsCall);
        if (target != current.end())
            *target = saved;
        ArchiveState::Change done;
        done.highlights = current;
        self->setState(self->m_state.copyWith(done));
        stored = true;
    } catch (const std::exception &) {
        stored = false;
    }
    // The reload is started but not awaited: a QCoro task runs without being awaited, so the
    // caller hears of the failure without waiting for the list.
    if (!stored && self && self->m_session == session) {
        // The server's list replaces the local change.
        self->fetchArchives();
    }
    co_return stored;
}

QCoro::Task<bool> ArchiveNotifier::deleteHighlight(int bookId, QString chapter, QStringList verses)
{
    QPointer<ArchiveNotifier> self(this);
    const quint64 session = m_session;

    QList<UserHighlight> highlights = m_state.highlights;
    // Runs from the end so that removing entry `i` shifts only entries already visited.
    for (qsizetype i = highlights.size() - 1; i >= 0; --i) {
        const UserHighlight &entry = highlights.at(i);
        if (entry.bookId != bookId || entry.chapter != chapter)
            continue;
        // The entry is split by verse: clearing 4 from a highlight of 3, 4, 5 leaves 3, 5, and
        // clearing 3, 4, 5 leaves nothing, which removes it.
        QStringList remaining;
        bool shared = false;
        for (const QString &verse : entry.verses) {
            if (verses.contains(verse))
                shared = true;
            else
                remaining.append(verse);
        }
        if (!shared)
            continue;
        if (remaining.isEmpty()) {
            highlights.removeAt(i);
        } else {
            UserHighlight trimmed = entry;
            trimmed.verses = remaining;
            highlights[i] = trimmed;
        }
    }
    ArchiveState::Change optimistic;
    optimistic.highlights = highlights;
    setState(m_state.copyWith(optimistic));

    if (!m_remote)
        co_return false;
    bool accepted = false;
    try {
        QCoro::Task<> call = m_remote->deleteHighlight(bookId, chapter, verses);
        co_await call;
        accepted = true;
    } catch (const std::exception &) {
        accepted = false;
    }
    if (!self || self->m_session != session)
        co_return false;
    if (!accepted) {
        self->fetchArchives();
        co_return false;
    }
    // Awaited, so the caller resumes after the reload has ended. The result stays true even if the
    // reload fails, as the deletion itself was accepted.
    QCoro::Task<> reload = self->fetchArchives();
    co_await reload;
    co_return true;
}

QCoro::Task<bool> ArchiveNotifier::saveNote(int bookId, QString chapter, QString content, QString reference,
                                            QString title, QStringList verses)
{
    QPointer<ArchiveNotifier> self(this);
    const quint64 session = m_session;
    startLoading();
    if (!m_remote)
        co_return false;
    try {
        QCoro::Task<UserNote> call = m_remote->saveNote(bookId, chapter, content, reference, title, verses);
        const UserNote saved = co_await call;
        if (!self || self->m_session != session)
            co_return false;
        // Read after the reply, so notes changed during the wait are kept. A note on the same
        // verses is replaced in place, otherwise the new one goes to the end.
        QList<UserNote> notes = self->m_state.notes;
        const auto existing = std::find_if(notes.begin(), notes.end(), [&](const UserNote &note) {
            return sameSelection(bookId, chapter, verses, note.bookId, note.chapter, note.verses);
        });
        if (existing != notes.end())
            *existing = saved;
        else
            notes.append(saved);
        ArchiveState::Change done;
        done.isLoading = false;
        done.notes = notes;
        self->setState(self->m_state.copyWith(done));
        co_return true;
    } catch (const std::exception &error) {
        if (!self || self->m_session != session)
            co_return false;
        self->failLoading(error);
        co_return false;
    }
}

QCoro::Task<bool> ArchiveNotifier::deleteNote(QString id)
{
    QPointer<ArchiveNotifier> self(this);
    const quint64 session = m_session;
    startLoading();
    if (!m_remote)
        co_return false;
    try {
        QCoro::Task<> call = m_remote->deleteNote(id);
        co_await call;
        if (!self || self->m_session != session)
            co_return false;
        QList<UserNote> notes = self->m_state.notes;
        // The note leaves the list only after the server has deleted it, so a failure has nothing
        // to restore. An id no longer in the list changes nothing.
        notes.removeIf([&](const UserNote &note) { return note.id == id; });
        ArchiveState::Change done;
        done.isLoading = false;
        done.notes = notes;
        self->setState(self->m_state.copyWith(done));
        co_return true;
    } catch (const std::exception &error) {
        if (!self || self->m_session != session)
            co_return false;
        self->failLoading(error);
        co_return false;
    }
}
