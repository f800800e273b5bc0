#pragma once

#include "ScriptureRecords.h"
#include "core/network/DataSourceHttpClient.h"
#include "core/utils/AppScope.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

/// The REST client of the public scripture data: versions, the books of a
/// version, the chapters of a book, the verses of a chapter and a run of
/// verses between two verse ids. It never sends a bearer token. Every
/// failure reaches the caller as an `AlkitabApiException` with a ready
/// Indonesian message.
///
/// The app-wide instance (`alkitabRemoteDataSourceProvider`) is
/// `AppScope::current()->get<AlkitabRemoteDataSource>()`; a screen may also
/// build its own. The object may go away while its calls run: each call
/// takes what it needs when it starts.
class AlkitabRemoteDataSource : public QObject
{
    Q_OBJECT
public:
    explicit AlkitabRemoteDataSource(QObject *parent = nullptr);

    QCoro::Task<QList<ScriptureType>> getTypes() const;
    QCoro::Task<QList<ScriptureBook>> getBooks(int scriptureTypeId) const;
    QCoro::Task<QStringList> getChapters(int bookId) const;
    /// A book has the same id in every version: `scriptureTypeId`, when
    /// given, names the version whose text is asked for.
    QCoro::Task<QList<ScriptureVerse>> getVerses(int bookId, QString chapter,
                                                 std::optional<int> scriptureTypeId = std::nullopt) const;
    QCoro::Task<QList<ScriptureVerse>> getVersesByRange(int startId, int endId) const;

private:
    DataSourceHttpClient m_client;
};
