#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

/// The failure of an archive or search call: a message ready to show. Its text form
/// (`what`) is that message.
class ArchiveApiException : public std::exception
{
public:
    explicit ArchiveApiException(const QString &message)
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
