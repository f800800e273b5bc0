#pragma once

#include "core/utils/AppScope.h"

#include <QCoroTask>
#include <QObject>

class AuthTokenStorage;

/// Entry point of push notifications and of the server-side half of every
/// sign-out. Push notifications do not exist on this platform: `init` and
/// `registerToken` complete at once and do nothing. `unregisterToken` logs
/// the device out and revokes the session token on the server; it never
/// clears the stored session itself, and never fails for server or transport
/// errors (they go to the debug console).
///
/// The app-wide instance is `NotificationService::instance()`.
class NotificationService : public QObject
{
    Q_OBJECT
public:
    explicit NotificationService(QObject *parent = nullptr);

    static NotificationService *instance();

    QCoro::Task<> init();
    QCoro::Task<> registerToken(AuthTokenStorage *storage);
    /// Awaited by every sign-out before it clears the stored session.
    QCoro::Task<> unregisterToken(AuthTokenStorage *storage);
};
