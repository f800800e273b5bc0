#pragma once

#include "core/network/HttpResult.h"

#include <QJsonObject>
#include <QString>

#include <exception>

/// A reply that the service marked as failed; carries the text to show.
class ScriptureReplyFailure : public std::exception
{
public:
    explicit ScriptureReplyFailure(QString message)
        : m_message(std::move(message))
        , m_utf8(m_message.toUtf8())
    {
    }
    QString message() const { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

/// How the scripture and archive clients judge a reply: by its body alone,
/// whatever the HTTP status within 200 to 499.
namespace ScriptureReply {

inline constexpr auto invalidReplyText = "Respons server tidak valid.";
inline constexpr auto requestFailedText = "Permintaan gagal.";
inline constexpr auto sessionEndedText = "Sesi Anda telah berakhir. Silakan login kembali.";

/// The body of a successful reply. Throws `ScriptureReplyFailure` for a body
/// that is not a JSON object, one with "errors" or "exception", or one whose
/// "meta"."status" is 400 or more; with `sessionCheck`, also for a top-level
/// "message" of exactly "Unauthenticated.". Throws `ReplyShapeError` for a
/// "meta"."status" that is not an integer.
QJsonObject judge(const HttpReply &reply, bool sessionCheck);

/// The HTTP client's failure in words, to follow an operation's prefix.
QString describe(const HttpError &error);

} // namespace ScriptureReply
