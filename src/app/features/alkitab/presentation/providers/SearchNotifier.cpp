/*
 * Runs verse searches and publishes their progress as whole replaced states, with setState
 * signalling only real differences. A search remembers the session number it began under, and
 * clear raises that number, so a reply crossing a session's end is discarded.
 */
#include "SearchNotifier.h"

#include "features/alkitab/data/ArchiveRemoteDataSource.h"
#include "features/auth/presentation/providers/AuthNotifier.h"

#include <exception>

// Only this constructor ties clear to the end of a session; one given its own data source must
// call clear itself.
SearchNotifier::SearchNotifier(QObject *parent)
    : SearchNotifier(AppScope::current()->get<ArchiveRemoteDataSource>(), parent)
{
    connect(AppScope::current()->get<AuthNotifier>(), &AuthNotifier::sessionEnded, this, &SearchNotifier::clear);
}

SearchNotifier::SearchNotifier(ArchiveRemoteDataSource *remote, QObject *parent)
    : QObject(parent)
    , m_remote(remote)
{
}

void SearchNotifier::setState(const SearchState &state)
{
    if (state == m_state)
        return;
    m_state = state;
    Q_EMIT stateChanged();
}

void SearchNotifier::clear()
{
    // A search begun at 0 finds 1 when its reply comes and writes nothing, neither verses nor
    // error.
    ++m_session;
    setState(SearchState());
}

void SearchNotifier::updateQuery(const QString &text)
{
    if (text == m_state.query)
        return;
    SearchState::Change change;
    change.query = text;
    change.results = QList<ScriptureVerse>();
    change.clearError = true;
    setState(m_state.copyWith(change));
}

QCoro::Task<> SearchNotifier::executeSearch()
{
    const QString text = m_state.query.trimmed();
    if (text.isEmpty())
        co_return;
    // This object may be destroyed during the wait, so after it members are reached through
    // `self`, once that is known to be alive.
    QPointer<SearchNotifier> self(this);
    const quint64 session = m_session;
    SearchState::Change start;
    start.isLoading = true;
    start.clearError = true;
    setState(m_state.copyWith(start));
    if (!m_remote) {
        setState(m_state.copyWith({ .isLoading = false }));
        co_return;
    }
    try {
        QCoro::Task<QList<ScriptureVerse>> call = m_remote->searchVerses(text);
        const QList<ScriptureVerse> verses = co_await call;
        if (!self || self->m_session != session)
            co_return;
        SearchState::Change done;
        done.isLoading = false;
        done.results = verses;
        self->setState(self->m_state.copyWith(done));
    } catch (const std::exception &error) {
        if (!self || self->m_session != session)
            co_return;
        SearchState::Change failed;
        failed.isLoading = false;
        failed.error = QString::fromUtf8(error.what());
        self->setState(self->m_state.copyWith(failed));
    }
}
