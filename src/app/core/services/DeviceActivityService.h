#pragma once

#include "core/network/JsonBody.h"

#include "core/utils/AppScope.h"

#include <QCoroTask>
#include <QDateTime>
#include <QJsonObject>
#include <QObject>

#include <optional>

/// Tells the service which installation is in use: a heartbeat with the
/// install id and the app's version while a user is signed in, and a device
/// logout at sign-out. The server builds the device and session history of
/// the device-activity view from these reports.
///
/// The install id lives in the preference "ovl_install_id" and survives
/// sign-outs and restarts. Unforced heartbeats are sent at most once per
/// 5 minutes after a success; nothing is sent without a stored session.
/// Failures only reach the debug console ("[Device] …"); no call fails.
///
/// The app-wide instance is `DeviceActivityService::instance()`.
class DeviceActivityService : public QObject
{
    Q_OBJECT
public:
    static constexpr auto installIdKey = "ovl_install_id";
    static constexpr int throttleSeconds = 300;

    explicit DeviceActivityService(QObject *parent = nullptr);

    static DeviceActivityService *instance();

    /// The install id (32 lower-case hexadecimal characters), made and
    /// stored on first need. Throws when the preference store fails.
    QCoro::Task<QString> installId();

    /// Sends a heartbeat; unless forced, not within 5 minutes of the last
    /// success. Callers start it without waiting.
    QCoro::Task<> heartbeat(bool force = false);

    /// Reports the device logout; a success lets the next heartbeat through
    /// the throttle.
    QCoro::Task<> logout();

    /// When the last heartbeat that succeeded was started; none in a new run.
    std::optional<QDateTime> lastHeartbeat() const { return m_lastHeartbeat; }

private:
    QCoro::Task<JsonBody> deviceInfo();

    std::optional<JsonBody> m_deviceInfo;
    std::optional<QDateTime> m_lastHeartbeat;
};
