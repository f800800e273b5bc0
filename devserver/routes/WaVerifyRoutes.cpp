/*
 * Lets a client prove that it owns a WhatsApp number by sending a message instead of typing a
 * code. A start call stores a pending verification under the pair of normalised phone and device
 * id and returns the text to send. Status polls or the admin call that plays the incoming message
 * turn it verified, and only then does the complete call set the password, open a session and
 * delete the entry. The handlers share one in-memory desk through a shared pointer, so its entries
 * are gone when the server stops, while the accounts live in the server's store.
 */
#include "Routes.h"

#include "DevServer.h"

#include <QDateTime>
#include <QJsonArray>
#include <QList>
#include <QUrl>

#include <cstdio>
#include <memory>

namespace {

// Counted from the start call. Neither polling nor resuming extends it, so a verification started
// at 12:00:00 is expired from 12:10:00 on, even if it has turned verified by then.
constexpr qint64 lifetimeSeconds = 10 * 60;
constexpr int defaultPollsUntilVerified = 3;
const QString systemNumber = QStringLiteral("6281100005555");

/// One verification by WhatsApp message, for one number on one installation.
struct Verification
{
    QString phone;
    QString deviceId;
    QString purpose; // "register" or "reset_password"
    // Required for a registration only; a password reset may leave it empty, and complete does not
    // use it then.
    QString name;
    QString code;
    QString status; // "pending" or "verified"
    QDateTime expiresAt;
    // Status calls answered while pending. Resume does not count, and counting stops once the
    // status is verified.
    int polls = 0;

    // Worked out on demand, with the exact end moment already counting as expired. Nothing sweeps
    // the list: an expired entry stays until a new start for the same phone and device replaces
    // it.
    bool expired() const { return expiresAt <= QDateTime::currentDateTimeUtc(); }
};

/// The stand-in's verifications and its settings: which method it runs
/// ("otp" unless ORVELIA_DEVSERVER_VERIFY_METHOD or the admin call says
/// "message") and after how many status polls a pending verification turns
/// verified by itself (ORVELIA_DEVSERVER_WA_POLLS; 0: only through the
/// admin call that plays the incoming message).
struct WaVerifyDesk
{
    QString method = QStringLiteral("otp");
    int pollsUntilVerified = defaultPollsUntilVerified;
    // Holds at most one entry for a phone and device pair, because start removes the old one
    // before it appends. find() relies on this when it returns the first match.
    QList<Verification> verifications;

    // The pointer leads into the list itself, so callers can change the entry through it, but it
    // must not be used after an append or a remove.
    Verification *find(const QString &phone, const QString &deviceId)
    {
        for (Verification &verification : verifications) {
            if (verification.phone == phone && verification.deviceId == deviceId)
                return &verification;
        }
        return nullptr;
    }

    void remove(const QString &phone, const QString &deviceId)
    {
        verifications.removeIf([&](const Verification &verification) {
            return verification.phone == phone && verification.deviceId == deviceId;
        });
    }
};

// The message sits in an array under its field, for example {"phone": ["Nomor WhatsApp tidak
// valid."]}.
QJsonObject fieldError(const QString &field, const QString &message)
{
    return { { field, QJsonArray { message } } };
}

// The same text goes out twice, as the reply's general message and under the field it concerns.
ApiReply invalid(const QString &field, const QString &message)
{
    return ApiReply::error(422, message, QStringLiteral("VALIDATION_ERROR"), fieldError(field, message));
}

QString messageText(const Verification &verification)
{
    // Any purpose other than reset_password gets the registration wording; start lets only the two
    // known purposes through.
    const QString action = verification.purpose == QLatin1String("reset_password")
        ? QStringLiteral("mengatur ulang password")
        : QStringLiteral("mendaftar di Orvelia");
    return QStringLiteral("*VERIFIKASI OVL*\nSaya ingin %1.\nKode: *%2*").arg(action, verification.code);
}

QJsonObject describe(const Verification &verification)
{
    // The text is used twice, plain for display and percent-encoded inside the link, where a line
    // break becomes %0A and an asterisk %2A. Both link values go into one arg() call, which fills
    // the places in a single pass, so the % sequences of the encoded text are not taken for place
    // markers.
    const QString text = messageText(verification);
    return {
        { QLatin1String("status"), verification.status },
        { QLatin1String("purpose"), verification.purpose },
        { QLatin1String("system_number"), systemNumber },
        { QLatin1String("message_text"), text },
        { QLatin1String("wa_url"), QStringLiteral("https://wa.me/%1?text=%2")
                                       .arg(systemNumber, QString::fromLatin1(QUrl::toPercentEncoding(text))) },
        { QLatin1String("expires_at"), verification.expiresAt.toString(Qt::ISODate) },
    };
}

QJsonObject statusOnly(const QString &status)
{
    return { { QLatin1String("status"), status } };
}

} // namespace

