/*
 * Joins the account calls of the remote data source with the session storage. A sign-in first runs
 * the remote call and then passes its result through storeSession, which saves it before push
 * registration and the heartbeat start. The picture calls go the other way round: they take the
 * token from the storage, send it, and save the returned user. A call that throws skips the saving
 * steps after it, so the stored entries stay as they were.
 */
#include "AuthRepository.h"

#include "AuthTokenStorage.h"
#include "core/services/DeviceActivityService.h"
#include "core/services/NotificationService.h"
#include "core/utils/AppScope.h"

// A current AppScope must exist by now, as the pointer is used without a check. The storage is
// only borrowed: this class does not delete it.
AuthRepositoryImpl::AuthRepositoryImpl(QObject *parent)
    : QObject(parent)
    , m_storage(AppScope::current()->get<AuthTokenStorage>())
{
}

// The result is taken by value so that it lives in the coroutine frame across both awaits and can
// be handed back at the end.
QCoro::Task<VerifyOtpResult> AuthRepositoryImpl::storeSession(VerifyOtpResult result)
{
    auto savingToken = m_storage->saveToken(result.token);
    co_await savingToken;
    auto savingUser = m_storage->saveUser(result.name, result.phone, result.profilePicture, result.role);
    co_await savingUser;
    // Both run on by themselves; neither holds up the sign-in.
    NotificationService::instance()->registerToken(m_storage);
    DeviceActivityService::instance()->heartbeat(true);
    co_return result;
}

QCoro::Task<VerifyOtpResult> AuthRepositoryImpl::login(const QString &phone, const QString &password)
{
    // When the service refuses, the co_await below throws and storeSession is not reached.
    auto calling = m_remote.login(phone, password);
    VerifyOtpResult result = co_await calling;
    auto storing = storeSession(std::move(result));
    co_return co_await storing;
}

QCoro::Task<VerifyOtpResult> AuthRepositoryImpl::verifyOtp(const QString &code, const QString &phone)
{
    auto calling = m_remote.verifyOtp(code, phone);
    VerifyOtpResult result = co_await calling;
    auto storing = storeSession(std::move(result));
    co_return co_await storing;
}

QCoro::Task<> AuthRepositoryImpl::registerUser(const QString &name, const QString &phone)
{
    auto calling = m_remote.registerUser(name, phone);
    co_await calling;
}

QCoro::Task<> AuthRepositoryImpl::requestOtp(const QString &phone)
{
    // A stored session goes along: the service then also sends a code to a
    // number that is not registered yet, the signed-in user's new number.
    auto reading = m_storage->getToken();
    const std::optional<QString> token = co_await reading;
    // No stored token becomes an empty text, which the data source takes as a sign to send no
    // Authorization header.
    const QString bearerToken = token.value_or(QString());
    auto calling = m_remote.requestOtp(phone, bearerToken);
    co_await calling;
}

QCoro::Task<> AuthRepositoryImpl::setPassword(const QString &password, const QString &confirmation,
                                              const QString &token)
{
    // The token comes from the caller here and is not read from the storage.
    auto calling = m_remote.setPassword(password, confirmation, token);
    co_await calling;
}

QCoro::Task<bool> AuthRepositoryImpl::validateSession(const QString &token)
{
    auto validating = m_remote.validateSession(token);
    co_return co_await validating;
}

QCoro::Task<QString> AuthRepositoryImpl::requireToken()
{
    auto reading = m_storage->getToken();
    const std::optional<QString> token = co_await reading;
    // An empty token counts as no session, like a missing one. The exception surfaces at the
    // co_await in the picture calls, before their request is made.
    if (!token || token->isEmpty())
        throw NoSessionError();
    co_return *token;
}

QCoro::Task<VerifyOtpResult> AuthRepositoryImpl::uploadProfilePicture(const QString &filePath)
{
    auto reading = requireToken();
    const QString token = co_await reading;
    auto calling = m_remote.uploadProfilePicture(filePath, token);
    VerifyOtpResult result = co_await calling;
    // Only the user entries are saved. The result holds the very token that was sent, and saving
    // that again would also renew the activity time on which the session's validity rests.
    auto saving = m_storage->saveUser(result.name, result.phone, result.profilePicture, result.role);
    co_await saving;
    co_return result;
}

QCoro::Task<VerifyOtpResult> AuthRepositoryImpl::deleteProfilePicture()
{
    auto reading = requireToken();
    const QString token = co_await reading;
    auto calling = m_remote.deleteProfilePicture(token);
    VerifyOtpResult result = co_await calling;
    // When the result has no picture, saveUser removes the stored picture entry, so the old one
    // does not linger.
    auto saving = m_storage->saveUser(result.name, result.phone, result.profilePicture, result.role);
    co_await saving;
    co_return result;
}
