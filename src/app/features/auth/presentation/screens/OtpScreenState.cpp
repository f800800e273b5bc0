/*
 * Drives the OTP page: requesting a code, waiting out a growing cooldown between requests,
 * collecting the digits and verifying them. Requests and verification go through the shared
 * notifier, which answers yes or no and leaves error, retry time and result in its state. A code
 * sent, whether here or by an earlier page, passes through noteCodeSent, which starts the cooldown
 * and counts the send. The countdown is measured against the clock, the timer merely prompting a
 * new reading.
 */
#include "OtpScreenState.h"

#include "AuthPages.h"
#include "SignInLog.h"
#include "core/utils/AppScope.h"
#include "core/utils/Clock.h"
#include "core/widgets/ScreenMessages.h"
#include "features/auth/presentation/providers/AuthNotifier.h"

#include <QPointer>

#include <algorithm>
#include <limits>

namespace {

const QString kNoPhone = QStringLiteral("Nomor telepon tidak ditemukan. Silakan kembali.");

} // namespace

OtpScreenState::OtpScreenState(QObject *parent)
    : ScreenState(parent)
    , m_auth(AppScope::current()->get<AuthNotifier>())
{
    // Precise: a coarse timer may fire early, and the shown second would
    // then lag behind.
    m_countdown.setTimerType(Qt::PreciseTimer);
    m_countdown.setInterval(1000);
    connect(&m_countdown, &QTimer::timeout, this, &OtpScreenState::tick);
    // Busy and resendEnabled both depend on the notifier's loading flag, so each of its changes is
    // announced for both.
    connect(m_auth, &AuthNotifier::stateChanged, this, [this] {
        Q_EMIT busyChanged();
        Q_EMIT resendEnabledChanged();
    });
}

void OtpScreenState::setPhone(const QString &phone)
{
    if (m_phone == phone)
        return;
    m_phone = phone;
    Q_EMIT phoneChanged();
    Q_EMIT explanationChanged();
}

// Takes note of a code requested by an earlier page, once: a repeated true would otherwise restart
// the cooldown and count another send. False is ignored, as a sent code cannot be taken back.
void OtpScreenState::setCodeAlreadySent(bool sent)
{
    if (!sent || m_codeSent)
        return;
    noteCodeSent();
}

void OtpScreenState::noteCodeSent()
{
    if (!m_codeSent) {
        m_codeSent = true;
        Q_EMIT codeSentChanged();
        Q_EMIT explanationChanged();
    }
    // The cooldown is chosen from the count before this send is added, so the first send gets the
    // base wait.
    startCooldown(cooldownAfter(m_sendCount));
    // Stops at the type's maximum, since overflowing a signed integer is undefined behaviour.
    if (m_sendCount < std::numeric_limits<qint64>::max())
        ++m_sendCount;
}

bool OtpScreenState::busy() const
{
    return m_auth->isLoading();
}

QString OtpScreenState::heading() const
{
    return m_codeSent ? QStringLiteral("Masukkan kode OTP") : QStringLiteral("Kirim Kode OTP");
}

QString OtpScreenState::explanation() const
{
    if (m_phone.isEmpty())
        return QStringLiteral("Kirim dan masukkan 4 digit kode OTP yang dikirimkan ke nomor WhatsApp Anda");
    if (m_codeSent)
        return QStringLiteral("Kode dikirim ke ") + m_phone;
    return QStringLiteral("Klik tombol di bawah untuk mengirimkan kode OTP ke WhatsApp ") + m_phone;
}

QString OtpScreenState::resendText() const
{
    if (m_cooldown > 0)
        return QStringLiteral("Kirim Ulang OTP dalam %1 detik").arg(m_cooldown);
    return QStringLiteral("Kirim Ulang OTP");
}

bool OtpScreenState::resendEnabled() const
{
    return m_cooldown == 0 && !busy();
}

// Doubles the wait with each earlier send: none gives the base, one gives twice and two give four
// times the base, until lastDoublingSendCount holds it level. The clamp also keeps the shift count
// from being negative or too large.
qint64 OtpScreenState::cooldownAfter(qint64 earlierSends)
{
    const qint64 doublings = std::clamp<qint64>(earlierSends, 0, lastDoublingSendCount);
    return baseCooldownSeconds << doublings;
}

QString OtpScreenState::codeDigits(const QString &text)
{
    QString digits;
    for (const QChar c : text) {
        if (digits.size() == codeLength)
            break;
        // Compared with 0 to 9 directly because QChar::isDigit would also accept the digits of
        // other scripts.
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits.append(c);
    }
    return digits;
}

void OtpScreenState::sendOtp()
{
    requestCode();
}

void OtpScreenState::verify()
{
    verifyCode();
}

