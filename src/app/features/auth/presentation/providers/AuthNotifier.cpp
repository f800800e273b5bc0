/*
 * Turns form input into account calls and keeps their outcome in one shared `AuthState`. A call
 * refuses bad input through `refuse`, or moves to loading through `begin`, wraps the repository's
 * task with `withResult` or `withoutResult`, and hands it to `settle`, which writes the final
 * state. The flags given to `begin` and `settle` go together: they decide which parts of an
 * earlier failure survive. State changes pass through `setState`, the one place that emits
 * `stateChanged`.
 */
#include "AuthNotifier.h"

#include "features/auth/data/AuthApiException.h"
#include "features/auth/data/AuthRepository.h"
#include "features/auth/data/PasswordRules.h"

#include <QPointer>

namespace {

const QString genericFailure = QStringLiteral("Terjadi kesalahan. Silakan coba lagi.");

} // namespace

// Needs a current `AppScope`: the pointer is used without a check.
AuthNotifier::AuthNotifier(QObject *parent)
    : AuthNotifier(AppScope::current()->get<AuthRepositoryImpl>(), parent)
{
}

// The repository is kept as a plain pointer and not deleted here, so it must outlive the calls
// made through it.
AuthNotifier::AuthNotifier(AuthRepository *repository, QObject *parent)
    : QObject(parent)
    , m_repository(repository)
{
}

void AuthNotifier::setState(const AuthState &state)
{
    // An equal state emits nothing, so bindings are not evaluated again for a change that changed
    // nothing.
    if (state == m_state)
        return;
    // Assigned before the signal, because the property getters read `m_state` when the signal
    // reaches them.
    m_state = state;
    Q_EMIT stateChanged();
}

// Gives false so that a caller can `co_return` it directly. The last sign-in result stays, so a
// typing mistake does not drop the user's data.
bool AuthNotifier::refuse(const QString &message, bool clearErrorCode)
{
    AuthState::Change change;
    change.isLoading = false;
    change.error = message;
    change.clearErrorCode = clearErrorCode;
    setState(m_state.copyWith(change));
    return false;
}

// Gives a call without an answer the type `settle` expects. The empty result makes `copyWith` keep
// the earlier `lastVerifyResult`, so an OTP request does not wipe the signed-in user.
QCoro::Task<std::optional<VerifyOtpResult>> AuthNotifier::withoutResult(QCoro::Task<> call)
{
    co_await std::move(call);
    co_return std::nullopt;
}

QCoro::Task<std::optional<VerifyOtpResult>> AuthNotifier::withResult(QCoro::Task<VerifyOtpResult> call)
{
    VerifyOtpResult result = co_await std::move(call);
    co_return result;
}

QCoro::Task<bool> AuthNotifier::settle(QCoro::Task<std::optional<VerifyOtpResult>> call, FailureRules rules)
{
    // The notifier may be destroyed during the wait. After it, members are touched only while
    // `self` is set; the caller still gets its true or false.
    QPointer<AuthNotifier> self(this);
    try {
        std::optional<VerifyOtpResult> result = co_await std::move(call);
        if (self) {
            AuthState::Change change;
            change.isLoading = false;
            change.lastVerifyResult = std::move(result);
            change.clearError = true;
            change.clearErrorCode = rules.codes;
            setState(m_state.copyWith(change));
        }
        co_return true;
    } catch (const AuthApiException &error) {
        if (self) {
            AuthState::Change change;
            change.isLoading = false;
            change.error = error.message();
            if (rules.codes) {
                change.errorCode = error.errorCode();
                // An empty `errorCode` in a change means "keep", so a failure without a code needs
                // the clear flag. Otherwise the code of an older failure would stand beside the
                // new message.
                change.clearErrorCode = !error.errorCode();
            }
            // A missing wait keeps the old value here, which is why `requestOtp` has `begin` clear
            // it first. After a refusal with 60 seconds, a retry that fails without a wait leaves
            // none.
            if (rules.wait)
                change.retryAfterSeconds = error.retryAfterSeconds();
            setState(m_state.copyWith(change));
        }
    } catch (const std::exception &) {
        if (self) {
            AuthState::Change change;
            change.isLoading = false;
            change.error = rules.otherFailure;
            change.clearErrorCode = rules.codes;
            setState(m_state.copyWith(change));
        }
    }
    co_return false;
}

// Must run before the repository call is made: a QCoro task starts at once and may finish without
// suspending, and a later `begin` would then put loading over the final state.
void AuthNotifier::begin(bool clearErrorCode, bool clearRetryAfter)
{
    AuthState::Change change;
    change.isLoading = true;
    change.clearError = true;
    change.clearErrorCode = clearErrorCode;
    change.clearRetryAfter = clearRetryAfter;
    setState(m_state.copyWith(change));
}

