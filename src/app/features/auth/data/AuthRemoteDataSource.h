#pragma once

#include "VerifyOtpResult.h"
#include "core/network/DataSourceHttpClient.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QString>

#include <optional>

class HttpError;

/// The account calls of the REST service: OTP, registration, sign-in,
/// password, session check, profile picture and account deletion. Every
/// reply and transport failure becomes a result or an `AuthApiException`
/// carrying a ready Indonesian message, judged from the reply's envelope.
class AuthRemoteDataSource
{
public:
    AuthRemoteDataSource();
    explicit AuthRemoteDataSource(DataSourceHttpClient client);

    /// The must-change-password answer of the last successful session check
    /// (false until the first); read by the splash screen.
    static bool lastMustChangePassword;

    /// Asks for a code for `phone`. A signed-in user who proves a new
    /// number sends the session's `token` with it; before sign-in there is none.
    QCoro::Task<> requestOtp(const QString &phone, const QString &token = {}) const;
    /// Registers a new account ("register" is a C++ keyword).
    QCoro::Task<> registerUser(const QString &name, const QString &phone) const;
    QCoro::Task<VerifyOtpResult> login(const QString &phone, const QString &password) const;
    QCoro::Task<VerifyOtpResult> verifyOtp(const QString &code, const QString &phone) const;
    QCoro::Task<> setPassword(const QString &password, const QString &confirmation, const QString &token) const;
    /// True when the service accepts the token; never fails.
    QCoro::Task<bool> validateSession(const QString &token) const;
    QCoro::Task<> deleteAccount(const QString &token, const QString &password) const;
    QCoro::Task<VerifyOtpResult> uploadProfilePicture(const QString &filePath, const QString &token) const;
    QCoro::Task<VerifyOtpResult> deleteProfilePicture(const QString &token) const;

    /// The user-facing text of a transport failure: the server's
    /// "meta"."message", then its top-level "message", then a text by kind.
    static QString extractMessage(const HttpError &error);
    /// The name a file is uploaded under: the last component of its local
    /// path, whichever separator the path uses.
    static QString uploadFileName(const QString &filePath);

private:
    /// Sends the request and judges the reply by the envelope.
    QCoro::Task<std::optional<QJsonObject>> call(HttpRequest request, bool allowNullData) const;
    QCoro::Task<VerifyOtpResult> signInCall(HttpRequest request) const;
    QCoro::Task<VerifyOtpResult> pictureCall(HttpRequest request, QString token, bool upload,
                                             QString filePath) const;

    DataSourceHttpClient m_client;
};