// Verification of a WhatsApp number by a message the user sends to the
// service's system number, and the stand-in's controls for it.
void registerWaVerifyRoutes(DevServer &server)
{
    DemoStore &store = server.store();
    // Lives as long as the routes that hold it, that is as long as the server.
    auto desk = std::make_shared<WaVerifyDesk>();
    // Any other value, or none, leaves the method at "otp".
    if (qEnvironmentVariable("ORVELIA_DEVSERVER_VERIFY_METHOD") == QLatin1String("message"))
        desk->method = QStringLiteral("message");
    bool pollsOk = false;
    // An unset variable or one that is no number clears pollsOk, and a negative number fails the
    // second test, so the default of 3 stays in these cases. 0 is accepted and turns the automatic
    // change off.
    const int polls = qEnvironmentVariableIntValue("ORVELIA_DEVSERVER_WA_POLLS", &pollsOk);
    if (pollsOk && polls >= 0)
        desk->pollsUntilVerified = polls;

    // The method is only reported to the client here; the wa-verify handlers below work the same
    // whichever one is set.
    server.route("GET", QStringLiteral("/auth/verify-method"), DevServer::Access::Public, [desk](ApiRequest &) {
        return ApiReply::ok(QJsonObject { { QLatin1String("method"), desk->method } });
    });

    server.route("POST", QStringLiteral("/auth/wa-verify/start"), DevServer::Access::Public,
                 [desk, &store](ApiRequest &request) {
        const QJsonObject input = request.json();
        const QString purpose = input.value(QLatin1String("purpose")).toString();
        // The normalised number is half of the lookup key. The other handlers normalise their
        // input the same way, so different spellings of a number meet the same entry.
        const QString phone = DemoStore::normalisePhone(input.value(QLatin1String("phone")).toString());
        const QString name = input.value(QLatin1String("name")).toString().trimmed();
        const QString deviceId = input.value(QLatin1String("device_id")).toString();
        // The checks run before anything is changed, so a refused start leaves an earlier
        // verification of the pair as it was.
        if (purpose != QLatin1String("register") && purpose != QLatin1String("reset_password"))
            return invalid(QStringLiteral("purpose"), QStringLiteral("Tujuan verifikasi tidak dikenal."));
        if (phone.size() < 10)
            return invalid(QStringLiteral("phone"), QStringLiteral("Nomor WhatsApp tidak valid."));
        if (deviceId.isEmpty())
            return invalid(QStringLiteral("device_id"), QStringLiteral("ID perangkat wajib diisi."));
        const auto user = store.userByPhone(phone);
        if (purpose == QLatin1String("register")) {
            if (name.isEmpty())
                return invalid(QStringLiteral("name"), QStringLiteral("Nama wajib diisi."));
            // An account that exists but is not verified may register again, and complete then
            // takes it over. A reset for an unknown number is not refused here: status reports it
            // as not_registered and complete answers 404.
            if (user && user->verified)
                return ApiReply::error(422, QStringLiteral("Nomor WhatsApp sudah terdaftar. Silakan masuk."),
                                       QStringLiteral("PHONE_ALREADY_REGISTERED"));
        }

        // Starting again drops the earlier entry even when it was already verified, so the client
        // begins with a new code, no polls and a full lifetime.
        desk->remove(phone, deviceId);
        Verification verification;
        verification.phone = phone;
        verification.deviceId = deviceId;
        verification.purpose = purpose;
        verification.name = name;
        verification.code = DemoStore::randomHex(3).toUpper();
        verification.status = QStringLiteral("pending");
        verification.expiresAt = QDateTime::currentDateTimeUtc().addSecs(lifetimeSeconds);
        desk->verifications.append(verification);
        // Flushed at once, since output that goes to a pipe or a file is otherwise held back in
        // the buffer and the code would show up late.
        std::printf("[WA] %s waits for the message with code %s\n", qPrintable(phone), qPrintable(verification.code));
        std::fflush(stdout);
        return ApiReply::ok(describe(verification), QStringLiteral("Silakan kirim pesan WhatsApp."));
    });

    server.route("POST", QStringLiteral("/auth/wa-verify/resume"), DevServer::Access::Public,
                 [desk](ApiRequest &request) {
        const QJsonObject input = request.json();
        const QString phone = DemoStore::normalisePhone(input.value(QLatin1String("phone")).toString());
        const Verification *verification = desk->find(phone, input.value(QLatin1String("device_id")).toString());
        // An expired verification reads as "none" here, as there is nothing left to resume, while
        // the status call tells "expired" apart.
        if (!verification || verification->expired())
            return ApiReply::ok(statusOnly(QStringLiteral("none")));
        return ApiReply::ok(describe(*verification));
    });

    server.route("GET", QStringLiteral("/auth/wa-verify/status"), DevServer::Access::Public,
                 [desk, &store](ApiRequest &request) {
        const QString phone = DemoStore::normalisePhone(request.query.queryItemValue(QStringLiteral("phone")));
        // The device id is compared with the string that came as JSON at the start, so its
        // percent-encoding has to be fully decoded first.
        Verification *verification
            = desk->find(phone, request.query.queryItemValue(QStringLiteral("device_id"), QUrl::FullyDecoded));
        if (!verification)
            return ApiReply::ok(statusOnly(QStringLiteral("none")));
        if (verification->expired())
            return ApiReply::ok(statusOnly(QStringLiteral("expired")));
        // Tested before the counting below, so a reset for an unknown number uses up no polls.
        if (verification->purpose == QLatin1String("reset_password") && !store.userByPhone(phone))
            return ApiReply::ok(statusOnly(QStringLiteral("not_registered")));
        if (verification->status == QLatin1String("pending")) {
            // Counted before the comparison, so the call that reaches the limit already gets the
            // new status: with 3, the first two calls answer "pending" and the third "verified".
            // With 0 the counter still rises but the status is left to the admin call.
            ++verification->polls;
            if (desk->pollsUntilVerified > 0 && verification->polls >= desk->pollsUntilVerified)
                verification->status = QStringLiteral("verified");
        }
        return ApiReply::ok(statusOnly(verification->status));
    });

    server.route("POST", QStringLiteral("/auth/wa-verify/complete"), DevServer::Access::Public,
                 [desk, &store](ApiRequest &request) {
        const QJsonObject input = request.json();
        const QString phone = DemoStore::normalisePhone(input.value(QLatin1String("phone")).toString());
        const QString deviceId = input.value(QLatin1String("device_id")).toString();
        const QString password = input.value(QLatin1String("password")).toString();
        const Verification *verification = desk->find(phone, deviceId);
        // A verified entry must also still be within its lifetime. The password checks that follow
        // leave the entry alone, so the client can correct the password and call again until it
        // expires.
        if (!verification || verification->expired() || verification->status != QLatin1String("verified"))
            return ApiReply::error(422, QStringLiteral("Nomor WhatsApp belum terverifikasi."),
                                   QStringLiteral("WA_NOT_VERIFIED"));
        if (password.size() < 6)
            return invalid(QStringLiteral("password"), QStringLiteral("Password minimal 6 karakter."));
        if (password != input.value(QLatin1String("password_confirmation")).toString())
            return invalid(QStringLiteral("password"), QStringLiteral("Konfirmasi password tidak cocok."));

        // Looked up afresh, as the accounts may have changed since the start call. A registration
        // for a number without an account creates one now, not at the start.
        std::optional<DemoUser> user = store.userByPhone(phone);
        if (!user) {
            if (verification->purpose != QLatin1String("register"))
                return ApiReply::error(404, QStringLiteral("Nomor WhatsApp belum terdaftar."),
                                       QStringLiteral("PHONE_NOT_REGISTERED"));
            user = store.userById(store.addUser(verification->name, phone));
        }
        // `user` holds a copy, so the changes have to go through the store's own record.
        DemoUser *account = store.editableUser(user->id);
        account->verified = true;
        account->mustChangePassword = false;
        // Registering over an existing unverified account replaces its name; a reset keeps the
        // name.
        if (verification->purpose == QLatin1String("register") && !verification->name.isEmpty())
            account->name = verification->name;
        store.setPassword(*account, password);
        // Copied because `verification` points into the list and remove() destroys the entry,
        // while the reply's message still depends on the purpose.
        const QString purpose = verification->purpose;
        // A verification serves once: a second complete for the pair finds no entry and gets 422.
        desk->remove(phone, deviceId);
        return ApiReply::ok(QJsonObject {
                                    { QLatin1String("token"), store.createSession(account->id) },
                                    { QLatin1String("user"), account->toPublicJson() },
                                    { QLatin1String("must_change_password"), false },
                            },
                            purpose == QLatin1String("register") ? QStringLiteral("Pendaftaran berhasil.")
                                                                 : QStringLiteral("Password berhasil diganti."));
    });

    // Stand-in controls (the stand-in listens on 127.0.0.1 only): the
    // verification method in force, and the incoming WhatsApp message that
    // proves a number.
    server.route("POST", QStringLiteral("/dev/verify-method"), DevServer::Access::Public,
                 [desk](ApiRequest &request) {
        const QString method = request.json().value(QLatin1String("method")).toString();
        if (method != QLatin1String("otp") && method != QLatin1String("message"))
            return invalid(QStringLiteral("method"), QStringLiteral("Metode harus \"otp\" atau \"message\"."));
        // Replaces the value from the environment until the next such call or the end of the
        // server.
        desk->method = method;
        return ApiReply::ok(QJsonObject { { QLatin1String("method"), method } });
    });

    server.route("POST", QStringLiteral("/dev/wa-verify/incoming"), DevServer::Access::Public,
                 [desk](ApiRequest &request) {
        const QString phone = DemoStore::normalisePhone(request.json().value(QLatin1String("phone")).toString());
        int verified = 0;
        // Matches by number alone, so one message verifies the number on all devices that wait for
        // it: with two waiting the reply says 2. Sending it again gives 404, because nothing is
        // pending any more.
        for (Verification &verification : desk->verifications) {
            if (verification.phone == phone && verification.status == QLatin1String("pending")
                && !verification.expired()) {
                verification.status = QStringLiteral("verified");
                ++verified;
            }
        }
        if (verified == 0)
            return ApiReply::error(404, QStringLiteral("Tidak ada verifikasi yang menunggu untuk nomor ini."),
                                   QStringLiteral("not_found"));
        return ApiReply::ok(QJsonObject { { QLatin1String("verified"), verified } });
    });
}
