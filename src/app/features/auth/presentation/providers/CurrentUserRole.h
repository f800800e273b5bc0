#pragma once

#include "core/utils/AppScope.h"

#include <QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>

/// The signed-in user's role: the role of the last sign-in when there is
/// one, otherwise the stored role, otherwise "member". Computed again when
/// the last sign-in's role changes. App-wide holder (`currentUserRoleProvider`).
class CurrentUserRole : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    ORVELIA_APP_HOLDER(CurrentUserRole)
    Q_PROPERTY(QString role READ role NOTIFY roleChanged)
    Q_PROPERTY(bool ready READ ready NOTIFY roleChanged)
    Q_PROPERTY(bool isAdmin READ isAdmin NOTIFY roleChanged)
    Q_PROPERTY(bool isDeveloper READ isDeveloper NOTIFY roleChanged)
public:
    explicit CurrentUserRole(QObject *parent);

    /// "member" until the first computation ends.
    QString role() const { return m_role.value_or(QStringLiteral("member")); }
    bool ready() const { return m_role.has_value(); }
    bool isAdmin() const;
    bool isDeveloper() const;

    /// The role, computed once the pending computation ends.
    QCoro::Task<QString> value();

Q_SIGNALS:
    void roleChanged();

private:
    QCoro::Task<> recompute();

    std::optional<QString> m_role;
    std::optional<QString> m_observedRole;
    int m_generation = 0;
};
