/*
 * Keeps users' app installs and their sessions in two flat lists, joined by user id and install
 * id. heartbeat() creates and refreshes entries, logout() only marks the device, and the next
 * heartbeat reads that mark to begin a new session. The JSON methods combine the lists with
 * statusOf(), which boils a user's devices down to one word, and latestOf(), which picks the
 * device whose details are shown. Callers pass in the current time.
 */
#include "DemoDevices.h"

#include <QJsonArray>
#include <QRegularExpression>

#include <algorithm>

namespace {

// An unset time goes out as null; others are turned to UTC first, so the text does not depend on
// the zone they were stored in.
QJsonValue timeText(const QDateTime &time)
{
    return time.isValid() ? QJsonValue(time.toUTC().toString(Qt::ISODate)) : QJsonValue(QJsonValue::Null);
}

QJsonValue textOrNull(const QString &text)
{
    return text.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(text);
}

} // namespace

QJsonObject DemoDevices::Device::toJson() const
{
    return {
        { QLatin1String("install_id"), installId },
        { QLatin1String("status"), status },
        { QLatin1String("platform"), platform },
        { QLatin1String("model"), textOrNull(model) },
        { QLatin1String("os_version"), textOrNull(osVersion) },
        { QLatin1String("uninstalled_at"), timeText(uninstalledAt) },
        { QLatin1String("app_version"), appVersion },
        { QLatin1String("app_build"), appBuild },
        { QLatin1String("first_seen_at"), timeText(firstSeenAt) },
        { QLatin1String("last_seen_at"), timeText(lastSeenAt) },
        { QLatin1String("logged_out_at"), timeText(loggedOutAt) },
        { QLatin1String("session_count"), sessionCount },
        { QLatin1String("push_enabled"), pushEnabled },
    };
}

QJsonObject DemoDevices::Session::toJson() const
{
    return {
        { QLatin1String("started_at"), timeText(startedAt) },
        { QLatin1String("last_seen_at"), timeText(lastSeenAt) },
        { QLatin1String("duration_minutes"), startedAt.secsTo(lastSeenAt) / 60 },
        { QLatin1String("platform"), platform },
        { QLatin1String("model"), textOrNull(model) },
        { QLatin1String("app_version"), textOrNull(appVersion) },
    };
}

// Upper-case digits and dashes are refused. heartbeat() and logout() do not call this check and
// compare the id exactly as given.
bool DemoDevices::isValidInstallId(const QString &installId)
{
    static const QRegularExpression pattern(QStringLiteral("^[0-9a-f]{32}$"));
    return pattern.match(installId).hasMatch();
}

// The same install id under another user is a separate device. The pointer holds until m_devices
// grows or shrinks.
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

    // Runs on without stopping at the first match, so the session added last wins. After a logout
    // and a quick return, two sessions can lie within the gap, and the older one must not be
    // extended.
    Session *session = nullptr;
    for (Session &candidate : m_sessions) {
        if (candidate.userId == userId && candidate.installId == installId
            && candidate.lastSeenAt.secsTo(now) <= sessionGapSeconds) {
            session = &candidate;
        }
    }
    // The old status has to be read here, before it is set to "active" below; otherwise a return
    // soon after a logout would continue the old session. Appending to m_sessions leaves `device`
    // valid, as it points into the other list.
    if (!session || device->status == QLatin1String("logged_out")) {
        m_sessions.append(Session { userId, installId, appVersion, now, now });
        ++device->sessionCount;
    } else {
        session->lastSeenAt = now;
        // A session carries the version last reported, so an update in the middle of it shows the
        // newer one.
        session->appVersion = appVersion;
    }

    device->appVersion = appVersion;
    device->appBuild = appBuild;
    device->status = QStringLiteral("active");
    device->lastSeenAt = now;
    device->loggedOutAt = QDateTime();
    return *device;
}

// Leaves the sessions and the last-seen time as they are. A device that was never recorded gives
// nullopt and is not created.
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

