#pragma once

#include "HttpHeaders.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QUrl>

#include <optional>
#include <variant>

/// A reply of the server: whatever status it carries, a reply is what the
/// client's status rule hands to the caller to judge.
struct HttpReply
{
    int status = 0;
    HttpHeaders headers;
    QByteArray body;
    /// The body parsed as JSON; undefined when the body is not JSON.
    QJsonValue json;
    QUrl url;

    QByteArray header(const QByteArray &name) const { return headers.value(name); }
    /// The body as a JSON object; empty when it is not one.
    QJsonObject object() const { return json.toObject(); }
};

/// Why a request gave no reply to its caller. A status outside the client's
/// rule fails too, and then carries the reply it got.
///
/// The description names the method, the path and what went wrong; it never
/// holds a header or a body, so it can go to the debug console.
class HttpError
{
public:
    enum class Kind {
        Timeout,        ///< nothing arrived within the connect or receive time-out
        NoConnection,   ///< the server could not be reached
        BadCertificate, ///< the server's certificate was refused
        BadStatus,      ///< a status outside the client's rule; `reply` holds it
        Cancelled,      ///< the request was aborted before it ended
        TooLarge,       ///< the reply body was larger than the client keeps in memory
        Other,
    };

    /// What a screen shows for a reply refused as too large.
    static constexpr auto tooLargeNotice = "Respons server terlalu besar dan tidak dapat diproses.";

    HttpError() = default;
    HttpError(Kind kind, QString message, QByteArray method = {}, QUrl url = {});

    Kind kind() const { return m_kind; }
    QString message() const { return m_message; }
    QByteArray method() const { return m_method; }
    QUrl url() const { return m_url; }

    const std::optional<HttpReply> &reply() const { return m_reply; }
    void setReply(HttpReply reply) { m_reply = std::move(reply); }

    bool isTimeout() const { return m_kind == Kind::Timeout; }

    /// "<kind> (<METHOD> <path>): <message>" for the debug console.
    QString toString() const;
    /// The failure in Indonesian words for the user ("tidak dapat terhubung
    /// ke server", "server menjawab dengan status 503", ...), to follow an
    /// operation's text or "Error: ".
    QString description() const;
    static QString kindName(Kind kind);

private:
    Kind m_kind = Kind::Other;
    QString m_message;
    QByteArray m_method;
    QUrl m_url;
    std::optional<HttpReply> m_reply;
};

/// The outcome of one request: a reply, or an error of one of the kinds above.
class HttpResult
{
public:
    /// An error of kind Other: no request was made.
    HttpResult()
        : m_value(HttpError())
    {
    }
    HttpResult(HttpReply reply)
        : m_value(std::move(reply))
    {
    }
    HttpResult(HttpError error)
        : m_value(std::move(error))
    {
    }

    bool isReply() const { return std::holds_alternative<HttpReply>(m_value); }
    bool isError() const { return !isReply(); }

    /// Only when `isReply`.
    const HttpReply &reply() const { return std::get<HttpReply>(m_value); }
    /// Only when `isError`.
    const HttpError &error() const { return std::get<HttpError>(m_value); }

    /// The server's reply if one came, also the one a status error carries.
    const HttpReply *anyReply() const;
    /// The status of `anyReply`, or 0 when no reply came.
    int status() const;

private:
    std::variant<HttpReply, HttpError> m_value;
};
