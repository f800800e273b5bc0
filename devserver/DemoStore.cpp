#include "DemoStore.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

namespace {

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
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        setError(error, QStringLiteral("%1 is not a JSON object: %2").arg(path, parseError.errorString()));
        return false;
    }
    return loadJson(document.object(), error);
}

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
        if (parameter.value(QLatin1String("key")).toString().isEmpty()) {
            setError(error, QStringLiteral("system parameter without a key"));
            return false;
        }
        parameters.append(parameter);
    }
    m_users = users;
    m_groups = groups;
    m_systemParameters = parameters;
    m_sessions.clear();
    return true;
}

std::optional<QJsonObject> DemoStore::systemParameter(const QString &key) const
{
    for (const QJsonObject &parameter : m_systemParameters) {
        if (parameter.value(QLatin1String("key")).toString() == key)
            return parameter;
    }
    return std::nullopt;
}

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

std::optional<DemoUser> DemoStore::userByPhone(const QString &phone) const
{
    const QString wanted = normalisePhone(phone);
    if (wanted.isEmpty())
        return std::nullopt;
    for (const DemoUser &user : m_users) {
        if (user.phone == wanted)
            return user;
    }
    return std::nullopt;
}

DemoUser *DemoStore::editableUser(int id)
{
    const auto it = m_users.find(id);
    return it == m_users.end() ? nullptr : &*it;
}

bool DemoStore::checkPassword(const DemoUser &user, const QString &password) const
{
    return !password.isEmpty() && hashPassword(user.passwordSalt, password) == user.passwordHash;
}

void DemoStore::setPassword(DemoUser &user, const QString &password)
{
    user.passwordSalt = randomHex(16);
    user.passwordHash = hashPassword(user.passwordSalt, password);
}

QString DemoStore::createSession(int userId)
{
    QString token = randomHex(20);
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

std::optional<DemoUser> DemoStore::userForToken(const QString &token) const
{
    const std::optional<Session> found = session(token);
    return found ? userById(found->userId) : std::nullopt;
}

bool DemoStore::endSession(const QString &token)
{
    return m_sessions.remove(token) > 0;
}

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

int DemoStore::addUser(const QString &name, const QString &phone)
{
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

bool DemoStore::removeUser(int id)
{
    for (auto it = m_sessions.begin(); it != m_sessions.end();) {
        if (it->userId == id)
            it = m_sessions.erase(it);
        else
            ++it;
    }
    return m_users.remove(id) > 0;
}

DemoStore::OtpChallenge DemoStore::issueOtp(const QString &phone)
{
    const QString key = normalisePhone(phone);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    OtpChallenge &challenge = m_otps[key];
    if (challenge.code.isEmpty() || challenge.expiresAt <= now) {
        challenge.code = m_fixedOtpCode.isEmpty()
                ? QStringLiteral("%1").arg(QRandomGenerator::system()->bounded(10000), 4, 10, QLatin1Char('0'))
                : m_fixedOtpCode;
        challenge.expiresAt = now.addSecs(5 * 60);
    }
    challenge.sentAt = now;
    ++challenge.sends;
    return challenge;
}

std::optional<DemoStore::OtpChallenge> DemoStore::otpFor(const QString &phone) const
{
    const auto it = m_otps.constFind(normalisePhone(phone));
    if (it == m_otps.constEnd())
        return std::nullopt;
    return *it;
}
