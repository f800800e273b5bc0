/*
 * Reduces the outcome of an HTTP call to status flags and one text to show. The flags are set
 * before the text is chosen, because the fallback text depends on succeeded.
 */
#include "GroupActionReply.h"

#include "core/utils/JsonText.h"

#include <QJsonObject>

#include <optional>

namespace {

std::optional<QString> messageIn(const QJsonObject &object)
{
    const std::optional<QString> text = jsonText(object.value(QLatin1String("message")));
    // A blank message counts as none, so the search moves on to the next place; other texts keep
    // their outer spaces.
    if (!text || text->trimmed().isEmpty())
        return std::nullopt;
    return text;
}

} // namespace

GroupActionReply GroupActionReply::read(const HttpResult &result, const QString &failureText)
{
    GroupActionReply answer;
    const HttpReply *reply = result.anyReply();
    // Without a reply the flags stay false and the status 0.
    if (!reply) {
        answer.message = failureText;
        return answer;
    }
    answer.answered = true;
    answer.status = reply->status;
    answer.succeeded = result.isReply() && reply->status >= 200 && reply->status < 300;
    answer.unauthorized = reply->status == 401;

    const QJsonObject body = reply->object();
    std::optional<QString> message;
    const QJsonValue meta = body.value(QLatin1String("meta"));
    if (meta.isObject())
        message = messageIn(meta.toObject());
    if (!message)
        message = messageIn(body);
    answer.message = message.value_or(answer.succeeded ? QString::fromUtf8(doneText) : failureText);
    return answer;
}
