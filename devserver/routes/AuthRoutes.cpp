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

        QJsonObject errors;
        if (phone.isEmpty())
            errors.insert(QLatin1String("phone"), QJsonArray { QStringLiteral("Nomor WhatsApp wajib diisi.") });
        if (password.isEmpty())
            errors.insert(QLatin1String("password"), QJsonArray { QStringLiteral("Kata sandi wajib diisi.") });
        if (!errors.isEmpty())
            return ApiReply::error(422, QStringLiteral("Data yang dikirim tidak valid."),
                                   QStringLiteral("validation_failed"), errors);

        // Unknown number and wrong password answer alike, so the form
        // cannot be used to find out who has an account.
        const std::optional<DemoUser> user = store.userByPhone(phone);
        if (!user || !store.checkPassword(*user, password))
            return ApiReply::error(401, kWrongCredentials);

        if (!user->verified)
            return ApiReply::error(403, QStringLiteral("Nomor WhatsApp belum diverifikasi."),
                                   QStringLiteral("phone_unverified"));

        const QString token = store.createSession(user->id);
        return ApiReply::ok(QJsonObject {
                                    { QLatin1String("token"), token },
                                    { QLatin1String("user"), user->toPublicJson() },
                                    { QLatin1String("must_change_password"), user->mustChangePassword },
                            },
                            QStringLiteral("Login berhasil"));
    });
}
