/*
 * Ends a rejected session once, however many requests report it. handleUnauthorized() compares the
 * token a request was sent with to the stored one and goes on to handleSessionExpired() unless
 * another session has been stored since. That method works in a fixed order: server-side sign-out,
 * clearing of the stored token, reset of the user and realtime state, then the login page and the
 * notice. m_busy stays true throughout and during the hold-off, which turns further callers away.
 */
#include "SessionManager.h"

#include "core/services/AppNavigator.h"
#include "core/services/NotificationService.h"
#include "core/widgets/SnackBarHost.h"
#include "features/auth/data/AuthTokenStorage.h"
#include "features/auth/presentation/providers/AuthNotifier.h"
#include "features/group/data/GroupRealtimeService.h"

#include <QCoroTimer>
#include <QLoggingCategory>
#include <QPointer>

#include <exception>
#include <stdexcept>

Q_LOGGING_CATEGORY(lcSession, "orvelia.auth.session")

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

    // A failure is kept here and rethrown at the very end, because the hold-off and setBusy(false)
    // must run in every case. If m_busy stayed true, no later expiry would be handled. The wait
    // also cannot move into the catch block, where co_await is not allowed.
    std::exception_ptr failure;
    try {
        AppScope *scope = AppScope::current();
        if (!scope)
            throw std::runtime_error("no app scope");
        QPointer<AuthTokenStorage> storage(scope->get<AuthTokenStorage>());

        // Server-side sign-out is best effort: without a network the local
        // session still ends.
        try {
            // Must precede clearToken(): the server calls read the token from the storage and
            // would find nothing afterwards.
            if (NotificationService *notifications = NotificationService::instance()) {
                auto unregistering = notifications->unregisterToken(storage);
                co_await unregistering;
            }
        } catch (...) {
        }

        // The storage holds nothing itself; a fresh one serves when the
        // app-wide instance went away meanwhile.
        AuthTokenStorage fallback;
        QCoro::Task<bool> clearing = (storage ? storage.data() : &fallback)->clearToken();
        const bool cleared = co_await clearing;
        if (!cleared)
            qCDebug(lcSession).noquote() << "[Auth] session expiry: the session stays in the secure storage";

        // The scope is asked for again instead of reusing the earlier pointer, since it may have
        // ended during the awaits.
        if (AppScope *current = AppScope::current()) {
            // The next user to sign in must never be shown this one.
            current->get<AuthNotifier>()->clear();
            // Nothing the previous user subscribed may stay live or be authorised again.
            GroupRealtimeService::endSession();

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

    // Requests already under way at the sign-out may still be rejected. A call 500 ms after the
    // steps above finds m_busy set and returns; one after 900 ms can start a new sign-out.
    auto holdingOff = QCoro::sleepFor(std::chrono::milliseconds(holdOffMs));
    co_await holdingOff;
    if (self)
        self->setBusy(false);
    if (failure)
        std::rethrow_exception(failure);
}

QString SessionManager::bearerTokenOf(const QByteArray &authorization)
{
    const QByteArray value = authorization.trimmed();
    static const QByteArray scheme = QByteArrayLiteral("bearer ");
    // "Bearer abc" has 10 characters, more than the scheme's 7, and its first 7 match in lower
    // case, which leaves "abc". A bare "Bearer " is trimmed to 6 characters and gives an empty
    // result.
    if (value.size() <= scheme.size() || value.left(scheme.size()).toLower() != scheme)
        return QString();
    return QString::fromUtf8(value.mid(scheme.size()).trimmed());
}

QCoro::Task<bool> SessionManager::handleUnauthorized(QString sentToken)
{
    QPointer<SessionManager> self(this);
    AuthTokenStorage storage;
    QCoro::Task<std::optional<QString>> reading = storage.getToken();
    const std::optional<QString> current = co_await reading;
    if (!self)
        co_return false;
    // Sent with "A" while "B" is stored: ignored. Sent with "A" while "A" or nothing is stored:
    // the session ends. An empty sentToken is also ignored when a session is stored.
    if (current && !current->isEmpty() && *current != sentToken) {
        qCDebug(lcSession).noquote() << "[Auth] 401 for a request of an earlier session ignored";
        co_return false;
    }
    QCoro::Task<> ending = self->handleSessionExpired();
    co_await ending;
    // Also true when handleSessionExpired() returned at once because a sign-out was already
    // running.
    co_return true;
}
