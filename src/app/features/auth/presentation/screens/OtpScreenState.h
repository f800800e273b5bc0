#pragma once

#include "core/utils/ScreenState.h"

#include <QCoroTask>
#include <QDateTime>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

class AuthNotifier;

/// The OTP page's state: verifies a WhatsApp number with a 4-digit code.
/// The user first asks for a code, then types it; a correct code signs the
/// user in and opens the page that sets the new password. A page opened
/// right after its caller had a code sent (`codeAlreadySent`) starts at the
/// code entry, counting that request: the resend countdown runs from 30.
///
/// Requests for another code are spaced by a cooldown of 30 × 2^n seconds
/// after the n-th successful request of this page (30, 60, 120 …), or by the
/// wait that the service asks for after a refusal. The countdown reads the
/// app's `Clock`, so it stays right however late its ticks come.
class OtpScreenState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString phone READ phone WRITE setPhone NOTIFY phoneChanged)
    Q_PROPERTY(bool codeAlreadySent READ codeSent WRITE setCodeAlreadySent NOTIFY codeSentChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(bool codeSent READ codeSent NOTIFY codeSentChanged)
    Q_PROPERTY(QString heading READ heading NOTIFY codeSentChanged)
    Q_PROPERTY(QString explanation READ explanation NOTIFY explanationChanged)
    Q_PROPERTY(QString code READ code NOTIFY codeChanged)
    Q_PROPERTY(qint64 cooldown READ cooldown NOTIFY cooldownChanged)
    Q_PROPERTY(bool coolingDown READ coolingDown NOTIFY cooldownChanged)
    Q_PROPERTY(QString resendText READ resendText NOTIFY cooldownChanged)
    Q_PROPERTY(bool resendEnabled READ resendEnabled NOTIFY resendEnabledChanged)
public:
    static constexpr int codeLength = 4;
    static constexpr qint64 baseCooldownSeconds = 30;
    /// From this many earlier sends on, the cooldown stops doubling:
    /// 30 × 2^58 seconds is the largest such value a 64-bit integer holds.
    static constexpr qint64 lastDoublingSendCount = 58;

    explicit OtpScreenState(QObject *parent = nullptr);

    QString phone() const { return m_phone; }
    void setPhone(const QString &phone);
    /// The caller has just had a code sent: the page is in its code entry,
    /// and that request counts as this page's first. Only `true` acts, once.
    void setCodeAlreadySent(bool sent);
    /// A request of the page runs.
    virtual bool busy() const;
    bool codeSent() const { return m_codeSent; }
    QString heading() const;
    QString explanation() const;
    QString code() const { return m_code; }
    /// Whole seconds before another code may be requested.
    qint64 cooldown() const { return m_cooldown; }
    /// True while another code may not be requested yet.
    bool coolingDown() const { return m_cooldown > 0; }
    QString resendText() const;
    bool resendEnabled() const;
    /// Successful code requests made from this page.
    qint64 sendCount() const { return m_sendCount; }

    /// The cooldown after a successful request when `earlierSends`
    /// successful requests came before it.
    static qint64 cooldownAfter(qint64 earlierSends);
    /// The digits of `text`, at most `codeLength` of them.
    static QString codeDigits(const QString &text);

    /// "Kirim OTP" and "Kirim Ulang OTP".
    Q_INVOKABLE void sendOtp();
    /// "Verifikasi".
    Q_INVOKABLE void verify();
    /// The code field changed by the user's hand; the fourth digit verifies.
    Q_INVOKABLE void enterCode(const QString &text);
    /// The back button and the back key: closes the page.
    Q_INVOKABLE bool goBack();

    QCoro::Task<> requestCode();
    /// What a complete code leads to: here, the sign-in with it.
    virtual QCoro::Task<> verifyCode();
    /// Starts or restarts the countdown at `seconds`.
    void startCooldown(qint64 seconds);
    /// One step of the countdown: the seconds left by the clock.
    void tick();

Q_SIGNALS:
    void phoneChanged();
    void busyChanged();
    void codeSentChanged();
    void explanationChanged();
    void codeChanged();
    void cooldownChanged();
    void resendEnabledChanged();

private:
    void setCooldown(qint64 seconds);
    /// A code request succeeded: the code entry, the next cooldown, the count.
    void noteCodeSent();

    AuthNotifier *m_auth;
    QString m_phone;
    QString m_code;
    bool m_codeSent = false;
    qint64 m_sendCount = 0;
    qint64 m_cooldown = 0;
    qint64 m_cooldownTotal = 0;
    QDateTime m_cooldownStart;
    QTimer m_countdown;
};
