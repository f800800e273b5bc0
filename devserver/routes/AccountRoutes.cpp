/*
 * Serves registration, one-time codes, passwords, session checks, profile pictures and account
 * deletion on top of the shared DemoStore. A new user registers, asks for a code and verifies it;
 * verification marks the account as verified and opens a session whose token identifies later
 * requests. Handlers check their input first and change the store only afterwards, so a refusal
 * leaves the account as it was. Lookups by phone use the normalised number, and edits go through
 * editableUser.
 */
#include "Routes.h"

#include "DevServer.h"

#include <QJsonArray>

#include <cstdio>

namespace {

constexpr int otpCooldownSeconds = 30;
constexpr qint64 sessionLifetimeDays = 30;
// 5242880 bytes; a picture of exactly this size is still accepted.
constexpr qsizetype maxPictureBytes = 5 * 1024 * 1024;

QJsonObject fieldError(const QString &field, const QString &message)
{
    return { { field, QJsonArray { message } } };
}

// The same text is sent twice: as the reply's message and, in a one-element array, under the
// field's name.
ApiReply validationFailed(const QString &field, const QString &message)
{
    return ApiReply::error(422, message, QStringLiteral("VALIDATION_ERROR"), fieldError(field, message));
}

ApiReply notRegistered()
{
    return ApiReply::error(404, QStringLiteral("Nomor WhatsApp belum terdaftar."),
                           QStringLiteral("PHONE_NOT_REGISTERED"));
}

// Each call creates a session, so call it only once the user's identity has been proved.
ApiReply signedIn(DemoStore &store, const DemoUser &user, const QString &message)
{
    return ApiReply::ok(QJsonObject {
                                { QLatin1String("token"), store.createSession(user.id) },
                                { QLatin1String("user"), user.toPublicJson() },
                                { QLatin1String("must_change_password"), user.mustChangePassword },
                        },
                        message);
}

// Sends (prints) a code unless one went out less than the cooldown ago.
std::optional<ApiReply> sendOtp(DemoStore &store, const QString &phone)
{
    // Returns a refusal to pass on, or nothing once a code has been issued. A code sent 12 seconds
    // ago gives a wait of 18; at exactly 30 seconds a new one is issued.
    if (const auto previous = store.otpFor(phone)) {
        const qint64 since = previous->sentAt.secsTo(QDateTime::currentDateTimeUtc());
        if (since < otpCooldownSeconds) {
            const int wait = int(otpCooldownSeconds - since);
            ApiReply reply = ApiReply::error(
                    429, QStringLiteral("Terlalu sering meminta OTP. Silakan tunggu %1 detik.").arg(wait),
                    QStringLiteral("TOO_MANY_REQUESTS"));
            // The wait is also given as a number, so a client can run a countdown without reading
            // it out of the message.
            reply.body.insert(QLatin1String("data"),
                              QJsonObject { { QLatin1String("retry_after_seconds"), wait } });
            return reply;
        }
    }
    const DemoStore::OtpChallenge challenge = store.issueOtp(phone);
    // The tester reads the code from the console, and the flush makes it appear at once even when
    // the output is piped.
    std::printf("[OTP] %s: %s\n", qPrintable(DemoStore::normalisePhone(phone)), qPrintable(challenge.code));
    std::fflush(stdout);
    return std::nullopt;
}

// The bytes of the multipart field `name`; empty when there is none.
QByteArray multipartField(const ApiRequest &request, const QByteArray &name)
{
    const QByteArray type = request.header("content-type");
    const qsizetype at = type.indexOf("boundary=");
    if (at < 0)
        return {};
    // Skips the 9 characters of "boundary=". The value may be quoted in the header, but the quotes
    // are not part of the delimiter in the body, so they are removed next.
    QByteArray boundary = type.mid(at + 9);
    if (boundary.startsWith('"') && boundary.endsWith('"'))
        boundary = boundary.mid(1, boundary.size() - 2);
    const QByteArray delimiter = "--" + boundary;
    qsizetype from = request.body.indexOf(delimiter);
    // At the top of each pass `from` points at the dashes of a delimiter. The loop leaves through
    // a return: the field is found, or a header end or following delimiter is missing.
    while (from >= 0) {
        // The 2 skips the line break after the delimiter. After the closing delimiter it skips the
        // final "--" instead, and the search for a header end then normally finds nothing.
        const qsizetype headerStart = from + delimiter.size() + 2;
        const qsizetype headerEnd = request.body.indexOf("\r\n\r\n", headerStart);
        if (headerEnd < 0)
            return {};
        // The line break before a delimiter belongs to the delimiter, so it is part of the search
        // text and stays out of the returned bytes.
        const qsizetype next = request.body.indexOf("\r\n" + delimiter, headerEnd);
        if (next < 0)
            return {};
        const QByteArray headers = request.body.mid(headerStart, headerEnd - headerStart);
        // The quotes around the name keep "profile" from matching a field called
        // "profile_picture".
        if (headers.contains("name=\"" + name + "\""))
            return request.body.mid(headerEnd + 4, next - headerEnd - 4);
        // Steps over the line break only, leaving `from` on the delimiter that opens the next
        // part.
        from = next + 2;
    }
    return {};
}

} // namespace

