/*
 * Supplies two list models: group cards enriched with reading counts and a day label, and pending
 * invitations. cardValue() works out each value on request from the group's map, m_readingCounts
 * and m_today, so these are stored before the signals that make views read again. setGroups()
 * replaces everything but keeps existing rows when the new list merely extends the old one;
 * setReadingCount() updates a single group's count in between.
 */
#include "DashboardGroupModel.h"

#include "DashboardGroupRules.h"
#include "core/utils/JsonText.h"

#include <QJsonValue>

namespace {

QString shownText(const QVariantMap &group, const char *key, const QString &fallback)
{
    return jsonTextOr(QJsonValue::fromVariant(group.value(QLatin1String(key))), fallback);
}

QString groupId(const QVariantMap &group)
{
    // The id as text is both the key into the reading counts and what setGroups() compares to
    // recognise a row.
    return shownText(group, "id", QString());
}

} // namespace

DashboardGroupModel::DashboardGroupModel(QObject *parent)
    : GroupCardRows(parent)
{
}

QVariant DashboardGroupModel::cardValue(const QVariantMap &group, int role) const
{
    switch (role) {
    case GroupIdRole:
        return groupId(group);
    case NameRole:
        return shownText(group, "name", QString::fromUtf8(defaultName));
    case DescriptionRole:
        return shownText(group, "description", QString::fromUtf8(defaultDescription));
    case MemberCountRole:
        return shownText(group, "member_count", QStringLiteral("0"));
    case ModeratorCountRole:
        return shownText(group, "moderator_count", QStringLiteral("0"));
    case IsOwnerRole:
        return DashboardGroupRules::isOwner(group);
    case ChatCountRole:
        return DashboardGroupRules::chatCount(group);
    case ReadingCountRole:
        // A group whose count has not been set shows 0.
        return m_readingCounts.value(groupId(group), 0);
    case DayLabelRole:
        return DashboardGroupRules::dayLabel(group, m_today);
    case DashboardRole:
        return QVariant::fromValue(m_dashboard);
    default:
        return {};
    }
}

QHash<int, QByteArray> DashboardGroupModel::ownRoleNames() const
{
    return {
        { ChatCountRole, "chatCount" },
        { ReadingCountRole, "readingCount" },
        { DayLabelRole, "dayLabel" },
        { DashboardRole, "dashboard" },
    };
}

void DashboardGroupModel::setGroups(const QList<QVariantMap> &groups, const QHash<QString, int> &readingCounts,
                                    const QDate &today)
{
    const qsizetype kept = m_groups.size();
    // With A, B held, a new list A, B, C keeps two rows and inserts one; B, A or A alone resets
    // the model. Only ids are compared, so other changes in a kept group do not cause a reset.
    bool samePrefix = groups.size() >= kept;
    for (qsizetype i = 0; samePrefix && i < kept; ++i)
        samePrefix = groupId(groups.at(i)) == groupId(m_groups.at(i));
    m_readingCounts = readingCounts;
    m_today = today;
    if (!samePrefix) {
        beginResetModel();
        m_groups = groups;
        endResetModel();
        return;
    }
    if (groups.size() > kept) {
        // The range is inclusive: going from 2 to 4 groups inserts rows 2 to 3. The list must
        // change between the begin and end calls.
        beginInsertRows({}, int(kept), int(groups.size()) - 1);
        m_groups = groups;
        endInsertRows();
    } else {
        m_groups = groups;
    }
    // The kept rows may hold new texts, counts or day labels, so they are announced without a role
    // list, which means all roles. With no kept rows there is no valid range to announce.
    if (kept > 0)
        Q_EMIT dataChanged(index(0), index(int(kept) - 1));
}

void DashboardGroupModel::setReadingCount(const QString &id, int count)
{
    // The count is stored even if no row has this id; the next setGroups() replaces the whole
    // table.
    m_readingCounts.insert(id, count);
    for (qsizetype row = 0; row < m_groups.size(); ++row) {
        if (groupId(m_groups.at(row)) == id)
            Q_EMIT dataChanged(index(int(row)), index(int(row)), { ReadingCountRole });
    }
}

DashboardInvitationModel::DashboardInvitationModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int DashboardInvitationModel::rowCount(const QModelIndex &parent) const
{
    // A flat list has no children, so a valid parent reports zero rows.
    return parent.isValid() ? 0 : int(m_invitations.size());
}

QVariant DashboardInvitationModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_invitations.size())
        return {};
    if (role == InvitationRole)
        return m_invitations.at(index.row());
    return {};
}

QHash<int, QByteArray> DashboardInvitationModel::roleNames() const
{
    return { { InvitationRole, "invitation" } };
}

void DashboardInvitationModel::setInvitations(const QVariantList &invitations)
{
    // Entries are not compared with the old ones; each call resets the model, and views rebuild
    // their rows.
    beginResetModel();
    m_invitations = invitations;
    endResetModel();
}
