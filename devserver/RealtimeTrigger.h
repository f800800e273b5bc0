#pragma once

#include "RealtimeSettings.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

class QNetworkAccessManager;

/// Pushes events to the app through the realtime server's HTTP API, as the
/// real service does after a change: each request is signed with the
/// application secret (key, timestamp, version and the body's MD5 in the
/// query, and the HMAC-SHA256 signature over method, path and query).
///
/// Routes that create a chat line or change reactions call `toGroup`.
/// Sending does not block the route: a failure goes to the log, and the
/// outcome to `done` when given.
class RealtimeTrigger : public QObject
{
    Q_OBJECT
public:
    using Done = std::function<void(bool ok, const QString &detail)>;

    explicit RealtimeTrigger(QObject *parent = nullptr);

    void setSettings(const RealtimeSettings &settings) { m_settings = settings; }
    const RealtimeSettings &settings() const { return m_settings; }

    /// The group's private channel: "private-group." + id.
    static QString groupChannel(const QString &groupId);

    /// Sends `payload` as the event's data, written as JSON text the way the
    /// service's broadcaster writes it.
    void toGroup(const QString &groupId, const QString &event, const QJsonObject &payload, Done done = {});
    /// Sends `data` as the request's "data" field exactly as given.
    void send(const QString &channel, const QString &event, const QJsonValue &data, Done done = {});

    /// The signed address of one API request.
    static QUrl signedUrl(const RealtimeSettings &settings, const QByteArray &method, const QString &path,
                          const QByteArray &body, qint64 timestamp);

private:
    RealtimeSettings m_settings;
    QNetworkAccessManager *m_network;
};
