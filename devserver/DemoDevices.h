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
        QString status; // "active", "logged_out" or "uninstalled"
        QDateTime firstSeenAt;
        QDateTime lastSeenAt;
        QDateTime loggedOutAt;
        int sessionCount = 0;
        QString platform = QStringLiteral("desktop");
        QString model;     // empty: not reported
        QString osVersion; // empty: not reported
        bool pushEnabled = false;
        QDateTime uninstalledAt;

        QJsonObject toJson() const;
    };

    struct Session
    {
        int userId = 0;
        QString installId;
        QString appVersion;
        QDateTime startedAt;
        QDateTime lastSeenAt;
        QString platform = QStringLiteral("desktop");
        QString model;

        QJsonObject toJson() const;
    };

    /// A user's devices seen within this many days count as active.
    static constexpr int activeDays = 7;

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

    /// Adds a device or a session as they are (demo history).
    void addDevice(const Device &device) { m_devices.append(device); }
    void addSession(const Session &session) { m_sessions.append(session); }
    /// Forgets everything of one user (the account was deleted).
    void removeUser(int userId);

    /// The user's overall status: "active" (a connected device seen within
    /// 7 days), "inactive" (connected, but not seen since), "uninstalled"
    /// (no connected device, at least one gone), "logged_out" (every device
    /// logged out) or "unknown" (no device at all).
    QString statusOf(int userId, const QDateTime &now = QDateTime::currentDateTimeUtc()) const;
    /// The user's device summary for the admins' user list: status,
    /// platforms, the device seen last with its model, platform and version.
    QJsonObject summaryJson(int userId, const QDateTime &now = QDateTime::currentDateTimeUtc()) const;
    /// The devices-and-sessions reply of one user.
    QJsonObject activityJson(int userId, const QDateTime &now = QDateTime::currentDateTimeUtc()) const;

    /// 32 lower-case hexadecimal characters, as the app makes them.
    static bool isValidInstallId(const QString &installId);

private:
    /// The device seen last; null when the user has none.
    const Device *latestOf(int userId) const;
    Device *find(int userId, const QString &installId);

    QList<Device> m_devices;
    QList<Session> m_sessions;
};
