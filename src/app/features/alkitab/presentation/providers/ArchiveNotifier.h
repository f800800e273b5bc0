#pragma once

#include <exception>

#include "ArchiveState.h"
#include "core/utils/AppScope.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class ArchiveRemoteDataSource;

/// Keeps the signed-in user's highlights, notes and reading history for
/// every screen that shows them, and is the only way the app changes them
/// on the server. Highlight changes are optimistic: the list changes at
/// once and a failure reloads the server's list over it.
///
/// Never fails toward the caller. Each call applies its result to the state
/// current when the reply arrives, so changes made meanwhile survive; a
/// reply that arrives after the session ended is dropped. App-wide holder
/// (`archiveProvider`); creating it loads nothing.
class ArchiveNotifier : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    ORVELIA_APP_HOLDER(ArchiveNotifier)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY stateChanged)
    Q_PROPERTY(QString error READ errorText NOTIFY stateChanged)
public:
    /// The most entries the history keeps after a local addition.
    static constexpr int historyLimit = 20;

    explicit ArchiveNotifier(QObject *parent);
    ArchiveNotifier(ArchiveRemoteDataSource *remote, QObject *parent);

    const ArchiveState &state() const { return m_state; }
    bool isLoading() const { return m_state.isLoading; }
    QString errorText() const { return m_state.error.value_or(QString()); }

    /// Reloads all three lists.
    QCoro::Task<> fetchArchives();
    /// The last-read place; nothing when no one is signed in or on any failure.
    QCoro::Task<std::optional<UserReadingHistory>> fetchLastRead();
    /// Records a chapter read; a failure is silent.
    QCoro::Task<> saveHistory(int bookId, QString chapter, int scriptureTypeId);
    /// True when the server stored it. `color` is the decimal ARGB value.
    QCoro::Task<bool> saveHighlight(int bookId, QString chapter, QString color, QString reference,
                                    QStringList verses);
    /// Clears `verses` of every highlight of that chapter; true when the
    /// server accepted it (the archive is then reloaded).
    QCoro::Task<bool> deleteHighlight(int bookId, QString chapter, QStringList verses);
    QCoro::Task<bool> saveNote(int bookId, QString chapter, QString content, QString reference, QString title,
                               QStringList verses);
    QCoro::Task<bool> deleteNote(QString id);

    /// Forgets the user's data; replies of calls still under way are dropped.
    void clear();

    /// Whether a stored highlight or note is the selection of a call: same
    /// book, chapter and verse list (in order).
    static bool sameSelection(int bookId, const QString &chapter, const QStringList &verses, int otherBookId,
                              const QString &otherChapter, const QStringList &otherVerses);

Q_SIGNALS:
    void stateChanged();

private:
    void setState(const ArchiveState &state);
    /// A call begins: loading, the last error cleared.
    void startLoading();
    /// A call failed: loading ends with the failure's message.
    void failLoading(const std::exception &error);

    QPointer<ArchiveRemoteDataSource> m_remote;
    ArchiveState m_state;
    /// Raised by `clear`: a call that began under an older value drops its reply.
    quint64 m_session = 0;
};
