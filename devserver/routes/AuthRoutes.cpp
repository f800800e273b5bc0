/*
 * Signs a user in by phone number and password and answers with a new session token. The handler
 * runs a fixed chain of checks, from missing input through unknown number, unverified number and
 * wrong password to expired temporary password and blocked account, and the first failure decides
 * the status and code. Only a request that passes them all reaches createSession(), so a refused
 * login opens no session.
 */
#include "Routes.h"

#include "DevServer.h"

#include <QJsonArray>

namespace {

const QString kWrongCredentials = QStringLiteral("Nomor WhatsApp atau kata sandi salah.");

} // namespace

void registerAuthRoutes(DevServer &server)
{
    DemoStore &store = server.store();

    server.route("POST", QStringLiteral("/auth/login"), DevServer::Access::Public, [&store](ApiRequest &request) {
        const QJsonObject input = request.json();
        const QString phone = input.value(QLatin1String("phone")).toString().trimmed();
        const QString password = input.value(QLatin1String("password")).toString();

        // Both fields are tested before answering, so an empty JSON object gets one 422 that names
        // phone and password together. Only the phone is trimmed; spaces in a password count.
        QJsonObject errors;
        if (phone.isEmpty())
            errors.insert(QLatin1String("phone"), QJsonArray { QStringLiteral("Nomor WhatsApp wajib diisi.") });
        if (password.isEmpty())
            errors.insert(QLatin1String("password"), QJsonArray { QStringLiteral("Kata sandi wajib diisi.") });
        if (!errors.isEmpty())
            return ApiReply::error(422, QStringLiteral("Data yang dikirim tidak valid."),
                                   QStringLiteral("validation_failed"), errors);

        // The app branches on these codes: an unknown number goes to
        // registration, an unverified one to verification.
        const std::optional<DemoUser> user = store.userByPhone(phone);
        if (!user)
            return ApiReply::error(404, QStringLiteral("Nomor WhatsApp belum terdaftar."),
                                   QStringLiteral("PHONE_NOT_REGISTERED"));
        if (!user->verified)
            return ApiReply::error(403, QStringLiteral("Nomor WhatsApp belum diverifikasi."),
                                   QStringLiteral("PHONE_NOT_VERIFIED"));
        // Expiry and blocking are tested after this, so a caller with a wrong password gets this
        // plain 401 even for a blocked account.
        if (!store.checkPassword(*user, password))
            return ApiReply::error(401, kWrongCredentials);
        // A temporary password from an admin is good for 24 hours only.
        if (user->temporaryPasswordExpiresAt.isValid()
            && user->temporaryPasswordExpiresAt <= QDateTime::currentDateTimeUtc())
            return ApiReply::error(401, QStringLiteral("Password sementara sudah kedaluwarsa. Hubungi admin."),
                                   QStringLiteral("TEMPORARY_PASSWORD_EXPIRED"));
        if (user->blocked)
            return ApiReply::error(403, QStringLiteral("Akun Anda diblokir."), QStringLiteral("ACCOUNT_BLOCKED"));

        const QString token = store.createSession(user->id);
        // A pending password change does not stop the login: the session exists by now, and the
        // flag leaves the next step to the client.
        return ApiReply::ok(QJsonObject {
                                    { QLatin1String("token"), token },
                                    { QLatin1String("user"), user->toPublicJson() },
                                    { QLatin1String("must_change_password"), user->mustChangePassword },
                            },
                            QStringLiteral("Login berhasil"));
    });
}
