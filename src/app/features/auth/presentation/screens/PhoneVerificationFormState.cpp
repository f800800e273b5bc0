/*
 * Holds the busy state and the page changes that forms proving a phone number have in common. A
 * form is busy while its own flag is set or the notifier loads, and both sources report through
 * busyChanged. Page changes do nothing without a scope or a navigator with a current state.
 */
#include "PhoneVerificationFormState.h"

#include "AuthPages.h"

#include "core/services/AppNavigator.h"
#include "core/utils/AppScope.h"
#include "features/auth/presentation/providers/AuthNotifier.h"

#include <QVariantMap>

PhoneVerificationFormState::PhoneVerificationFormState(QObject *parent)
    : ScreenState(parent)
{
    // Without a scope `m_auth` stays null, and busy() then rests on `m_loading` alone.
    if (AppScope *scope = AppScope::current()) {
        m_auth = scope->get<AuthNotifier>();
        connect(m_auth, &AuthNotifier::stateChanged, this, &PhoneVerificationFormState::busyChanged);
    }
}

bool PhoneVerificationFormState::busy() const
{
    return m_loading || (m_auth && m_auth->isLoading());
}

void PhoneVerificationFormState::setLoading(bool loading)
{
    if (m_loading == loading)
        return;
    m_loading = loading;
    Q_EMIT busyChanged();
}

void PhoneVerificationFormState::back()
{
    AppScope *scope = AppScope::current();
    AppNavigator *pages = scope ? scope->get<AppNavigator>() : nullptr;
    if (pages && pages->hasCurrentState())
        pages->pop();
}

void PhoneVerificationFormState::openOtpPage(const QString &phone, bool codeSent)
{
    AppScope *scope = AppScope::current();
    AppNavigator *pages = scope ? scope->get<AppNavigator>() : nullptr;
    if (!pages || !pages->hasCurrentState())
        return;
    QVariantMap properties;
    properties.insert(QStringLiteral("phone"), phone);
    properties.insert(QStringLiteral("codeAlreadySent"), codeSent);
    // The form leaves the stack here, so going back from the OTP page does not return to it.
    pages->replace(AuthPages::otp(), properties);
}
