#include "StallingServer.h"

#include <QTcpSocket>

StallingServer::StallingServer(Mode mode, QObject *parent)
    : QObject(parent)
    , m_mode(mode)
{
    connect(&m_server, &QTcpServer::newConnection, this, &StallingServer::acceptPending);
    m_server.listen(QHostAddress::LocalHost, 0);
}

StallingServer::~StallingServer()
{
    // Abort rather than close: a graceful close could let the client see a
    // clean end of stream after the server is gone.
    for (const QPointer<QTcpSocket> &socket : std::as_const(m_sockets)) {
        if (socket)
            socket->abort();
    }
}

QUrl StallingServer::baseUrl() const
{
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(port());
    return url;
}

void StallingServer::acceptPending()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        socket->setParent(this);
        m_sockets.append(socket);
        ++m_connectionCount;
        if (m_mode == Mode::HeadersOnly) {
            // No parsing: the first bytes of a request are enough to answer,
            // since the answer never completes anyway.
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
                socket->readAll();
                if (socket->property("orvelia_stalled").toBool())
                    return;
                socket->setProperty("orvelia_stalled", true);
                socket->write("HTTP/1.1 200 OK\r\n"
                              "Content-Type: application/json\r\n"
                              "Content-Length: 1000\r\n"
                              "\r\n"
                              "{");
                socket->flush();
                emit headersSent();
            });
        } else {
            connect(socket, &QTcpSocket::readyRead, socket, [socket] { socket->readAll(); });
        }
        emit connectionAccepted();
    }
}
