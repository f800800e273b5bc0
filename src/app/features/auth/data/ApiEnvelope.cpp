/*
 * Turns a raw reply body into the account client's verdict: a "data" object, an allowed absence of
 * one, or a thrown AuthApiException. The asMap forms make an object out of bytes or a JSON value,
 * meta and parseStatus read the envelope from it, and ensureSuccess joins these steps. The
 * functions work on their arguments alone and share no state.
 */
#include "ApiEnvelope.h"

#include "AuthApiException.h"
#include "core/utils/JsonText.h"

#include <QJsonDocument>

#include <limits>

namespace ApiEnvelope {

std::optional<QJsonObject> asMap(const QByteArray &body)
{
    // Empty or broken text gives a null document, so parse errors and arrays both end in the
    // nullopt below.
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (!document.isObject())
        return std::nullopt;
    return document.object();
}

std::optional<QJsonObject> asMap(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    return value.toObject();
}

std::optional<int> parseStatus(const QJsonValue &status)
{
    if (status.isUndefined() || status.isNull())
        return 200;
    const std::optional<qint64> number = jsonInteger(status);
    if (!number)
        return std::nullopt;
    // Clamped rather than cast: 4294967496 would wrap to 200 in a 32-bit int and pass as a
    // success, while the clamped 2147483647 is judged a failure.
    return int(std::clamp<qint64>(*number, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

QJsonObject meta(const QJsonObject &body)
{
    return body.value(QLatin1String("meta")).toObject();
}

std::optional<QJsonObject> ensureSuccess(const std::optional<QJsonObject> &body, bool allowNullData)
{
    if (!body)
        throw AuthApiException(QLatin1String(invalidReplyText));
    const QJsonObject metaObject = meta(*body);
    const std::optional<int> parsed = parseStatus(metaObject.value(QLatin1String("status")));
    if (!parsed)
        throw AuthApiException(QLatin1String(invalidReplyText));
    const int status = *parsed;

    if (status == 429) {
        std::optional<int> wait;
        // A missing "data" reads as an empty object, so the wait then stays unset, as it does for
        // a value below 1.
        const std::optional<qint64> seconds = jsonInteger(
            body->value(QLatin1String("data")).toObject().value(QLatin1String("retry_after_seconds")));
        if (seconds && *seconds >= 1)
            wait = int(std::min<qint64>(*seconds, std::numeric_limits<int>::max()));
        throw AuthApiException(
            jsonTextOr(metaObject.value(QLatin1String("message")), QLatin1String(tooManyRequestsText)), wait);
    }

    if (status < 400) {
        const QJsonValue data = body->value(QLatin1String("data"));
        if (data.isObject())
            return data.toObject();
        // Only an absent or null "data" may be let through; a list or a text there is malformed
        // even when allowNullData is set.
        if ((data.isUndefined() || data.isNull()) && allowNullData)
            return std::nullopt;
        throw AuthApiException(QLatin1String(invalidReplyText));
    }

    // Reached by 400 and above except 429; this is the one throw here that carries "error_code".
    throw AuthApiException(jsonTextOr(metaObject.value(QLatin1String("message")), QLatin1String(requestFailedText)),
                           std::nullopt, jsonText(metaObject.value(QLatin1String("error_code"))));
}

} // namespace ApiEnvelope
