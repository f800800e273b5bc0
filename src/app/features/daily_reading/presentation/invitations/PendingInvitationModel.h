#pragma once

#include "features/daily_reading/data/invitations/PendingInvitationItem.h"

#include "core/network/HttpClient.h"

#include <QAbstractListModel>
#include <QCoroTask>
#include <QList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

/// The signed-in user's pending group invitations, one card each, in the
/// service's order: the dashboard embeds it, starts `reload` when it opens
/// and again when the user comes back from a group.
///
/// A load replaces the list only with a complete reply (status 200, a
/// "data" list of objects); anything else keeps what is shown, and a 401
/// runs the app's sign-out path. Tapping a card (`openInvitation`) opens the
/// invitation's detail screen, where it is accepted or declined; whatever
/// that screen returns, `invitationClosed` follows and the list loads again.
class PendingInvitationModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role {
        /// The invitation as received (a map), for the card.
        InvitationRole = Qt::UserRole + 1,
        InviteIdRole,
    };

    explicit PendingInvitationModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_items.size()); }
    const QList<PendingInvitationItem> &items() const { return m_items; }

    /// One load of GET "/groups/invitations/pending"; never fails. Results
    /// that arrive after the model is gone are dropped.
    QCoro::Task<> load();
    /// Starts a load without waiting for it.
    Q_INVOKABLE void reload();

    /// The tap on card `row`: starts `open` without waiting for it.
    Q_INVOKABLE void openInvitation(int row);
    /// Opens the detail screen of card `row` as a page and completes when
    /// it has closed and the list has loaded again, with what the screen
    /// returned (true after an answer; null when the user went back).
    /// Nothing happens for a row that does not exist or without a navigator.
    QCoro::Task<QVariant> open(int row);

    /// The file of the invitation's detail screen in the app's QML module.
    static QString detailScreenPath();

Q_SIGNALS:
    void countChanged();
    /// The list was replaced by a load.
    void loaded();
    /// An invitation's detail screen has closed with `result`; the
    /// dashboard reloads its groups, this list reloads itself.
    void invitationClosed(const QVariant &result);

private:
    void setItems(QList<PendingInvitationItem> items);
    const HttpClient &client();

    QList<PendingInvitationItem> m_items;
    std::optional<HttpClient> m_client;
};
