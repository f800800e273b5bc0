#pragma once

#include "PhoneVerificationFormState.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

class AuthNotifier;

/// The forgotten-password page's state: proves a registered WhatsApp number
/// by whichever method the service runs. Under "message" it resumes a
/// verification this installation left open for the number or starts one
/// for a password reset, and stays busy beneath the verification page until
/// that page has left; under "otp" it asks for a code and hands over to the
/// OTP page.
class ForgotPasswordScreenState : public PhoneVerificationFormState
{
    Q_OBJECT
    QML_ELEMENT
public:
    static constexpr auto missingPhoneText = "Masukkan nomor WhatsApp Anda.";
    static constexpr auto otpSentText = "OTP untuk reset password berhasil dikirim. Silakan verifikasi.";

    explicit ForgotPasswordScreenState(QObject *parent = nullptr);


    /// "Kirim OTP": starts `recover` with the field as typed.
    Q_INVOKABLE void submit(const QString &phone);

    /// One submission and the navigation it causes.
    QCoro::Task<> recover(QString phoneText);

private:

};
