#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>

/// What the administrators' user list shows of the loaded accounts: the
/// search over name and WhatsApp number, the status and platform filters
/// and the counts on the filter chips. The own account is never listed.
struct AdminUserSelection
{
    /// The accounts shown, in the order of the reply.
    QJsonArray shown;
    /// Per device status, over the searched accounts (before the filters).
    QMap<QString, int> perStatus;
    int android = 0;
    int ios = 0;
    int total = 0;
};

/// An account's "id" in text form; empty when absent.
QString adminUserId(const QJsonObject &user);
/// "device"."device_status", or "unknown".
QString statusOf(const QJsonObject &user);
/// "device"."platforms", or none.
QStringList platformsOf(const QJsonObject &user);
/// True when "is_blocked" is true or the number 1.
bool adminUserBlocked(const QJsonObject &user);

/// `ownId` empty: no account is left out. `status` and `platform` empty:
/// that filter is off.
AdminUserSelection selectAdminUsers(const QJsonArray &users, const QString &ownId, const QString &query,
                                    const QString &status, const QString &platform);
