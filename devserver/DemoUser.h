#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

/// One account of the stand-in service, as held in the demo data.
///
/// The password is kept only as a per-user salt and the hex SHA-256 of
/// salt followed by password (see DemoStore::hashPassword).
struct DemoUser
{
    int id = 0;
    QString name;
    QString phone; // digits only, starting with 62
    QString role;  // member, moderator, admin or developer
    QString passwordSalt;
    QString passwordHash;
    QString profilePicture; // null string: no picture
    bool mustChangePassword = false;
    bool verified = true;
    bool blocked = false;
    QString blockReason;
    QDateTime createdAt;
    // Invalid: never signed in.
    QDateTime lastLoginAt;
    // Set while the password is a temporary one an admin handed out.
    QDateTime temporaryPasswordExpiresAt;

    static DemoUser fromJson(const QJsonObject &object);
    // The account as an admin sees it: the public shape plus its status
    // flags, never the password fields.
    QJsonObject toAdminJson() const;
    // The shape the app sees: id, name, phone, role, profile_picture.
    QJsonObject toPublicJson() const;
};
