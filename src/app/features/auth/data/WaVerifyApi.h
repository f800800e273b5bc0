#pragma once

#include "VerifyOtpResult.h"
#include "WaVerifyInfo.h"
#include "WaVerifyPurpose.h"
#include "core/network/ScreenHttpClient.h"

#include <QByteArray>
#include <QCoroTask>
#include <QJsonObject>
#include <QString>

#include <memory>

class AuthApiException;
class AuthTokenStorage;
class HttpError;

/// The client of verification by WhatsApp message: which method the service
/// runs, starting or resuming a verification, its status, and its
/// completion with a password, which signs the user in.
///
/// It sends no bearer token and declares the app's version ("X-App-Version")
/// with every call; success is judged by the HTTP status alone. Every
/// failure is an `AuthApiException` with a message ready to show.
///
/// Each screen or action builds its own instance. A call keeps what it
/// needs from the instance when it starts, so the instance may go away
/// (its screen closed) while a call runs.
class WaVerifyApi
{
public:
    static constexpr auto timeoutText = "Koneksi timeout. Periksa jaringan Anda.";
    static constexpr auto noConnectionText = "Tidak dapat terhubung ke server. Periksa koneksi internet.";
    static constexpr auto genericText = "Terjadi kesalahan. Silakan coba lagi.";
    static constexpr auto tooManyAttemptsText = "Terlalu banyak percobaan. Coba lagi nanti.";
    static constexpr auto requestFailedText = "Permintaan gagal.";

    WaVerifyApi();

    /// "message" or "otp"; "otp" on every failure. Never fails.
    QCoro::Task<QString> verifyMethod() const;
    /// Opens a verification of `phone` (already normalised) for `purpose`;
    /// an empty `name` is not sent.
    QCoro::Task<WaVerifyInfo> start(const QString &phone, WaVerifyPurpose purpose, const QString &name = {}) const;
    /// The verification open for `phone` on this installation.
    QCoro::Task<WaVerifyInfo> resume(const QString &phone) const;
    /// The status text of the verification of `phone`; "none" when the reply has none.
    QCoro::Task<QString> status(const QString &phone) const;
    /// Sets the password of a verified number and signs in: the session is
    /// stored, push registration and a forced heartbeat start. The
    /// signed-in user state is left as it is. Also throws `FormatError`
    /// when the reply lacks the token or the user.
    QCoro::Task<VerifyOtpResult> complete(const QString &phone, const QString &password,
                                          const QString &confirmation) const;

    /// The failure a refused reply (status 400 to 499) stands for.
    static AuthApiException refusal(int status, const QByteArray &body);
    /// The failure a transport error stands for.
    static AuthApiException transportFailure(const HttpError &error);

private:
    ScreenHttpClient m_client;
    std::shared_ptr<AuthTokenStorage> m_storage;
};
