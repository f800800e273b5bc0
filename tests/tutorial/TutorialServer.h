#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

/// A tutorial service on 127.0.0.1 written at the socket level, so that a
/// file's reply can be cut off half-way, sent without a length, or held
/// until the test releases it: the manifest at "/api/v1/tutorials" and each
/// type's file at "/api/v1/tutorials/<type>/file".
class TutorialServer : public QObject
{
public:
    enum class Body {
        Complete,   ///< with its length, in two pieces
        CutHalfWay, ///< its length announced, half sent, then the connection closes
        NoLength,   ///< no length: the body ends when the connection closes
        Held,       ///< half sent, the rest when `release` is called
        Missing,    ///< 404
    };

    TutorialServer()
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                socket->setParent(this);
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
            }
        });
        m_server.listen(QHostAddress::LocalHost, 0);
    }

    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1/api/v1").arg(m_server.serverPort()); }

    /// The manifest's "data"; `manifestStatus` other than 200 answers that status.
    QJsonObject manifest;
    int manifestStatus = 200;
    QHash<QString, QByteArray> files;
    QHash<QString, Body> bodies;

    /// Each request's path, in the order they came.
    QStringList paths;
    /// Each request's "Authorization" header (empty when none was sent).
    QList<QByteArray> authorizations;

    int count(const QString &path) const { return int(paths.count(path)); }

    /// Sends the rest of every held file and closes its connection.
    void release()
    {
        for (const auto &[socket, rest] : std::as_const(m_held)) {
            if (!socket)
                continue;
            socket->write(rest);
            socket->disconnectFromHost();
        }
        m_held.clear();
    }

private:
    void read(QTcpSocket *socket)
    {
        QByteArray &buffer = m_buffers[socket];
        buffer += socket->readAll();
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QByteArray head = buffer.left(end);
        buffer.remove(0, end + 4);
        const QList<QByteArray> lines = head.split('\n');
        const QString path = QString::fromLatin1(lines.value(0).split(' ').value(1));
        QByteArray authorization;
        for (const QByteArray &line : lines) {
            if (line.toLower().startsWith("authorization:"))
                authorization = line.mid(14).trimmed();
        }
        paths.append(path);
        authorizations.append(authorization);
        answer(socket, path);
    }

    static QByteArray head(int status, const QByteArray &type, qint64 length)
    {
        QByteArray text = "HTTP/1.1 " + QByteArray::number(status) + (status == 200 ? " OK" : " Error")
                          + "\r\nContent-Type: " + type + "\r\nConnection: close\r\n";
        if (length >= 0)
            text += "Content-Length: " + QByteArray::number(length) + "\r\n";
        return text + "\r\n";
    }

    void answer(QTcpSocket *socket, const QString &path)
    {
        const QString prefix = QStringLiteral("/api/v1/tutorials");
        if (path == prefix) {
            const QByteArray body = QJsonDocument(QJsonObject { { QStringLiteral("data"), manifest } }).toJson();
            socket->write(head(manifestStatus, "application/json", body.size()) + body);
            socket->disconnectFromHost();
            return;
        }
        const QString type = path.mid(prefix.size() + 1).section(QLatin1Char('/'), 0, 0);
        const Body body = bodies.value(type, Body::Complete);
        const QByteArray bytes = files.value(type);
        const QByteArray first = bytes.left(bytes.size() / 2);
        const QByteArray rest = bytes.mid(bytes.size() / 2);
        if (!files.contains(type) || body == Body::Missing || !path.endsWith(QLatin1String("/file"))) {
            const QByteArray message = R"({"message":"Tutorial tidak ditemukan."})";
            socket->write(head(404, "application/json", message.size()) + message);
            socket->disconnectFromHost();
            return;
        }
        switch (body) {
        case Body::Complete:
            socket->write(head(200, "application/octet-stream", bytes.size()) + first);
            socket->flush();
            socket->write(rest);
            socket->disconnectFromHost();
            break;
        case Body::CutHalfWay:
            socket->write(head(200, "application/octet-stream", bytes.size()) + first);
            socket->disconnectFromHost();
            break;
        case Body::NoLength:
            socket->write(head(200, "application/octet-stream", -1) + first);
            socket->flush();
            socket->write(rest);
            socket->disconnectFromHost();
            break;
        case Body::Held:
            socket->write(head(200, "application/octet-stream", bytes.size()) + first);
            socket->flush();
            m_held.append({ QPointer<QTcpSocket>(socket), rest });
            break;
        case Body::Missing:
            break;
        }
    }

    QTcpServer m_server;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    QList<std::pair<QPointer<QTcpSocket>, QByteArray>> m_held;
};
