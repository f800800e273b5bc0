/*
 * Adds the stored session token to requests and reads the envelope that comes back. Sending and
 * uploading both wait for the authorization header first, so a call carries the token stored at
 * that moment, and goes out without the header when there is none. A result is then read from two
 * sides: the payload on success, or the text to show on failure.
 */
#include "StoredTokenCall.h"

#include "AuthTokenStorage.h"
#include "core/network/JsonBody.h"
#include "core/utils/AppScope.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>

namespace StoredTokenCall {

namespace {

/// The first message of "errors" (an object of field -> list of texts).
std::optional<QString> firstFieldError(const QJsonObject &body)
{
    const QJsonValue errors = body.value(QLatin1String("errors"));
    if (!errors.isObject() || errors.toObject().isEmpty())
        return std::nullopt;
    // QJsonObject keeps its keys sorted, so this is the first by key, not by the reply's order:
    // when "phone" and "name" both failed, the text for "name" is shown.
    QJsonValue first = errors.toObject().begin().value();
    if (first.isArray() && !first.toArray().isEmpty())
        first = first.toArray().first();
    return first.isString() ? first.toString() : QString::fromUtf8(JsonBody::encode(first));
}

std::optional<QString> presentText(const QJsonValue &value)
{
    // Only missing and null count as absent; an empty "message" ends the search and is returned as
    // it is.
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    return value.toVariant().toString();
}

} // namespace

QCoro::Task<HttpHeaders> authorization()
{
    // An AppScope must exist by now, because current() is dereferenced at once; a null storage
    // only means that no header is added.
    QPointer<AuthTokenStorage> storage(AppScope::current()->get<AuthTokenStorage>());
    HttpHeaders headers;
    if (!storage)
        co_return headers;
    auto reading = storage->getToken();
    const std::optional<QString> token = co_await reading;
    if (token && !token->isEmpty())
        headers.set("Authorization", "Bearer " + token->toUtf8());
    co_return headers;
}

// Client and request are held by value because they must outlive the wait for the token.
QCoro::Task<HttpResult> send(HttpClient client, HttpRequest request)
{
    auto reading = authorization();
    const HttpHeaders headers = co_await reading;
    request.headers.setAll(headers);
    auto sending = client.send(std::move(request));
    co_return co_await sending;
}

QCoro::Task<HttpResult> upload(HttpClient client, QString path, QList<HttpFormField> fields)
{
    auto reading = authorization();
    const HttpHeaders headers = co_await reading;
    auto uploading = client.upload(path, fields, headers);
    co_return co_await uploading;
}

std::optional<QJsonValue> data(const HttpResult &result)
{
    if (result.isError())
        return std::nullopt;
    const HttpReply &reply = result.reply();
    // A 200 whose body is a list gives nothing, while one with {} gives an undefined value inside
    // the optional.
    if (reply.status >= 200 && reply.status <= 299 && reply.json.isObject())
        return reply.json.toObject().value(QLatin1String("data"));
    return std::nullopt;
}

QString failureText(const HttpResult &result, const QString &fallback, bool fieldErrorsFirst)
{
    if (result.isError())
        return result.error().description();
    const QJsonValue json = result.reply().json;
    if (!json.isObject())
        return fallback;
    const QJsonObject body = json.toObject();
    if (fieldErrorsFirst) {
        if (const std::optional<QString> field = firstFieldError(body))
            return *field;
    }
    const QJsonValue meta = body.value(QLatin1String("meta"));
    if (meta.isObject()) {
        if (const std::optional<QString> message = presentText(meta.toObject().value(QLatin1String("message"))))
            return *message;
    }
    if (const std::optional<QString> message = presentText(body.value(QLatin1String("message"))))
        return *message;
    return fallback;
}

} // namespace StoredTokenCall
