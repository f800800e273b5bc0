/*
 * Saves a new password for the account behind the given token, then picks the next page by the
 * road the user came on. Whether a name was given drives the texts, the way back and the
 * destination together, so they cannot disagree. submit() starts save(), which waits for
 * AuthNotifier and then routes through the navigator. The loading flag and the error text live in
 * the notifier; this object holds the page's inputs and the two visibility flags.
 */
#include "SetPasswordScreenState.h"

#include "AuthPages.h"
#include "SignInLog.h"
#include "core/utils/AppScope.h"
#include "core/widgets/ScreenMessages.h"
#include "features/auth/presentation/providers/AuthNotifier.h"

#include <QPointer>

namespace {

bool given(const QVariant &value)
{
    return value.isValid() && !value.isNull();
}

} // namespace

SetPasswordScreenState::SetPasswordScreenState(QObject *parent)
    : ScreenState(parent)
    , m_auth(AppScope::current()->get<AuthNotifier>())
{
    // The busy flag is the notifier's own, so its state changes are passed on; without this the
    // page would not re-read busy().
    connect(m_auth, &AuthNotifier::stateChanged, this, &SetPasswordScreenState::busyChanged);
}

void SetPasswordScreenState::setToken(const QString &token)
{
    if (m_token == token)
        return;
    m_token = token;
    Q_EMIT tokenChanged();
}

void SetPasswordScreenState::setName(const QVariant &name)
{
    // The second test catches a switch between nothing and an empty text even if the variants
    // compare equal, because that switch changes forced() and what depends on it.
    if (m_name == name && given(m_name) == given(name))
        return;
    m_name = name;
    Q_EMIT nameChanged();
}

void SetPasswordScreenState::setPhone(const QVariant &phone)
{
    if (m_phone == phone && given(m_phone) == given(phone))
        return;
    m_phone = phone;
    Q_EMIT phoneChanged();
}

bool SetPasswordScreenState::forced() const
{
    return given(m_name);
}

QString SetPasswordScreenState::title() const
{
    return forced() ? QStringLiteral("Ganti Password") : QStringLiteral("Tentukan Password");
}

QString SetPasswordScreenState::explanation() const
{
    return forced() ? QStringLiteral("Anda masuk dengan password sementara dari admin. "
                                     "Buat password baru sebelum melanjutkan.")
                    : QStringLiteral("Gunakan password yang kuat dan mudah diingat untuk mengamankan akun Anda.");
}

bool SetPasswordScreenState::busy() const
{
    return m_auth->isLoading();
}

void SetPasswordScreenState::togglePasswordHidden()
{
    m_passwordHidden = !m_passwordHidden;
    Q_EMIT passwordHiddenChanged();
}

void SetPasswordScreenState::toggleConfirmationHidden()
{
    m_confirmationHidden = !m_confirmationHidden;
    Q_EMIT confirmationHiddenChanged();
}

void SetPasswordScreenState::submit(const QString &password, const QString &confirmation)
{
    // The returned task is dropped: a QCoro task starts at once and keeps running after its handle
    // is gone.
    save(password, confirmation);
}

bool SetPasswordScreenState::goBack()
{
    if (!canGoBack())
        return false;
    return AppScope::current()->get<AppNavigator>()->pop();
}

QCoro::Task<> SetPasswordScreenState::save(QString password, QString confirmation)
{
    // The page can be destroyed during the wait, so no member may be touched afterwards until this
    // pointer has been checked.
    QPointer<SetPasswordScreenState> self(this);
    const QString token = m_token;
    auto saving = m_auth->setPassword(password, confirmation, token);
    const bool saved = co_await saving;
    if (!self)
        co_return;
    if (!saved) {
        if (m_auth->state().error)
            ScreenMessages::error(*m_auth->state().error);
        co_return;
    }

    AppNavigator *navigator = AppScope::current()->get<AppNavigator>();
    if (!forced()) {
        qCInfo(lcSignIn) << "[Auth] password set, opening the login page";
        ScreenMessages::success(QStringLiteral("Password baru berhasil disimpan. Silakan masuk."));
        navigator->replaceAll(AuthPages::login());
        co_return;
    }
    qCInfo(lcSignIn) << "[Auth] password changed, opening the dashboard";
    ScreenMessages::success(QStringLiteral("Password berhasil diganti."));
    QVariantMap properties;
    properties.insert(QStringLiteral("name"), m_name.toString());
    // An absent phone is passed on as an empty text, so the dashboard page gets both properties
    // either way.
    properties.insert(QStringLiteral("phone"), given(m_phone) ? m_phone.toString() : QString());
    navigator->replaceAll(AuthPages::dashboard(), properties);
}
