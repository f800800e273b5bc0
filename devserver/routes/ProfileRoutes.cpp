/*
 * Serves the signed-in user's own profile: name and phone number, password, and notification
 * settings. Handlers that take new values read the JSON body, refuse bad input with a 422 that
 * names the field, and write only after the last check, so a refused request leaves the profile as
 * it was. Name, phone and password are kept in the DemoStore, while the settings live in one
 * in-memory map shared by three handlers. A new number, or a password change without the current
 * password, has to pass consumeCode first.
 */
#include "Routes.h"

#include "DevServer.h"

#include <QJsonArray>
#include <QRegularExpression>

#include <memory>

namespace {

// The refusal text in the password change handler spells out the 6 as well, so the two have to
// change together.
constexpr int minPasswordLength = 6;

// The message goes out twice: as the reply's general message and as a one-element array under the
// field's name, so a form can show it beside the input.
ApiReply invalid(const QString &field, const QString &message, const QString &code = QStringLiteral("VALIDATION_ERROR"))
{
    return ApiReply::error(422, message, code, QJsonObject { { field, QJsonArray { message } } });
}

// Checks a one-time code sent to `phone` and uses it up; the refusal when it
// does not hold. Wrong codes count as for the sign-in code.
std::optional<ApiReply> consumeCode(DemoStore &store, const QString &phone, const QString &code)
{
    // Expired and wrong codes are 422 replies tied to the otp_code field. Too many attempts leaves
    // the switch for the 429 below, because typing another code no longer helps and a new one has
    // to be requested.
    switch (store.useOtp(phone, code)) {
    case DemoStore::OtpCheck::Accepted:
        return std::nullopt;
    case DemoStore::OtpCheck::Expired:
        return invalid(QStringLiteral("otp_code"), QStringLiteral("Kode OTP sudah kedaluwarsa. Silakan minta kode baru."),
                       QStringLiteral("OTP_EXPIRED"));
    case DemoStore::OtpCheck::Wrong:
        return invalid(QStringLiteral("otp_code"), QStringLiteral("Kode OTP salah."), QStringLiteral("OTP_INVALID"));
    case DemoStore::OtpCheck::TooManyAttempts:
        break;
    }
    return ApiReply::error(429, QStringLiteral("Terlalu banyak percobaan. Silakan minta kode OTP baru."),
                           QStringLiteral("OTP_TOO_MANY_ATTEMPTS"));
}

// A user's notification settings: the system's defaults until the user
// changes one, then a personal copy.
struct NotificationSettings
{
    QString readingTime = QStringLiteral("06:00");
    bool chat = true;
    bool mention = true;
    bool quiet = true;
    QString quietStart = QStringLiteral("21:00");
    QString quietEnd = QStringLiteral("05:00");
    bool quietSaturday = false;
    bool quietSunday = false;

    // The struct can't tell whether it is a stored copy or fresh defaults, so the caller has to
    // pass that in.
    QJsonObject toJson(bool followsDefaults) const
    {
        return {
            { QLatin1String("reading_notification_time"), readingTime },
            { QLatin1String("chat_notification_enabled"), chat },
            { QLatin1String("mention_notification_enabled"), mention },
            { QLatin1String("quiet_enabled"), quiet },
            { QLatin1String("quiet_start"), quietStart },
            { QLatin1String("quiet_end"), quietEnd },
            { QLatin1String("quiet_saturday"), quietSaturday },
            { QLatin1String("quiet_sunday"), quietSunday },
            { QLatin1String("follows_system_defaults"), followsDefaults },
        };
    }
};

bool isClockTime(const QJsonValue &value)
{
    // Both digits of the hour are required: "07:30" passes, while "7:30" and "24:00" fail. The
    // pattern is static so that it is compiled once and not per request.
    static const QRegularExpression pattern(QStringLiteral("^([01][0-9]|2[0-3]):[0-5][0-9]$"));
    return value.isString() && pattern.match(value.toString()).hasMatch();
}

} // namespace

