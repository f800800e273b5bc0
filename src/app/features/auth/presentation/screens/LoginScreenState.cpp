/*
 * Runs a sign-in attempt as a chain of awaited steps: the method query, a verification already
 * verified, the login itself, then the navigation for its outcome. The login answers only yes or
 * no; onSignedIn and onRefused read the details from the notifier's state, so they must run right
 * after it. Under the message method a verification page shown on the way ends the attempt. Each
 * step that suspends is followed by a check that the page still exists before its members are
 * used.
 */
#include "LoginScreenState.h"

#include "AuthPages.h"
#include "SignInLog.h"
#include "WaVerifyScreen.h"
#include "core/theme/AppTheme.h"
#include "core/utils/AppScope.h"
#include "core/utils/PhoneFormatter.h"
#include "core/widgets/ScreenMessages.h"
#include "features/auth/data/WaVerifyApi.h"
#include "features/auth/presentation/providers/AuthNotifier.h"

#include <QPointer>

namespace {

const QString kPhoneNotRegistered = QStringLiteral("PHONE_NOT_REGISTERED");
const QString kPhoneNotVerified = QStringLiteral("PHONE_NOT_VERIFIED");

AppNavigator *navigator()
{
    return AppScope::current()->get<AppNavigator>();
}

} // namespace

LoginScreenState::LoginScreenState(QObject *parent)
    : ScreenState(parent)
    , m_auth(AppScope::current()->get<AuthNotifier>())
{
    // Busy is read straight from the notifier, so any change of its state has to be passed on as a
    // possible change of busy.
    connect(m_auth, &AuthNotifier::stateChanged, this, &LoginScreenState::busyChanged);
}

bool LoginScreenState::busy() const
{
    return m_auth->isLoading();
}

void LoginScreenState::togglePasswordHidden()
{
    m_passwordHidden = !m_passwordHidden;
    Q_EMIT passwordHiddenChanged();
}

void LoginScreenState::submit(const QString &phone, const QString &password)
{
    signIn(phone, password);
}

void LoginScreenState::openForgotPassword()
{
    navigator()->push(AuthPages::forgotPassword());
}

void LoginScreenState::openRegistration()
{
    navigator()->push(AuthPages::registration());
}

QCoro::Task<QString> LoginScreenState::verificationMethod()
{
    const WaVerifyApi api;
    auto asking = api.verifyMethod();
    const QString method = co_await asking;
    co_return method;
}

// Looks for a verification that is already verified and shows its page. Both the lookup and the
// page have their own catch, so a failure in either returns false and signIn goes on to the
// password login.
QCoro::Task<bool> LoginScreenState::openVerifiedVerification(QString phone)
{
    QPointer<LoginScreenState> self(this);
    WaVerifyInfo info;
    try {
        const WaVerifyApi api;
        auto resuming = api.resume(phone);
        info = co_await resuming;
    } catch (...) {
        // No verification to pick up: the sign-in goes ahead.
        co_return false;
    }
    // A verification that is still pending does not stop the attempt here: the password is tried
    // first, and onRefused picks the verification up if the login fails.
    if (!self || info.status != QLatin1String("verified"))
        co_return false;
    try {
        auto opening = WaVerifyScreen::open(phone, info, true);
        co_await opening;
    } catch (...) {
        co_return false;
    }
    co_return true;
}

QCoro::Task<bool> LoginScreenState::resumeVerificationIfAny(QString phone)
{
    auto resuming = WaVerifyScreen::resumeIfAny(this, phone);
    const bool resumed = co_await resuming;
    co_return resumed;
}

