#pragma once

#include "features/group/presentation/GroupCardRows.h"

#include <QAbstractListModel>
#include <QDate>
#include <QHash>
#include <QList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

/// The dashboard's group cards, one per entry of the user's group list in
/// the service's order, with what each card draws already worked out: the
/// texts with their fallbacks, the owner mark, the unread chat count, the
/// unread reading count (0 until it has arrived) and the day label.
/// Replacing the entries with the same groups in the same order only
/// updates the rows (a live count keeps the list where it is).
class DashboardGroupModel : public GroupCardRows
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by DashboardScreenState")
public:
    enum Role {
        ChatCountRole = FirstOwnRole,
        ReadingCountRole,
        DayLabelRole,
        DashboardRole,
    };

    static constexpr auto defaultName = "Grup OVL";
    static constexpr auto defaultDescription = "Tidak ada deskripsi.";

    explicit DashboardGroupModel(QObject *parent = nullptr);

    /// Groups that begin with the rows shown keep them: only the rows
    /// added after them are inserted (a list being scrolled stays put).
    void setGroups(const QList<QVariantMap> &groups, const QHash<QString, int> &readingCounts, const QDate &today);
    /// One group's unread readings arrived: only its card changes.
    void setReadingCount(const QString &groupId, int count);
    /// The screen state the cards report taps to (role "dashboard").
    void setDashboard(QObject *dashboard) { m_dashboard = dashboard; }

protected:
    QVariant cardValue(const QVariantMap &group, int role) const override;
    QHash<int, QByteArray> ownRoleNames() const override;
    /// The screen state is no value of a card.
    bool inCard(int role) const override { return role != DashboardRole; }

private:
    QHash<QString, int> m_readingCounts;
    QDate m_today;
    QObject *m_dashboard = nullptr;
};

/// The pending invitations as rows for the invitation cards: "invitation",
/// the service's map as received.
class DashboardInvitationModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by DashboardScreenState")
public:
    enum Role {
        InvitationRole = Qt::UserRole + 1,
    };

    explicit DashboardInvitationModel(QObject *parent);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setInvitations(const QVariantList &invitations);

private:
    QVariantList m_invitations;
};
