/*
 * Turns the raw JSON of loaded accounts into the list and counts an administrator sees. Small
 * readers pull one value each out of an account and fall back to a fixed value when it is missing,
 * so the main pass needs no checks of its own. That pass drops the own account, applies the
 * search, counts, and only then applies the status and platform filters. It keeps no state between
 * calls.
 */
#include "AdminUserFilter.h"

#include "core/utils/JsonText.h"
#include "core/utils/PhoneFormatter.h"

QString adminUserId(const QJsonObject &user)
{
    return jsonText(user.value(QLatin1String("id"))).value_or(QString());
}

QString statusOf(const QJsonObject &user)
{
    const QJsonValue device = user.value(QLatin1String("device"));
    if (!device.isObject())
        return QStringLiteral("unknown");
    return jsonText(device.toObject().value(QLatin1String("device_status"))).value_or(QStringLiteral("unknown"));
}

QStringList platformsOf(const QJsonObject &user)
{
    QStringList platforms;
    const QJsonValue device = user.value(QLatin1String("device"));
    if (!device.isObject())
        return platforms;
    const QJsonArray list = device.toObject().value(QLatin1String("platforms")).toArray();
    for (const QJsonValue &platform : list)
        platforms.append(platform.toString());
    return platforms;
}

bool adminUserBlocked(const QJsonObject &user)
{
    const QJsonValue value = user.value(QLatin1String("is_blocked"));
    return value == QJsonValue(true) || (value.isDouble() && value.toDouble() == 1);
}

AdminUserSelection selectAdminUsers(const QJsonArray &users, const QString &ownId, const QString &query,
                                    const QString &status, const QString &platform)
{
    AdminUserSelection selection;
    const QString lowerQuery = query.toLower();
    // An empty query matches every name, since each string contains the empty one. For a query
    // whose phone form is empty, the number test is skipped, as it would otherwise match everyone.
    const QString phoneQuery = PhoneFormatter::format(query);
    for (const QJsonValue &value : users) {
        const QJsonObject user = value.toObject();
        if (!ownId.isEmpty() && adminUserId(user) == ownId)
            continue;
        const QString name = jsonText(user.value(QLatin1String("name"))).value_or(QString()).toLower();
        bool matches = name.contains(lowerQuery);
        if (!matches && !phoneQuery.isEmpty()) {
            const QString phone
                = PhoneFormatter::format(jsonText(user.value(QLatin1String("phone_number"))).value_or(QString()));
            matches = phone.contains(phoneQuery);
        }
        if (!matches)
            continue;

        const QString userStatus = statusOf(user);
        const QStringList platforms = platformsOf(user);
        // Counted before the filters, so choosing one chip leaves the numbers on the others
        // unchanged. An account with both platforms raises both counters: one Android, one iOS and
        // one with both give android 2, ios 2, total 3.
        ++selection.perStatus[userStatus];
        if (platforms.contains(QLatin1String("android")))
            ++selection.android;
        if (platforms.contains(QLatin1String("ios")))
            ++selection.ios;
        ++selection.total;

        if (!status.isEmpty() && userStatus != status)
            continue;
        if (!platform.isEmpty() && !platforms.contains(platform))
            continue;
        selection.shown.append(user);
    }
    return selection;
}