void registerProfileRoutes(DevServer &server)
{
    DemoStore &store = server.store();
    // Keyed by user id; a missing entry means the user follows the defaults. The handlers capture
    // the shared pointer by value, which keeps the map alive after this function returns.
    auto personal = std::make_shared<QHash<int, NotificationSettings>>();

    // Name and number. A number other than the account's own is taken only
    // with the code that was sent to that number.
    server.route("PUT", QStringLiteral("/user/profile"), [&store](ApiRequest &request) {
        const QJsonObject input = request.json();
        const QString name = input.value(QLatin1String("name")).toString().trimmed();
        // Normalised before the length check, the comparison with the account's number and the
        // lookup of other holders, so all of them work on the same form. A missing field becomes
        // an empty string and is refused by the length check.
        const QString phone = DemoStore::normalisePhone(input.value(QLatin1String("phone_number")).toString());
        if (name.isEmpty())
            return invalid(QStringLiteral("name"), QStringLiteral("Nama wajib diisi."));
        if (name.size() > 100)
            return invalid(QStringLiteral("name"), QStringLiteral("Nama maksimal 100 karakter."));
        if (phone.size() < 10 || phone.size() > 15)
            return invalid(QStringLiteral("phone_number"), QStringLiteral("Nomor WhatsApp tidak valid."));
        DemoUser *account = store.editableUser(request.user->id);
        // An unchanged number skips this block, so a name can be changed without a code. The code
        // is checked last, so a number that is already taken, or a missing code, is refused
        // without using one up.
        if (phone != account->phone) {
            if (const auto holder = store.userByPhone(phone); holder && holder->id != account->id)
                return invalid(QStringLiteral("phone_number"), QStringLiteral("Nomor WhatsApp sudah digunakan."));
            const QString code = input.value(QLatin1String("otp_code")).toString();
            if (code.isEmpty())
                return invalid(QStringLiteral("otp_code"),
                               QStringLiteral("Kode OTP wajib diisi untuk mengganti nomor WhatsApp."));
            // Checked against the new number, not the account's present one: the code proves that
            // the user can receive messages there.
            if (auto refused = consumeCode(store, phone, code))
                return *refused;
            account->phone = phone;
        }
        account->name = name;
        return ApiReply::ok(QJsonObject { { QLatin1String("user"), account->toPublicJson() } },
                            QStringLiteral("Profil berhasil diperbarui."));
    });

    server.route("POST", QStringLiteral("/user/password/verify"), [&store](ApiRequest &request) {
        const QString password = request.json().value(QLatin1String("password")).toString();
        // Only answers yes or no and records nothing. The change handler below doesn't rely on an
        // earlier call here and asks for its own proof.
        if (!store.checkPassword(*request.user, password))
            return invalid(QStringLiteral("password"), QStringLiteral("Password saat ini salah."));
        return ApiReply::ok(QJsonValue(QJsonValue::Null), QStringLiteral("Password benar."));
    });

    // Proven by the current password or by a code sent to the account's number.
    server.route("POST", QStringLiteral("/user/password/change"), [&store](ApiRequest &request) {
        const QJsonObject input = request.json();
        const QString password = input.value(QLatin1String("password")).toString();
        if (password.size() < minPasswordLength)
            return invalid(QStringLiteral("password"), QStringLiteral("Password minimal 6 karakter."));
        if (password != input.value(QLatin1String("password_confirmation")).toString())
            return invalid(QStringLiteral("password"), QStringLiteral("Konfirmasi password tidak cocok."));
        DemoUser *account = store.editableUser(request.user->id);
        // The presence of a key picks the proof. When both are sent, current_password decides
        // alone: a wrong one is refused without trying the code, which stays unused.
        if (input.contains(QLatin1String("current_password"))) {
            if (!store.checkPassword(*account, input.value(QLatin1String("current_password")).toString()))
                return invalid(QStringLiteral("current_password"), QStringLiteral("Password saat ini salah."));
        } else if (input.contains(QLatin1String("otp_code"))) {
            if (auto refused = consumeCode(store, account->phone, input.value(QLatin1String("otp_code")).toString()))
                return *refused;
        } else {
            return invalid(QStringLiteral("current_password"), QStringLiteral("Password saat ini wajib diisi."));
        }
        // Has to run before setPassword, after which the comparison would match every time. It
        // also comes after the proof, so this answer is given only to a caller who has passed it.
        if (store.checkPassword(*account, password))
            return invalid(QStringLiteral("password"), QStringLiteral("Password baru harus berbeda dari password lama."));
        store.setPassword(*account, password);
        // A successful change also lifts the demand for a new password, whichever proof was used.
        account->mustChangePassword = false;
        return ApiReply::ok(QJsonValue(QJsonValue::Null), QStringLiteral("Password berhasil diubah."));
    });

    server.route("GET", QStringLiteral("/user/notification-settings"), [personal](ApiRequest &request) {
        const auto it = personal->constFind(request.user->id);
        // Depends on an entry existing, not on its contents: a user whose stored values happen to
        // equal the defaults still gets false.
        const bool follows = it == personal->constEnd();
        const NotificationSettings settings = follows ? NotificationSettings() : *it;
        return ApiReply::ok(settings.toJson(follows));
    });

    // Exactly one setting per request, of its own type.
    server.route("PUT", QStringLiteral("/user/notification-settings"), [personal](ApiRequest &request) {
        const QJsonObject input = request.json();
        // Also guards the constBegin() calls below, which must not be dereferenced on an empty
        // object.
        if (input.size() != 1)
            return invalid(QStringLiteral("settings"), QStringLiteral("Kirim tepat satu pengaturan."));
        const QString key = input.constBegin().key();
        const QJsonValue value = input.constBegin().value();
        // A copy, or the defaults when the user has no entry yet. Edits go to this copy, so a
        // refusal further down leaves the stored settings untouched.
        NotificationSettings settings = personal->value(request.user->id);
        // Maps each JSON key to the member it changes. The pointers refer to the local copy above,
        // so these tables are valid only within this call. A new setting needs an entry here or in
        // times, and one in toJson.
        const QHash<QString, bool *> flags {
            { QStringLiteral("chat_notification_enabled"), &settings.chat },
            { QStringLiteral("mention_notification_enabled"), &settings.mention },
            { QStringLiteral("quiet_enabled"), &settings.quiet },
            { QStringLiteral("quiet_saturday"), &settings.quietSaturday },
            { QStringLiteral("quiet_sunday"), &settings.quietSunday },
        };
        const QHash<QString, QString *> times {
            { QStringLiteral("reading_notification_time"), &settings.readingTime },
            { QStringLiteral("quiet_start"), &settings.quietStart },
            { QStringLiteral("quiet_end"), &settings.quietEnd },
        };
        // A key missing from the table yields a null pointer, which passes control to the times
        // table and then to the refusal.
        if (bool *flag = flags.value(key)) {
            if (!value.isBool())
                return invalid(key, QStringLiteral("Nilai harus benar atau salah."));
            *flag = value.toBool();
        } else if (QString *time = times.value(key)) {
            if (!isClockTime(value))
                return invalid(key, QStringLiteral("Format jam harus HH:mm."));
            *time = value.toString();
            // Tested after the assignment, so the new time is compared with the other, stored end.
            // With the defaults 21:00 and 05:00, sending quiet_start "05:00" is refused. A start
            // later than the end is accepted, since the quiet period may run past midnight.
            if (settings.quietStart == settings.quietEnd)
                return invalid(key, QStringLiteral("Jam mulai dan selesai tidak boleh sama."));
        } else {
            return invalid(key, QStringLiteral("Pengaturan tidak dikenal."));
        }
        // The first successful change stores the whole set, so from then on the user has a
        // personal copy of the other settings too.
        personal->insert(request.user->id, settings);
        return ApiReply::ok(settings.toJson(false), QStringLiteral("Pengaturan notifikasi disimpan."));
    });

    server.route("POST", QStringLiteral("/user/notification-settings/reset"), [personal](ApiRequest &request) {
        // Removing the entry, not overwriting it with default values, is what makes the GET
        // handler report the defaults as followed. Without an entry this does nothing, so a
        // repeated reset gives the same reply.
        personal->remove(request.user->id);
        return ApiReply::ok(NotificationSettings().toJson(true), QStringLiteral("Pengaturan dikembalikan."));
    });
}
