#include "AuthNotifier.h"

#include "features/auth/data/AuthApiException.h"
#include "features/auth/data/AuthRepository.h"

#include <QPointer>

namespace {

const QString genericFailure = QStringLiteral("Terjadi kesalahan. Silakan coba lagi.");

} // namespace

AuthNotifier::AuthNotifier(QObject *parent)
    : AuthNotifier(AppScope::current()->get<AuthRepositoryImpl>(), parent)
{
}

AuthNotifier::AuthNotifier(AuthRepository *repository, QObject *parent)
    : QObject(parent)
    , m_repository(repository)
{
}

void AuthNotifier::setState(const AuthState &state)
{
    if (state == m_state)
        return;
    m_state = state;
    Q_EMIT stateChanged();
}

bool AuthNotifier::refuse(const QString &message, bool clearErrorCode)
{
    AuthState::Change change;
    change.isLoading = false;
    change.error = message;
    change.clearErrorCode = clearErrorCode;
    setState(m_state.copyWith(change));
    return false;
}

QCoro::Task<bool> AuthNotifier::login(QString phone, QString password)
{
    phone = phone.trimmed();
    if (phone.isEmpty())
        co_return refuse(QStringLiteral("Masukkan nomor WhatsApp Anda."), true);
    if (password.isEmpty())
        co_return refuse(QStringLiteral("Masukkan password Anda."), true);

    QPointer<AuthNotifier> self(this);
    setState(m_state.copyWith({.isLoading = true, .clearError = true, .clearErrorCode = true}));
    try {
        VerifyOtpResult result = co_await m_repository->login(phone, password);
        if (!self)
            co_return true;
        setState(m_state.copyWith(
            {.isLoading = false, .lastVerifyResult = std::move(result), .clearError = true, .clearErrorCode = true}));
        co_return true;
    } catch (const AuthApiException &error) {
        if (self)
            setState(m_state.copyWith({.isLoading = false, .error = error.message(), .errorCode = error.errorCode(),
                                       .clearErrorCode = !error.errorCode()}));
    } catch (const std::exception &) {
        if (self)
            setState(m_state.copyWith({.isLoading = false, .error = genericFailure, .clearErrorCode = true}));
    }
    co_return false;
}

QCoro::Task<bool> AuthNotifier::registerUser(QString name, QString phone)
{
    name = name.trimmed();
    phone = phone.trimmed();
    if (name.isEmpty())
        co_return refuse(QStringLiteral("Masukkan Nama Lengkap Anda."), true);
    if (phone.isEmpty())
        co_return refuse(QStringLiteral("Masukkan Nomor WhatsApp Anda."), true);

    QPointer<AuthNotifier> self(this);
    setState(m_state.copyWith({.isLoading = true, .clearError = true, .clearErrorCode = true}));
    try {
        co_await m_repository->registerUser(name, phone);
        if (self)
            setState(m_state.copyWith({.isLoading = false, .clearError = true, .clearErrorCode = true}));
        co_return true;
    } catch (const AuthApiException &error) {
        if (self)
            setState(m_state.copyWith({.isLoading = false, .error = error.message(), .errorCode = error.errorCode(),
                                       .clearErrorCode = !error.errorCode()}));
    } catch (const std::exception &) {
        if (self)
            setState(m_state.copyWith({.isLoading = false, .error = genericFailure, .clearErrorCode = true}));
    }
    co_return false;
}

QCoro::Task<bool> AuthNotifier::requestOtp(QString phone)
{
    phone = phone.trimmed();
    if (phone.isEmpty()) {
        setState(m_state.copyWith({.isLoading = false, .error = QStringLiteral("Masukkan nomor WhatsApp Anda.")}));
        co_return false;
    }

    QPointer<AuthNotifier> self(this);
    setState(m_state.copyWith({.isLoading = true, .clearError = true, .clearRetryAfter = true}));
    try {
        co_await m_repository->requestOtp(phone);
        if (self)
            setState(m_state.copyWith({.isLoading = false, .clearError = true}));
        co_return true;
    } catch (const AuthApiException &error) {
        if (self)
            setState(m_state.copyWith({.isLoading = false, .error = error.message(),
                                       .retryAfterSeconds = error.retryAfterSeconds()}));
    } catch (const std::exception &) {
        if (self)
            setState(m_state.copyWith({.isLoading = false, .error = genericFailure}));
    }
    co_return false;
}

