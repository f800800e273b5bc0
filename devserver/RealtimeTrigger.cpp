/*
 * Turns an event into a signed POST to the realtime server and reports the outcome later. A group
 * event is flattened to JSON text, wrapped in a request body, and posted to an address whose query
 * signs that exact body. The reply is handled from the event loop, which therefore has to run
 * before a failure is logged or a callback is called.
 */
#include "RealtimeTrigger.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMessageAuthenticationCode>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <cstdio>

RealtimeTrigger::RealtimeTrigger(QObject *parent)
    : QObject(parent)
    , m_network(new QNetworkAccessManager(this))
{
}

QString RealtimeTrigger::groupChannel(const QString &groupId)
{
    return QStringLiteral("private-group.") + groupId;
}

void RealtimeTrigger::toGroup(const QString &groupId, const QString &event, const QJsonObject &payload, Done done)
{
    // The payload is encoded twice: {"id":5} travels as "data":"{\"id\":5}", so a receiver has to
    // parse the data field again.
    send(groupChannel(groupId), event, QString::fromUtf8(QJsonDocument(payload).toJson(QJsonDocument::Compact)),
         std::move(done));
}

QUrl RealtimeTrigger::signedUrl(const RealtimeSettings &settings, const QByteArray &method, const QString &path,
                                const QByteArray &body, qint64 timestamp)
{
    // Sorted by name, as the signature requires.
    const QByteArray query = "auth_key=" + settings.key.toUtf8() + "&auth_timestamp=" + QByteArray::number(timestamp)
            + "&auth_version=1.0&body_md5=" + QCryptographicHash::hash(body, QCryptographicHash::Md5).toHex();
    // The signed text is three parts joined by newlines, with the query still lacking
    // auth_signature. The signature is appended afterwards, so the other parameters must reach the
    // address unchanged.
    const QByteArray signature = QMessageAuthenticationCode::hash(method + '\n' + path.toUtf8() + '\n' + query,
                                                                  settings.secret.toUtf8(), QCryptographicHash::Sha256)
                                         .toHex();
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(settings.host);
    url.setPort(settings.port);
    url.setPath(path);
    url.setQuery(QString::fromUtf8(query + "&auth_signature=" + signature));
    return url;
}

void RealtimeTrigger::send(const QString &channel, const QString &event, const QJsonValue &data, Done done)
{
    const QJsonObject request { { QStringLiteral("name"), event },
                                { QStringLiteral("channels"), QJsonArray { channel } },
                                { QStringLiteral("data"), data } };
    // The signature covers the MD5 of these bytes, so the same array is signed and posted.
    const QByteArray body = QJsonDocument(request).toJson(QJsonDocument::Compact);
    const QString path = QStringLiteral("/apps/%1/events").arg(m_settings.appId);
    QNetworkRequest wire(signedUrl(m_settings, "POST", path, body, QDateTime::currentSecsSinceEpoch()));
    wire.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    wire.setTransferTimeout(10000);
    QNetworkReply *reply = m_network->post(wire, body);
    // Passing `this` as context drops the handler if the trigger is destroyed first.
    QObject::connect(reply, &QNetworkReply::finished, this, [reply, event, channel, done = std::move(done)] {
        reply->deleteLater();
        // Without an HTTP response the attribute is empty and the status becomes 0, which then
        // leads the failure text.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const bool ok = reply->error() == QNetworkReply::NoError && status == 200;
        const QString detail = ok ? QString::fromUtf8(reply->readAll())
                                  : QStringLiteral("%1 %2").arg(status).arg(reply->errorString());
        if (!ok) {
            std::printf("[Realtime] %s on %s failed: %s\n", qPrintable(event), qPrintable(channel), qPrintable(detail));
            std::fflush(stdout);
        }
        if (done)
            done(ok, detail);
    });
}
