#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QString>

#include <optional>

/// The signed-in session on this device: the bearer token, the user's name,
/// phone, role and picture, and when the token was saved. Entries live in
/// the platform's secure storage, reached through the "orvelia/secure_storage"
/// plug-in channel (the system keychain on the desktop).
///
/// The object holds nothing itself: any number of instances see the same
/// entries, and an instance may go away while one of its calls runs. No call
/// fails toward the caller: a read that meets a storage error gives nothing,
/// `isSessionValid` gives false, and a write or deletion stops at the entry
/// that failed.
///
/// A session whose clearing failed still ends in this run: until the next
/// token is saved (or a later clearing succeeds), every read of the session
/// gives nothing and `isSessionValid` false, so no request carries the old
/// token. The entries left in the storage are found again at the next start.
///
/// The app-wide instance is `AppScope::current()->get<AuthTokenStorage>()`.
class AuthTokenStorage : public QObject
{
    Q_OBJECT
public:
    static constexpr auto channelName = "orvelia/secure_storage";
    static constexpr auto keyToken = "auth_token";
    static constexpr auto keyLastActivityTime = "last_activity_time";
    static constexpr auto keyUserName = "user_name";
    static constexpr auto keyUserPhone = "user_phone";
    static constexpr auto keyUserRole = "user_role";
    static constexpr auto keyUserProfilePicture = "user_profile_picture";
    /// A stored session older than this many whole days is no longer used.
    static constexpr int sessionLifetimeDays = 30;

    explicit AuthTokenStorage(QObject *parent = nullptr);

    /// Stores the token, then the present local time as "last_activity_time".
    QCoro::Task<> saveToken(const QString &token) const;
    /// Stores name, phone and role in that order, then the picture, or
    /// deletes a stored picture when none is given.
    QCoro::Task<> saveUser(const QString &name, const QString &phone, const std::optional<QString> &profilePicture,
                           const QString &role) const;

    QCoro::Task<std::optional<QString>> getToken() const;
    QCoro::Task<std::optional<QString>> getUserName() const;
    QCoro::Task<std::optional<QString>> getUserPhone() const;
    QCoro::Task<std::optional<QString>> getUserRole() const;
    QCoro::Task<std::optional<QString>> getUserProfilePicture() const;

    /// Deletes every entry of the session, the token first and the time last.
    /// True when all of them are gone; false when the storage refused one
    /// (the session then still ends for this run, see above).
    QCoro::Task<bool> clearToken() const;

    /// True for a non-empty token saved less than 30 whole days ago; a
    /// missing or unreadable time counts as recent.
    QCoro::Task<bool> isSessionValid() const;

    /// How "last_activity_time" writes a time: local, ISO 8601 without a
    /// zone, with milliseconds.
    static QString formatActivityTime(const QDateTime &time);
};
