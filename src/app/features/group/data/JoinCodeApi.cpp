/*
 * Turns each join-code operation into one HTTP call and reads the answer into a record or a plain
 * text. The public coroutines encode the id into a path, await the shared `request` step and
 * convert the object it returns; that step separates results from server failures and throws for
 * the latter. `parse` uses no network and no object state: it reduces typed text to the form that
 * `preview` and `accept` put in their paths.
 */
#include "JoinCodeApi.h"

#include "JoinCodeException.h"
#include "core/network/PathSegment.h"
#include "core/utils/JsonText.h"

#include <QRegularExpression>

JoinCodeApi::JoinCodeApi(const HttpClient &client)
    : m_client(client)
{
}

namespace {

/// One id as a path segment; an id that cannot be one fails like a refused request.
QString segment(const QString &id)
{
    try {
        return PathSegment::encode(id);
    } catch (const InvalidPathSegment &) {
        throw JoinCodeException(QString::fromUtf8(JoinCodeApi::requestFailedText));
    }
}

} // namespace

QCoro::Task<JoinCodePreview> JoinCodeApi::preview(QString code) const
{
    // The parameter is a copy, so it stays valid while the coroutine is suspended. A code that
    // cannot be encoded throws here, before anything is sent, and the caller meets the exception
    // on awaiting the task.
    const QString path = QStringLiteral("/join-codes/") + segment(code);
    auto requesting = request("GET", path);
    const QJsonObject data = co_await requesting;
    co_return JoinCodePreview::fromJson(data);
}

QCoro::Task<QString> JoinCodeApi::accept(QString code) const
{
    const QString path = QStringLiteral("/join-codes/") + segment(code) + QStringLiteral("/accept");
    auto requesting = request("POST", path);
    const QJsonObject data = co_await requesting;
    co_return jsonTextOr(data.value(QLatin1String("group_id")), QString());
}

QCoro::Task<JoinCodeInfo> JoinCodeApi::myCode(QString groupId) const
{
    const QString path = QStringLiteral("/groups/") + segment(groupId) + QStringLiteral("/join-code");
    auto requesting = request("GET", path);
    const QJsonObject data = co_await requesting;
    co_return JoinCodeInfo::fromJson(data);
}

QCoro::Task<JoinCodeInfo> JoinCodeApi::regenerate(QString groupId) const
{
    const QString path = QStringLiteral("/groups/") + segment(groupId) + QStringLiteral("/join-code/regenerate");
    auto requesting = request("POST", path);
    const QJsonObject data = co_await requesting;
    co_return JoinCodeInfo::fromJson(data);
}

QCoro::Task<QJsonObject> JoinCodeApi::request(QByteArray method, QString path) const
{
    HttpRequest request;
    request.method = method;
    request.path = path;
    auto sending = m_client.send(request);
    const HttpResult result = co_await sending;
    // No reply the client accepts: no connection, a time-out, a refused
    // certificate or a status of 500 or more.
    if (result.isError())
        throw JoinCodeException(QString::fromUtf8(noConnectionText));

    const HttpReply &reply = result.reply();
    const QJsonObject body = reply.json.isObject() ? reply.json.toObject() : QJsonObject();
    const QJsonValue metaValue = body.value(QLatin1String("meta"));
    const QJsonObject meta = metaValue.isObject() ? metaValue.toObject() : QJsonObject();
    // A missing or non-object "data" is still a success: the caller gets an empty object and its
    // record falls back to defaults, so a preview then reads "invalid".
    if (reply.status < 400) {
        const QJsonValue data = body.value(QLatin1String("data"));
        co_return data.isObject() ? data.toObject() : QJsonObject();
    }
    // Order of preference: "meta"."message", then a top-level "message", then the fixed text.
    std::optional<QString> message = jsonText(meta.value(QLatin1String("message")));
    if (!message)
        message = jsonText(body.value(QLatin1String("message")));
    throw JoinCodeException(message.value_or(QString::fromUtf8(requestFailedText)));
}

std::optional<QString> JoinCodeApi::parse(const QString &text)
{
    static const QRegularExpression linkTail(QStringLiteral("(?:join/|/j/)([A-Za-z0-9-]{8,9})\\s*$"));
    static const QRegularExpression notAlphanumeric(QStringLiteral("[^A-Za-z0-9]"));

    const QString trimmed = text.trimmed();
    const QRegularExpressionMatch match = linkTail.match(trimmed);
    QString code = match.hasMatch() ? match.captured(1) : trimmed;
    // A link ending in "join/abcd-2345" captures nine characters, loses the hyphen and becomes
    // "ABCD2345"; nine letters or digits stay nine and are refused below. Only ASCII is left
    // before upper-casing, so the length cannot change there.
    code.remove(notAlphanumeric);
    code = code.toUpper();
    if (code.size() != 8)
        return std::nullopt;
    return code;
}
