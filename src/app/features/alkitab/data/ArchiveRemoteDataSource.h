#pragma once

#include "ArchiveRecords.h"
#include "ScriptureRecords.h"
#include "core/network/DataSourceHttpClient.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <optional>

class AuthTokenStorage;

/// The three lists of the personal archive.
struct UserArchives
{
    QList<UserHighlight> highlights;
    QList<UserNote> notes;
    QList<UserReadingHistory> history;
};

/// The REST client of the signed-in user's personal archive (highlights,
/// notes, reading history, last-read place) and of verse search. It sends
/// the stored bearer token, read anew for every call, when one is stored;
/// search never sends it. Every failure reaches the caller as an
/// `ArchiveApiException` with a ready Indonesian message.
///
/// The app-wide instance (`archiveRemoteDataSourceProvider`) is
/// `AppScope::current()->get<ArchiveRemoteDataSource>()`. The object may go
/// away while its calls run: each call takes what it needs when it starts.
class ArchiveRemoteDataSource : public QObject
{
    Q_OBJECT
public:
    /// Reads the token through the app's `AuthTokenStorage`.
    explicit ArchiveRemoteDataSource(QObject *parent = nullptr);
    ArchiveRemoteDataSource(AuthTokenStorage *storage, QObject *parent);

    QCoro::Task<UserArchives> getArchives() const;
    /// Nothing, and no request, when no token is stored.
    QCoro::Task<std::optional<UserReadingHistory>> getLastRead() const;
    QCoro::Task<UserReadingHistory> saveReadingHistory(int bookId, QString chapter, int scriptureTypeId) const;
    QCoro::Task<UserHighlight> saveHighlight(int bookId, QString chapter, QString color, QString reference,
                                             QStringList verses) const;
    QCoro::Task<> deleteHighlight(int bookId, QString chapter, QStringList verses) const;
    QCoro::Task<UserNote> saveNote(int bookId, QString chapter, QString content, QString reference, QString title,
                                   QStringList verses) const;
    QCoro::Task<> deleteNote(QString id) const;
    QCoro::Task<QList<ScriptureVerse>> searchVerses(QString query) const;

private:
    QPointer<AuthTokenStorage> m_storage;
    DataSourceHttpClient m_client;
};
