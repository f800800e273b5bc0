/*
 * Turns the outcome of a request into text and a status number. An error has two wordings, an
 * English one for the console and an Indonesian one for the user. The reply lookup looks in the
 * result first and then inside its error, so status works for both.
 */
#include "HttpResult.h"

HttpError::HttpError(Kind kind, QString message, QByteArray method, QUrl url)
    : m_kind(kind)
    , m_message(std::move(message))
    , m_method(std::move(method))
    , m_url(std::move(url))
{
}

QString HttpError::kindName(Kind kind)
{
    switch (kind) {
    case Kind::Timeout:
        return QStringLiteral("timeout");
    case Kind::NoConnection:
        return QStringLiteral("no connection");
    case Kind::BadCertificate:
        return QStringLiteral("bad certificate");
    case Kind::BadStatus:
        return QStringLiteral("bad status");
    case Kind::Cancelled:
        return QStringLiteral("cancelled");
    case Kind::TooLarge:
        return QStringLiteral("reply too large");
    case Kind::Other:
        // Leaving the switch gives Other, and a value outside the enum, the general name.
        break;
    }
    return QStringLiteral("error");
}

QString HttpError::toString() const
{
    // The path only: a query string or user info could carry something private.
    QString text = kindName(m_kind);
    // An error made without method and URL gets no parentheses. A 503 on GET /a reads "bad status
    // (GET /a): status 503".
    if (!m_method.isEmpty() || m_url.isValid()) {
        text += QStringLiteral(" (%1 %2)").arg(QString::fromLatin1(m_method),
                                               m_url.path(QUrl::FullyEncoded));
    }
    if (m_reply && m_kind == Kind::BadStatus)
        text += QStringLiteral(": status %1").arg(m_reply->status);
    else if (!m_message.isEmpty())
        text += QStringLiteral(": ") + m_message;
    return text;
}

const HttpReply *HttpResult::anyReply() const
{
    if (isReply())
        return &reply();
    // The reference keeps the optional in place: the returned pointer points into this result and
    // is valid only while the result lives unchanged.
    const auto &carried = error().reply();
    return carried ? &*carried : nullptr;
}

int HttpResult::status() const
{
    const HttpReply *reply = anyReply();
    return reply ? reply->status : 0;
}

QString HttpError::description() const
{
    switch (m_kind) {
    case Kind::Timeout:
        return QStringLiteral("waktu tunggu koneksi habis");
    case Kind::NoConnection:
        return QStringLiteral("tidak dapat terhubung ke server");
    case Kind::BadCertificate:
        return QStringLiteral("sertifikat server ditolak");
    case Kind::BadStatus:
        return QStringLiteral("server menjawab dengan status %1").arg(m_reply ? m_reply->status : 0);
    case Kind::Cancelled:
        return QStringLiteral("permintaan dibatalkan");
    case Kind::TooLarge:
        return QStringLiteral("respons server terlalu besar");
    case Kind::Other:
        break;
    }
    return m_message;
}
