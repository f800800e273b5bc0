/*
 * Keeps the demo service's users, groups, parameters, login sessions, devices and one-time codes
 * in memory. A load checks the whole JSON before it replaces any user, group or parameter, then
 * drops the sessions and seeds devices for the users just loaded. Phone numbers are reduced to one
 * digit form, which serves both to find users and as the key of the one-time codes. Lookups hand
 * out copies, so a lasting change to a user goes through the pointer from editableUser. Sessions
 * refer to users by id alone, so removing a user must clear them too.
 */
#include "DemoStore.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

namespace {

// Callers may pass a null `error` when they need only the true or false result.
void setError(QString *error, const QString &message)
{
    if (error)
        *error = message;
}

} // namespace

bool DemoStore::load(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        setError(error, QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    // A file holding a top-level array parses without error, so the object test is needed besides
    // the parse error.
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        setError(error, QStringLiteral("%1 is not a JSON object: %2").arg(path, parseError.errorString()));
        return false;
    }
    return loadJson(document.object(), error);
}

// Everything is read into locals first, so a failed load leaves the store as it was. A missing
// "users" or "system_parameters" array reads as empty and is no error.
bool DemoStore::loadJson(const QJsonObject &root, QString *error)
{
    QMap<int, DemoUser> users;
    const QJsonArray list = root.value(QLatin1String("users")).toArray();
    for (const QJsonValue &value : list) {
        const DemoUser user = DemoUser::fromJson(value.toObject());
        if (user.id <= 0 || user.phone.isEmpty() || user.passwordSalt.isEmpty()
            || user.passwordHash.isEmpty()) {
            setError(error, QStringLiteral("user entry lacks id, phone or password hash: %1")
                                    .arg(QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact))));
            return false;
        }
        // QMap::insert would silently replace the earlier user with the same id, so a duplicate is
        // refused before it.
        if (users.contains(user.id)) {
            setError(error, QStringLiteral("duplicate user id %1").arg(user.id));
            return false;
        }
        users.insert(user.id, user);
    }
    DemoGroups groups;
    if (!groups.loadJson(root.value(QLatin1String("groups")).toArray(), error))
        return false;
    QList<QJsonObject> parameters;
    for (const QJsonValue &value : root.value(QLatin1String("system_parameters")).toArray()) {
        const QJsonObject parameter = value.toObject();
        // A key that is absent or not a string also reads as empty here and fails the load.
        if (parameter.value(QLatin1String("key")).toString().isEmpty()) {
            setError(error, QStringLiteral("system parameter without a key"));
            return false;
        }
        parameters.append(parameter);
    }
    // From here nothing can fail, so the new data goes in together.
    m_users = users;
    m_groups = groups;
    m_systemParameters = parameters;
    // The same id may belong to another user in the new data, so old tokens must not carry over.
    m_sessions.clear();
    m_devices = DemoDevices();
    // Must come after m_users is set, since the seeding asks which ids exist, and after the device
    // reset, so that a reload doesn't add the same devices twice.
    seedDemoDevices(QDateTime::currentDateTimeUtc());
    return true;
}

// The first parameter with the key wins; load doesn't refuse repeated keys.
std::optional<QJsonObject> DemoStore::systemParameter(const QString &key) const
{
    for (const QJsonObject &parameter : m_systemParameters) {
        if (parameter.value(QLatin1String("key")).toString() == key)
            return parameter;
    }
    return std::nullopt;
}

