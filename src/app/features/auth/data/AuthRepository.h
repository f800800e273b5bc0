#pragma once

#include "AuthRemoteDataSource.h"
#include "VerifyOtpResult.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

class AuthTokenStorage;

/// The account operations as the signed-in user's state uses them.
class AuthRepository
{
public:
    virtual ~AuthRepository() = default;

    virtual QCoro::Task<VerifyOtpResult> login(const QString &phone, const QString &password) = 0;
    virtual QCoro::Task<VerifyOtpResult> verifyOtp(const QString &code, const QString &phone) = 0;
    virtual QCoro::Task<> registerUser(const QString &name, const QString &phone) = 0;
    virtual QCoro::Task<> requestOtp(const QString &phone) = 0;
    virtual QCoro::Task<> setPassword(const QString &password, const QString &confirmation, const QString &token) = 0;
    virtual QCoro::Task<bool> validateSession(const QString &token) = 0;
    virtual QCoro::Task<VerifyOtpResult> uploadProfilePicture(const QString &filePath) = 0;
    virtual QCoro::Task<VerifyOtpResult> deleteProfilePicture() = 0;
};

/// Thrown by the picture calls when no session is stored; nothing is sent.
class NoSessionError : public std::runtime_error
{
public:
    NoSessionError()
        : std::runtime_error("No session is stored")
    {
    }
};

/// The app's account repository: runs the account calls and, after a
/// sign-in, stores the session, starts push registration and a forced
/// device heartbeat. App-wide holder.
class AuthRepositoryImpl : public QObject, public AuthRepository
{
    Q_OBJECT
public:
    explicit AuthRepositoryImpl(QObject *parent = nullptr);

    QCoro::Task<VerifyOtpResult> login(const QString &phone, const QString &password) override;
    QCoro::Task<VerifyOtpResult> verifyOtp(const QString &code, const QString &phone) override;
    QCoro::Task<> registerUser(const QString &name, const QString &phone) override;
    QCoro::Task<> requestOtp(const QString &phone) override;
    QCoro::Task<> setPassword(const QString &password, const QString &confirmation, const QString &token) override;
    QCoro::Task<bool> validateSession(const QString &token) override;
    QCoro::Task<VerifyOtpResult> uploadProfilePicture(const QString &filePath) override;
    QCoro::Task<VerifyOtpResult> deleteProfilePicture() override;

private:
    QCoro::Task<VerifyOtpResult> storeSession(VerifyOtpResult result);
    QCoro::Task<QString> requireToken();

    AuthRemoteDataSource m_remote;
    AuthTokenStorage *m_storage;
};
