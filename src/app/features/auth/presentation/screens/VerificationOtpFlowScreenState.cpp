/*
 * Carries a signed-in user from a sent code to the change it authorises. The base class handles
 * sending and entering the code; verifyCode() then branches on the purpose, either updating the
 * profile at once or moving on to the new-password step. In both cases the code travels with the
 * final request, so a wrong one shows up as that request's failure. One running flag covers the
 * requests made here and is combined with the base's busy state to block overlapping submissions.
 */
#include "VerificationOtpFlowScreenState.h"

#include "core/services/AppNavigator.h"
#include "core/utils/AppScope.h"
#include "core/widgets/ScreenMessages.h"
#include "features/auth/data/AccountCall.h"
#include "features/auth/data/PasswordRules.h"
#include "features/auth/data/AuthTokenStorage.h"
#include "features/auth/data/UserInfo.h"
#include "features/auth/presentation/providers/AuthNotifier.h"

#include <QPointer>

VerificationOtpFlowScreenState::VerificationOtpFlowScreenState(QObject *parent)
    : OtpScreenState(parent)
{
    // step() is computed partly from codeSent(), so the base's signal has to be forwarded or the
    // page would stay on step 0 after sending.
    connect(this, &OtpScreenState::codeSentChanged, this, &VerificationOtpFlowScreenState::stepChanged);
}

void VerificationOtpFlowScreenState::setName(const QString &name)
{
    if (m_name == name)
        return;
    m_name = name;
    Q_EMIT nameChanged();
}

void VerificationOtpFlowScreenState::setPurpose(const QString &purpose)
{
    if (m_purpose == purpose)
        return;
    m_purpose = purpose;
    Q_EMIT purposeChanged();
}

int VerificationOtpFlowScreenState::step() const
{
    // The password step is tested first because it outranks codeSent(), which would otherwise
    // answer 1.
    if (m_passwordStep)
        return 2;
    return codeSent() ? 1 : 0;
}

bool VerificationOtpFlowScreenState::busy() const
{
    return m_requestRunning || OtpScreenState::busy();
}

void VerificationOtpFlowScreenState::setRequestRunning(bool running)
{
    if (m_requestRunning == running)
        return;
    m_requestRunning = running;
    Q_EMIT busyChanged();
    // The resend state is announced along with busy, so bindings on it are evaluated again when a
    // request starts or ends.
    Q_EMIT resendEnabledChanged();
}

QCoro::Task<> VerificationOtpFlowScreenState::verifyCode()
{
    if (busy())
        co_return;
    // Only the length is checked here; whether the code is right is left to the service. A purpose
    // other than the two below does nothing.
    if (code().size() != codeLength) {
        ScreenMessages::error(QStringLiteral("Masukkan 4 digit kode OTP."));
        co_return;
    }
    if (m_purpose == QLatin1String(phoneUpdate)) {
        auto updating = updatePhoneAndProfile();
        co_await updating;
    } else if (m_purpose == QLatin1String(passwordReset) && !m_passwordStep) {
        // No request is sent at this point. The code stays in its field and is read again by
        // changePassword().
        m_passwordStep = true;
        Q_EMIT stepChanged();
    }
}

QCoro::Task<> VerificationOtpFlowScreenState::updatePhoneAndProfile()
{
    QPointer<VerificationOtpFlowScreenState> self(this);
    setRequestRunning(true);
    HttpRequest request;
    request.method = "PUT";
    request.path = QStringLiteral("/user/profile");
    request.json = JsonBody { { QStringLiteral("name"), m_name.trimmed() },
                              { QStringLiteral("phone_number"), phone().trimmed() },
                              { QStringLiteral("otp_code"), code() } };
    auto sending = AccountCall::send(m_httpClient, std::move(request));
    const HttpResult result = co_await sending;
    if (!self)
        co_return;
    // Lowered before the reply is examined, so each error return below leaves the page ready for
    // another try.
    setRequestRunning(false);

    if (result.isError()) {
        ScreenMessages::error(AccountCall::networkFailure(result.error()));
        co_return;
    }
    const HttpReply &reply = result.reply();
    if (reply.status != 200) {
        ScreenMessages::error(AccountCall::messageOr(reply, QStringLiteral("Gagal memverifikasi OTP.")));
        co_return;
    }
    // Missing keys give empty objects and finally an undefined value, so a reply of the wrong
    // shape ends in the isObject() test below.
    const QJsonValue user = reply.object().value(QLatin1String("data")).toObject().value(QLatin1String("user"));
    if (!user.isObject()) {
        ScreenMessages::error(QStringLiteral("Kesalahan jaringan: Respons server tidak valid."));
        co_return;
    }
    // What gets stored is the user as the server returned it, not the fields as typed.
    const UserInfo saved = UserInfo::fromJson(user.toObject());
    // Raised again while the user is written to storage, which keeps the page busy until the local
    // copy matches the server.
    setRequestRunning(true);
    AuthTokenStorage storage;
    auto storing = storage.saveUser(saved.name, saved.phone, saved.profilePicture, saved.role);
    co_await storing;
    // This comes before the check on the page: the change is already saved, so the signed-in state
    // must follow even if the page closed during the write.
    if (AppScope *scope = AppScope::current())
        scope->get<AuthNotifier>()->updateUserInfo(saved.name, saved.phone, saved.profilePicture);
    if (!self)
        co_return;
    setRequestRunning(false);
    ScreenMessages::success(QStringLiteral("Nomor WhatsApp dan profil berhasil diperbarui."));
    // The true tells whoever opened the page that the change went through.
    AppScope::current()->get<AppNavigator>()->pop(true);
}

void VerificationOtpFlowScreenState::submitNewPassword(const QString &password, const QString &confirmation)
{
    changePassword(password, confirmation);
}

QCoro::Task<> VerificationOtpFlowScreenState::changePassword(QString password, QString confirmation)
{
    // Refuses a second submission while one runs, and a call made before the code was entered.
    if (busy() || !m_passwordStep)
        co_return;
    // An empty text means the rules are met; otherwise the problem is shown and no request is
    // sent.
    if (const QString problem = PasswordRules::problem(password, confirmation); !problem.isEmpty()) {
        ScreenMessages::error(problem);
        co_return;
    }
    QPointer<VerificationOtpFlowScreenState> self(this);
    setRequestRunning(true);
    HttpRequest request;
    request.method = "POST";
    request.path = QStringLiteral("/user/password/change");
    request.json = JsonBody { { QStringLiteral("password"), password },
                              { QStringLiteral("password_confirmation"), confirmation },
                              { QStringLiteral("otp_code"), code() } };
    auto sending = AccountCall::send(m_httpClient, std::move(request));
    const HttpResult result = co_await sending;
    if (!self)
        co_return;
    setRequestRunning(false);
    // The helper folds network errors and refusals into one text, where empty means success. On
    // failure the page stays on the password step.
    if (const QString failure = AccountCall::failureText(result, QStringLiteral("Gagal mengubah password.")); !failure.isEmpty()) {
        ScreenMessages::error(failure);
        co_return;
    }
    ScreenMessages::success(QStringLiteral("Password berhasil diubah."));
    AppScope::current()->get<AppNavigator>()->pop(true);
}
