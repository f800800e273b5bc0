#pragma once

#include "core/network/HttpClient.h"

#include <QCoroTask>
#include <QJsonValue>
#include <QString>

#include <optional>

/// Calls of the clients that send the signed-in user's token only when one
/// is stored (feedback, system parameters), and the way they read the
/// service's reply envelope.
namespace StoredTokenCall {

/// "Authorization: Bearer <token>" read afresh from the session storage;
/// no header at all when no token is stored.
QCoro::Task<HttpHeaders> authorization();

/// Sends `request` through `client` with `authorization()`. `client` is
/// taken by value, so the request runs on when its holder has ended.
QCoro::Task<HttpResult> send(HttpClient client, HttpRequest request);

/// Posts the multipart form through `client` with `authorization()`.
QCoro::Task<HttpResult> upload(HttpClient client, QString path, QList<HttpFormField> fields);

/// "data" of a 2xx reply whose body is an object (undefined when it has
/// none); nothing for a transport failure or any other reply.
std::optional<QJsonValue> data(const HttpResult &result);

/// What a failed call shows: the transport failure's description, else the
/// reply's first field error (only when `fieldErrorsFirst`), its
/// "meta"."message", its top-level "message", and `fallback` without any.
QString failureText(const HttpResult &result, const QString &fallback, bool fieldErrorsFirst = false);

} // namespace StoredTokenCall
