#include "GroupCardRows.h"

GroupCardRows::GroupCardRows(QObject *parent)
    : QAbstractListModel(parent)
{
}

int GroupCardRows::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_groups.size());
}

QVariant GroupCardRows::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_groups.size())
        return {};
    return cardValue(m_groups.at(index.row()), role);
}

QHash<int, QByteArray> GroupCardRows::roleNames() const
{
    QHash<int, QByteArray> names {
        { GroupIdRole, "groupId" },
        { NameRole, "name" },
        { DescriptionRole, "description" },
        { MemberCountRole, "memberCount" },
        { ModeratorCountRole, "moderatorCount" },
        { IsOwnerRole, "isOwner" },
    };
    names.insert(ownRoleNames());
    return names;
}

bool GroupCardRows::inCard(int) const
{
    return true;
}

QVariantMap GroupCardRows::card(int row) const
{
    QVariantMap values;
    if (row < 0 || row >= rowCount())
        return values;
    const QHash<int, QByteArray> names = roleNames();
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        if (inCard(it.key()))
            values.insert(QString::fromUtf8(it.value()), data(index(row), it.key()));
    }
    return values;
}
