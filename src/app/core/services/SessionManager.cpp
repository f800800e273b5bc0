#include "SessionManager.h"

#include "core/services/AppNavigator.h"
#include "core/services/NotificationService.h"
#include "core/widgets/SnackBarHost.h"
#include "features/auth/data/AuthTokenStorage.h"
#include "features/auth/presentation/providers/AuthNotifier.h"

#include <QCoroTimer>
#include <QPointer>

#include <exception>
#include <stdexcept>

SessionManager::SessionManager(QObject *parent)
    : QObject(parent)
{
}

SessionManager *SessionManager::instance()
{
    AppScope *scope = AppScope::current();
    return scope ? scope->get<SessionManager>() : nullptr;
}

QUrl SessionManager::loginPageUrl()
{
    return AppNavigator::pageUrl(QStringLiteral("features/auth/presentation/screens/LoginScreen.qml"));
}

void SessionManager::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    Q_EMIT busyChanged();
}

QCoro::Task<> SessionManager::handleSessionExpired()
{
    // Tested and set before the first await: the event loop runs one caller at a time.
    if (m_busy)
        co_return;
    setBusy(true);
    QPointer<SessionManager> self(this);

    std::exception_ptr failure;
    try {
        AppScope *scope = AppScope::current();
        if (!scope)
            throw std::runtime_error("no app scope");
        QPointer<AuthTokenStorage> storage(scope->get<AuthTokenStorage>());

        // Server-side sign-out is best effort: without a network the local
        // session still ends.
        try {
            if (NotificationService *notifications = NotificationService::instance()) {
                auto unregistering = notifications->unregisterToken(storage);
                co_await unregistering;
            }
        } catch (...) {
        }

        // The storage holds nothing itself; a fresh one serves when the
        // app-wide instance went away meanwhile.
        AuthTokenStorage fallback;
        auto clearing = (storage ? storage.data() : &fallback)->clearToken();
        co_await clearing;

        if (AppScope *current = AppScope::current()) {
            // The next user to sign in must never be shown this one.
            current->get<AuthNotifier>()->clear();

            AppNavigator *navigator = current->get<AppNavigator>();
            if (navigator->hasCurrentState())
                navigator->replaceAll(loginPageUrl());

            SnackBarHost *snackBars = current->get<SnackBarHost>();
            if (snackBars->hasCurrentState()) {
                snackBars->hideCurrent();
                SnackBarHost::Message notice;
                notice.text = QString::fromUtf8(expiredNotice);
                notice.floating = true;
                notice.backgroundColor = QColor::fromRgba(noticeBackground);
                notice.textColor = QColor(Qt::white);
                notice.bold = true;
                snackBars->show(notice);
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }

    auto holdingOff = QCoro::sleepFor(std::chrono::milliseconds(holdOffMs));
    co_await holdingOff;
    if (self)
        self->setBusy(false);
    if (failure)
        std::rethrow_exception(failure);
}
