/*
 * Reads and changes the user's highlights, notes and reading history, and searches verses. Most
 * methods build an `HttpRequest` and give it to `run`, which adds the stored token if asked, sends
 * the request, judges the reply and passes the body to one of the small reader functions. The
 * readers run inside the error handling of `run`, so they may simply throw. `getLastRead` differs:
 * it reads the token itself, because without one it answers without a request. Client and storage
 * are passed by value, so a running call does not depend on this object.
 */
#include "ArchiveRemoteDataSource.h"

#include "ArchiveApiException.h"
#include "ScriptureJson.h"
#include "ScriptureReply.h"
#include "core/network/PathSegment.h"
#include "core/utils/AppScope.h"
#include "features/auth/data/AuthTokenStorage.h"

#include <QJsonArray>
#include <QUrl>

#include <functional>

namespace {

// `prefix` introduces a described transport error; `generic` stands alone when the failure has no
// text fit to show.
struct Operation
{
    const char *prefix;
    const char *generic;
};

const Operation archivesOperation { "Gagal memuat arsip: ", "Terjadi kesalahan memuat arsip." };
const Operation lastReadOperation { "Gagal memuat jejak bacaan terakhir: ", "Terjadi kesalahan memuat jejak bacaan." };
const Operation historyOperation { "Gagal mencatat sejarah: ", "Terjadi kesalahan mencatat sejarah." };
const Operation saveHighlightOperation { "Gagal menyimpan stabilo: ", "Terjadi kesalahan menyimpan stabilo." };
const Operation deleteHighlightOperation { "Gagal menghapus stabilo: ", "Terjadi kesalahan menghapus stabilo." };
const Operation saveNoteOperation { "Gagal menyimpan catatan: ", "Terjadi kesalahan menyimpan catatan." };
const Operation deleteNoteOperation { "Gagal menghapus catatan: ", "Terjadi kesalahan menghapus catatan." };
const Operation searchOperation { "Pencarian gagal: ", "Terjadi kesalahan saat pencarian." };

/// The stored token when it is present and not empty.
QCoro::Task<std::optional<QString>> storedToken(QPointer<AuthTokenStorage> storage)
{
    // The storage holds nothing itself; a fresh one serves when the given
    // one went away.
    AuthTokenStorage fallback;
    // `fallback` lives in the coroutine frame, so it outlasts the suspension below and can serve
    // the whole read.
    QCoro::Task<std::optional<QString>> read = (storage ? storage.data() : &fallback)->getToken();
    std::optional<QString> token = co_await read;
    // An empty token counts as no token, so callers need only one test and never send a bare
    // "Bearer " header.
    if (token && token->isEmpty())
        token.reset();
    co_return token;
}

/// Sends the request (with the bearer token when `withToken` and one is
/// stored), judges the reply and hands its body to `read`. Every failure
/// leaves as an `ArchiveApiException` with the operation's texts.
template<typename T>
QCoro::Task<T> run(HttpClient client, QPointer<AuthTokenStorage> storage, HttpRequest request, bool withToken,
                   Operation operation, std::function<T(const QJsonObject &)> read)
{
    // The token read, the sending and the conversion by `read` all sit in this block. A
    // `ReplyShapeError` thrown by a reader therefore leaves as the operation's generic text, and a
    // `ScriptureReplyFailure` from `savedRecord` keeps its own message.
    try {
        if (withToken) {
            QCoro::Task<std::optional<QString>> tokenRead = storedToken(storage);
            const std::optional<QString> token = co_await tokenRead;
            // A missing token is not an error here: the request goes out without the header, and
            // the reply decides the outcome.
            if (token)
                request.headers.set("Authorization", QByteArrayLiteral("Bearer ") + token->toUtf8());
        }
        // The request is moved away here, so its headers must be complete before this line.
        QCoro::Task<HttpResult> sending = client.send(std::move(request));
        const HttpResult result = co_await sending;
        if (result.isError())
            throw ArchiveApiException(QString::fromUtf8(operation.prefix) + ScriptureReply::describe(result.error()));
        const QJsonObject body = ScriptureReply::judge(result.reply(), true);
        co_return read(body);
    } catch (const ArchiveApiException &) {
        // Must stay ahead of the general handler, which would otherwise be able to swap the
        // prefixed message for the generic one.
        throw;
    } catch (const ScriptureReplyFailure &failure) {
        throw ArchiveApiException(failure.message());
    } catch (const std::exception &) {
        throw ArchiveApiException(QString::fromUtf8(operation.generic));
    }
}

// Fills in only the method, path and optional JSON body. Callers that need a query or a header add
// it to the result before passing it to `run`.
HttpRequest request(const QByteArray &method, const QString &path, const JsonBody &json = {})
{
    HttpRequest request;
    request.method = method;
    request.path = path;
    request.json = json;
    return request;
}

// A list that is absent reads as empty, but a value of another kind throws. So a reply without
// "notes" still loads, while "notes": 5 fails the whole call.
template<typename Record>
QList<Record> listOf(const QJsonObject &data, const char *key)
{
    const QJsonValue value = data.value(QLatin1String(key));
    QList<Record> records;
    if (!ScriptureJson::present(value))
        return records;
    if (!value.isArray())
        throw ReplyShapeError("expected a list");
    for (const QJsonObject &element : ScriptureJson::objects(value.toArray()))
        records.append(Record::fromJson(element));
    return records;
}

/// The stored record of a save: "data" must be an object, or the save
/// fails with `failure`.
template<typename Record>
Record savedRecord(const QJsonObject &body, const char *failure)
{
    const QJsonValue data = body.value(QLatin1String("data"));
    // Thrown as a `ScriptureReplyFailure` so that `run` shows this very text. A record that is an
    // object but has a wrong field ends in the generic text instead.
    if (!data.isObject())
        throw ScriptureReplyFailure(QString::fromUtf8(failure));
    return Record::fromJson(data.toObject());
}

UserArchives readArchives(const QJsonObject &body)
{
    UserArchives archives;
    const QJsonValue data = body.value(QLatin1String("data"));
    // Without a "data" object the archives are simply empty. Once there is one, a single bad list
    // or record fails all three lists, because the exception leaves this function.
    if (!data.isObject())
        return archives;
    const QJsonObject lists = data.toObject();
    archives.highlights = listOf<UserHighlight>(lists, "highlights");
    archives.notes = listOf<UserNote>(lists, "notes");
    archives.history = listOf<UserReadingHistory>(lists, "history");
    return archives;
}

// Tells "nothing read yet" from a malformed reply: absent data gives `nullopt`, an object gives
// the entry, and anything else, such as a list, throws.
std::optional<UserReadingHistory> readLastRead(const QJsonObject &body)
{
    const QJsonValue data = body.value(QLatin1String("data"));
    if (!ScriptureJson::present(data))
        return std::nullopt;
    if (!data.isObject())
        throw ReplyShapeError("expected an object");
    return UserReadingHistory::fromJson(data.toObject());
}

UserReadingHistory readHistory(const QJsonObject &body)
{
    return savedRecord<UserReadingHistory>(body, "Gagal mencatat sejarah membaca.");
}

UserHighlight readHighlight(const QJsonObject &body)
{
    return savedRecord<UserHighlight>(body, "Gagal menyimpan stabilo.");
}

UserNote readNote(const QJsonObject &body)
{
    return savedRecord<UserNote>(body, "Gagal menyimpan catatan.");
}

// Serves the deletes, since `run` needs a reader and a result type. The constant `true` carries no
// information; success is shown by `run` not throwing, as the reply has been judged before this is
// called.
bool readNothing(const QJsonObject &)
{
    return true;
}

QList<ScriptureVerse> readVerses(const QJsonObject &body)
{
    const QJsonValue data = body.value(QLatin1String("data"));
    QList<ScriptureVerse> verses;
    // More lenient than `listOf`: any "data" that is not a list counts as no matches, not only an
    // absent one.
    if (!data.isArray())
        return verses;
    for (const QJsonObject &element : ScriptureJson::objects(data.toArray()))
        verses.append(ScriptureVerse::fromJson(element));
    return verses;
}

} // namespace

