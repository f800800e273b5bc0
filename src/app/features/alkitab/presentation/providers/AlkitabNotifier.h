#pragma once

#include "AlkitabState.h"
#include "core/utils/AppScope.h"
#include "features/alkitab/data/ArchiveRecords.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class AlkitabRemoteDataSource;
class ArchiveNotifier;

/// The reader's state: which version, book and chapter it shows, the lists
/// its pickers offer and the chapter's verses. Created on first use, it
/// loads the versions and goes down the chain (books, chapters, verses),
/// starting at the signed-in user's last-read place when the server knows
/// one. Every chapter whose verses load is recorded in the reading history.
///
/// Each operation completes when its whole chain has finished. Other
/// screens open a place by awaiting `selectBook` (it ends on the book's
/// first chapter with its verses loaded), then `selectChapter`, then
/// optionally `setTargetVerse`.
///
/// A reply that no longer matches the selection (the user moved on while
/// it was under way) is dropped, so the verses shown always belong to the
/// chapter shown. Never fails toward the caller: a failed load ends in
/// `error`. App-wide holder (`alkitabProvider`).
class AlkitabNotifier : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    ORVELIA_APP_HOLDER(AlkitabNotifier)
    Q_PROPERTY(bool isLoadingVerses READ isLoadingVerses NOTIFY stateChanged)
    Q_PROPERTY(QString error READ errorText NOTIFY stateChanged)
    Q_PROPERTY(QString selectedChapter READ selectedChapter NOTIFY stateChanged)
public:
    explicit AlkitabNotifier(QObject *parent);
    AlkitabNotifier(AlkitabRemoteDataSource *remote, ArchiveNotifier *archive, QObject *parent);

    const AlkitabState &state() const { return m_state; }
    bool isLoadingVerses() const { return m_state.isLoadingVerses; }
    QString errorText() const { return m_state.error.value_or(QString()); }
    QString selectedChapter() const { return m_state.selectedChapter.value_or(QString()); }

    /// Loads the versions and runs the start chain from the last-read place.
    QCoro::Task<> fetchTypes();
    QCoro::Task<> fetchBooks(int scriptureTypeId, std::optional<UserReadingHistory> lastRead = std::nullopt);
    QCoro::Task<> fetchChapters(int bookId, std::optional<QString> lastReadChapter = std::nullopt);
    /// Loads the verses of the chosen version, book and chapter again.
    QCoro::Task<> fetchVerses();

    QCoro::Task<> selectType(ScriptureType type);
    QCoro::Task<> selectBook(ScriptureBook book);
    QCoro::Task<> selectChapter(QString chapter);
    /// The next chapter; after the last one, the first chapter of the next book.
    QCoro::Task<> nextChapter();
    /// The previous chapter; before the first one, the last chapter of the previous book.
    QCoro::Task<> previousChapter();

    void setTargetVerse(const QString &verse);
    void clearTargetVerse();

    /// Forgets the place shown and starts over from the versions, as at
    /// creation: when a session ends, the next person to use the app must
    /// not be shown where the previous one was reading. Replies of loads
    /// still under way are dropped.
    void restart();

Q_SIGNALS:
    void stateChanged();

private:
    /// Which chapter a fresh chapter list selects when no last-read chapter applies.
    enum class Pick { First, Last };

    QCoro::Task<> loadChapters(int bookId, std::optional<QString> lastReadChapter, Pick pick);
    void setState(const AlkitabState &state);

    QPointer<AlkitabRemoteDataSource> m_remote;
    QPointer<ArchiveNotifier> m_archive;
    AlkitabState m_state;
    // One counter per kind of load: a reply applies only while no later
    // load of its kind has started.
    quint64 m_typesLoad = 0;
    quint64 m_booksLoad = 0;
    quint64 m_chaptersLoad = 0;
    quint64 m_versesLoad = 0;
};
