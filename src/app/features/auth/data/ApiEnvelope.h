#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>

#include <optional>

/// The service's reply envelope: "data"; "meta" with "status" (200 when
/// absent), "message", "error_code" and "errors"; a top-level "message",
/// "errors" and "exception"; "data"."retry_after_seconds" with status 429.
/// Every client reads it by its own rules; these are the account client's.
namespace ApiEnvelope {

inline constexpr auto invalidReplyText = "Respons server tidak valid.";
inline constexpr auto tooManyRequestsText = "Terlalu sering meminta OTP. Silakan tunggu sebentar.";
inline constexpr auto requestFailedText = "Permintaan gagal.";

/// A body as an object; nothing for no body, text or a list.
std::optional<QJsonObject> asMap(const QByteArray &body);
std::optional<QJsonObject> asMap(const QJsonValue &value);

/// An integer gives itself, another number its integer part; absent or
/// null gives 200. Anything else (text, a flag, an object) is no status at
/// all: nothing, and the reply counts as malformed, never as a success.
std::optional<int> parseStatus(const QJsonValue &status);

/// "meta" as an object, empty when absent or not an object.
QJsonObject meta(const QJsonObject &body);

/// Judges a reply by its body alone (the HTTP status plays no part): the
/// "data" object of a success, nothing for a success without "data" when
/// `allowNullData`; otherwise throws `AuthApiException` ("Respons server
/// tidak valid." for a "meta"."status" that is not a number).
std::optional<QJsonObject> ensureSuccess(const std::optional<QJsonObject> &body, bool allowNullData = false);

} // namespace ApiEnvelope