QCoro::Task<bool> AuthNotifier::verifyOtp(QString code, QString phone)
{
    phone = phone.trimmed();
    if (phone.isEmpty()) {
        setState(m_state.copyWith({.isLoading = false, .error = QStringLiteral("Nomor telepon tidak ditemukan.")}));
        co_return false;
    }
    if (code.size() != 4) {
        setState(m_state.copyWith({.isLoading = false, .error = QStringLiteral("Masukkan 4 digit kode OTP.")}));
        co_return false;
    }

    QPointer<AuthNotifier> self(this);
    setState(m_state.copyWith({.isLoading = true, .clearError = true}));
    try {
        VerifyOtpResult result = co_await m_repository->verifyOtp(code, phone);
        if (self)
            setState(m_state.copyWith({.isLoading = false, .lastVerifyResult = std::move(result), .clearError = true}));
        co_return true;
    } catch (const AuthApiException &error) {
        if (self)
            setState(m_state.copyWith({.isLoading = false, .error = error.message()}));
    } catch (const std::exception &) {
        if (self)
            setState(m_state.copyWith({.isLoading = false, .error = genericFailure}));
    }
    co_return false;
}

QCoro::Task<bool> AuthNotifier::setPassword(QString password, QString confirmation, QString token)
{
    if (password.size() < 6)
        co_return refuse(QStringLiteral("Password minimal harus 6 karakter."), true);
    if (password != confirmation)
        co_return refuse(QStringLiteral("Password dan konfirmasi password tidak cocok."), true);

    QPointer<AuthNotifier> self(this);
    setState(m_state.copyWith({.isLoading = true, .clearError = true, .clearErrorCode = true}));
    try {
        co_await m_repository->setPassword(password, confirmation, token);
        if (self)
            setState(m_state.copyWith({.isLoading = false, .clearError = true, .clearErrorCode = true}));
        co_return true;
    } catch (const AuthApiException &error) {
        if (self)
            setState(m_state.copyWith({.isLoading = false, .error = error.message(), .errorCode = error.errorCode(),
                                       .clearErrorCode = !error.errorCode()}));
    } catch (const std::exception &) {
        if (self)
            setState(m_state.copyWith({.isLoading = false,
                                       .error = QStringLiteral("Terjadi kesalahan saat menyimpan password. Silakan coba lagi."),
                                       .clearErrorCode = true}));
    }
    co_return false;
}

QCoro::Task<bool> AuthNotifier::uploadProfilePicture(QString filePath)
{
    QPointer<AuthNotifier> self(this);
    setState(m_state.copyWith({.isLoading = true, .clearError = true}));
    try {
        VerifyOtpResult result = co_await m_repository->uploadProfilePicture(filePath);
        if (self)
            setState(m_state.copyWith({.isLoading = false, .lastVerifyResult = std::move(result), .clearError = true}));
        co_return true;
    } catch (const AuthApiException &error) {
        if (self)
            setState(m_state.copyWith({.isLoading = false, .error = error.message()}));
    } catch (const std::exception &) {
        if (self)
            setState(m_state.copyWith(
                {.isLoading = false, .error = QStringLiteral("Terjadi kesalahan saat mengunggah foto profil.")}));
    }
    co_return false;
}

QCoro::Task<bool> AuthNotifier::deleteProfilePicture()
{
    QPointer<AuthNotifier> self(this);
    setState(m_state.copyWith({.isLoading = true, .clearError = true}));
    try {
        VerifyOtpResult result = co_await m_repository->deleteProfilePicture();
        if (self)
            setState(m_state.copyWith({.isLoading = false, .lastVerifyResult = std::move(result), .clearError = true}));
        co_return true;
    } catch (const AuthApiException &error) {
        if (self)
            setState(m_state.copyWith({.isLoading = false, .error = error.message()}));
    } catch (const std::exception &) {
        if (self)
            setState(m_state.copyWith(
                {.isLoading = false, .error = QStringLiteral("Terjadi kesalahan saat menghapus foto profil.")}));
    }
    co_return false;
}

void AuthNotifier::updateUserInfo(const QString &name, const QString &phone,
                                  const std::optional<QString> &profilePicture)
{
    if (!m_state.lastVerifyResult)
        return;
    AuthState next = m_state;
    next.lastVerifyResult = m_state.lastVerifyResult->copyWith(name, phone, profilePicture);
    setState(next);
}

void AuthNotifier::clear()
{
    setState(AuthState());
}