// The texts are taken by value because the coroutine outlives the caller's expression. The phone
// is trimmed, the password is sent exactly as typed.
QCoro::Task<bool> AuthNotifier::login(QString phone, QString password)
{
    phone = phone.trimmed();
    if (phone.isEmpty())
        co_return refuse(QStringLiteral("Masukkan nomor WhatsApp Anda."), true);
    if (password.isEmpty())
        co_return refuse(QStringLiteral("Masukkan password Anda."), true);
    begin(true, false);
    auto settling = settle(withResult(m_repository->login(phone, password)), {true, false, genericFailure});
    const bool ok = co_await settling;
    co_return ok;
}

QCoro::Task<bool> AuthNotifier::registerUser(QString name, QString phone)
{
    name = name.trimmed();
    phone = phone.trimmed();
    if (name.isEmpty())
        co_return refuse(QStringLiteral("Masukkan Nama Lengkap Anda."), true);
    if (phone.isEmpty())
        co_return refuse(QStringLiteral("Masukkan Nomor WhatsApp Anda."), true);
    begin(true, false);
    auto settling = settle(withoutResult(m_repository->registerUser(name, phone)), {true, false, genericFailure});
    const bool ok = co_await settling;
    co_return ok;
}

QCoro::Task<bool> AuthNotifier::requestOtp(QString phone)
{
    phone = phone.trimmed();
    if (phone.isEmpty())
        co_return refuse(QStringLiteral("Masukkan nomor WhatsApp Anda."), false);
    begin(false, true);
    auto settling = settle(withoutResult(m_repository->requestOtp(phone)), {false, true, genericFailure});
    const bool ok = co_await settling;
    co_return ok;
}

QCoro::Task<bool> AuthNotifier::verifyOtp(QString code, QString phone)
{
    phone = phone.trimmed();
    if (phone.isEmpty())
        co_return refuse(QStringLiteral("Nomor telepon tidak ditemukan."), false);
    // Checked after the phone, so a missing number is reported first. A code such as "123" is
    // refused without a request.
    if (code.size() != 4)
        co_return refuse(QStringLiteral("Masukkan 4 digit kode OTP."), false);
    begin(false, false);
    auto settling = settle(withResult(m_repository->verifyOtp(code, phone)), {false, false, genericFailure});
    const bool ok = co_await settling;
    co_return ok;
}

QCoro::Task<bool> AuthNotifier::setPassword(QString password, QString confirmation, QString token)
{
    // An empty text from `PasswordRules::problem` means the pair is acceptable; any other text is
    // shown as the error as it is.
    if (const QString problem = PasswordRules::problem(password, confirmation); !problem.isEmpty())
        co_return refuse(problem, true);
    begin(true, false);
    auto settling = settle(withoutResult(m_repository->setPassword(password, confirmation, token)),
                                    {true, false, QStringLiteral("Terjadi kesalahan saat menyimpan password. Silakan coba lagi.")});
    const bool ok = co_await settling;
    co_return ok;
}

QCoro::Task<bool> AuthNotifier::uploadProfilePicture(QString filePath)
{
    begin(false, false);
    // The answer replaces `lastVerifyResult`, so the new picture reaches the screens through the
    // same state as a sign-in.
    auto settling = settle(withResult(m_repository->uploadProfilePicture(filePath)),
                                    {false, false, QStringLiteral("Terjadi kesalahan saat mengunggah foto profil.")});
    const bool ok = co_await settling;
    co_return ok;
}

QCoro::Task<bool> AuthNotifier::deleteProfilePicture()
{
    begin(false, false);
    auto settling = settle(withResult(m_repository->deleteProfilePicture()),
                                    {false, false, QStringLiteral("Terjadi kesalahan saat menghapus foto profil.")});
    const bool ok = co_await settling;
    co_return ok;
}

void AuthNotifier::updateUserInfo(const QString &name, const QString &phone,
                                  const std::optional<QString> &profilePicture)
{
    // Without a sign-in result there is nothing to update, and no partial user is made up from the
    // name and phone.
    if (!m_state.lastVerifyResult)
        return;
    AuthState next = m_state;
    next.lastVerifyResult = m_state.lastVerifyResult->copyWith(name, phone, profilePicture);
    setState(next);
}

void AuthNotifier::clear()
{
    // Reset before `sessionEnded`, so its listeners already read an empty state. That signal is
    // sent even when the state was empty before and `stateChanged` stays silent.
    setState(AuthState());
    Q_EMIT sessionEnded();
}