// Takes the field's text on each edit and verifies by itself once the code is complete.
void OtpScreenState::enterCode(const QString &text)
{
    const QString digits = codeDigits(text);
    // Unchanged digits are ignored, so the field reporting the same full code again does not send
    // a second verification.
    if (digits == m_code)
        return;
    m_code = digits;
    Q_EMIT codeChanged();
    if (m_code.size() == codeLength)
        verifyCode();
}

bool OtpScreenState::goBack()
{
    return AppScope::current()->get<AppNavigator>()->pop();
}

QCoro::Task<> OtpScreenState::requestCode()
{
    // A request during the cooldown is dropped silently; the resend text already shows the seconds
    // left.
    if (m_cooldown > 0)
        co_return;
    if (m_phone.isEmpty()) {
        ScreenMessages::error(kNoPhone);
        co_return;
    }

    QPointer<OtpScreenState> self(this);
    // A copy, so that a change of the property during the wait does not affect the request.
    const QString phone = m_phone;
    auto requesting = m_auth->requestOtp(phone);
    const bool sent = co_await requesting;
    if (!self)
        co_return;

    if (sent) {
        noteCodeSent();
        ScreenMessages::success(QStringLiteral("Kode OTP berhasil dikirim ke nomor WhatsApp Anda."));
        co_return;
    }

    const AuthState &state = m_auth->state();
    // The server's waiting time replaces the running cooldown but is not counted as a send, so the
    // next doubling is unaffected.
    if (state.retryAfterSeconds && *state.retryAfterSeconds > 0)
        startCooldown(*state.retryAfterSeconds);
    if (state.error)
        ScreenMessages::error(*state.error);
}

QCoro::Task<> OtpScreenState::verifyCode()
{
    if (m_phone.isEmpty()) {
        ScreenMessages::error(kNoPhone);
        co_return;
    }
    if (m_code.size() != codeLength) {
        ScreenMessages::error(QStringLiteral("Masukkan 4 digit kode OTP."));
        co_return;
    }

    QPointer<OtpScreenState> self(this);
    const QString code = m_code;
    const QString phone = m_phone;
    auto verifying = m_auth->verifyOtp(code, phone);
    const bool verified = co_await verifying;
    if (!self)
        co_return;

    // A refused code stays in the field, so the user can correct single digits.
    if (!verified) {
        if (m_auth->state().error)
            ScreenMessages::error(*m_auth->state().error);
        co_return;
    }
    ScreenMessages::success(QStringLiteral("Nomor WhatsApp berhasil diverifikasi! Silakan tentukan password baru."));
    const std::optional<VerifyOtpResult> result = m_auth->state().lastVerifyResult;
    if (!result)
        co_return;
    qCInfo(lcSignIn) << "[Auth] OTP: number verified, opening the password page";
    QVariantMap properties;
    properties.insert(QStringLiteral("token"), result->token);
    // The password page takes this page's place and receives the token from the verification.
    AppScope::current()->get<AppNavigator>()->replace(AuthPages::setPassword(), properties);
}

// Starts a cooldown afresh, replacing one that runs. The value is set at once, so the full time
// shows before the first tick; zero or less leaves the timer stopped and resending open.
void OtpScreenState::startCooldown(qint64 seconds)
{
    m_countdown.stop();
    m_cooldownTotal = std::max<qint64>(0, seconds);
    m_cooldownStart = Clock::now();
    setCooldown(m_cooldownTotal);
    if (m_cooldownTotal > 0)
        m_countdown.start();
}

// Works out the rest from the start time instead of subtracting one per tick, so late or missed
// ticks do not add up. A clock set back counts as no time elapsed, which keeps the rest from
// exceeding the total.
void OtpScreenState::tick()
{
    // Whole seconds since the start, to the nearest: a tick that comes a
    // little early or late still counts its own second.
    const qint64 elapsedMs = std::max<qint64>(0, m_cooldownStart.msecsTo(Clock::now()));
    // For a total of 30, a tick at 4600 ms counts as 5 seconds and leaves 25, while one at 4400 ms
    // counts as 4 and leaves 26.
    const qint64 elapsed = elapsedMs / 1000 + (elapsedMs % 1000 >= 500 ? 1 : 0);
    const qint64 left = elapsed >= m_cooldownTotal ? 0 : m_cooldownTotal - elapsed;
    setCooldown(left);
    if (left == 0)
        m_countdown.stop();
}

void OtpScreenState::setCooldown(qint64 seconds)
{
    if (m_cooldown == seconds)
        return;
    // Read before the change, because resendEnabled depends on the cooldown. Going from 30 to 29
    // leaves it false and emits nothing more; going from 1 to 0 announces it, unless a request is
    // running.
    const bool wasEnabled = resendEnabled();
    m_cooldown = seconds;
    Q_EMIT cooldownChanged();
    if (wasEnabled != resendEnabled())
        Q_EMIT resendEnabledChanged();
}
