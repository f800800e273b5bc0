/*
 * Decodes a request's body and its session token on demand, keeping no result.
 */
#include "ApiRequest.h"

#include <QJsonDocument>

QJsonObject ApiRequest::json() const
{
    return QJsonDocument::fromJson(body).object();
}

QString ApiRequest::bearerToken() const
{
    static const QByteArray scheme = QByteArrayLiteral("bearer ");
    const QByteArray value = header("authorization").trimmed();
    if (value.size() <= scheme.size() || !value.toLower().startsWith(scheme))
        return {};
    // Cut from the original value, since lower-casing would change the token.
    return QString::fromLatin1(value.mid(scheme.size()).trimmed());
}