// Without a current scope the storage is null, which is allowed: `storedToken` then uses one of
// its own.
ArchiveRemoteDataSource::ArchiveRemoteDataSource(QObject *parent)
    : ArchiveRemoteDataSource(AppScope::current() ? AppScope::current()->get<AuthTokenStorage>() : nullptr, parent)
{
}

ArchiveRemoteDataSource::ArchiveRemoteDataSource(AuthTokenStorage *storage, QObject *parent)
    : QObject(parent)
    , m_storage(storage)
{
}

// The reader gets the whole reply body and picks out "data" itself, as all the readers that use
// the body do.
QCoro::Task<UserArchives> ArchiveRemoteDataSource::getArchives() const
{
    HttpRequest get = request("GET", QStringLiteral("/user/archives"));
    QCoro::Task<UserArchives> call = run<UserArchives>(m_client, m_storage, std::move(get), true, archivesOperation,
                                                       readArchives);
    co_return co_await call;
}

QCoro::Task<std::optional<UserReadingHistory>> ArchiveRemoteDataSource::getLastRead() const
{
    // Both members are copied before the first await because they are needed again after it, when
    // this object may already be gone.
    const QPointer<AuthTokenStorage> storage = m_storage;
    const HttpClient client = m_client;
    std::optional<QString> token;
    // This token read happens outside `run`, so its failures have to be turned into an
    // `ArchiveApiException` here.
    try {
        QCoro::Task<std::optional<QString>> tokenRead = storedToken(storage);
        token = co_await tokenRead;
    } catch (const std::exception &) {
        throw ArchiveApiException(QString::fromUtf8(lastReadOperation.generic));
    }
    // With no signed-in user there is no last-read place to ask for: the call ends without a
    // request and without an error.
    if (!token)
        co_return std::nullopt;
    HttpRequest get = request("GET", QStringLiteral("/user/last-read"));
    get.headers.set("Authorization", QByteArrayLiteral("Bearer ") + token->toUtf8());
    // `withToken` is false because the header is already set above; true would make `run` read the
    // storage a second time.
    QCoro::Task<std::optional<UserReadingHistory>> call = run<std::optional<UserReadingHistory>>(
            client, storage, std::move(get), false, lastReadOperation, readLastRead);
    co_return co_await call;
}

