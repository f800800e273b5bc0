#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QUrl>

class QTcpSocket;

/// A TCP server on 127.0.0.1 that accepts connections and never finishes an
/// answer, for time-out tests.
///
/// Silent sends nothing at all; HeadersOnly answers each request with a
/// status line, headers announcing a body, and the first byte of that body,
/// then stalls. Connections stay open until the server is destroyed.
class StallingServer : public QObject
{
    Q_OBJECT

public:
    enum class Mode { Silent, HeadersOnly };
    Q_ENUM(Mode)

    explicit StallingServer(Mode mode = Mode::Silent, QObject *parent = nullptr);
    ~StallingServer() override;

    bool isListening() const { return m_server.isListening(); }
    quint16 port() const { return m_server.serverPort(); }
    QUrl baseUrl() const;
    QUrl url(const QString &pathAndQuery) const { return QUrl(baseUrl().toString() + pathAndQuery); }

    int connectionCount() const { return m_connectionCount; }

signals:
    void connectionAccepted();
    // HeadersOnly: the stalled headers have been written to this connection.
    void headersSent();

private:
    void acceptPending();

    QTcpServer m_server;
    Mode m_mode;
    QList<QPointer<QTcpSocket>> m_sockets;
    int m_connectionCount = 0;
};
