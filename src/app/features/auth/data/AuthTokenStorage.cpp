/*
 * Keeps the signed-in session as separate entries in the platform's secure storage, reached over a
 * channel. The public methods hand over to free coroutines that read, write or delete one entry at
 * a time and report failures by value and a debug log line. A flag held in the AppScope runs
 * alongside: clearing the session sets it first, reads of session entries then give nothing, and a
 * completed clearing or a newly saved token lifts it. The session check rests on the token and the
 * activity time saved with it.
 */
#include "AuthTokenStorage.h"

#include "core/platform/PlatformChannel.h"
#include "core/utils/AppScope.h"
#include "core/utils/Clock.h"

#include <QLoggingCategory>
#include <QVariantMap>

Q_LOGGING_CATEGORY(lcSessionStorage, "orvelia.auth.storage")

namespace {

// Every call below is static on purpose: a storage object may be gone
// before its call ends, and nothing here needs it.

PlatformChannel channel()
{
    return PlatformChannel(QLatin1String(AuthTokenStorage::channelName));
}

/// Set in this run when a session could not be removed from the storage:
/// its entries are then no longer read.
class DroppedSession : public QObject
{
public:
    explicit DroppedSession(QObject *parent)
        : QObject(parent)
    {
    }
    bool dropped = false;
};

bool sessionDropped()
{
    AppScope *scope = AppScope::current();
    // Without a current scope there is nowhere to keep the flag, so the session counts as not
    // dropped.
    return scope && scope->get<DroppedSession>()->dropped;
}

void setSessionDropped(bool dropped)
{
    if (AppScope *scope = AppScope::current())
        scope->get<DroppedSession>()->dropped = dropped;
}

// Lists the entries that the dropped flag hides. A new session entry has to be added here and to
// the order in clearEntries, or it would stay readable after a failed clearing.
bool isSessionKey(const QString &key)
{
    static const char *const keys[] = {
        AuthTokenStorage::keyToken,     AuthTokenStorage::keyUserName,          AuthTokenStorage::keyUserPhone,
        AuthTokenStorage::keyUserRole,  AuthTokenStorage::keyUserProfilePicture, AuthTokenStorage::keyLastActivityTime,
    };
    for (const char *sessionKey : keys) {
        if (key == QLatin1String(sessionKey))
            return true;
    }
    return false;
}

// Keeps a failed read apart from a missing entry: ok is false for the first, while the second has
// ok true and no value. sessionValid treats the two differently.
struct ReadOutcome
{
    bool ok = false;
    std::optional<QString> value;
};

// The key is a copy, since a coroutine does not extend the life of what a reference parameter
// points to and the key is still needed for the log after the await.
QCoro::Task<ReadOutcome> readEntry(QString key)
{
    // Arguments are built apart from the await: GCC 12 cannot keep an
    // initializer list alive across a suspension.
    QVariantMap arguments;
    arguments.insert(QString::fromLatin1("key"), key);
    const PlatformChannel secure = channel();
    const QString method = QString::fromLatin1("read");
    const QVariant payload = arguments;
    auto invoking = secure.invoke(method, payload);
    const ChannelReply reply = co_await invoking;
    if (!reply.ok()) {
        qCDebug(lcSessionStorage).noquote() << "[Auth] secure storage read of" << key << "failed:" << reply.errorCode;
        co_return ReadOutcome {};
    }
    // A null reply is a successful answer meaning that nothing is stored under the key.
    if (reply.value.isNull() || !reply.value.isValid())
        co_return ReadOutcome { true, std::nullopt };
    co_return ReadOutcome { true, reply.value.toString() };
}

QCoro::Task<std::optional<QString>> read(QString key)
{
    if (sessionDropped() && isSessionKey(key))
        co_return std::nullopt;
    // Worked out before the next line moves the key away, because the check after the await still
    // needs it.
    const bool sessionKey = isSessionKey(key);
    auto reading = readEntry(std::move(key));
    const ReadOutcome outcome = co_await reading;
    // Checked again: the session may have been dropped during the read.
    if (sessionDropped() && sessionKey)
        co_return std::nullopt;
    // Here a failed read and a missing entry become the same nothing.
    co_return outcome.value;
}

QCoro::Task<bool> write(QString key, QString value)
{
    QVariantMap arguments;
    arguments.insert(QString::fromLatin1("key"), key);
    arguments.insert(QString::fromLatin1("value"), value);
    const PlatformChannel secure = channel();
    const QString method = QString::fromLatin1("write");
    const QVariant payload = arguments;
    auto invoking = secure.invoke(method, payload);
    const ChannelReply reply = co_await invoking;
    if (!reply.ok())
        qCDebug(lcSessionStorage).noquote() << "[Auth] secure storage write of" << key << "failed:" << reply.errorCode;
    // Failure is reported as false, not thrown, so each caller decides whether its remaining steps
    // still make sense.
    co_return reply.ok();
}

QCoro::Task<bool> remove(QString key)
{
    QVariantMap arguments;
    arguments.insert(QString::fromLatin1("key"), key);
    const PlatformChannel secure = channel();
    const QString method = QString::fromLatin1("delete");
    const QVariant payload = arguments;
    auto invoking = secure.invoke(method, payload);
    const ChannelReply reply = co_await invoking;
    if (!reply.ok())
        qCDebug(lcSessionStorage).noquote() << "[Auth] secure storage delete of" << key << "failed:" << reply.errorCode;
    // clearEntries relies on this answer to tell whether it may go on to the next entry.
    co_return reply.ok();
}

// Each step is awaited in a statement of its own: GCC 12 mis-compiles an
// await inside an if condition here.
QCoro::Task<> saveTokenEntries(QString token)
{
    auto writingToken = write(QLatin1String(AuthTokenStorage::keyToken), token);
    const bool saved = co_await writingToken;
    // Without a stored token the activity time is not touched, and a dropped session stays
    // dropped, so entries left over from it do not become readable again.
    if (!saved)
        co_return;
    // A new session is stored: its entries are read again.
    setSessionDropped(false);
    // Written after the token, so a fresh time is not put beside a token that failed to save.
    const QString now = AuthTokenStorage::formatActivityTime(Clock::now());
    auto writingTime = write(QLatin1String(AuthTokenStorage::keyLastActivityTime), now);
    co_await writingTime;
}

QCoro::Task<> saveUserEntries(QString name, QString phone, std::optional<QString> picture, QString role)
{
    const std::pair<const char *, QString> entries[] = {
        { AuthTokenStorage::keyUserName, name },
        { AuthTokenStorage::keyUserPhone, phone },
        { AuthTokenStorage::keyUserRole, role },
    };
    // The first failed write ends the whole save, leaving the later entries and the picture as
    // they were.
    for (const auto &[key, value] : entries) {
        auto writing = write(QLatin1String(key), value);
        const bool saved = co_await writing;
        if (!saved)
            co_return;
    }
    // No picture means removing the entry, otherwise the previous picture would still be read.
    // Only the chosen branch is called, so one storage call is made.
    auto storing = picture ? write(QLatin1String(AuthTokenStorage::keyUserProfilePicture), *picture)
                           : remove(QLatin1String(AuthTokenStorage::keyUserProfilePicture));
    co_await storing;
}

QCoro::Task<bool> clearEntries()
{
    // Ended at once for this run, whatever the storage makes of the deletions.
    setSessionDropped(true);
    // The token goes first: if a later deletion fails, what remains in the storage is no longer
    // enough for sessionValid to answer true.
    static const char *const order[] = {
        AuthTokenStorage::keyToken,     AuthTokenStorage::keyUserName,
        AuthTokenStorage::keyUserPhone, AuthTokenStorage::keyUserRole,
        AuthTokenStorage::keyUserProfilePicture, AuthTokenStorage::keyLastActivityTime,
    };
    for (const char *key : order) {
        auto removing = remove(QLatin1String(key));
        const bool removed = co_await removing;
        // Leaving here keeps the dropped flag set, which hides the remaining entries until a new
        // token is saved.
        if (!removed) {
            qCDebug(lcSessionStorage).noquote() << "[Auth] the session stays in the secure storage";
            co_return false;
        }
    }
    // With every entry deleted there is nothing left to hide, and reads find the storage empty by
    // themselves.
    setSessionDropped(false);
    co_return true;
}

QCoro::Task<bool> sessionValid()
{
    if (sessionDropped())
        co_return false;
    // readEntry is used instead of read, which would hide whether the storage failed. Both the
    // token and the time need a working read, but only the token has to be present.
    auto readingToken = readEntry(QLatin1String(AuthTokenStorage::keyToken));
    const ReadOutcome token = co_await readingToken;
    if (!token.ok || !token.value || token.value->isEmpty())
        co_return false;
    auto readingTime = readEntry(QLatin1String(AuthTokenStorage::keyLastActivityTime));
    const ReadOutcome saved = co_await readingTime;
    if (!saved.ok)
        co_return false;
    // A token without a recorded time is accepted, as is one whose time cannot be parsed below;
    // neither gives an age to judge by.
    if (!saved.value)
        co_return true;
    // The text carries no zone offset, so it is parsed as local time, matching how
    // formatActivityTime writes it.
    QDateTime savedAt = QDateTime::fromString(*saved.value, Qt::ISODateWithMs);
    if (!savedAt.isValid())
        co_return true;
    // Whole days, cut toward zero: a time in the future gives zero or less.
    const qint64 days = savedAt.msecsTo(Clock::now()) / (qint64(24) * 60 * 60 * 1000);
    // Part days do not count: after 47 hours days is 1, and at 48 hours it becomes 2. The session
    // ends once the count reaches the limit itself.
    co_return days < AuthTokenStorage::sessionLifetimeDays;
}

} // namespace

