#include "DemoGroups.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QRegularExpression>

bool DemoGroups::loadJson(const QJsonArray &list, QString *error)
{
    static const QRegularExpression codePattern(QStringLiteral("^[A-Z0-9]{8}$"));
    QMap<int, Group> groups;
    for (const QJsonValue &value : list) {
        const QJsonObject object = value.toObject();
        Group group;
        group.id = object.value(QLatin1String("id")).toInt();
        group.name = object.value(QLatin1String("name")).toString();
        const QJsonValue description = object.value(QLatin1String("description"));
        if (description.isString())
            group.description = description.toString();
        group.ownerId = object.value(QLatin1String("owner_id")).toInt();
        group.joinOpen = object.value(QLatin1String("join_open")).toBool(true);
        group.members.insert(group.ownerId, QStringLiteral("owner"));
        for (const QJsonValue &member : object.value(QLatin1String("members")).toArray()) {
            const QJsonObject entry = member.toObject();
            group.members.insert(entry.value(QLatin1String("user_id")).toInt(),
                                 entry.value(QLatin1String("role")).toString(QStringLiteral("member")));
        }
        const QJsonValue start = object.value(QLatin1String("start_date"));
        if (start.isString())
            group.startDate = QDate::fromString(start.toString(), Qt::ISODate);
        else if (object.contains(QLatin1String("start_offset_days")))
            group.startDate = QDate::currentDate().addDays(object.value(QLatin1String("start_offset_days")).toInt());
        group.active = object.value(QLatin1String("is_active")).toBool(true);
        group.archived = object.value(QLatin1String("is_archived")).toBool(false);
        for (const QJsonValue &left : object.value(QLatin1String("left_members")).toArray())
            group.leftMembers.insert(left.toInt());
        group.extraMembers = object.value(QLatin1String("extra_member_count")).toInt();
        const QJsonObject unread = object.value(QLatin1String("unread_chat")).toObject();
        for (auto it = unread.begin(); it != unread.end(); ++it)
            group.unreadChat.insert(it.key().toInt(), it.value().toInt());
        const QJsonObject code = object.value(QLatin1String("join_code")).toObject();
        group.joinCode.code = code.value(QLatin1String("code")).toString();
        group.joinCode.singleUse = code.value(QLatin1String("single_use")).toBool();
        group.joinCode.usesCount = code.value(QLatin1String("uses_count")).toInt();
        group.joinCode.usedBy = code.value(QLatin1String("used_by")).toInt();
        if (group.id <= 0 || group.name.isEmpty() || group.ownerId <= 0
            || !codePattern.match(group.joinCode.code).hasMatch() || groups.contains(group.id)) {
            if (error) {
                *error = QStringLiteral("group entry lacks id, name, owner or a valid join code, or repeats an id: %1")
                                 .arg(QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)));
            }
            return false;
        }
        groups.insert(group.id, group);
    }
    m_groups = groups;
    return true;
}

std::optional<DemoGroups::Group> DemoGroups::group(int id) const
{
    const auto it = m_groups.constFind(id);
    if (it == m_groups.cend())
        return std::nullopt;
    return *it;
}

DemoGroups::Group *DemoGroups::editableGroup(int id)
{
    const auto it = m_groups.find(id);
    return it == m_groups.end() ? nullptr : &*it;
}

DemoGroups::Group *DemoGroups::groupByCode(const QString &code)
{
    for (Group &group : m_groups) {
        if (group.joinCode.code == code)
            return &group;
    }
    return nullptr;
}

bool DemoGroups::isMember(int groupId, int userId) const
{
    const auto it = m_groups.constFind(groupId);
    return it != m_groups.cend() && it->members.contains(userId);
}

bool DemoGroups::mayInvite(int groupId, int userId) const
{
    const auto it = m_groups.constFind(groupId);
    if (it == m_groups.cend())
        return false;
    const QString role = it->members.value(userId);
    return role == QLatin1String("owner") || role == QLatin1String("moderator");
}

QString DemoGroups::regenerateCode(int groupId)
{
    static const QString alphabet = QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZ23456789");
    Group *group = editableGroup(groupId);
    if (!group)
        return {};
    QString code;
    do {
        code.clear();
        for (int i = 0; i < 8; ++i)
            code.append(alphabet.at(QRandomGenerator::global()->bounded(int(alphabet.size()))));
    } while (groupByCode(code));
    group->joinCode.code = code;
    group->joinCode.usesCount = 0;
    group->joinCode.usedBy = 0;
    return code;
}

int DemoGroups::addGroup(const QString &name, const QString &description, const QDate &start, int ownerId)
{
    Group group;
    group.id = m_groups.isEmpty() ? 1 : m_groups.lastKey() + 1;
    group.name = name;
    group.description = description;
    group.ownerId = ownerId;
    group.members.insert(ownerId, QStringLiteral("owner"));
    group.startDate = start;
    m_groups.insert(group.id, group);
    regenerateCode(group.id);
    return group.id;
}

QJsonObject DemoGroups::listEntry(const Group &group, int userId) const
{
    int moderators = 0;
    for (const QString &role : group.members) {
        if (role == QLatin1String("moderator"))
            ++moderators;
    }
    QJsonObject entry {
        { QStringLiteral("id"), group.id },
        { QStringLiteral("name"), group.name },
        { QStringLiteral("description"),
          group.description.isNull() ? QJsonValue(QJsonValue::Null) : QJsonValue(group.description) },
        { QStringLiteral("member_count"), int(group.members.size()) + group.extraMembers },
        { QStringLiteral("moderator_count"), moderators },
        { QStringLiteral("is_owner"), group.ownerId == userId },
        { QStringLiteral("is_member"), group.members.contains(userId) },
        { QStringLiteral("is_active"), group.active && !group.archived },
        { QStringLiteral("has_left"), group.leftMembers.contains(userId) },
        { QStringLiteral("is_archived"), group.archived },
        { QStringLiteral("unread_chat_count"), group.unreadChat.value(userId) },
    };
    if (group.startDate.isValid())
        entry.insert(QStringLiteral("start_date"), group.startDate.toString(Qt::ISODate));
    return entry;
}

QString DemoGroups::displayCode(const QString &code)
{
    return code.left(4) + QLatin1Char('-') + code.mid(4);
}
