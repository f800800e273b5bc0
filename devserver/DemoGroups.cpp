#include "DemoGroups.h"

#include <QJsonDocument>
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

QString DemoGroups::displayCode(const QString &code)
{
    return code.left(4) + QLatin1Char('-') + code.mid(4);
}