// Changes an existing parameter only: an unknown key adds nothing and isn't reported. Other fields
// of the parameter's object are kept.
void DemoStore::setSystemParameter(const QString &key, const QJsonValue &value, const QString &updatedBy)
{
    for (QJsonObject &parameter : m_systemParameters) {
        if (parameter.value(QLatin1String("key")).toString() != key)
            continue;
        parameter.insert(QStringLiteral("value"), value);
        parameter.insert(QStringLiteral("updated_at"), QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
        parameter.insert(QStringLiteral("updated_by"), updatedBy);
        return;
    }
}

std::optional<DemoUser> DemoStore::userById(int id) const
{
    const auto it = m_users.constFind(id);
    if (it == m_users.constEnd())
        return std::nullopt;
    return *it;
}

// Only the input is normalised, so a stored phone must already be in that form to be found.
std::optional<DemoUser> DemoStore::userByPhone(const QString &phone) const
{
    const QString wanted = normalisePhone(phone);
    // Input without digits must not match a user whose stored phone is empty.
    if (wanted.isEmpty())
        return std::nullopt;
    for (const DemoUser &user : m_users) {
        if (user.phone == wanted)
            return user;
    }
    return std::nullopt;
}

// The pointer leads into m_users: don't keep it past removeUser or a load. Null for an unknown id.
DemoUser *DemoStore::editableUser(int id)
{
    const auto it = m_users.find(id);
    return it == m_users.end() ? nullptr : &*it;
}

// Compares lower-case hex digests. A user with no password yet has an empty hash, which no digest
// equals, so every login fails until one is set. Whether a temporary password has expired is not
// part of the answer.
bool DemoStore::checkPassword(const DemoUser &user, const QString &password) const
{
    return !password.isEmpty() && hashPassword(user.passwordSalt, password) == user.passwordHash;
}

// Takes a fresh salt each time and clears the expiry, which makes the password permanent. It
// changes the object passed in, so a copy from userById would leave the store untouched. Sessions
// and mustChangePassword stay as they are.
void DemoStore::setPassword(DemoUser &user, const QString &password)
{
    user.passwordSalt = randomHex(16);
    user.passwordHash = hashPassword(user.passwordSalt, password);
    user.temporaryPasswordExpiresAt = QDateTime();
}

// The returned text is the only readable copy of the password, as the user keeps just salt and
// hash.
QString DemoStore::issueTemporaryPassword(DemoUser &user, const QDateTime &now)
{
    // Unambiguous letters and digits, easy to read out over the phone.
    static const QString alphabet = QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZ23456789");
    QString password;
    for (int i = 0; i < 8; ++i)
        password.append(alphabet.at(QRandomGenerator::system()->bounded(int(alphabet.size()))));
    setPassword(user, password);
    // Set after setPassword, which clears the expiry.
    user.temporaryPasswordExpiresAt = now.addSecs(temporaryPasswordSeconds);
    user.mustChangePassword = true;
    endSessionsOf(user.id);
    return password;
}

// The token is 40 hex characters from 20 random bytes. The id isn't checked: for an unknown user
// the session is stored, but userForToken finds nobody.
QString DemoStore::createSession(int userId)
{
    QString token = randomHex(20);
    if (DemoUser *user = editableUser(userId))
        user->lastLoginAt = QDateTime::currentDateTimeUtc();
    m_sessions.insert(token, Session { userId, QDateTime::currentDateTimeUtc() });
    return token;
}

std::optional<DemoStore::Session> DemoStore::session(const QString &token) const
{
    const auto it = m_sessions.constFind(token);
    if (it == m_sessions.constEnd())
        return std::nullopt;
    return *it;
}

// The user is looked up afresh on each call, so edits to the user show at once in running
// sessions.
std::optional<DemoUser> DemoStore::userForToken(const QString &token) const
{
    const std::optional<Session> found = session(token);
    return found ? userById(found->userId) : std::nullopt;
}

bool DemoStore::endSession(const QString &token)
{
    return m_sessions.remove(token) > 0;
}

// Brings the local, bare and international spellings together: "0812-3456", "812 3456" and "+62
// 812 3456" all become "628123456". Normalising a result again leaves it unchanged.
QString DemoStore::normalisePhone(const QString &input)
{
    QString digits;
    for (const QChar c : input) {
        if (c.isDigit())
            digits.append(c);
    }
    if (digits.startsWith(QLatin1Char('0')))
        digits = QStringLiteral("62") + digits.mid(1);
    else if (digits.startsWith(QLatin1Char('8')))
        digits.prepend(QStringLiteral("62"));
    return digits;
}

// The salt comes before the password, and both are hashed as UTF-8. Changing either would
// invalidate the hashes already in the data file.
QString DemoStore::hashPassword(const QString &salt, const QString &password)
{
    return QString::fromLatin1(
            QCryptographicHash::hash((salt + password).toUtf8(), QCryptographicHash::Sha256).toHex());
}

QString DemoStore::randomHex(int bytes)
{
    QByteArray buffer(bytes, Qt::Uninitialized);
    QRandomGenerator *generator = QRandomGenerator::system();
    for (char &byte : buffer)
        byte = char(generator->bounded(256));
    return QString::fromLatin1(buffer.toHex());
}

// Leaves the password unset and doesn't look for another user with the same phone; callers check
// that with userByPhone.
int DemoStore::addUser(const QString &name, const QString &phone)
{
    // QMap is sorted, so lastKey is the highest id: users 1, 2 and 5 give 6. The id of a removed
    // last user is handed out again.
    const int id = m_users.isEmpty() ? 1 : m_users.lastKey() + 1;
    DemoUser user;
    user.id = id;
    user.name = name;
    user.phone = normalisePhone(phone);
    user.role = QStringLiteral("member");
    user.verified = false;
    m_users.insert(id, user);
    return id;
}

int DemoStore::endSessionsOf(int userId)
{
    int ended = 0;
    for (auto it = m_sessions.begin(); it != m_sessions.end();) {
        if (it->userId == userId) {
            // erase returns the next entry, so the iterator advances only in the other branch.
            it = m_sessions.erase(it);
            ++ended;
        } else {
            ++it;
        }
    }
    return ended;
}

// Devices and sessions go as well, since addUser may reuse the id and a new user would inherit
// them. The result tells whether the user existed.
bool DemoStore::removeUser(int id)
{
    m_devices.removeUser(id);
    for (auto it = m_sessions.begin(); it != m_sessions.end();) {
        if (it->userId == id)
            it = m_sessions.erase(it);
        else
            ++it;
    }
    return m_users.remove(id) > 0;
}

// A code still valid is sent again with its old expiry: asked at 10:00 and 10:03, the same code
// ends at 10:05; asked at 10:06, a new one runs to 10:11.
DemoStore::OtpChallenge DemoStore::issueOtp(const QString &phone)
{
    const QString key = normalisePhone(phone);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    OtpChallenge &challenge = m_otps[key];
    // A phone asked for the first time gets a blank entry from operator[], whose empty code leads
    // here.
    if (challenge.code.isEmpty() || challenge.expiresAt <= now) {
        // Random codes are padded to four digits, so 42 becomes "0042".
        challenge.code = m_fixedOtpCode.isEmpty()
                ? QStringLiteral("%1").arg(QRandomGenerator::system()->bounded(10000), 4, 10, QLatin1Char('0'))
                : m_fixedOtpCode;
        challenge.expiresAt = now.addSecs(5 * 60);
        // Reset only with a new code; a resend keeps the count, so it grants no extra tries.
        challenge.wrongAttempts = 0;
    }
    challenge.sentAt = now;
    ++challenge.sends;
    return challenge;
}

// A code works once. An unknown phone and a lapsed code both give Expired; a lapsed entry stays,
// so its count of sends continues in issueOtp.
DemoStore::OtpCheck DemoStore::useOtp(const QString &phone, const QString &code)
{
    const QString key = normalisePhone(phone);
    const auto it = m_otps.find(key);
    if (it == m_otps.end() || it->expiresAt <= QDateTime::currentDateTimeUtc())
        return OtpCheck::Expired;
    if (it->code == code) {
        m_otps.erase(it);
        return OtpCheck::Accepted;
    }
    // The try that reaches the limit discards the code, after which even the right one gives
    // Expired until issueOtp makes another.
    if (++it->wrongAttempts >= maxOtpAttempts) {
        m_otps.erase(it);
        return OtpCheck::TooManyAttempts;
    }
    return OtpCheck::Wrong;
}

// May return a challenge that has lapsed; expiresAt tells.
std::optional<DemoStore::OtpChallenge> DemoStore::otpFor(const QString &phone) const
{
    const auto it = m_otps.constFind(normalisePhone(phone));
    if (it == m_otps.constEnd())
        return std::nullopt;
    return *it;
}

// All times are counted back from `now`, so the history looks recent whenever the data is loaded.
// Users missing from the data are skipped.
void DemoStore::seedDemoDevices(const QDateTime &now)
{
    using Device = DemoDevices::Device;
    using Session = DemoDevices::Session;
    // Leaves uninstalledAt and loggedOutAt unset; the blocks below fill them in to match the
    // status.
    const auto device = [](int userId, const QString &installId, const QString &platform, const QString &model,
                           const QString &osVersion, const QString &status, const QDateTime &firstSeen,
                           const QDateTime &lastSeen, int sessions) {
        Device entry;
        entry.userId = userId;
        entry.installId = installId;
        entry.platform = platform;
        entry.model = model;
        entry.osVersion = osVersion;
        entry.appVersion = QStringLiteral("1.4.0");
        entry.appBuild = QStringLiteral("22");
        entry.status = status;
        entry.firstSeenAt = firstSeen;
        entry.lastSeenAt = lastSeen;
        entry.sessionCount = sessions;
        entry.pushEnabled = platform != QLatin1String("desktop") && status == QLatin1String("active");
        return entry;
    };
    // Oldest first: the history lists them newest first.
    const auto sessions = [this, &now](int userId, const QString &installId, const QString &platform,
                                       const QString &model, int count, int hoursApart, int lastHoursAgo) {
        // Counts down so the oldest is added first: 45 sessions, 9 hours apart, the last 2 hours
        // ago, run from 398 hours ago to 2 hours ago.
        for (int i = count - 1; i >= 0; --i) {
            const QDateTime start = now.addSecs(-qint64(lastHoursAgo + i * hoursApart) * 3600);
            // Lengths vary from 5 to 54 minutes without randomness: i = 0 gives 5 minutes, i = 8
            // gives 11.
            m_devices.addSession(Session { userId, installId, QStringLiteral("1.4.0"), start,
                                           start.addSecs(60 * (5 + (i * 7) % 50)), platform, model });
        }
    };
    const auto has = [this](int id) { return m_users.contains(id); };

    if (has(1)) {
        // Maria: a long history on her phone, an old phone uninstalled.
        Device old = device(1, QStringLiteral("a1000000000000000000000000000001"), QStringLiteral("android"),
                            QStringLiteral("Samsung Galaxy A12"), QStringLiteral("Android 11"),
                            QStringLiteral("uninstalled"), now.addDays(-200), now.addDays(-60), 80);
        old.uninstalledAt = now.addDays(-55);
        m_devices.addDevice(old);
        m_devices.addDevice(device(1, QStringLiteral("a1000000000000000000000000000002"), QStringLiteral("android"),
                                   QStringLiteral("Xiaomi Redmi Note 12"), QStringLiteral("Android 14"),
                                   QStringLiteral("active"), now.addDays(-50), now.addSecs(-2 * 3600), 45));
        // Count and last start agree with the device above: 45 sessions, last seen 2 hours ago.
        // Keep the two in step when changing either.
        sessions(1, QStringLiteral("a1000000000000000000000000000002"), QStringLiteral("android"),
                 QStringLiteral("Xiaomi Redmi Note 12"), 45, 9, 2);
    }
    if (has(2)) {
        // Yohanes: an iPhone not opened for ten days.
        m_devices.addDevice(device(2, QStringLiteral("b2000000000000000000000000000001"), QStringLiteral("ios"),
                                   QStringLiteral("iPhone 13"), QStringLiteral("iOS 17.4"), QStringLiteral("active"),
                                   now.addDays(-120), now.addDays(-10), 12));
        // 240 hours is the ten days since the device was last seen.
        sessions(2, QStringLiteral("b2000000000000000000000000000001"), QStringLiteral("ios"),
                 QStringLiteral("iPhone 13"), 12, 30, 240);
    }
    if (has(3)) {
        // Ruth: an Android phone gone, an iPad logged out.
        Device gone = device(3, QStringLiteral("c3000000000000000000000000000001"), QStringLiteral("android"),
                             QStringLiteral("OPPO A57"), QStringLiteral("Android 13"), QStringLiteral("uninstalled"),
                             now.addDays(-90), now.addDays(-20), 30);
        gone.uninstalledAt = now.addDays(-18);
        m_devices.addDevice(gone);
        Device tablet = device(3, QStringLiteral("c3000000000000000000000000000002"), QStringLiteral("ios"),
                               QStringLiteral("iPad Air"), QStringLiteral("iPadOS 17"), QStringLiteral("logged_out"),
                               now.addDays(-40), now.addDays(-15), 6);
        tablet.loggedOutAt = now.addDays(-15);
        m_devices.addDevice(tablet);
        // Only the tablet gets session entries, ending 360 hours (15 days) ago, when it was logged
        // out; the phone has just its count.
        sessions(3, QStringLiteral("c3000000000000000000000000000002"), QStringLiteral("ios"),
                 QStringLiteral("iPad Air"), 6, 50, 360);
    }
    if (has(5)) {
        // Lukas: logged out everywhere.
        Device phone = device(5, QStringLiteral("e5000000000000000000000000000001"), QStringLiteral("android"),
                              QStringLiteral("Vivo Y21"), QStringLiteral("Android 12"), QStringLiteral("logged_out"),
                              now.addDays(-30), now.addDays(-3), 4);
        phone.loggedOutAt = now.addDays(-3);
        m_devices.addDevice(phone);
        // The last session starts 72 hours ago, matching the three days since last seen and
        // logout.
        sessions(5, QStringLiteral("e5000000000000000000000000000001"), QStringLiteral("android"),
                 QStringLiteral("Vivo Y21"), 4, 40, 72);
    }
}
