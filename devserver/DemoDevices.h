#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

/// The installations the stand-in service has heard from, kept in memory
/// from the app's heartbeats and device logouts: one device per user and
/// install id, and app sessions that end after 30 minutes without a
/// heartbeat.
class DemoDevices
{
public:
    static constexpr qint64 sessionGapSeconds = 30 * 60;

    struct Device
    {
        int userId = 0;
        QString installId;
        QString appVersion;
        QString appBuild;
        QString status; // "active" or "logged_out"
        QDateTime firstSeenAt;
        QDateTime lastSeenAt;
        QDateTime loggedOutAt;
        int sessionCount = 0;

        QJsonObject toJson() const;
    };

    struct Session
    {
        int userId = 0;
        QString installId;
        QString appVersion;
        QDateTime startedAt;
        QDateTime lastSeenAt;

        QJsonObject toJson() const;
    };

    /// Records a heartbeat; starts a session when the device's last one
    /// lies more than 30 minutes back.
    Device heartbeat(int userId, const QString &installId, const QString &appVersion, const QString &appBuild,
                     const QDateTime &now = QDateTime::currentDateTimeUtc());
    /// Marks the device logged out; nothing when it was never seen.
    std::optional<Device> logout(int userId, const QString &installId,
                                 const QDateTime &now = QDateTime::currentDateTimeUtc());

    QList<Device> devicesOf(int userId) const;
    /// Newest first.
    QList<Session> sessionsOf(int userId) const;

    /// 32 lower-case hexadecimal characters, as the app makes them.
    static bool isValidInstallId(const QString &installId);

private:
    Device *find(int userId, const QString &installId);

    QList<Device> m_devices;
    QList<Session> m_sessions;
};
