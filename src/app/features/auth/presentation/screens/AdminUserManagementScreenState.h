#pragma once

#include "AdminUserFilter.h"
#include "core/network/ScreenHttpClient.h"
#include "core/utils/ScreenState.h"

#include <QColor>
#include <QJsonArray>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

/// The administrators' user list: loads every account once (up to 1000),
/// then searches and filters locally, leaving out the signed-in user's own
/// account. It also sends the editor's saves and reloads after each one.
class AdminUserManagementScreenState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY viewChanged)
    Q_PROPERTY(QString selectedStatus READ selectedStatus NOTIFY viewChanged)
    Q_PROPERTY(QString selectedPlatform READ selectedPlatform NOTIFY viewChanged)
    Q_PROPERTY(QString currentUserId READ currentUserId NOTIFY viewChanged)
    /// One entry per card shown (see `card`).
    Q_PROPERTY(QVariantList users READ users NOTIFY viewChanged)
    /// The status row: {"key", "label", "color", "selected"}; "key" empty for "Semua".
    Q_PROPERTY(QVariantList statusChips READ statusChips NOTIFY viewChanged)
    /// The platform row: {"key", "label", "color", "selected", "icon"}.
    Q_PROPERTY(QVariantList platformChips READ platformChips NOTIFY viewChanged)
public:
    static constexpr int perPage = 1000;

    explicit AdminUserManagementScreenState(QObject *parent = nullptr);

    QString query() const { return m_query; }
    void setQuery(const QString &query);
    QString selectedStatus() const { return m_status; }
    QString selectedPlatform() const { return m_platform; }
    QString currentUserId() const { return m_ownId; }

    QVariantList users() const;
    QVariantList statusChips() const;
    QVariantList platformChips() const;

    /// A status chip: selects it, or clears the filter when it is selected;
    /// an empty key clears it.
    Q_INVOKABLE void chooseStatus(const QString &key);
    Q_INVOKABLE void choosePlatform(const QString &key);
    /// Opens the editor for the account of that id.
    Q_INVOKABLE void openEditor(const QString &id);

    /// Sends PUT "/admin/users/<id>" with the editor's `body`. True after a success (the
    /// notice shown, a reload started) or a 401 (the session ends); false
    /// after any other outcome, once the failure is shown.
    QCoro::Task<bool> updateUser(QString id, JsonBody body);

    void setAccountsForTesting(const QJsonArray &accounts, const QString &ownId);

    /// The colour of a role mark.
    static QColor roleIdentityColor(const QString &role, bool dark);
    /// The text colour on a filled chip of `color`.
    static QColor onChipFill(const QColor &color);

Q_SIGNALS:
    void viewChanged();

protected:
    QCoro::Task<> load() override;

private:
    AdminUserSelection selection() const;
    QVariantMap card(const QJsonObject &user) const;
    bool dark() const;

    ScreenHttpClient m_client;
    QJsonArray m_accounts;
    QString m_ownId;
    QString m_query;
    QString m_status;
    QString m_platform;
};
