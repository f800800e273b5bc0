/*
 * Carries out the server's half of a sign-out: first the device logout through
 * DeviceActivityService, then a post that revokes the session token. Both steps read the token
 * from storage, so a caller must clear it only after unregisterToken() has completed.
 */
#include "NotificationService.h"

#include "core/network/StrictHttpClient.h"
#include "core/services/DeviceActivityService.h"
#include "features/auth/data/AuthTokenStorage.h"

#include <QLoggingCategory>
#include <QPointer>

Q_LOGGING_CATEGORY(lcAuth, "orvelia.auth")

NotificationService::NotificationService(QObject *parent)
    : QObject(parent)
{
}

NotificationService *NotificationService::instance()
{
    AppScope *scope = AppScope::current();
    return scope ? scope->get<NotificationService>() : nullptr;
}

QCoro::Task<> NotificationService::init()
{
    co_return;
}

QCoro::Task<> NotificationService::registerToken(AuthTokenStorage *)
{
    co_return;
}

QCoro::Task<> NotificationService::unregisterToken(AuthTokenStorage *storage)
{
    // The storage may be destroyed while the device logout is awaited. The guard is null then, and
    // the local fallback is read instead.
    QPointer<AuthTokenStorage> guard(storage);
    // Goes before the revocation because the device logout is itself sent with the session token.
    if (DeviceActivityService *devices = DeviceActivityService::instance()) {
        auto loggingOut = devices->logout();
        co_await loggingOut;
    }

    AuthTokenStorage fallback;
    QCoro::Task<std::optional<QString>> reading = (guard ? guard.data() : &fallback)->getToken();
    const std::optional<QString> token = co_await reading;
    if (!token || token->isEmpty())
        co_return;

    try {
        const StrictHttpClient client = StrictHttpClient::forSessionRevocation(*token);
        const QString path = QString::fromLatin1("/auth/logout");
        QCoro::Task<HttpResult> sending = client.post(path);
        const HttpResult result = co_await sending;
        // Only logged, so that the sign-out awaiting this call goes on to clear the local session
        // even when the server refuses.
        if (result.isError())
            qCDebug(lcAuth).noquote() << QString::fromLatin1("[Auth] revoke token failed: ") + result.error().toString();
    } catch (const std::exception &error) {
        qCDebug(lcAuth).noquote() << QString::fromLatin1("[Auth] revoke token failed: ") + QString::fromUtf8(error.what());
    }
}