QCoro::Task<> LoginScreenState::signIn(QString phoneText, QString password)
{
    const QString phone = PhoneFormatter::format(phoneText);
    // Checked before the method query, so an incomplete form costs no request.
    if (phone.isEmpty() || password.isEmpty()) {
        ScreenMessages::error(QStringLiteral("Harap isi semua field"));
        co_return;
    }

    QPointer<LoginScreenState> self(this);
    auto asking = verificationMethod();
    const QString method = co_await asking;
    if (!self)
        co_return;
    const bool messageMethod = method == QLatin1String("message");

    if (messageMethod) {
        auto opening = openVerifiedVerification(phone);
        const bool opened = co_await opening;
        // True means the verification page was shown and has closed; going on to log in with the
        // typed password would start a second flow.
        if (!self || opened)
            co_return;
    }

    auto signingIn = m_auth->login(phone, password);
    const bool signedIn = co_await signingIn;
    if (!self)
        co_return;
    if (signedIn) {
        onSignedIn();
        co_return;
    }
    auto refusing = onRefused(phone, messageMethod);
    co_await refusing;
}

void LoginScreenState::onSignedIn()
{
    // Copied out of the notifier's state; without a result there is no name or token to hand on,
    // and the page stays.
    const std::optional<VerifyOtpResult> result = m_auth->state().lastVerifyResult;
    if (!result)
        return;
    if (result->mustChangePassword) {
        // Every earlier page goes: the new password comes before anything else.
        qCInfo(lcSignIn) << "[Auth] login: the password must be changed first";
        QVariantMap properties;
        properties.insert(QStringLiteral("token"), result->token);
        properties.insert(QStringLiteral("name"), result->name);
        properties.insert(QStringLiteral("phone"), result->phone);
        navigator()->replaceAll(AuthPages::setPassword(), properties);
        return;
    }
    qCInfo(lcSignIn) << "[Auth] login: signed in, opening the dashboard";
    ScreenMessages::success(QStringLiteral("Selamat datang kembali, ") + result->name + QStringLiteral("!"));
    QVariantMap properties;
    properties.insert(QStringLiteral("name"), result->name);
    properties.insert(QStringLiteral("phone"), result->phone);
    // The dashboard takes the login page's place instead of being pushed on top of it.
    navigator()->replace(AuthPages::dashboard(), properties);
}

// Chooses the page for a refused login. The order matters: an unregistered number goes to
// registration without a verification lookup, and a resumed verification comes before the handling
// of an unverified number.
QCoro::Task<> LoginScreenState::onRefused(QString phone, bool messageMethod)
{
    // Both are copied before the wait below, because the notifier's state may have changed by the
    // time a verification page closes.
    const std::optional<QString> error = m_auth->state().error;
    const QString code = m_auth->state().errorCode.value_or(QString());

    if (code == kPhoneNotRegistered) {
        const ColorScheme colors = AppScope::current()->get<AppTheme>()->colors();
        ScreenMessages::colored(error.value_or(QStringLiteral("Nomor WhatsApp belum terdaftar.")),
                                colors.tertiaryContainer, colors.onTertiaryContainer);
        navigator()->push(AuthPages::registration());
        co_return;
    }

    if (messageMethod) {
        QPointer<LoginScreenState> self(this);
        auto resuming = resumeVerificationIfAny(phone);
        const bool resumed = co_await resuming;
        if (!self || resumed)
            co_return;
    }

    if (code == kPhoneNotVerified && messageMethod) {
        // Under the message method an unverified number with nothing to resume starts over at
        // registration, with the number handed along.
        QVariantMap properties;
        properties.insert(QStringLiteral("initialPhone"), phone);
        navigator()->push(AuthPages::registration(), properties);
        co_return;
    }
    if (code == kPhoneNotVerified) {
        ScreenMessages::plain(error.value_or(QStringLiteral("Nomor WhatsApp belum diverifikasi.")));
        QVariantMap properties;
        // The phone alone is passed, with no word of a code already sent, as this path has not
        // requested one.
        properties.insert(QStringLiteral("phone"), phone);
        navigator()->push(AuthPages::otp(), properties);
        co_return;
    }
    // Other refusals, such as a wrong password, stay on the page and show whatever text the
    // notifier holds.
    if (error)
        ScreenMessages::error(*error);
}
