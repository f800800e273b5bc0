#pragma once

#include "PhoneVerificationFormState.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

class AuthNotifier;

/// The registration page's state: a new account from a full name and a
/// WhatsApp number, proved by whichever method the service runs. Under
/// "message" it resumes a verification this installation left open for the
/// number or starts one, and stays busy until the verification page has
/// left; under "otp" it registers through the signed-in user state and
/// hands over to the OTP page.
class RegisterScreenState : public PhoneVerificationFormState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString nameHint READ nameHint CONSTANT)
public:
    static constexpr auto missingFieldsText = "Isi nama dan nomor WhatsApp.";
    static constexpr auto registeredText = "Registrasi berhasil! Silakan kirim dan verifikasi kode OTP.";

    explicit RegisterScreenState(QObject *parent = nullptr);

    QString nameHint() const { return QStringLiteral("Contoh: Maria Simanjuntak"); }

    /// "Daftar": starts `registerAccount` with the fields as typed.
    Q_INVOKABLE void submit(const QString &name, const QString &phone);

    /// One submission and the navigation it causes; completes when the
    /// verification page it opened has left, or the OTP road is taken.
    QCoro::Task<> registerAccount(QString nameText, QString phoneText);

private:
    QCoro::Task<> registerWithOtp(QString name, QString phone);

};
