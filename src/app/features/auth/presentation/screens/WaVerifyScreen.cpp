/*
 * Opens the pages of the WhatsApp verification and lets the caller wait until they have left.
 * open() chooses the page from the status, and resumeIfAny() first asks the service whether
 * something is left to resume, then goes through open(). Failures while resuming become false, so
 * the caller can start a new verification instead.
 */
#include "WaVerifyScreen.h"

#include "core/services/AppNavigator.h"
#include "core/utils/AppScope.h"
#include "features/auth/data/WaVerifyApi.h"

#include <QVariantMap>

QUrl WaVerifyScreen::pageUrl()
{
    return AppNavigator::pageUrl(QStringLiteral("features/auth/presentation/screens/WaVerifyScreen.qml"));
}

QUrl WaVerifyScreen::createPasswordPageUrl()
{
    return AppNavigator::pageUrl(QStringLiteral("features/auth/presentation/screens/CreatePasswordScreen.qml"));
}

QCoro::Task<> WaVerifyScreen::open(QString phone, WaVerifyInfo info, bool resumed)
{
    AppScope *scope = AppScope::current();
    if (!scope)
        co_return;
    QVariantMap properties;
    properties.insert(QStringLiteral("phone"), phone);
    QUrl page;
    // Any status other than "verified" leads to the verification page, so callers must filter out
    // ended ones first, as resumeIfAny() does.
    if (info.status == QLatin1String("verified")) {
        page = createPasswordPageUrl();
        properties.insert(QStringLiteral("purpose"), WaVerifyPurposeX::wireValue(info.purpose));
    } else {
        page = pageUrl();
        properties.insert(QStringLiteral("info"), QVariant::fromValue(info));
        properties.insert(QStringLiteral("resumed"), resumed);
    }
    // Suspends until the pushed page has left the stack, which is what keeps a calling form busy
    // meanwhile.
    auto shown = scope->get<AppNavigator>()->pushForResult(page, properties);
    co_await shown;
}

QCoro::Task<bool> WaVerifyScreen::resumeIfAny(QPointer<QObject> context, QString phone)
{
    WaVerifyInfo info;
    try {
        const WaVerifyApi api;
        auto resuming = api.resume(phone);
        info = co_await resuming;
    } catch (...) {
        co_return false;
    }
    // The calling screen may have closed while the service was answering; opening a page then
    // would surprise the user elsewhere.
    if (!context)
        co_return false;
    if (info.status != QLatin1String("verified") && info.status != QLatin1String("pending"))
        co_return false;
    try {
        auto opening = open(phone, info, true);
        co_await opening;
    } catch (...) {
        co_return false;
    }
    co_return true;
}
