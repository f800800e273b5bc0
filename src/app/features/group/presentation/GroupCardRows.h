#pragma once

#include <QAbstractListModel>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

/// What every list of group cards shares: one entry of the service's group
/// list per row, the roles each card carries ("groupId", "name",
/// "description", "memberCount", "moderatorCount", "isOwner") followed by
/// the list's own, and `card` for tests and accessibility. How each value
/// reads from an entry, and how new entries replace the rows, is the
/// list's own.
class GroupCardRows : public QAbstractListModel
{
    Q_OBJECT
    QML_ANONYMOUS
public:
    enum Role {
        GroupIdRole = Qt::UserRole + 1,
        NameRole,
        DescriptionRole,
        MemberCountRole,
        ModeratorCountRole,
        IsOwnerRole,
        /// A list numbers its own roles from here.
        FirstOwnRole,
    };

    int rowCount(const QModelIndex &parent = {}) const final;
    QVariant data(const QModelIndex &index, int role) const final;
    QHash<int, QByteArray> roleNames() const final;
    /// One card's values by role name; empty for a row that is not there.
    Q_INVOKABLE QVariantMap card(int row) const;

protected:
    explicit GroupCardRows(QObject *parent);

    /// One role's value for the entry `group`.
    virtual QVariant cardValue(const QVariantMap &group, int role) const = 0;
    virtual QHash<int, QByteArray> ownRoleNames() const = 0;
    /// False for a role that `card` leaves out.
    virtual bool inCard(int role) const;

    QList<QVariantMap> m_groups;
};
