#pragma once

#include "DemoDevices.h"
#include "DemoGroups.h"
#include "DemoMenu.h"
#include "DemoUser.h"

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

/// The stand-in service's data, held in memory: accounts and groups loaded
/// from the demo file, and the bearer-token sessions handed out at sign-in.
///
/// Nothing is written back to disk; a restart brings the demo data back.
class DemoStore
{
public:
    struct Session
    {
        int userId = 0;
        QDateTime createdAt;
    };

    bool load(const QString &path, QString *error = nullptr);
    bool loadJson(const QJsonObject &root, QString *error = nullptr);

    QList<DemoUser> users() const { return m_users.values(); }
    DemoGroups &groups() { return m_groups; }
    // Devices and app sessions, from heartbeats and the demo history.
    DemoDevices &devices() { return m_devices; }
    const DemoDevices &devices() const { return m_devices; }
    const DemoGroups &groups() const { return m_groups; }
    // Reading menu 1: the plan of every group and its introduction texts.
    DemoMenu &menu() { return m_menu; }
    const DemoMenu &menu() const { return m_menu; }
    std::optional<DemoUser> userById(int id) const;

    /// The system parameters, each as the service lists it ("key", "label",
    /// "type", "value", "min", "max", "unit", "description", "updated_at",
    /// "updated_by"), in the demo file's order.
    QList<QJsonObject> systemParameters() const { return m_systemParameters; }
    std::optional<QJsonObject> systemParameter(const QString &key) const;
    /// Sets a parameter's value as given (the route checks type and bounds).
    void setSystemParameter(const QString &key, const QJsonValue &value, const QString &updatedBy);
    // Accepts the forms people type: 0812..., +62 812-..., 812...
    std::optional<DemoUser> userByPhone(const QString &phone) const;
    // Later areas change accounts in place; null when there is no such user.
    DemoUser *editableUser(int id);

    bool checkPassword(const DemoUser &user, const QString &password) const;
    void setPassword(DemoUser &user, const QString &password);

    QString createSession(int userId);
    std::optional<Session> session(const QString &token) const;
    std::optional<DemoUser> userForToken(const QString &token) const;
    bool endSession(const QString &token);
    // Ends every session of the user; returns how many there were.
    int endSessionsOf(int userId);

    // Hands out a random temporary password valid 24 hours; the user must
    // choose a new one at the next sign-in. Returns the password.
    QString issueTemporaryPassword(DemoUser &user, const QDateTime &now = QDateTime::currentDateTimeUtc());

    // Accounts made by registration; the new account is unverified and
    // has no password yet. Returns the new id.
    int addUser(const QString &name, const QString &phone);
    bool removeUser(int id);

    // One-time codes sent to a phone number (printed in the log instead).
    struct OtpChallenge
    {
        QString code;
        QDateTime sentAt;
        QDateTime expiresAt;
        int sends = 0;
        int wrongAttempts = 0;
    };
    // Wrong codes a challenge takes before it is dropped.
    static constexpr int maxOtpAttempts = 5;
    enum class OtpCheck { Accepted, Expired, Wrong, TooManyAttempts };
    // Checks `code` against the code sent to `phone` and uses it up when it
    // holds. Each wrong code counts; the last one allowed drops the code, so
    // a new one has to be requested.
    OtpCheck useOtp(const QString &phone, const QString &code);
    // The code for `phone`; the same code is re-sent while it is valid.
    // A fixed code (setFixedOtpCode) makes demos and tests predictable.
    OtpChallenge issueOtp(const QString &phone);
    std::optional<OtpChallenge> otpFor(const QString &phone) const;
    void consumeOtp(const QString &phone) { m_otps.remove(normalisePhone(phone)); }
    void setFixedOtpCode(const QString &code) { m_fixedOtpCode = code; }

    static QString normalisePhone(const QString &input);
    static QString hashPassword(const QString &salt, const QString &password);
    static QString randomHex(int bytes);

    static constexpr qint64 temporaryPasswordSeconds = 24 * 3600;

private:
    // The device history the demo accounts start with.
    void seedDemoDevices(const QDateTime &now);

private:
    QMap<int, DemoUser> m_users;
    DemoGroups m_groups;
    DemoDevices m_devices;
    DemoMenu m_menu;
    QList<QJsonObject> m_systemParameters;
    QHash<QString, Session> m_sessions;
    QHash<QString, OtpChallenge> m_otps;
    QString m_fixedOtpCode;
};
