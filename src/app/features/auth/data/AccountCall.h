#pragma once

#include "core/network/ScreenHttpClient.h"

#include <QCoroTask>
#include <QString>

/// The account screens' own calls (profile, password, notification
/// settings): a request through the screen's client with the bearer token
/// read from the session storage just before it goes out, and the texts
/// those screens show for its outcome.
namespace AccountCall {

/// Sends `request` with "Authorization: Bearer <stored token>". `client` is
/// taken by value, so the request runs on when the screen that started it
/// has closed. `sentToken`, when given, receives the token that was sent.
QCoro::Task<HttpResult> send(ScreenHttpClient client, HttpRequest request, QString *sentToken = nullptr);

/// "meta"."message" of a reply when it is a non-empty text, else `fallback`.
QString messageOr(const HttpReply &reply, const QString &fallback);

/// "Kesalahan jaringan: " followed by what went wrong.
QString networkFailure(const HttpError &error);

/// What a finished call shows when it failed: the transport failure, or
/// for a status other than 200 the reply's message (`fallback` without
/// one); empty when the call succeeded.
QString failureText(const HttpResult &result, const QString &fallback);

} // namespace AccountCall
