#pragma once

#include <QString>

#include <exception>
#include <optional>

/// The failure of an account or WhatsApp-verification call: a message ready to
/// show, the wait the server asked for, and the server's error code.
class AuthApiException : public std::exception
{
public:
    explicit AuthApiException(const QString &message, std::optional<int> retryAfterSeconds = std::nullopt,
                              std::optional<QString> errorCode = std::nullopt)
        : m_message(message)
        , m_utf8(message.toUtf8())
        , m_retryAfterSeconds(retryAfterSeconds)
        , m_errorCode(std::move(errorCode))
    {
    }

    QString message() const { return m_message; }
    std::optional<int> retryAfterSeconds() const { return m_retryAfterSeconds; }
    std::optional<QString> errorCode() const { return m_errorCode; }

    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
    std::optional<int> m_retryAfterSeconds;
    std::optional<QString> m_errorCode;
};
