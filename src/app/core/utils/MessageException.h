#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

/// A failure that carries one message, ready to show as it is; its text form
/// (`what`) is that message. Each client derives its own type from it, so a
/// caller can tell whose call failed.
class MessageException : public std::exception
{
public:
    explicit MessageException(const QString &message)
        : m_message(message)
        , m_utf8(message.toUtf8())
    {
    }

    QString message() const { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};
