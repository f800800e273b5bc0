#include "RegisterScreenState.h"

#include "AuthPages.h"
#include "WaVerifyScreen.h"
#include "core/services/AppNavigator.h"
#include "core/utils/AppScope.h"
#include "core/utils/PhoneFormatter.h"
#include "core/widgets/ScreenMessages.h"
#include "features/auth/data/AuthApiException.h"
#include "features/auth/data/WaVerifyApi.h"
#include "features/auth/presentation/providers/AuthNotifier.h"

#include <QVariantMap>

RegisterScreenState::RegisterScreenState(QObject *parent)
    : ScreenState(parent)
{
    if (AppScope *scope = AppScope::current()) {
        m_auth = scope->get<AuthNotifier>();
        connect(m_auth, &AuthNotifier::stateChanged, this, &RegisterScreenState::busyChanged);
    }
}

bool RegisterScreenState::busy() const
{
    return m_loading || (m_auth && m_auth->isLoading());
}

void RegisterScreenState::setLoading(bool loading)
{
    if (m_loading == loading)
        return;
    m_loading = loading;
    Q_EMIT busyChanged();
}

void RegisterScreenState::submit(const QString &name, const QString &phone)
{
    registerAccount(name, phone);
}

void RegisterScreenState::back()
{
    AppScope *scope = AppScope::current();
    AppNavigator *pages = scope ? scope->get<AppNavigator>() : nullptr;
    if (pages && pages->hasCurrentState())
        pages->pop();
}

QCoro::Task<> RegisterScreenState::registerAccount(QString nameText, QString phoneText)
{
    if (busy())
        co_return;
    const QString name = nameText.trimmed();
    const QString phone = PhoneFormatter::format(phoneText);
    if (name.isEmpty() || phone.isEmpty()) {
        ScreenMessages::error(QString::fromUtf8(missingFieldsText));
        co_return;
    }
    setLoading(true);
    QPointer<RegisterScreenState> self(this);

    const WaVerifyApi api;
    const QString method = co_await api.verifyMethod();
    if (!self)
        co_return;

    if (method != QLatin1String("message")) {
        setLoading(false);
        co_await registerWithOtp(name, phone);
        co_return;
    }

    try {
        const bool resumed = co_await WaVerifyScreen::resumeIfAny(self.data(), phone);
        if (!self)
            co_return;
        if (!resumed) {
            const WaVerifyInfo info = co_await api.start(phone, WaVerifyPurpose::Register, name);
            if (!self)
                co_return;
            co_await WaVerifyScreen::open(phone, info);
        }
    } catch (const AuthApiException &failure) {
        if (self)
            ScreenMessages::error(failure.message());
    } catch (...) {
    }
    if (self)
        setLoading(false);
}

QCoro::Task<> RegisterScreenState::registerWithOtp(QString name, QString phone)
{
    QPointer<RegisterScreenState> self(this);
    QPointer<AuthNotifier> auth = m_auth;
    if (!auth)
        co_return;
    const bool registered = co_await auth->registerUser(name, phone);
    if (!self)
        co_return;
    if (registered) {
        ScreenMessages::success(QString::fromUtf8(registeredText));
        AppScope *scope = AppScope::current();
        AppNavigator *pages = scope ? scope->get<AppNavigator>() : nullptr;
        if (pages && pages->hasCurrentState()) {
            QVariantMap properties;
            properties.insert(QStringLiteral("phone"), phone);
            pages->replace(AuthPages::otp(), properties);
        }
    } else if (auth && !auth->errorText().isEmpty()) {
        ScreenMessages::error(auth->errorText());
    }
}
