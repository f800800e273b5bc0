#pragma once

#include "core/utils/ScreenState.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>

class AuthNotifier;

/// What the registration and forgotten-password pages share: a form that
/// proves a WhatsApp number, busy while its own request runs or the
/// signed-in user state is loading, and a back action.
class PhoneVerificationFormState : public ScreenState
{
    Q_OBJECT
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(QString phoneHint READ phoneHint CONSTANT)
public:
    explicit PhoneVerificationFormState(QObject *parent = nullptr);

    bool busy() const;
    QString phoneHint() const { return QStringLiteral("Contoh: 081234567890"); }

    Q_INVOKABLE void back();

Q_SIGNALS:
    void busyChanged();

protected:
    void setLoading(bool loading);
    /// Hands over to the OTP page for `phone`, in place of this page;
    /// `codeSent` when this page has just had a code sent to the number.
    void openOtpPage(const QString &phone, bool codeSent);
    AuthNotifier *auth() const { return m_auth; }

private:
    QPointer<AuthNotifier> m_auth;
    bool m_loading = false;
};
