#include "DeepLinkHandler.h"

#include "core/platform/PlatformChannel.h"
#include "core/services/AppNavigator.h"
#include "core/utils/AppScope.h"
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

AppNavigator *navigator()
{
    AppScope *scope = AppScope::current();
    AppNavigator *pages = scope ? scope->get<AppNavigator>() : nullptr;
    return pages && pages->hasCurrentState() ? pages : nullptr;
}

QCoro::Task<> wait(int milliseconds)
{
    if (milliseconds > 0)
        co_await QCoro::sleepFor(std::chrono::milliseconds(milliseconds));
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
    [](QPointer<DeepLinkHandler> self) -> QCoro::Task<> {
        const PlatformChannel channel{QLatin1String(channelName)};
        const ChannelReply reply = co_await channel.invoke(QStringLiteral("getInitialLink"));
        const QString link = reply.ok() ? reply.value.toString() : QString();
        if (self && !link.isEmpty())
            self->handleDeepLink(QUrl(link));
    }(self);
    return true;
}

QCoro::Task<> DeepLinkHandler::handleDeepLink(QUrl link)
{
    const QString scheme = link.scheme().toLower();
    const QString host = link.host().toLower();
    // The rest of a link may carry a phone number: only its kind is logged.
    qCDebug(lcDeepLinks).noquote() << "[DeepLink] received" << scheme + QStringLiteral("://") + host;
    if (scheme != QLatin1String("ovl"))
        co_return;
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
        co_await wait(delay);

        const AuthTokenStorage storage;
        const std::optional<QString> token = co_await storage.getToken();
        if (token && !token->isEmpty()) {
            if (AppNavigator *pages = navigator()) {
                QVariantMap properties;
                properties.insert(QStringLiteral("code"), code);
                pages->push(PendingJoinCode::detailPageUrl(), properties);
            }
            co_return;
        }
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
        const QString phone = QUrlQuery(link).queryItemValue(QStringLiteral("phone"), QUrl::FullyDecoded);
        if (phone.isEmpty())
            co_return;
        co_await wait(delay);
        if (AppNavigator *pages = navigator()) {
            QVariantMap properties;
            properties.insert(QStringLiteral("initialPhone"), phone);
            pages->push(AuthPages::registration(), properties);
        }
    }
}
