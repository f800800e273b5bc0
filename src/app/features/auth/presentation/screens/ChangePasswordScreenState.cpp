/*
 * Drives a password change as a sequence of guarded coroutines. The invokable methods only start
 * them and drop the returned task; results reach the view through signals, messages and the
 * closing of the page. Verification must succeed first, because it stores the current password
 * that the change request sends along. The busy flag keeps a second request from starting while
 * one is running, and the route by code skips verification altogether.
 */
#include "ChangePasswordScreenState.h"

#include "core/services/AppNavigator.h"
#include "core/utils/AppScope.h"
#include "core/widgets/ScreenMessages.h"
#include "features/auth/data/AccountCall.h"
#include "features/auth/data/PasswordRules.h"

#include <QPointer>

ChangePasswordScreenState::ChangePasswordScreenState(QObject *parent)
    : ScreenState(parent)
{
}

void ChangePasswordScreenState::setPhone(const QString &phone)
{
    if (m_phone == phone)
        return;
    m_phone = phone;
    Q_EMIT phoneChanged();
}

void ChangePasswordScreenState::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    Q_EMIT busyChanged();
}

void ChangePasswordScreenState::verifyCurrentPassword(const QString &password)
{
    verify(password);
}

void ChangePasswordScreenState::submitNewPassword(const QString &password, const QString &confirmation)
{
    change(password, confirmation);
}

void ChangePasswordScreenState::forgotPassword()
{
    resetByCode();
}

void ChangePasswordScreenState::goBack()
{
    // Pops without a value, whereas a completed change pops with true; the opener can tell the two
    // apart.
    AppScope::current()->get<AppNavigator>()->pop();
}

QCoro::Task<> ChangePasswordScreenState::verify(QString password)
{
    // Once verified, the step does not run again: nothing here resets the flag.
    if (m_busy || m_verified)
        co_return;
    // Not trimmed: blanks are part of a password.
    if (password.isEmpty()) {
        ScreenMessages::error(QStringLiteral("Silakan masukkan password saat ini."));
        co_return;
    }
    QPointer<ChangePasswordScreenState> self(this);
    setBusy(true);
    HttpRequest request;
    request.method = "POST";
    request.path = QStringLiteral("/user/password/verify");
    request.json = JsonBody { { QStringLiteral("password"), password } };
    auto sending = AccountCall::send(m_httpClient, std::move(request));
    const HttpResult result = co_await sending;
    if (!self)
        co_return;
    // Released before the result is judged, so a rejected password can be tried again at once.
    setBusy(false);
    // An empty text means success; any other text is shown and leaves the step unverified.
    if (const QString failure = AccountCall::failureText(result, QStringLiteral("Password saat ini salah.")); !failure.isEmpty()) {
        ScreenMessages::error(failure);
        co_return;
    }
    // Stored before the flag and its signal, so whoever reacts to the signal can already submit
    // the new password.
    m_currentPassword = password;
    m_verified = true;
    Q_EMIT verifiedChanged();
}

QCoro::Task<> ChangePasswordScreenState::change(QString password, QString confirmation)
{
    if (m_busy || !m_verified)
        co_return;
    // Checked locally before the busy flag is set, so a rejected pair sends nothing and needs no
    // cleanup.
    if (const QString problem = PasswordRules::problem(password, confirmation); !problem.isEmpty()) {
        ScreenMessages::error(problem);
        co_return;
    }
    QPointer<ChangePasswordScreenState> self(this);
    setBusy(true);
    HttpRequest request;
    request.method = "POST";
    request.path = QStringLiteral("/user/password/change");
    request.json = JsonBody { { QStringLiteral("password"), password },
                              { QStringLiteral("password_confirmation"), confirmation },
                              { QStringLiteral("current_password"), m_currentPassword } };
    auto sending = AccountCall::send(m_httpClient, std::move(request));
    const HttpResult result = co_await sending;
    if (!self)
        co_return;
    setBusy(false);
    if (const QString failure = AccountCall::failureText(result, QStringLiteral("Gagal mengubah password.")); !failure.isEmpty()) {
        ScreenMessages::error(failure);
        co_return;
    }
    ScreenMessages::success(QStringLiteral("Password berhasil diubah."));
    // The page may go away with this pop, so it comes last, after the flag and the message.
    AppScope::current()->get<AppNavigator>()->pop(true);
}

// Needs no verified password, since it serves users who forgot it. It does not set the busy flag;
// it waits for the pushed page to return its result.
QCoro::Task<> ChangePasswordScreenState::resetByCode()
{
    if (m_busy)
        co_return;
    QPointer<ChangePasswordScreenState> self(this);
    AppNavigator *navigator = AppScope::current()->get<AppNavigator>();
    const QUrl page = AppNavigator::pageUrl(QStringLiteral("features/auth/presentation/screens/VerificationOtpFlowScreen.qml"));
    const QVariantMap properties { { QStringLiteral("phone"), m_phone },
                                   { QStringLiteral("purpose"), QStringLiteral("passwordReset") } };
    auto opening = navigator->pushForResult(page, properties);
    const QVariant result = co_await opening;
    if (!self)
        co_return;
    // Leaving the code page without a result gives an invalid QVariant, which reads as false, so
    // this page stays open.
    if (result.toBool())
        AppScope::current()->get<AppNavigator>()->pop(true);
}