// heartbeat() appends sessions as they begin, so walking backwards puts the latest begun first.
QList<DemoDevices::Session> DemoDevices::sessionsOf(int userId) const
{
    QList<Session> sessions;
    for (auto it = m_sessions.crbegin(); it != m_sessions.crend(); ++it) {
        if (it->userId == userId)
            sessions.append(*it);
    }
    return sessions;
}

// Both lists have to be cleared, or sessionsOf() would still return sessions of a user without
// devices.
void DemoDevices::removeUser(int userId)
{
    m_devices.removeIf([userId](const Device &device) { return device.userId == userId; });
    m_sessions.removeIf([userId](const Session &session) { return session.userId == userId; });
}

const DemoDevices::Device *DemoDevices::latestOf(int userId) const
{
    const Device *latest = nullptr;
    for (const Device &device : m_devices) {
        // On equal times the device earlier in the list stays, as only a strictly later one
        // replaces it.
        if (device.userId == userId && (!latest || device.lastSeenAt > latest->lastSeenAt))
            latest = &device;
    }
    return latest;
}

// The best state among the devices wins: one active device seen within `activeDays` is enough for
// "active", even beside logged-out ones. An active device seen longer ago gives "inactive". With
// none active, a single uninstalled device outweighs any logged-out ones.
QString DemoDevices::statusOf(int userId, const QDateTime &now) const
{
    bool any = false;
    bool connected = false;
    bool recent = false;
    bool uninstalled = false;
    for (const Device &device : m_devices) {
        if (device.userId != userId)
            continue;
        any = true;
        if (device.status == QLatin1String("active")) {
            connected = true;
            if (device.lastSeenAt.secsTo(now) <= qint64(activeDays) * 24 * 3600)
                recent = true;
        } else if (device.status == QLatin1String("uninstalled")) {
            uninstalled = true;
        }
    }
    if (!any)
        return QStringLiteral("unknown");
    if (recent)
        return QStringLiteral("active");
    if (connected)
        return QStringLiteral("inactive");
    return uninstalled ? QStringLiteral("uninstalled") : QStringLiteral("logged_out");
}

QJsonObject DemoDevices::summaryJson(int userId, const QDateTime &now) const
{
    QJsonArray platforms;
    for (const Device &device : m_devices) {
        // Two devices on one platform list it once, in the order of the device list.
        if (device.userId == userId && !platforms.contains(device.platform))
            platforms.append(device.platform);
    }
    QJsonObject summary { { QLatin1String("device_status"), statusOf(userId, now) },
                          { QLatin1String("platforms"), platforms } };
    // Without a device these keys are left out altogether, whereas an empty model or version on an
    // existing device is sent as null.
    if (const Device *latest = latestOf(userId)) {
        summary.insert(QLatin1String("last_seen_at"), timeText(latest->lastSeenAt));
        summary.insert(QLatin1String("device_model"), textOrNull(latest->model));
        summary.insert(QLatin1String("device_platform"), latest->platform);
        summary.insert(QLatin1String("app_version"), textOrNull(latest->appVersion));
    }
    return summary;
}

QJsonObject DemoDevices::activityJson(int userId, const QDateTime &now) const
{
    QJsonArray devices;
    for (const Device &device : devicesOf(userId))
        devices.append(device.toJson());
    QJsonArray sessions;
    for (const Session &session : sessionsOf(userId))
        sessions.append(session.toJson());
    QJsonObject activity { { QLatin1String("device_status"), statusOf(userId, now) },
                           { QLatin1String("devices"), devices },
                           { QLatin1String("sessions"), sessions } };
    // The device chosen here is the one seen last, which need not be the first in "devices", since
    // that list keeps its stored order.
    if (const Device *latest = latestOf(userId)) {
        activity.insert(QLatin1String("device_model"), textOrNull(latest->model));
        activity.insert(QLatin1String("device_platform"), latest->platform);
        activity.insert(QLatin1String("last_seen_at"), timeText(latest->lastSeenAt));
    }
    return activity;
}
