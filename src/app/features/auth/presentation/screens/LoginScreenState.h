#pragma once

#include "core/utils/ScreenState.h"

#include <QCoroTask>
#include <QString>
#include <QtQml/qqmlregistration.h>

class AuthNotifier;

/// The login page's state: signs a registered user in with a WhatsApp number
/// and a password, and routes numbers that are not registered or not
/// verified to the right page.
///
/// The service chooses, for each attempt, how a number is verified: "otp"
/// (a 4-digit code) or "message" (a WhatsApp message). The steps that only
/// the message method takes are the three protected hooks below, which go
/// through the WhatsApp verification client and its pages.
class LoginScreenState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(bool passwordHidden READ passwordHidden NOTIFY passwordHiddenChanged)
    Q_PROPERTY(QString phoneHint READ phoneHint CONSTANT)
public:
    explicit LoginScreenState(QObject *parent = nullptr);

    /// True while the sign-in request runs (not during the method query).
    bool busy() const;
    bool passwordHidden() const { return m_passwordHidden; }
    QString phoneHint() const { return QStringLiteral("Contoh: 081234567890"); }

    Q_INVOKABLE void togglePasswordHidden();
    /// The "Masuk" button: starts `signIn` with the fields as typed.
    Q_INVOKABLE void submit(const QString &phone, const QString &password);
    Q_INVOKABLE void openForgotPassword();
    Q_INVOKABLE void openRegistration();

    /// One sign-in attempt and the navigation it causes; completes when both
    /// are done. The phone is normalised, the password sent as typed.
    QCoro::Task<> signIn(QString phoneText, QString password);

Q_SIGNALS:
    void busyChanged();
    void passwordHiddenChanged();

protected:
    /// The method the service wants for this attempt: "otp" or "message".
    /// Never fails; every failure gives "otp".
    virtual QCoro::Task<QString> verificationMethod();
    /// Message method, before signing in: when this installation left a
    /// verified verification open for the number, shows the page that
    /// creates the password and answers true once that page is closed (the
    /// attempt then ends). False in every other case, failures included.
    virtual QCoro::Task<bool> openVerifiedVerification(QString phone);
    /// Message method, after a failed sign-in: when a pending or verified
    /// verification is open for the number, shows its page and answers true
    /// once it is closed. False otherwise, failures included.
    virtual QCoro::Task<bool> resumeVerificationIfAny(QString phone);

private:
    void onSignedIn();
    QCoro::Task<> onRefused(QString phone, bool messageMethod);

    AuthNotifier *m_auth;
    bool m_passwordHidden = true;
};
