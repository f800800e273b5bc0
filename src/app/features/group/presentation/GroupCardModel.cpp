#include "GroupCardModel.h"

#include "GroupListItem.h"

GroupCardModel::GroupCardModel(QObject *parent)
    : GroupCardRows(parent)
{
}

QVariant GroupCardModel::cardValue(const QVariantMap &group, int role) const
{
    switch (role) {
    case GroupIdRole:
        return GroupListItem::id(group).value_or(QString());
    case NameRole: {
        const QString name = GroupListItem::text(group, "name");
        return group.contains(QStringLiteral("name")) && !name.isNull() ? name : QStringLiteral("Grup OVL");
    }
    case DescriptionRole: {
        const QString description = GroupListItem::text(group, "description");
        return group.contains(QStringLiteral("description")) && !description.isNull()
                ? description
                : QStringLiteral("Tidak ada deskripsi.");
    }
    case MemberCountRole:
        return GroupListItem::count(group, "member_count");
    case ModeratorCountRole:
        return GroupListItem::count(group, "moderator_count");
    case IsOwnerRole:
        return GroupListItem::flag(group, "is_owner");
    case IsMemberRole:
        return GroupListItem::flag(group, "is_member");
    case StatusTagRole:
        return GroupListItem::statusTag(group);
    case DayTagRole:
        return GroupListItem::dayTag(group, m_today);
    case UnreadCountRole:
        return GroupListItem::count(group, "unread_chat_count");
    case TwoPaneRole:
        return m_twoPane;
    case SelectedRole:
        return m_twoPane && !m_selectedId.isEmpty() && GroupListItem::id(group) == m_selectedId;
    }
    return {};
}

QHash<int, QByteArray> GroupCardModel::ownRoleNames() const
{
    return {
        { IsMemberRole, "isMember" },
        { StatusTagRole, "statusTag" },
        { DayTagRole, "dayTag" },
        { UnreadCountRole, "unreadCount" },
        { TwoPaneRole, "twoPane" },
        { SelectedRole, "selected" },
    };
}

void GroupCardModel::setGroups(const QList<QVariantMap> &groups, const QDate &today)
{
    bool sameRows = groups.size() == m_groups.size() && today == m_today;
    for (qsizetype i = 0; sameRows && i < groups.size(); ++i)
        sameRows = GroupListItem::id(groups.at(i)) == GroupListItem::id(m_groups.at(i));
    if (!sameRows) {
        beginResetModel();
        m_groups = groups;
        m_today = today;
        endResetModel();
        return;
    }
    for (qsizetype i = 0; i < groups.size(); ++i) {
        if (groups.at(i) == m_groups.at(i))
            continue;
        m_groups[i] = groups.at(i);
        Q_EMIT dataChanged(index(int(i)), index(int(i)));
    }
}

void GroupCardModel::setSelection(const QString &selectedId, bool twoPane)
{
    if (selectedId == m_selectedId && twoPane == m_twoPane)
        return;
    m_selectedId = selectedId;
    m_twoPane = twoPane;
    if (!m_groups.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_groups.size()) - 1), { TwoPaneRole, SelectedRole });
}