void registerAccountRoutes(DevServer &server)
{
    // The handlers capture this reference, which is bound to the server's store and not to a local
    // copy, so the store has to outlive the routes.
    DemoStore &store = server.store();
    // Read once, at registration; changing the variable later has no effect on a running server.
    if (qEnvironmentVariableIsSet("ORVELIA_DEVSERVER_OTP"))
        store.setFixedOtpCode(qEnvironmentVariable("ORVELIA_DEVSERVER_OTP"));

    server.route("POST", QStringLiteral("/auth/register"), DevServer::Access::Public, [&store](ApiRequest &request) {
        const QJsonObject input = request.json();
        const QString name = input.value(QLatin1String("name")).toString().trimmed();
        const QString phone = DemoStore::normalisePhone(input.value(QLatin1String("phone")).toString());
        if (name.isEmpty())
            return validationFailed(QStringLiteral("name"), QStringLiteral("Nama wajib diisi."));
        if (phone.size() < 10)
            return validationFailed(QStringLiteral("phone"), QStringLiteral("Nomor WhatsApp tidak valid."));
        // A number that was registered but never verified may register again: the existing account
        // is kept and only its name is replaced. A verified number is refused.
        if (const auto existing = store.userByPhone(phone)) {
            if (existing->verified)
                return ApiReply::error(422, QStringLiteral("Nomor WhatsApp sudah terdaftar. Silakan masuk."),
                                       QStringLiteral("PHONE_ALREADY_REGISTERED"));
            store.editableUser(existing->id)->name = name;
        } else {
            store.addUser(name, phone);
        }
        // No code yet: the client asks for one on its OTP page, so a code
        // sent here would only hold that first request back.
        return ApiReply::ok(QJsonValue(QJsonValue::Null),
                            QStringLiteral("Registrasi berhasil. Silakan minta kode OTP."));
    });

    server.route("POST", QStringLiteral("/auth/otp/request"), DevServer::Access::Public, [&store](ApiRequest &request) {
        const QString phone = DemoStore::normalisePhone(request.json().value(QLatin1String("phone")).toString());
        if (phone.isEmpty())
            return validationFailed(QStringLiteral("phone"), QStringLiteral("Nomor WhatsApp wajib diisi."));
        // A number nobody holds gets a code only for a signed-in user who
        // proves it as the account's new number.
        if (!store.userByPhone(phone) && !store.userForToken(request.bearerToken()))
            return notRegistered();
        if (auto refused = sendOtp(store, phone))
            return *refused;
        return ApiReply::ok(QJsonObject { { QLatin1String("expires_in"), 300 } },
                            QStringLiteral("Kode OTP telah dikirim ke WhatsApp Anda."));
    });

    server.route("POST", QStringLiteral("/auth/otp/verify"), DevServer::Access::Public, [&store](ApiRequest &request) {
        const QJsonObject input = request.json();
        const QString phone = DemoStore::normalisePhone(input.value(QLatin1String("phone")).toString());
        const QString code = input.value(QLatin1String("code")).toString();
        // Checked before the code is tried, so an unknown number gets the 404 and no attempt is
        // made on its code.
        const auto user = store.userByPhone(phone);
        if (!user)
            return notRegistered();
        // Accepted is the only result that leaves the switch; the others return their own error.
        switch (store.useOtp(phone, code)) {
        case DemoStore::OtpCheck::Accepted:
            break;
        case DemoStore::OtpCheck::Expired:
            return ApiReply::error(422, QStringLiteral("Kode OTP sudah kedaluwarsa. Silakan minta kode baru."),
                                   QStringLiteral("OTP_EXPIRED"));
        case DemoStore::OtpCheck::Wrong:
            return ApiReply::error(422, QStringLiteral("Kode OTP salah."), QStringLiteral("OTP_INVALID"));
        case DemoStore::OtpCheck::TooManyAttempts:
            return ApiReply::error(429, QStringLiteral("Terlalu banyak percobaan. Silakan minta kode OTP baru."),
                                   QStringLiteral("OTP_TOO_MANY_ATTEMPTS"));
        }
        // `user` is the result of a lookup, so the change is made on the stored account instead.
        // Setting the flag again on a verified account changes nothing, which lets this route
        // serve repeat sign-ins too.
        DemoUser *account = store.editableUser(user->id);
        account->verified = true;
        return signedIn(store, *account, QStringLiteral("Verifikasi berhasil."));
    });

    // Registered without Access::Public: the handler reads request.user without a check, so it
    // depends on the route being reached only with a user set.
    server.route("POST", QStringLiteral("/auth/password/set"), [&store](ApiRequest &request) {
        const QJsonObject input = request.json();
        const QString password = input.value(QLatin1String("password")).toString();
        if (password.size() < 6)
            return validationFailed(QStringLiteral("password"), QStringLiteral("Password minimal 6 karakter."));
        if (password != input.value(QLatin1String("password_confirmation")).toString())
            return validationFailed(QStringLiteral("password"), QStringLiteral("Konfirmasi password tidak cocok."));
        DemoUser *account = store.editableUser(request.user->id);
        store.setPassword(*account, password);
        // Clears the demand reported as must_change_password by sign-in and validation.
        account->mustChangePassword = false;
        return ApiReply::ok(QJsonValue(QJsonValue::Null), QStringLiteral("Password berhasil disimpan."));
    });

    // Public: an unknown or old session is answered inside the envelope, as
    // the app reads it from there.
    server.route("GET", QStringLiteral("/auth/validate"), DevServer::Access::Public, [&store](ApiRequest &request) {
        const QString token = request.bearerToken();
        const auto session = store.session(token);
        const auto user = store.userForToken(token);
        // daysTo counts calendar dates, not 24-hour spans: a session created on 1 March is refused
        // from the start of 31 March, whatever the hour it began.
        if (!session || !user
            || session->createdAt.daysTo(QDateTime::currentDateTimeUtc()) >= sessionLifetimeDays)
            return ApiReply::error(401, QStringLiteral("Sesi tidak valid. Silakan masuk kembali."));
        return ApiReply::ok(QJsonObject {
                                    { QLatin1String("user"), user->toPublicJson() },
                                    { QLatin1String("must_change_password"), user->mustChangePassword },
                            },
                            QStringLiteral("Sesi valid."));
    });

    server.route("POST", QStringLiteral("/user/profile-picture"), [&store](ApiRequest &request) {
        const QByteArray picture = multipartField(request, "profile_picture");
        // An absent field, a malformed body and an empty file all arrive here as empty bytes and
        // get the same answer.
        if (picture.isEmpty())
            return validationFailed(QStringLiteral("profile_picture"), QStringLiteral("Foto profil wajib diunggah."));
        if (picture.size() > maxPictureBytes)
            return validationFailed(QStringLiteral("profile_picture"), QStringLiteral("Ukuran foto maksimal 5 MB."));
        DemoUser *account = store.editableUser(request.user->id);
        // The account keeps just this path. The suffix is drawn anew for each upload, so replacing
        // a picture also changes its path.
        account->profilePicture = QStringLiteral("profile-pictures/%1-%2.jpg").arg(account->id).arg(DemoStore::randomHex(4));
        return ApiReply::ok(QJsonObject { { QLatin1String("user"), account->toPublicJson() } },
                            QStringLiteral("Foto profil berhasil diperbarui."));
    });

    server.route("DELETE", QStringLiteral("/user/profile-picture"), [&store](ApiRequest &request) {
        DemoUser *account = store.editableUser(request.user->id);
        account->profilePicture = QString();
        return ApiReply::ok(QJsonObject { { QLatin1String("user"), account->toPublicJson() } },
                            QStringLiteral("Foto profil berhasil dihapus."));
    });

    server.route("DELETE", QStringLiteral("/user/account"), [&store](ApiRequest &request) {
        const QJsonObject input = request.json();
        // The typed word must match exactly, capitals included, and is checked before the
        // password.
        if (input.value(QLatin1String("confirmation")).toString() != QLatin1String("HAPUS"))
            return validationFailed(QStringLiteral("confirmation"), QStringLiteral("Ketik HAPUS untuk konfirmasi."));
        if (!store.checkPassword(*request.user, input.value(QLatin1String("password")).toString()))
            return validationFailed(QStringLiteral("password"), QStringLiteral("Password salah."));
        store.removeUser(request.user->id);
        return ApiReply::ok(QJsonValue(QJsonValue::Null), QStringLiteral("Akun berhasil dihapus."));
    });
}
