#pragma once

#include "GroupCardRows.h"

#include <QDate>
#include <QList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

/// The group cards the list pane shows: the visible entries of the group
/// list, with what each card draws already worked out. Replacing the
/// entries with the same groups in the same order only updates the rows
/// (a live unread count keeps the list where it is); anything else resets.
class GroupCardModel : public GroupCardRows
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by GroupListScreenState")
public:
    enum Role {
        IsMemberRole = FirstOwnRole,
        StatusTagRole,
        DayTagRole,
        UnreadCountRole,
        TwoPaneRole,
        SelectedRole,
    };

    explicit GroupCardModel(QObject *parent = nullptr);

    void setGroups(const QList<QVariantMap> &groups, const QDate &today);
    /// The group shown beside the list (its card is framed in two-pane
    /// mode, where cards are also more compact).
    void setSelection(const QString &selectedId, bool twoPane);

protected:
    QVariant cardValue(const QVariantMap &group, int role) const override;
    QHash<int, QByteArray> ownRoleNames() const override;

private:
    QDate m_today;
    QString m_selectedId;
    bool m_twoPane = false;
};
