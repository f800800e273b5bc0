/*
 * Talks to the feedback endpoints: each operation builds a request or a multipart form, sends it
 * through `StoredTokenCall` with the shared `m_client`, and passes the reply to `data`, which
 * returns the payload or throws. The operations then check the payload's shape themselves and turn
 * it into string-keyed maps. They are coroutines, so a failure reaches the caller where it awaits
 * the task. Creating a thread differs in its second half, where failures of single pictures are
 * counted instead of thrown.
 */
#include "FeedbackApi.h"

#include "FeedbackException.h"
#include "core/network/ScreenHttpClient.h"
#include "core/utils/AppScope.h"
#include "features/auth/data/AuthRemoteDataSource.h"
#include "features/auth/data/StoredTokenCall.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QMimeDatabase>

namespace {

QString genericFailure()
{
    return QString::fromUtf8(FeedbackApi::genericFailureText);
}

// Used when a reply succeeded but its "data" is not what the operation needs, so there is no
// service message to show.
QString shapeFailure()
{
    return QStringLiteral("Balasan server tidak sesuai.");
}

FeedbackItem objectOf(const QJsonValue &data)
{
    if (!data.isObject())
        throw FeedbackException(shapeFailure());
    return data.toObject().toVariantMap();
}

QString idSegment(qint64 id)
{
    return QString::number(id);
}

// A directory or a missing path fails `isFile`, so it is refused here rather than in the middle of
// an upload.
void requireReadable(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable())
        throw FeedbackException(QStringLiteral("Gambar tidak bisa dibaca."));
}

} // namespace

FeedbackApi::FeedbackApi(QObject *parent)
    : QObject(parent)
    , m_client(ScreenHttpClient::forFeedback())
{
}

FeedbackApi *FeedbackApi::instance()
{
    return AppScope::current()->get<FeedbackApi>();
}

// The shape of the value is not checked here: callers test for an object, an array or an id, as
// each needs.
QJsonValue FeedbackApi::data(const HttpResult &result)
{
    if (const std::optional<QJsonValue> value = StoredTokenCall::data(result))
        return *value;
    throw FeedbackException(StoredTokenCall::failureText(result, genericFailure()));
}

QByteArray FeedbackApi::contentTypeFor(const QString &fileName)
{
    static const QMimeDatabase database;
    // Matches by name alone and never opens the file: "a.png" gives "image/png", while a name
    // without a known extension gives the default type, answered below.
    const QMimeType type = database.mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
    if (!type.isValid() || type.isDefault())
        return QByteArrayLiteral("application/octet-stream");
    return type.name().toUtf8();
}

HttpFormField FeedbackApi::picturePart(const QString &path)
{
    HttpFormField part = HttpFormField::file(QStringLiteral("image"), path);
    part.fileName = AuthRemoteDataSource::uploadFileName(path);
    // Needs `fileName` from the line before: the type is derived from the name that is sent, not
    // from the full local path.
    part.contentType = contentTypeFor(part.fileName);
    return part;
}

QCoro::Task<HttpResult> FeedbackApi::send(HttpRequest request) const
{
    return StoredTokenCall::send(m_client, std::move(request));
}

QCoro::Task<HttpResult> FeedbackApi::upload(QString path, QList<HttpFormField> fields) const
{
    return StoredTokenCall::upload(m_client, std::move(path), std::move(fields));
}

QCoro::Task<QList<FeedbackItem>> FeedbackApi::list(QString scope) const
{
    HttpRequest request;
    request.path = QStringLiteral("/feedbacks");
    request.query.addQueryItem(QStringLiteral("scope"), scope);
    auto sending = send(std::move(request));
    const HttpResult result = co_await sending;
    const QJsonValue items = data(result);
    if (!items.isArray())
        throw FeedbackException(shapeFailure());
    QList<FeedbackItem> threads;
    // An entry that is not an object becomes an empty map and keeps its place; it does not fail
    // the list.
    for (const QJsonValue &entry : items.toArray())
        threads.append(entry.toObject().toVariantMap());
    co_return threads;
}

QCoro::Task<FeedbackItem> FeedbackApi::detail(qint64 id) const
{
    HttpRequest request;
    request.path = QStringLiteral("/feedbacks/") + idSegment(id);
    auto sending = send(std::move(request));
    const HttpResult result = co_await sending;
    co_return objectOf(data(result));
}

QCoro::Task<int> FeedbackApi::create(QString title, QString description, QStringList picturePaths) const
{
    HttpRequest request;
    request.method = "POST";
    request.path = QStringLiteral("/feedbacks");
    request.json = JsonBody { { QStringLiteral("title"), title }, { QStringLiteral("description"), description } };
    auto sending = send(std::move(request));
    const HttpResult created = co_await sending;
    const QJsonValue thread = data(created);
    const QJsonValue idValue = thread.isObject() ? thread.toObject().value(QLatin1String("id")) : QJsonValue();
    // Accepts whole numbers only, because the id goes into the upload path. For 12.5 `toInteger`
    // falls back to 0, and 12.5 != 0 is refused; 12 equals 12 and passes.
    if (!idValue.isDouble() || idValue.toDouble() != double(idValue.toInteger()))
        throw FeedbackException(shapeFailure());
    const QString path = QStringLiteral("/feedbacks/") + idSegment(idValue.toInteger()) + QStringLiteral("/images");

    int failed = 0;
    for (const QString &picture : std::as_const(picturePaths)) {
        // The thread exists by now, so one bad picture must not fail the call. Each picture has
        // its own try: with three pictures and an unreadable second, the third is still uploaded
        // and the result is 1.
        try {
            requireReadable(picture);
            const QList<HttpFormField> fields { picturePart(picture) };
            auto uploading = upload(path, fields);
            const HttpResult uploaded = co_await uploading;
            // Called only for its throw: a refused upload ends up in the catch and is counted.
            data(uploaded);
        } catch (const std::exception &) {
            ++failed;
        }
    }
    co_return failed;
}

QCoro::Task<FeedbackItem> FeedbackApi::sendMessage(qint64 id, QString content, std::optional<QString> picturePath) const
{
    // Content and picture are both optional here, and a call with neither would still send an
    // empty form; the caller has to rule that out.
    QList<HttpFormField> fields;
    if (!content.isEmpty())
        fields.append(HttpFormField::text(QStringLiteral("content"), content));
    if (picturePath) {
        requireReadable(*picturePath);
        fields.append(picturePart(*picturePath));
    }
    const QString path = QStringLiteral("/feedbacks/") + idSegment(id) + QStringLiteral("/messages");
    auto uploading = upload(path, fields);
    const HttpResult result = co_await uploading;
    co_return objectOf(data(result));
}

QCoro::Task<FeedbackItem> FeedbackApi::setClosed(qint64 id, bool closed) const
{
    HttpRequest request;
    request.method = "POST";
    // `closed` is the state wanted, not the present one: true posts to "/close", false to
    // "/reopen".
    request.path = QStringLiteral("/feedbacks/") + idSegment(id)
                   + (closed ? QStringLiteral("/close") : QStringLiteral("/reopen"));
    auto sending = send(std::move(request));
    const HttpResult result = co_await sending;
    co_return objectOf(data(result));
}
