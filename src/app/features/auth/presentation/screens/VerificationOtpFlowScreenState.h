#pragma once

#include "OtpScreenState.h"
#include "core/network/ScreenHttpClient.h"

#include <QtQml/qqmlregistration.h>

/// Proves, for a signed-in user, that the user holds a WhatsApp number, by
/// a 4-digit code sent to it, then carries out what the proof was for:
/// "phoneUpdate" saves the name with the new number and the code,
/// "passwordReset" asks for a new password and changes it with the code.
/// The code itself is judged by the service with that final request.
///
/// Sending the code, the resend cooldown and the code field are the OTP
/// page's own; this page differs in what a complete code leads to. The page
/// closes with true once the final request succeeded.
class VerificationOtpFlowScreenState : public OtpScreenState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QString purpose READ purpose WRITE setPurpose NOTIFY purposeChanged)
    Q_PROPERTY(int step READ step NOTIFY stepChanged)
public:
    static constexpr auto phoneUpdate = "phoneUpdate";
    static constexpr auto passwordReset = "passwordReset";

    explicit VerificationOtpFlowScreenState(QObject *parent = nullptr);

    QString name() const { return m_name; }
    void setName(const QString &name);
    QString purpose() const { return m_purpose; }
    void setPurpose(const QString &purpose);
    /// 0: send the code; 1: enter it; 2: the new password ("passwordReset").
    int step() const;
    bool busy() const override;

    /// "Simpan Password Baru" of the new-password step.
    Q_INVOKABLE void submitNewPassword(const QString &password, const QString &confirmation);

    QCoro::Task<> verifyCode() override;
    QCoro::Task<> changePassword(QString password, QString confirmation);

Q_SIGNALS:
    void nameChanged();
    void purposeChanged();
    void stepChanged();

private:
    QCoro::Task<> updatePhoneAndProfile();
    void setRequestRunning(bool running);

    ScreenHttpClient m_httpClient;
    QString m_name;
    QString m_purpose;
    bool m_passwordStep = false;
    bool m_requestRunning = false;
};
