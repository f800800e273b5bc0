#include "AppSessionActions.h"

#include "SnackBarHost.h"
#include "core/config/AppEnv.h"
#include "core/platform/PlatformChannel.h"
#include "core/services/AppNavigator.h"
#include "core/services/NotificationService.h"
#include "core/services/SessionManager.h"
#include "features/auth/data/AuthTokenStorage.h"
#include "features/auth/presentation/providers/AuthNotifier.h"
#include "features/group/data/GroupRealtimeService.h"

#include <QDebug>
#include <QPointer>
#include <QVariantMap>

AppSessionActions::AppSessionActions(QObject* parent)
    : QObject(parent)
{
}

QString AppSessionActions::privacyPolicyUrl()
{
    QString base = AppEnv::webBaseUrl();
    // A configured address may end in "/"; the page is still "<site>/privacy".
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base + QStringLiteral("/privacy");
}

void AppSessionActions::setSigningOut(bool signingOut)
{
    if (m_signingOut == signingOut)
        return;
    m_signingOut = signingOut;
    Q_EMIT signingOutChanged();
}

void AppSessionActions::performLogout()
{
    logout();
}

void AppSessionActions::openPrivacyPolicy()
{
    launchPrivacyPolicy();
}

QCoro::Task<> AppSessionActions::logout()
{
    // Tested and set before the first await: the event loop runs one caller at a time.
    if (m_signingOut)
        co_return;
    setSigningOut(true);
    // Whatever happens below, the next sign-out is possible again afterwards.
    struct Release
    {
        QPointer<AppSessionActions> actions;
        ~Release()
        {
            if (actions)
                actions->setSigningOut(false);
        }
    } release { this };

    auto ending = endDeviceSession();
    const bool cleared = co_await ending;

    if (AppScope* current = AppScope::current()) {
        SnackBarHost* snackBars = current->get<SnackBarHost>();
        if (snackBars->hasCurrentState()) {
            SnackBarHost::Message notice;
            notice.text = QString::fromUtf8(cleared ? loggedOutNotice : sessionKeptNotice);
            notice.durationMs = cleared ? 4000 : 10000;
            snackBars->show(notice);
        }
        AppNavigator* navigator = current->get<AppNavigator>();
        if (navigator->hasCurrentState())
            navigator->replaceAll(SessionManager::loginPageUrl());
    }
}

QCoro::Task<bool> AppSessionActions::endDeviceSession()
{
    AppScope* scope = AppScope::current();
    QPointer<AuthTokenStorage> storage(scope ? scope->get<AuthTokenStorage>() : nullptr);

    // The server's half is best effort: without a network the local session
    // still ends.
    try {
        NotificationService* notifications = NotificationService::instance();
        if (notifications && storage) {
            auto unregistering = notifications->unregisterToken(storage);
            co_await unregistering;
        }
    } catch (const std::exception& error) {
        qDebug().noquote() << "[Auth] server sign-out failed:" << error.what();
    } catch (...) {
        qDebug().noquote() << "[Auth] server sign-out failed";
    }

    // The storage holds nothing itself; a fresh one serves when the app-wide
    // instance went away meanwhile.
    AuthTokenStorage fallback;
    QCoro::Task<bool> clearing = (storage ? storage.data() : &fallback)->clearToken();
    const bool cleared = co_await clearing;
    if (!cleared)
        qDebug().noquote() << "[Auth] sign-out: the session could not be removed from the secure storage";

    // The session ends in this run either way.
    if (AppScope* current = AppScope::current()) {
        // The next user to sign in must never be shown this one.
        current->get<AuthNotifier>()->clear();
        // Nothing the previous user subscribed may stay live or be authorised again.
        GroupRealtimeService::endSession();
    }
    co_return cleared;
}

QCoro::Task<bool> AppSessionActions::launchPrivacyPolicy()
{
    const QVariantMap arguments { { QStringLiteral("url"), privacyPolicyUrl() } };
    const PlatformChannel launcher(QString::fromLatin1(urlLauncherChannel));
    const QString method = QStringLiteral("launch");
    auto launching = launcher.invoke(method, arguments);
    const ChannelReply reply = co_await launching;
    const bool opened = reply.ok() && reply.value.toBool();
    co_return opened;
}
