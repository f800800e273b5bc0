/*
 * Builds answers by layering: ok() and error() wrap their input with meta() and hand it to
 * plain(), which sets the status. The same number therefore stands in the body's "meta" and in
 * `status`. unauthenticated() and forbidden() go straight to plain(), without the envelope.
 */
#include "ApiReply.h"

namespace {

QJsonObject meta(int status, const QString &message)
{
    return { { QLatin1String("status"), status }, { QLatin1String("message"), message } };
}

} // namespace

ApiReply ApiReply::ok(const QJsonValue &data, const QString &message, int status)
{
    return plain({ { QLatin1String("meta"), meta(status, message) }, { QLatin1String("data"), data } },
                 status);
}

ApiReply ApiReply::error(int status, const QString &message, const QString &errorCode,
                         const QJsonObject &errors)
{
    QJsonObject header = meta(status, message);
    if (!errorCode.isEmpty())
        header.insert(QLatin1String("error_code"), errorCode);
    QJsonObject body { { QLatin1String("meta"), header } };
    if (!errors.isEmpty())
        body.insert(QLatin1String("errors"), errors);
    return plain(body, status);
}

ApiReply ApiReply::plain(const QJsonObject &body, int status)
{
    return ApiReply { status, body, {} };
}

ApiReply ApiReply::unauthenticated()
{
    return plain({ { QLatin1String("message"), QStringLiteral("Unauthenticated.") } }, 401);
}

ApiReply ApiReply::forbidden()
{
    return plain({ { QLatin1String("message"), QStringLiteral("Forbidden") } }, 403);
}

// Leaves `status` at 200 and `body` empty. An empty `contentType` would make this count as a JSON
// answer.
ApiReply ApiReply::file(const QByteArray &bytes, const QByteArray &contentType)
{
    ApiReply reply;
    reply.rawBody = bytes;
    reply.contentType = contentType;
    return reply;
}
