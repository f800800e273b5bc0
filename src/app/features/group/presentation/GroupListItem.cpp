#include "GroupListItem.h"

#include "core/utils/IndonesianDates.h"
#include "core/utils/JsonText.h"
#include "features/group/data/GroupListRequests.h"

#include <QJsonValue>

namespace GroupListItem {

std::optional<QString> id(const QVariantMap &group)
{
    const auto it = group.constFind(QStringLiteral("id"));
    if (it == group.cend())
        return std::nullopt;
    return jsonText(QJsonValue::fromVariant(*it));
}

QString text(const QVariantMap &group, const char *key)
{
    const QVariant value = group.value(QLatin1String(key));
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

bool flag(const QVariantMap &group, const char *key)
{
    const QVariant value = group.value(QLatin1String(key));
    return value.typeId() == QMetaType::Bool && value.toBool();
}

qint64 count(const QVariantMap &group, const char *key)
{
    return jsonInteger(QJsonValue::fromVariant(group.value(QLatin1String(key)))).value_or(0);
}

std::optional<QDateTime> startMoment(const QVariantMap &group)
{
    const QString start = text(group, "start_date");
    if (start.isEmpty())
        return std::nullopt;
    return parseIsoDateTime(start);
}

QString statusTag(const QVariantMap &group)
{
    if (flag(group, "has_left"))
        return QStringLiteral("Sudah Keluar");
    if (flag(group, "is_archived"))
        return QStringLiteral("Arsip");
    if (!flag(group, "is_active"))
        return QStringLiteral("Tidak Aktif");
    return {};
}

QString dayTag(const QVariantMap &group, const QDate &today)
{
    if (flag(group, "has_left") || flag(group, "is_archived"))
        return {};
    const std::optional<QDateTime> start = startMoment(group);
    if (!start)
        return {};
    const std::optional<int> day = groupDayNumber(start->date(), today);
    return day ? QStringLiteral("Hari ke-%1").arg(*day) : QString();
}

bool countChatLine(QList<QVariantMap> &groups, const QString &groupId, const QVariantMap &payload,
                   const OwnUserId &own)
{
    const QVariant historyValue = payload.value(QStringLiteral("history"));
    if (historyValue.typeId() != QMetaType::QVariantMap)
        return false;
    const QVariantMap history = historyValue.toMap();
    if (jsonText(QJsonValue::fromVariant(history.value(QStringLiteral("type")))) != QLatin1String("chat"))
        return false;
    if (own.isOwn(history.value(QStringLiteral("user_id"))))
        return false;
    for (QVariantMap &group : groups) {
        if (id(group) != groupId)
            continue;
        QVariantMap changed = group;
        changed.insert(QStringLiteral("unread_chat_count"), count(group, "unread_chat_count") + 1);
        group = changed;
        return true;
    }
    return false;
}

} // namespace GroupListItem
