#include "AuthRepository.h"

#include "AuthTokenStorage.h"
#include "core/services/DeviceActivityService.h"
#include "core/services/NotificationService.h"
#include "core/utils/AppScope.h"

AuthRepositoryImpl::AuthRepositoryImpl(QObject *parent)
    : QObject(parent)
    , m_storage(AppScope::current()->get<AuthTokenStorage>())
{
}

QCoro::Task<VerifyOtpResult> AuthRepositoryImpl::storeSession(VerifyOtpResult result)
{
    co_await m_storage->saveToken(result.token);
    co_await m_storage->saveUser(result.name, result.phone, result.profilePicture, result.role);
    // Both run on by themselves; neither holds up the sign-in.
    NotificationService::instance()->registerToken(m_storage);
    DeviceActivityService::instance()->heartbeat(true);
    co_return result;
}

QCoro::Task<VerifyOtpResult> AuthRepositoryImpl::login(const QString &phone, const QString &password)
{
    VerifyOtpResult result = co_await m_remote.login(phone, password);
    co_return co_await storeSession(std::move(result));
}

QCoro::Task<VerifyOtpResult> AuthRepositoryImpl::verifyOtp(const QString &code, const QString &phone)
{
    VerifyOtpResult result = co_await m_remote.verifyOtp(code, phone);
    co_return co_await storeSession(std::move(result));
}

QCoro::Task<> AuthRepositoryImpl::registerUser(const QString &name, const QString &phone)
{
    co_await m_remote.registerUser(name, phone);
}

QCoro::Task<> AuthRepositoryImpl::requestOtp(const QString &phone)
{
    co_await m_remote.requestOtp(phone);
}

QCoro::Task<> AuthRepositoryImpl::setPassword(const QString &password, const QString &confirmation,
                                              const QString &token)
{
    co_await m_remote.setPassword(password, confirmation, token);
}

QCoro::Task<bool> AuthRepositoryImpl::validateSession(const QString &token)
{
    co_return co_await m_remote.validateSession(token);
}

QCoro::Task<QString> AuthRepositoryImpl::requireToken()
{
    const std::optional<QString> token = co_await m_storage->getToken();
    if (!token || token->isEmpty())
        throw NoSessionError();
    co_return *token;
}

QCoro::Task<VerifyOtpResult> AuthRepositoryImpl::uploadProfilePicture(const QString &filePath)
{
    const QString token = co_await requireToken();
    VerifyOtpResult result = co_await m_remote.uploadProfilePicture(filePath, token);
    co_await m_storage->saveUser(result.name, result.phone, result.profilePicture, result.role);
    co_return result;
}

QCoro::Task<VerifyOtpResult> AuthRepositoryImpl::deleteProfilePicture()
{
    const QString token = co_await requireToken();
    VerifyOtpResult result = co_await m_remote.deleteProfilePicture(token);
    co_await m_storage->saveUser(result.name, result.phone, result.profilePicture, result.role);
    co_return result;
}
