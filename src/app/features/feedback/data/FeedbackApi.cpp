#include "FeedbackApi.h"

#include "FeedbackException.h"
#include "core/network/ScreenHttpClient.h"
#include "core/utils/AppScope.h"
#include "features/auth/data/AuthRemoteDataSource.h"
#include "features/auth/data/AuthTokenStorage.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QMimeDatabase>
#include <QPointer>

namespace {

QString genericFailure()
{
    return QString::fromUtf8(FeedbackApi::genericFailureText);
}

QString shapeFailure()
{
    return QStringLiteral("Balasan server tidak sesuai.");
}

/// "meta"."message" (when "meta" is an object), else the top-level
/// "message", else the generic text.
QString failureMessage(const QJsonValue &json)
{
    if (!json.isObject())
        return genericFailure();
    const QJsonObject body = json.toObject();
    const QJsonValue meta = body.value(QLatin1String("meta"));
    if (meta.isObject()) {
        const QJsonValue message = meta.toObject().value(QLatin1String("message"));
        if (!message.isUndefined() && !message.isNull())
            return message.toVariant().toString();
    }
    const QJsonValue message = body.value(QLatin1String("message"));
    if (!message.isUndefined() && !message.isNull())
        return message.toVariant().toString();
    return genericFailure();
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

QJsonValue FeedbackApi::data(const HttpResult &result)
{
    if (result.isError())
        throw FeedbackException(result.error().description());
    const HttpReply &reply = result.reply();
    if (reply.status >= 200 && reply.status <= 299 && reply.json.isObject())
        return reply.json.toObject().value(QLatin1String("data"));
    throw FeedbackException(failureMessage(reply.json));
}

QByteArray FeedbackApi::contentTypeFor(const QString &fileName)
{
    static const QMimeDatabase database;
    const QMimeType type = database.mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
    if (!type.isValid() || type.isDefault())
        return QByteArrayLiteral("application/octet-stream");
    return type.name().toUtf8();
}

HttpFormField FeedbackApi::picturePart(const QString &path)
{
    HttpFormField part = HttpFormField::file(QStringLiteral("image"), path);
    part.fileName = AuthRemoteDataSource::uploadFileName(path);
    part.contentType = contentTypeFor(part.fileName);
    return part;
}

QCoro::Task<HttpResult> FeedbackApi::send(HttpRequest request) const
{
    // Copied before the first suspension: the holder may end while a request runs.
    const HttpClient client = m_client;
    QPointer<AuthTokenStorage> storage(AppScope::current()->get<AuthTokenStorage>());
    auto reading = storage->getToken();
    const std::optional<QString> token = co_await reading;
    if (token && !token->isEmpty())
        request.headers.set("Authorization", "Bearer " + token->toUtf8());
    auto sending = client.send(std::move(request));
    co_return co_await sending;
}

QCoro::Task<HttpResult> FeedbackApi::upload(QString path, QList<HttpFormField> fields) const
{
    const HttpClient client = m_client;
    QPointer<AuthTokenStorage> storage(AppScope::current()->get<AuthTokenStorage>());
    auto reading = storage->getToken();
    const std::optional<QString> token = co_await reading;
    HttpHeaders headers;
    if (token && !token->isEmpty())
        headers.set("Authorization", "Bearer " + token->toUtf8());
    auto uploading = client.upload(path, fields, headers);
    co_return co_await uploading;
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
    if (!idValue.isDouble() || idValue.toDouble() != double(idValue.toInteger()))
        throw FeedbackException(shapeFailure());
    const QString path = QStringLiteral("/feedbacks/") + idSegment(idValue.toInteger()) + QStringLiteral("/images");

    int failed = 0;
    for (const QString &picture : std::as_const(picturePaths)) {
        try {
            requireReadable(picture);
            const QList<HttpFormField> fields { picturePart(picture) };
            auto uploading = upload(path, fields);
            const HttpResult uploaded = co_await uploading;
            data(uploaded);
        } catch (const std::exception &) {
            ++failed;
        }
    }
    co_return failed;
}

QCoro::Task<FeedbackItem> FeedbackApi::sendMessage(qint64 id, QString content, std::optional<QString> picturePath) const
{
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
    request.path = QStringLiteral("/feedbacks/") + idSegment(id)
                   + (closed ? QStringLiteral("/close") : QStringLiteral("/reopen"));
    auto sending = send(std::move(request));
    const HttpResult result = co_await sending;
    co_return objectOf(data(result));
}
