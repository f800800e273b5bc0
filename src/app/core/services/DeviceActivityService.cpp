/*
 * Reports this installation to the server through two coroutines that first read the stored token
 * and stop quietly when there is none. A heartbeat posts the record that deviceInfo() builds once
 * and then keeps, while a logout posts just the install id. Both work on m_lastHeartbeat: a
 * successful heartbeat sets it, a successful logout clears it, and the throttle reads it. A failed
 * request is logged and leaves that time as it was, so it does not hold back the next attempt.
 */
#include "DeviceActivityService.h"

#include "core/network/StrictHttpClient.h"
#include "core/services/AppVersionService.h"
#include "core/utils/Clock.h"
#include "features/auth/data/AuthTokenStorage.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QRandomGenerator>
#include <QSettings>

#include <stdexcept>

Q_LOGGING_CATEGORY(lcDevice, "orvelia.device")

namespace {

void logDevice(const QString &line)
{
    qCDebug(lcDevice).noquote() << line;
}

QString newInstallId()
{
    // Sixteen bytes from the system's generator become 32 characters, because toHex() writes two
    // digits per byte and keeps leading zeros (0x0a gives "0a"). The array may start uninitialised
    // since generate() fills all of it.
    QByteArray bytes(16, Qt::Uninitialized);
    QRandomGenerator::system()->generate(bytes.begin(), bytes.end());
    return QString::fromLatin1(bytes.toHex());
}

QString readOrCreateInstallId()
{
    QSettings settings;
    const QString stored = settings.value(QLatin1String(DeviceActivityService::installIdKey)).toString();
    // Tested before the value is judged: an unreadable store also yields an empty string, and
    // making a new id then would turn a known installation into a new device.
    if (settings.status() != QSettings::NoError)
        throw std::runtime_error("the preferences cannot be read");
    if (!stored.isEmpty())
        return stored;
    const QString created = newInstallId();
    settings.setValue(QLatin1String(DeviceActivityService::installIdKey), created);
    // Forces the write now, so that a failure shows in status() before the id is handed out. An id
    // that was never stored would be replaced by another one at the next start.
    settings.sync();
    if (settings.status() != QSettings::NoError)
        throw std::runtime_error("the preferences cannot be written");
    return created;
}

QCoro::Task<std::optional<QString>> storedToken()
{
    // The storage holds nothing: a local one reads the same entries.
    AuthTokenStorage storage;
    auto reading = storage.getToken();
    std::optional<QString> token = co_await reading;
    // An empty token counts as none, so the callers need to test only the optional.
    if (token && token->isEmpty())
        token.reset();
    co_return token;
}

} // namespace

DeviceActivityService::DeviceActivityService(QObject *parent)
    : QObject(parent)
{
}

DeviceActivityService *DeviceActivityService::instance()
{
    AppScope *scope = AppScope::current();
    return scope ? scope->get<DeviceActivityService>() : nullptr;
}

QCoro::Task<QString> DeviceActivityService::installId()
{
    co_return readOrCreateInstallId();
}

QCoro::Task<JsonBody> DeviceActivityService::deviceInfo()
{
    if (m_deviceInfo) {
        // A copy of its own: GCC 12 moves the value of "co_return *m_deviceInfo"
        // out of the member, and every later heartbeat then sent "{}".
        JsonBody cached = *m_deviceInfo;
        co_return cached;
    }
    // This object may be destroyed during the await below. The record lives in the coroutine's
    // frame and is returned regardless; only keeping it in m_deviceInfo depends on the guard.
    QPointer<DeviceActivityService> self(this);

    // Keys in the service's order: "install_id", "app_version", "app_build".
    JsonBody record = JsonBody::object();
    try {
        auto reading = AppVersionService::packageInfo();
        const PackageInfo info = co_await reading;
        const QString id = readOrCreateInstallId();
        record.set(QString::fromLatin1("install_id"), id);
        record.set(QString::fromLatin1("app_version"), info.version);
        record.set(QString::fromLatin1("app_build"), info.buildNumber);
    } catch (const std::exception &error) {
        logDevice(QString::fromLatin1("[Device] info gagal: ") + QString::fromUtf8(error.what()));
        // Whatever can still be told; the server keys devices by the id,
        // so a record without one is refused rather than misfiled.
        record = JsonBody::object();
        // The id may be the very thing that failed above, so the second attempt has its own catch.
        // Version and build come from values fixed at build time and are set in either case.
        try {
            record.set(QString::fromLatin1("install_id"), readOrCreateInstallId());
        } catch (const std::exception &) {
        }
        record.set(QString::fromLatin1("app_version"), QString::fromLatin1(ORVELIA_VERSION));
        record.set(QString::fromLatin1("app_build"), QString::number(ORVELIA_BUILD_NUMBER));
    }
    if (self)
        self->m_deviceInfo = record;
    co_return record;
}

QCoro::Task<> DeviceActivityService::heartbeat(bool force)
{
    const QDateTime now = Clock::now();
    // With a last success at 12:00:00, a call at 12:04:59 sees 299 seconds and returns, while one
    // at 12:05:00 sees 300 and goes on. Before the first success there is no time to compare, so
    // the call passes.
    if (!force && m_lastHeartbeat && m_lastHeartbeat->secsTo(now) < throttleSeconds)
        co_return;
    QPointer<DeviceActivityService> self(this);

    auto reading = storedToken();
    const std::optional<QString> token = co_await reading;
    if (!token || !self)
        co_return;
    QCoro::Task<JsonBody> info = self->deviceInfo();
    const JsonBody record = co_await info;

    try {
        const StrictHttpClient client = StrictHttpClient::forDeviceActivity(*token);
        const QString path = QString::fromLatin1("/devices/heartbeat");
        QCoro::Task<HttpResult> sending = client.post(path, record);
        const HttpResult result = co_await sending;
        // A failure can arrive as an error result or as an exception. Both are logged and both
        // leave before m_lastHeartbeat is set, so only a success starts the throttle.
        if (result.isError()) {
            logDevice(QString::fromLatin1("[Device] heartbeat gagal: ") + result.error().toString());
            co_return;
        }
    } catch (const std::exception &error) {
        logDevice(QString::fromLatin1("[Device] heartbeat gagal: ") + QString::fromUtf8(error.what()));
        co_return;
    }
    // The time the heartbeat started, not when its answer came.
    if (self)
        self->m_lastHeartbeat = now;
}

QCoro::Task<> DeviceActivityService::logout()
{
    QPointer<DeviceActivityService> self(this);
    auto reading = storedToken();
    const std::optional<QString> token = co_await reading;
    if (!token)
        co_return;

    try {
        // Inside the try because a failing preference store throws: that costs this report but
        // must not break the sign-out waiting for it.
        const QString id = readOrCreateInstallId();
        const StrictHttpClient client = StrictHttpClient::forDeviceActivity(*token);
        const JsonBody body { { QString::fromLatin1("install_id"), id } };
        const QString path = QString::fromLatin1("/devices/logout");
        QCoro::Task<HttpResult> sending = client.post(path, body);
        const HttpResult result = co_await sending;
        if (result.isError()) {
            logDevice(QString::fromLatin1("[Device] logout gagal: ") + result.error().toString());
            co_return;
        }
    } catch (const std::exception &error) {
        logDevice(QString::fromLatin1("[Device] logout gagal: ") + QString::fromUtf8(error.what()));
        co_return;
    }
    // A heartbeat at 12:00 followed by a logout at 12:01 would otherwise keep a sign-in at 12:02
    // unreported until 12:05.
    if (self)
        self->m_lastHeartbeat.reset();
}
