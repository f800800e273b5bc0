#pragma once

#include "DemoUser.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QUrlQuery>

#include <optional>

/// A request as a route handler of the stand-in service sees it.
///
/// The dispatcher fills in the path parameters and, on routes that need a
/// session, the signed-in user and the token, before the handler runs.
struct ApiRequest
{
    QByteArray method;
    QString path;       // below the /api/v1 prefix, e.g. "/auth/login"
    QUrlQuery query;
    QMap<QByteArray, QByteArray> headers; // lower-case names
    QByteArray body;
    QHash<QString, QString> params;       // from {name} segments of the route

    std::optional<DemoUser> user;
    QString token;

    QByteArray header(const QByteArray &name) const { return headers.value(name.toLower()); }
    QString param(const QString &name) const { return params.value(name); }
    // The body as a JSON object; empty when the body is not one.
    QJsonObject json() const;
    // The token of an "Authorization: Bearer <token>" header; empty if none.
    QString bearerToken() const;
};
