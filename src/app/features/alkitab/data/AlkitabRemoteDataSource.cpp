/*
 * Fetches public scripture data over HTTP GET and turns the reply's "data" value into lists. Each
 * getter builds a path and query, awaits `fetchData` for the raw JSON and then converts it.
 * Transport and reply failures are turned into user-ready messages in `fetchData`, while record
 * conversion failures are handled in `readList`. The getters read `m_client` only when they start
 * and work on locals after the await, so the object may be destroyed while a call is under way.
 */
#include "AlkitabRemoteDataSource.h"

#include "AlkitabApiException.h"
#include "ScriptureJson.h"
#include "ScriptureReply.h"

#include <QJsonArray>
#include <QUrl>

namespace {

// The two texts of one call. `prefix` goes before a described transport error, while `generic` is
// a whole message for failures that have no text of their own. Both point to string literals, so
// copies stay valid across suspensions.
struct Operation
{
    const char *prefix;
    const char *generic;
};

const Operation typesOperation { "Gagal memuat versi: ", "Terjadi kesalahan memuat versi." };
const Operation booksOperation { "Gagal memuat daftar kitab: ", "Terjadi kesalahan memuat daftar kitab." };
const Operation chaptersOperation { "Gagal memuat daftar pasal: ", "Terjadi kesalahan memuat daftar pasal." };
const Operation versesOperation { "Gagal memuat ayat Alkitab: ", "Terjadi kesalahan memuat ayat Alkitab." };
const Operation rangeOperation { "Gagal memuat rentang ayat Alkitab: ",
                                 "Terjadi kesalahan memuat rentang ayat Alkitab." };

/// Sends one GET and gives the successful reply's "data" (undefined when
/// absent), or throws `AlkitabApiException` with the operation's texts.
QCoro::Task<QJsonValue> fetchData(HttpClient client, QString path, QUrlQuery query, Operation operation)
{
    // All parameters are taken by value and so live in the coroutine frame; references could
    // dangle once the caller's temporaries are gone.
    try {
        QCoro::Task<HttpResult> sending = client.get(path, query);
        const HttpResult result = co_await sending;
        if (result.isError())
            throw AlkitabApiException(QString::fromUtf8(operation.prefix) + ScriptureReply::describe(result.error()));
        const QJsonObject body = ScriptureReply::judge(result.reply(), false);
        co_return body.value(QLatin1String("data"));
    } catch (const AlkitabApiException &) {
        // The message thrown above is already complete; this handler comes first so that the
        // general one below cannot replace it with the generic text.
        throw;
    } catch (const ScriptureReplyFailure &failure) {
        // A failure found while judging the reply brings its own message, which is passed on
        // without the operation's prefix.
        throw AlkitabApiException(failure.message());
    } catch (const std::exception &) {
        throw AlkitabApiException(QString::fromUtf8(operation.generic));
    }
}

/// The records of a "data" list; an empty list for anything but a list.
template<typename Record>
QList<Record> readList(const QJsonValue &data, Operation operation)
{
    QList<Record> records;
    if (!data.isArray())
        return records;
    // One record that cannot be read fails the whole list with the generic text; no partial list
    // is returned.
    try {
        for (const QJsonObject &element : ScriptureJson::objects(data.toArray()))
            records.append(Record::fromJson(element));
    } catch (const std::exception &) {
        throw AlkitabApiException(QString::fromUtf8(operation.generic));
    }
    return records;
}

// Values are percent-encoded first because `QUrlQuery` expects encoded input. "a+b" goes in as
// "a%2Bb"; a bare plus would stay a plus, which servers commonly read as a space. Keys are added
// as they are, so they must need no encoding.
QUrlQuery queryOf(std::initializer_list<std::pair<QString, QString>> items)
{
    QUrlQuery query;
    for (const auto &[key, value] : items)
        query.addQueryItem(key, QString::fromUtf8(QUrl::toPercentEncoding(value)));
    return query;
}

} // namespace

AlkitabRemoteDataSource::AlkitabRemoteDataSource(QObject *parent)
    : QObject(parent)
{
}

QCoro::Task<QList<ScriptureType>> AlkitabRemoteDataSource::getTypes() const
{
    QCoro::Task<QJsonValue> call = fetchData(m_client, QStringLiteral("/scriptures/types"), {}, typesOperation);
    const QJsonValue data = co_await call;
    co_return readList<ScriptureType>(data, typesOperation);
}

QCoro::Task<QList<ScriptureBook>> AlkitabRemoteDataSource::getBooks(int scriptureTypeId) const
{
    const QUrlQuery query = queryOf({ { QStringLiteral("scripture_type_id"), QString::number(scriptureTypeId) } });
    QCoro::Task<QJsonValue> call = fetchData(m_client, QStringLiteral("/scriptures/books"), query, booksOperation);
    const QJsonValue data = co_await call;
    co_return readList<ScriptureBook>(data, booksOperation);
}

QCoro::Task<QStringList> AlkitabRemoteDataSource::getChapters(int bookId) const
{
    const QString path = QStringLiteral("/scriptures/books/%1/chapters").arg(bookId);
    QCoro::Task<QJsonValue> call = fetchData(m_client, path, {}, chaptersOperation);
    const QJsonValue data = co_await call;
    QStringList chapters;
    // Chapters are plain values, not records, so each one is converted to text in reply order.
    // Anything but a list gives no chapters.
    if (data.isArray()) {
        for (const QJsonValue &element : data.toArray())
            chapters.append(ScriptureJson::text(element));
    }
    co_return chapters;
}

QCoro::Task<QList<ScriptureVerse>> AlkitabRemoteDataSource::getVerses(int bookId, QString chapter,
                                                                       std::optional<int> scriptureTypeId) const
{
    QUrlQuery query = queryOf({ { QStringLiteral("scripture_book_id"), QString::number(bookId) },
                                { QStringLiteral("chapter"), chapter } });
    // Without a version the key is left out altogether rather than sent empty. Book 1, chapter "3"
    // and version 2 give scripture_book_id=1&chapter=3&scripture_type_id=2. The digits need no
    // encoding.
    if (scriptureTypeId)
        query.addQueryItem(QStringLiteral("scripture_type_id"), QString::number(*scriptureTypeId));
    QCoro::Task<QJsonValue> call = fetchData(m_client, QStringLiteral("/scriptures/verses"), query, versesOperation);
    const QJsonValue data = co_await call;
    co_return readList<ScriptureVerse>(data, versesOperation);
}

QCoro::Task<QList<ScriptureVerse>> AlkitabRemoteDataSource::getVersesByRange(int startId, int endId) const
{
    const QUrlQuery query = queryOf({ { QStringLiteral("start_id"), QString::number(startId) },
                                      { QStringLiteral("end_id"), QString::number(endId) } });
    QCoro::Task<QJsonValue> call = fetchData(m_client, QStringLiteral("/scriptures/verses/range"), query,
                                             rangeOperation);
    const QJsonValue data = co_await call;
    co_return readList<ScriptureVerse>(data, rangeOperation);
}
