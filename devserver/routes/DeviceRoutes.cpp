/*
 * Records which app installations a user has, lists them, and ends sessions. The device handlers
 * share one DemoDevices object inside the server's store and pair the signed-in user's id with the
 * install_id from the body, which is validated before any device is touched. Signing out has two
 * separate calls, one for the installation and one for the session token.
 */
#include "Routes.h"

#include "DemoDevices.h"
#include "DevServer.h"

#include <QJsonArray>


namespace {

ApiReply invalidInstallId()
{
    return ApiReply::error(422, QStringLiteral("Data yang dikirim tidak valid."), QStringLiteral("validation_failed"),
                           { { QLatin1String("install_id"), QJsonArray { QStringLiteral("ID instalasi tidak valid.") } } });
}

} // namespace

// The app's reports about its installation, and the revocation of a session
// token at sign-out.
void registerDeviceRoutes(DevServer &server)
{
    DemoStore &store = server.store();
    DemoDevices *devices = &store.devices();

    server.route("POST", QStringLiteral("/devices/heartbeat"), [devices](ApiRequest &request) {
        const QJsonObject input = request.json();
        const QString installId = input.value(QLatin1String("install_id")).toString();
        if (!DemoDevices::isValidInstallId(installId))
            return invalidInstallId();
        // The build goes through QVariant because a client may send it as number or text: 42 and
        // "42" both become "42", while toString() on the JSON number itself would give an empty
        // text.
        const DemoDevices::Device device
            = devices->heartbeat(request.user->id, installId, input.value(QLatin1String("app_version")).toString(),
                                 input.value(QLatin1String("app_build")).toVariant().toString());
        return ApiReply::ok(device.toJson(), QStringLiteral("Heartbeat diterima."));
    });

    server.route("POST", QStringLiteral("/devices/logout"), [devices](ApiRequest &request) {
        const QString installId = request.json().value(QLatin1String("install_id")).toString();
        if (!DemoDevices::isValidInstallId(installId))
            return invalidInstallId();
        // Answered alike whether the device was seen or not: logging out twice is no error.
        const std::optional<DemoDevices::Device> device = devices->logout(request.user->id, installId);
        // Data is the device as JSON, or null when logout() found none; the status is a success
        // either way, so clients must accept null here.
        return ApiReply::ok(device ? QJsonValue(device->toJson()) : QJsonValue(QJsonValue::Null),
                            QStringLiteral("Perangkat telah keluar."));
    });

    // The signed-in user's own devices and sessions.
    server.route("GET", QStringLiteral("/user/devices"), [devices](ApiRequest &request) {
        return ApiReply::ok(devices->activityJson(request.user->id), QStringLiteral("Aktivitas perangkat"));
    });

    server.route("POST", QStringLiteral("/auth/logout"), [&store](ApiRequest &request) {
        // Works on the token this request came with and reads no install_id, so a client that
        // wants the installation signed out as well must also call /devices/logout.
        store.endSession(request.token);
        return ApiReply::ok(QJsonValue(QJsonValue::Null), QStringLiteral("Logout berhasil."));
    });
}
