#include "DemoDevices.h"

#include <QRegularExpression>

namespace {

QJsonValue timeText(const QDateTime &time)
{
    return time.isValid() ? QJsonValue(time.toUTC().toString(Qt::ISODate)) : QJsonValue(QJsonValue::Null);
}

} // namespace

QJsonObject DemoDevices::Device::toJson() const
{
    return {
        { QLatin1String("install_id"), installId },
        { QLatin1String("status"), status },
        { QLatin1String("platform"), QStringLiteral("desktop") },
        { QLatin1String("app_version"), appVersion },
        { QLatin1String("app_build"), appBuild },
        { QLatin1String("first_seen_at"), timeText(firstSeenAt) },
        { QLatin1String("last_seen_at"), timeText(lastSeenAt) },
        { QLatin1String("logged_out_at"), timeText(loggedOutAt) },
        { QLatin1String("session_count"), sessionCount },
        { QLatin1String("push_enabled"), false },
    };
}

QJsonObject DemoDevices::Session::toJson() const
{
    return {
        { QLatin1String("started_at"), timeText(startedAt) },
        { QLatin1String("last_seen_at"), timeText(lastSeenAt) },
        { QLatin1String("duration_minutes"), startedAt.secsTo(lastSeenAt) / 60 },
        { QLatin1String("platform"), QStringLiteral("desktop") },
        { QLatin1String("app_version"), appVersion },
    };
}

bool DemoDevices::isValidInstallId(const QString &installId)
{
    static const QRegularExpression pattern(QStringLiteral("^[0-9a-f]{32}$"));
    return pattern.match(installId).hasMatch();
}

DemoDevices::Device *DemoDevices::find(int userId, const QString &installId)
{
    for (Device &device : m_devices) {
        if (device.userId == userId && device.installId == installId)
            return &device;
    }
    return nullptr;
}

DemoDevices::Device DemoDevices::heartbeat(int userId, const QString &installId, const QString &appVersion,
                                           const QString &appBuild, const QDateTime &now)
{
    Device *device = find(userId, installId);
    if (!device) {
        m_devices.append(Device { userId, installId, {}, {}, {}, now, {}, {}, 0 });
        device = &m_devices.last();
    }

    Session *session = nullptr;
    for (Session &candidate : m_sessions) {
        if (candidate.userId == userId && candidate.installId == installId
            && candidate.lastSeenAt.secsTo(now) <= sessionGapSeconds) {
            session = &candidate;
        }
    }
    if (!session || device->status == QLatin1String("logged_out")) {
        m_sessions.append(Session { userId, installId, appVersion, now, now });
        ++device->sessionCount;
    } else {
        session->lastSeenAt = now;
        session->appVersion = appVersion;
    }

    device->appVersion = appVersion;
    device->appBuild = appBuild;
    device->status = QStringLiteral("active");
    device->lastSeenAt = now;
    device->loggedOutAt = QDateTime();
    return *device;
}

std::optional<DemoDevices::Device> DemoDevices::logout(int userId, const QString &installId, const QDateTime &now)
{
    Device *device = find(userId, installId);
    if (!device)
        return std::nullopt;
    device->status = QStringLiteral("logged_out");
    device->loggedOutAt = now;
    return *device;
}

QList<DemoDevices::Device> DemoDevices::devicesOf(int userId) const
{
    QList<Device> devices;
    for (const Device &device : m_devices) {
        if (device.userId == userId)
            devices.append(device);
    }
    return devices;
}

QList<DemoDevices::Session> DemoDevices::sessionsOf(int userId) const
{
    QList<Session> sessions;
    for (auto it = m_sessions.crbegin(); it != m_sessions.crend(); ++it) {
        if (it->userId == userId)
            sessions.append(*it);
    }
    return sessions;
}
