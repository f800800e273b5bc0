/*
 * Shows the version and decides which page follows the splash. load() runs two independent
 * coroutines: one reads the version, the other waits out the display time, checks the stored
 * session and replaces the page. The session check goes from cheap to costly: the storage's own
 * check, then a non-empty token, then the server. Every resumption checks that the page still
 * exists before going on. The test overrides are process-wide, so they affect later instances
 * until they are reset.
 */
#include "SplashScreenState.h"

#include "AuthPages.h"
#include "SignInLog.h"
#include "core/services/AppVersionService.h"
#include "core/services/SessionManager.h"
#include "core/utils/AppScope.h"
#include "core/widgets/SnackBarHost.h"
#include "features/auth/data/AuthRemoteDataSource.h"
#include "features/auth/data/AuthRepository.h"
#include "features/auth/data/AuthTokenStorage.h"

#include <QCoroTimer>
#include <QPointer>

#include <chrono>
#include <exception>

namespace {

// Negative means no override; zero is a real value and makes the timer wait 0 ms.
int s_minimumDisplayMs = -1;
SplashScreenState::DisplayWait s_displayWait;

AuthTokenStorage *sessionStorage()
{
    return AppScope::current()->get<AuthTokenStorage>();
}

} // namespace

SplashScreenState::SplashScreenState(QObject *parent)
    : ScreenState(parent)
{
}

QString SplashScreenState::initiatorName() const
{
    // A setting of the build: the product names its initiator there.
    return QStringLiteral(ORVELIA_INITIATOR_NAME);
}

QColor SplashScreenState::nameColor(const QColor &gold, bool dark)
{
    if (dark)
        return gold;
    // Mixing with black just scales the channels: 0.45 of each is kept, so red 1.0, green 0.8 and
    // blue 0.2 become 0.45, 0.36 and 0.09. Alpha is left as it was.
    const double keep = 1.0 - 0.55;
    return QColor::fromRgbF(float(gold.redF() * keep), float(gold.greenF() * keep), float(gold.blueF() * keep),
                            gold.alphaF());
}

void SplashScreenState::setMinimumDisplayForTesting(int milliseconds)
{
    s_minimumDisplayMs = milliseconds;
}

void SplashScreenState::setDisplayWaitForTesting(DisplayWait wait)
{
    s_displayWait = std::move(wait);
}

QCoro::Task<> SplashScreenState::load()
{
    // Neither waits for the other: the version shows whenever it is known.
    initPackageInfo();
    // The first task is dropped and goes on by itself, so a slow or failing version read cannot
    // delay the routing; load() completes with this second one.
    auto navigating = navigateOn();
    co_await navigating;
}

QCoro::Task<> SplashScreenState::initPackageInfo()
{
    QPointer<SplashScreenState> self(this);
    QString version;
    try {
        auto reading = AppVersionService::currentVersion();
        version = co_await reading;
    } catch (const std::exception &error) {
        // A failed read is logged and leaves the version text empty. Returning here touches no
        // member, so the page's existence need not be checked first.
        qCWarning(lcSignIn).noquote() << "[Auth] the app's version could not be read:" << error.what();
        co_return;
    }
    if (!self)
        co_return;
    m_versionText = QStringLiteral("v") + version;
    Q_EMIT versionTextChanged();
}

QCoro::Task<> SplashScreenState::navigateOn()
{
    QPointer<SplashScreenState> self(this);
    const int wait = s_minimumDisplayMs >= 0 ? s_minimumDisplayMs : minimumDisplayMs;
    // A replaced wait takes precedence over the timer, and the minimum display time is then not
    // used at all.
    auto waiting = s_displayWait ? s_displayWait() : QCoro::sleepFor(std::chrono::milliseconds(wait));
    co_await waiting;
    if (!self)
        co_return;

    AuthTokenStorage *storage = sessionStorage();
    auto checking = storage->isSessionValid();
    // This flag is narrowed step by step: the storage's answer first, then false for a missing or
    // empty token, otherwise the server's answer. Below, it alone separates the login page from
    // the other two.
    bool valid = co_await checking;
    if (!self)
        co_return;
    if (valid) {
        auto reading = storage->getToken();
        const std::optional<QString> token = co_await reading;
        if (!self)
            co_return;
        if (token && !token->isEmpty()) {
            const QString bearer = *token;
            auto validating = AppScope::current()->get<AuthRepositoryImpl>()->validateSession(bearer);
            valid = co_await validating;
            if (!self)
                co_return;
        } else {
            valid = false;
        }
    }

    AppNavigator *navigator = AppScope::current()->get<AppNavigator>();
    // The flag is a static shared beyond this page, so it counts here only together with a
    // confirmed session.
    if (valid && AuthRemoteDataSource::lastMustChangePassword) {
        auto readingToken = storage->getToken();
        const std::optional<QString> token = co_await readingToken;
        if (!self)
            co_return;
        auto readingName = storage->getUserName();
        const std::optional<QString> name = co_await readingName;
        if (!self)
            co_return;
        auto readingPhone = storage->getUserPhone();
        const std::optional<QString> phone = co_await readingPhone;
        if (!self)
            co_return;
        qCInfo(lcSignIn) << "[Auth] splash: the password must be changed first";
        QVariantMap properties;
        properties.insert(QStringLiteral("token"), token.value_or(QString()));
        // A missing name is sent as an empty text, not left out: the set-password page takes the
        // presence of a name as the sign of a forced change.
        properties.insert(QStringLiteral("name"), name.value_or(QString()));
        properties.insert(QStringLiteral("phone"), phone.value_or(QString()));
        navigator->replace(AuthPages::setPassword(), properties);
        co_return;
    }

    if (!valid) {
        // The token must be read before it is cleared, since afterwards an ended session could not
        // be told from a first start, and the notice below depends on that difference.
        auto reading = storage->getToken();
        const std::optional<QString> stored = co_await reading;
        if (!self)
            co_return;
        const bool hadSession = stored && !stored->isEmpty();
        auto clearing = storage->clearToken();
        co_await clearing;
        if (!self)
            co_return;
        qCInfo(lcSignIn).noquote() << "[Auth] splash: opening the login page"
                                   << (hadSession ? "(the stored session has ended)" : "(no stored session)");
        navigator->replace(AuthPages::login());
        // The notice goes through the scope's SnackBarHost and uses no member of this page, which
        // has just been replaced.
        if (hadSession) {
            SnackBarHost::Message notice;
            notice.text = QString::fromUtf8(SessionManager::expiredNotice);
            notice.floating = true;
            notice.backgroundColor = QColor::fromRgba(SessionManager::noticeBackground);
            notice.textColor = QColor(Qt::white);
            notice.bold = true;
            AppScope::current()->get<SnackBarHost>()->show(notice);
        }
        co_return;
    }

    qCInfo(lcSignIn) << "[Auth] splash: session confirmed, opening the dashboard";
    navigator->replace(AuthPages::dashboard());
}
