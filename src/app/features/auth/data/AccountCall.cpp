/*
 * Sends account requests with the stored token and turns their outcome into a text for the user,
 * where an empty text means success.
 */
#include "AccountCall.h"

#include "AuthTokenStorage.h"

namespace AccountCall {

QCoro::Task<HttpResult> send(ScreenHttpClient client, HttpRequest request, QString *sentToken)
{
    AuthTokenStorage storage;
    auto reading = storage.getToken();
    const std::optional<QString> token = co_await reading;
    const QString value = token.value_or(QString());
    // Written before the request goes out, so the target must live until the token has been read.
    if (sentToken)
        *sentToken = value;
    // Without a stored token the request still goes out, with nothing after Bearer.
    request.headers.set("Authorization", "Bearer " + value.toUtf8());
    auto sending = client.send(std::move(request));
    co_return co_await sending;
}

QString messageOr(const HttpReply &reply, const QString &fallback)
{
    // A missing or mistyped meta yields an empty object, which leads to the fallback.
    const QJsonValue message = reply.object().value(QLatin1String("meta")).toObject().value(QLatin1String("message"));
    if (message.isString() && !message.toString().isEmpty())
        return message.toString();
    return fallback;
}

QString networkFailure(const HttpError &error)
{
    if (error.kind() == HttpError::Kind::TooLarge)
        return QStringLiteral("Kesalahan jaringan: ") + QString::fromUtf8(HttpError::tooLargeNotice);
    return QStringLiteral("Kesalahan jaringan: ") + error.message();
}

} // namespace AccountCall

QString AccountCall::failureText(const HttpResult &result, const QString &fallback)
{
    if (result.isError())
        return networkFailure(result.error());
    if (result.reply().status != 200)
        return messageOr(result.reply(), fallback);
    return {};
}