// Returns the entry as the server stored it, not an echo of the arguments.
QCoro::Task<UserReadingHistory> ArchiveRemoteDataSource::saveReadingHistory(int bookId, QString chapter,
                                                                            int scriptureTypeId) const
{
    const JsonBody body { { QStringLiteral("scripture_type_id"), scriptureTypeId },
                             { QStringLiteral("book_id"), bookId },
                             { QStringLiteral("chapter"), chapter } };
    HttpRequest post = request("POST", QStringLiteral("/user/reading-history"), body);
    QCoro::Task<UserReadingHistory> call = run<UserReadingHistory>(m_client, m_storage, std::move(post), true,
                                                                   historyOperation, readHistory);
    co_return co_await call;
}

QCoro::Task<UserHighlight> ArchiveRemoteDataSource::saveHighlight(int bookId, QString chapter, QString color,
                                                                  QString reference, QStringList verses) const
{
    // The verses go out as a JSON array of strings, so verses 1 and 2 become ["1","2"]. The colour
    // also stays text: opaque red, 0xFFFF0000, is "4294901760", a number too large for a signed
    // 32-bit integer.
    const JsonBody body { { QStringLiteral("book_id"), bookId },
                             { QStringLiteral("chapter"), chapter },
                             { QStringLiteral("verses"), QJsonArray::fromStringList(verses) },
                             { QStringLiteral("color"), color },
                             { QStringLiteral("reference"), reference } };
    HttpRequest post = request("POST", QStringLiteral("/user/highlights"), body);
    QCoro::Task<UserHighlight> call = run<UserHighlight>(m_client, m_storage, std::move(post), true,
                                                         saveHighlightOperation, readHighlight);
    co_return co_await call;
}

// No highlight id is involved: book, chapter and verses name the selection, and they travel in the
// body of the DELETE request.
QCoro::Task<> ArchiveRemoteDataSource::deleteHighlight(int bookId, QString chapter, QStringList verses) const
{
    const JsonBody body { { QStringLiteral("book_id"), bookId },
                             { QStringLiteral("chapter"), chapter },
                             { QStringLiteral("verses"), QJsonArray::fromStringList(verses) } };
    HttpRequest remove = request("DELETE", QStringLiteral("/user/highlights"), body);
    QCoro::Task<bool> call = run<bool>(m_client, m_storage, std::move(remove), true, deleteHighlightOperation,
                                       readNothing);
    co_await call;
}

// No id is sent; the returned record carries the one in the reply, which is what `deleteNote`
// takes.
QCoro::Task<UserNote> ArchiveRemoteDataSource::saveNote(int bookId, QString chapter, QString content,
                                                        QString reference, QString title, QStringList verses) const
{
    const JsonBody body { { QStringLiteral("book_id"), bookId },
                             { QStringLiteral("chapter"), chapter },
                             { QStringLiteral("verses"), QJsonArray::fromStringList(verses) },
                             { QStringLiteral("reference"), reference },
                             { QStringLiteral("title"), title },
                             { QStringLiteral("content"), content } };
    HttpRequest post = request("POST", QStringLiteral("/user/notes"), body);
    QCoro::Task<UserNote> call = run<UserNote>(m_client, m_storage, std::move(post), true, saveNoteOperation,
                                               readNote);
    co_return co_await call;
}

QCoro::Task<> ArchiveRemoteDataSource::deleteNote(QString id) const
{
    // The id is one path segment, whatever it holds; an id that cannot be
    // one is never sent.
    QString segment;
    // Encoding comes before the request is built, so a rejected id fails with the generic text and
    // nothing reaches the network.
    try {
        segment = PathSegment::encode(id);
    } catch (const InvalidPathSegment &) {
        throw ArchiveApiException(QString::fromUtf8(deleteNoteOperation.generic));
    }
    const QString path = QStringLiteral("/user/notes/") + segment;
    HttpRequest remove = request("DELETE", path);
    QCoro::Task<bool> call = run<bool>(m_client, m_storage, std::move(remove), true, deleteNoteOperation,
                                       readNothing);
    co_await call;
}

// Sent without a token, so `run` never touches the storage it is given.
QCoro::Task<QList<ScriptureVerse>> ArchiveRemoteDataSource::searchVerses(QString query) const
{
    HttpRequest get = request("GET", QStringLiteral("/scriptures/search"));
    // `QUrlQuery` takes values in encoded form. Encoding first keeps typed characters literal:
    // "50%" becomes "50%25", and a plus becomes "%2B".
    get.query.addQueryItem(QStringLiteral("q"), QString::fromUtf8(QUrl::toPercentEncoding(query)));
    QCoro::Task<QList<ScriptureVerse>> call = run<QList<ScriptureVerse>>(m_client, m_storage, std::move(get), false,
                                                                         searchOperation, readVerses);
    co_return co_await call;
}
