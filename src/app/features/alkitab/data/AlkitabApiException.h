#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

/// The failure of a scripture call: a message ready to show. Its text form
/// (`what`) is that message.
class AlkitabApiException : public std::exception
{
public:
    explicit AlkitabApiException(const QString &message)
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