AuthTokenStorage::AuthTokenStorage(QObject *parent)
    : QObject(parent)
{
}

QString AuthTokenStorage::formatActivityTime(const QDateTime &time)
{
    // The milliseconds are always written with three digits and the zone is left out, as in
    // 14:07:09.042. A change to this format has to keep it readable for the ISODateWithMs parsing
    // in sessionValid.
    return time.toLocalTime().toString(QString::fromLatin1("yyyy-MM-ddTHH:mm:ss.zzz"));
}

QCoro::Task<> AuthTokenStorage::saveToken(const QString &token) const
{
    // Not a coroutine itself: it passes a copy of the token on and returns the task, so nothing
    // that runs later refers to this object or to the caller's string.
    return saveTokenEntries(token);
}

QCoro::Task<> AuthTokenStorage::saveUser(const QString &name, const QString &phone,
                                         const std::optional<QString> &profilePicture, const QString &role) const
{
    return saveUserEntries(name, phone, profilePicture, role);
}

QCoro::Task<std::optional<QString>> AuthTokenStorage::getToken() const
{
    // Gives nothing for a missing token, a failed read and a dropped session alike; the other
    // getters follow the same path.
    return read(QLatin1String(keyToken));
}

QCoro::Task<std::optional<QString>> AuthTokenStorage::getUserName() const
{
    return read(QLatin1String(keyUserName));
}

QCoro::Task<std::optional<QString>> AuthTokenStorage::getUserPhone() const
{
    return read(QLatin1String(keyUserPhone));
}

QCoro::Task<std::optional<QString>> AuthTokenStorage::getUserRole() const
{
    return read(QLatin1String(keyUserRole));
}

QCoro::Task<std::optional<QString>> AuthTokenStorage::getUserProfilePicture() const
{
    return read(QLatin1String(keyUserProfilePicture));
}

QCoro::Task<bool> AuthTokenStorage::clearToken() const
{
    // False means that a deletion failed; the session is nevertheless hidden from reads for the
    // rest of this run, or until a new token is saved.
    return clearEntries();
}

QCoro::Task<bool> AuthTokenStorage::isSessionValid() const
{
    return sessionValid();
}
