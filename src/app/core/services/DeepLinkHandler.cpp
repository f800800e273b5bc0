/*
 * Receives links from the platform channel, both the one asked for at start and those that arrive
 * later, and turns the ones with the `ovl` scheme into page pushes. They share one coroutine that
 * drops repeats, chooses by host, waits the action delay and only then looks up the navigator. A
 * join link opens the detail page when a token is stored; otherwise its code is parked and a
 * notice shown if possible. A register link opens registration with the phone filled in.
 */
#include "DeepLinkHandler.h"

#include "core/platform/PlatformChannel.h"
#include "core/services/AppNavigator.h"
#include "core/utils/AppScope.h"
#include "core/utils/Clock.h"
#include "core/widgets/SnackBarHost.h"
#include "features/auth/data/AuthTokenStorage.h"
#include "features/auth/presentation/screens/AuthPages.h"
#include "features/group/data/JoinCodeApi.h"
#include "features/group/data/PendingJoinCode.h"

#include <QCoroTimer>
#include <QLoggingCategory>
#include <QPointer>
#include <QUrlQuery>
#include <QVariantMap>

Q_LOGGING_CATEGORY(lcDeepLinks, "orvelia.deeplinks")

namespace {

// Looked up anew for each use, since the stack can come or go during a wait.
AppNavigator *navigator()
{
    AppScope *scope = AppScope::current();
    AppNavigator *pages = scope ? scope->get<AppNavigator>() : nullptr;
    return pages && pages->hasCurrentState() ? pages : nullptr;
}

QCoro::Task<> wait(int milliseconds)
{
    if (milliseconds > 0) {
        auto sleeping = QCoro::sleepFor(std::chrono::milliseconds(milliseconds));
        co_await sleeping;
    }
}

} // namespace

DeepLinkHandler::DeepLinkHandler(QObject *parent)
    : QObject(parent)
{
}

bool DeepLinkHandler::initDeepLinks()
{
    if (m_initialised)
        return false;
    m_initialised = true;
    const PlatformChannel links{QLatin1String(channelName)};
    links.listen(this, [this](const QVariant &event) {
        const QString link = event.toMap().value(QStringLiteral("link")).toString();
        if (!link.isEmpty())
            handleDeepLink(QUrl(link));
    });

    QPointer<DeepLinkHandler> self(this);
    // The pointer is a parameter, not a capture: parameters are copied into the coroutine frame,
    // while captures would die with this temporary lambda. The handler may be destroyed before the
    // reply arrives, hence the check of `self`.
    [](QPointer<DeepLinkHandler> self) -> QCoro::Task<> {
        const PlatformChannel channel{QLatin1String(channelName)};
        const QString method = QStringLiteral("getInitialLink");
        auto asking = channel.invoke(method);
        const ChannelReply reply = co_await asking;
        const QString link = reply.ok() ? reply.value.toString() : QString();
        if (self && !link.isEmpty())
            self->handleDeepLink(QUrl(link));
    }(self);
    return true;
}

bool DeepLinkHandler::isRepeat(const QUrl &link)
{
    const QDateTime now = Clock::now();
    // Arrivals older than the window no longer matter.
    for (auto it = m_lastArrival.begin(); it != m_lastArrival.end();) {
        // An arrival exactly one window old is already forgotten. One dated in the future, after
        // the clock was set back, goes too; otherwise its link would count as a repeat until the
        // clock caught up.
        if (it.value().msecsTo(now) >= repeatWindowMs || it.value() > now)
            it = m_lastArrival.erase(it);
        else
            ++it;
    }
    const QString key = link.toString(QUrl::FullyEncoded);
    // With a window of W, arrivals at 0, 0.8 W and 1.6 W give false, true, true: the third is
    // compared with the second.
    const bool repeat = m_lastArrival.contains(key);
    // Measured from the latest arrival: a burst that goes on stays one request.
    m_lastArrival.insert(key, now);
    return repeat;
}

QCoro::Task<> DeepLinkHandler::handleDeepLink(QUrl link)
{
    const QString scheme = link.scheme().toLower();
    const QString host = link.host().toLower();
    // The rest of a link may carry a phone number: only its kind is logged.
    qCDebug(lcDeepLinks).noquote() << "[DeepLink] received" << scheme + QStringLiteral("://") + host;
    if (scheme != QLatin1String("ovl"))
        co_return;
    if (isRepeat(link)) {
        qCDebug(lcDeepLinks).noquote() << "[DeepLink] the same link again, dropped";
        co_return;
    }
    // Read before the first suspension, as the handler may be gone afterwards.
    const int delay = m_actionDelayMs;

    if (host == QLatin1String("join")) {
        // Only the path names the code: the whole link as text would read
        // "ovl://join/A" as the code "OVLJOINA".
        QString path = link.path();
        while (path.startsWith(QLatin1Char('/')))
            path.remove(0, 1);
        const std::optional<QString> parsed = JoinCodeApi::parse(path);
        if (!parsed)
            co_return;
        const QString code = *parsed;
        auto waiting = wait(delay);
        co_await waiting;

        // Read after the delay, so a token stored meanwhile counts.
        const AuthTokenStorage storage;
        auto reading = storage.getToken();
        const std::optional<QString> token = co_await reading;
        if (token && !token->isEmpty()) {
            if (AppNavigator *pages = navigator()) {
                QVariantMap properties;
                properties.insert(QStringLiteral("code"), code);
                pages->push(PendingJoinCode::detailPageUrl(), properties);
            }
            co_return;
        }
        // Parked before the notice, so the code is kept even when no snack bar host can show it.
        PendingJoinCode::setCode(code);
        AppScope *scope = AppScope::current();
        SnackBarHost *snackBars = scope ? scope->get<SnackBarHost>() : nullptr;
        if (snackBars && snackBars->hasCurrentState()) {
            SnackBarHost::Message notice;
            notice.text = QString::fromUtf8(parkedNotice);
            notice.durationMs = parkedNoticeMs;
            snackBars->show(notice);
        }
        co_return;
    }

    if (host == QLatin1String("register")) {
        // Full decoding turns `%2B49` into `+49`; a missing parameter gives an empty text, and the
        // link ends here.
        const QString phone = QUrlQuery(link).queryItemValue(QStringLiteral("phone"), QUrl::FullyDecoded);
        if (phone.isEmpty())
            co_return;
        auto waiting = wait(delay);
        co_await waiting;
        if (AppNavigator *pages = navigator()) {
            QVariantMap properties;
            properties.insert(QStringLiteral("initialPhone"), phone);
            pages->push(AuthPages::registration(), properties);
        }
    }
}
