#pragma once

#include "SearchState.h"
#include "core/utils/AppScope.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>

class ArchiveRemoteDataSource;

/// The verse search shared by every opening of the search page: the text
/// last typed, the running request and the last outcome. The state lives
/// as long as the app, so the page shows the previous results again when
/// it reopens; it is emptied when a session ends, so the next person to
/// use the app never sees what the previous one searched.
///
/// Searches are not serialised: each writes its own outcome when it ends,
/// so the last to finish decides. App-wide holder (`searchProvider`).
class SearchNotifier : public QObject
{
    Q_OBJECT
public:
    explicit SearchNotifier(QObject *parent);
    SearchNotifier(ArchiveRemoteDataSource *remote, QObject *parent);

    const SearchState &state() const { return m_state; }

    /// The field's text changed: a different text clears the results and
    /// the error at once; the same text changes nothing.
    void updateQuery(const QString &text);
    /// Searches the trimmed query; a blank query sends nothing. Completes
    /// when the search has ended; never fails toward the caller.
    QCoro::Task<> executeSearch();
    /// Back to the initial state; replies still under way are dropped.
    void clear();

Q_SIGNALS:
    void stateChanged();

private:
    void setState(const SearchState &state);

    QPointer<ArchiveRemoteDataSource> m_remote;
    SearchState m_state;
    /// Raised by `clear`: a search begun under an older value drops its reply.
    quint64 m_session = 0;
};
