/*
 * Converts an account between the demo file's JSON and the two JSON shapes sent in replies.
 * Reading fills absent keys with defaults and turns relative ages into dates. The admin shape is
 * built on top of the public one, so a field added there appears in both.
 */
#include "DemoUser.h"

#include <QJsonValue>

DemoUser DemoUser::fromJson(const QJsonObject &object)
{
    DemoUser user;
    user.id = object.value(QLatin1String("id")).toInt();
    user.name = object.value(QLatin1String("name")).toString();
    user.phone = object.value(QLatin1String("phone")).toString();
    user.role = object.value(QLatin1String("role")).toString();
    user.passwordSalt = object.value(QLatin1String("password_salt")).toString();
    user.passwordHash = object.value(QLatin1String("password_hash")).toString();
    user.profilePicture = object.value(QLatin1String("profile_picture")).toString();
    user.mustChangePassword = object.value(QLatin1String("must_change_password")).toBool(false);
    // An account counts as verified unless the file says otherwise, while the flags around it
    // default to false.
    user.verified = object.value(QLatin1String("verified")).toBool(true);
    user.blocked = object.value(QLatin1String("is_blocked")).toBool(false);
    user.blockReason = object.value(QLatin1String("block_reason")).toString();
    // Demo dates are given in days before the service started.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // An account without an age counts as 90 days old.
    user.createdAt = now.addDays(-object.value(QLatin1String("created_days_ago")).toInt(90));
    // Leaving the date unset keeps it invalid, which marks an account that has not signed in.
    if (!object.value(QLatin1String("never_signed_in")).toBool(false))
        user.lastLoginAt = now.addDays(-1);
    return user;
}

QJsonObject DemoUser::toAdminJson() const
{
    QJsonObject object = toPublicJson();
    object.insert(QLatin1String("must_change_password"), mustChangePassword);
    object.insert(QLatin1String("verified"), verified);
    object.insert(QLatin1String("phone_number"), phone);
    object.insert(QLatin1String("is_blocked"), blocked);
    // No reason is sent as JSON null, not as an empty string, as with the picture in the public
    // shape.
    object.insert(QLatin1String("block_reason"), blockReason.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(blockReason));
    object.insert(QLatin1String("created_at"), createdAt.toString(Qt::ISODate));
    return object;
}

QJsonObject DemoUser::toPublicJson() const
{
    return {
        { QLatin1String("id"), id },
        { QLatin1String("name"), name },
        { QLatin1String("phone"), phone },
        { QLatin1String("role"), role },
        { QLatin1String("profile_picture"),
          profilePicture.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(profilePicture) },
    };
}
