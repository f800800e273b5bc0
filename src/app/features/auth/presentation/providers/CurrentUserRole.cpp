/*
 * Follows the role in `AuthNotifier` and falls back to the stored one, which has to be read
 * asynchronously. Each relevant change starts `recompute`, which numbers its run so that an
 * outdated read is dropped; `value` waits on `roleChanged` until a first role is set.
 */
#include "CurrentUserRole.h"

#include "AuthNotifier.h"
#include "core/utils/UserRoles.h"
#include "features/auth/data/AuthTokenStorage.h"

#include <QCoroSignal>
#include <QPointer>

namespace {

std::optional<QString> signedInRole()
{
    const auto &result = AppScope::current()->get<AuthNotifier>()->state().lastVerifyResult;
    return result ? std::optional<QString>(result->role) : std::nullopt;
}

} // namespace

CurrentUserRole::CurrentUserRole(QObject *parent)
    : QObject(parent)
    , m_observedRole(signedInRole())
{
    connect(AppScope::current()->get<AuthNotifier>(), &AuthNotifier::stateChanged, this, [this] {
        const std::optional<QString> role = signedInRole();
        // `stateChanged` also fires for loading and errors; without this check each of them would
        // start a new computation.
        if (role == m_observedRole)
            return;
        m_observedRole = role;
        recompute();
    });
    recompute();
}

bool CurrentUserRole::isAdmin() const
{
    return isAdminRole(m_role);
}

bool CurrentUserRole::isDeveloper() const
{
    return isDeveloperRole(m_role);
}

QCoro::Task<> CurrentUserRole::recompute()
{
    QPointer<CurrentUserRole> self(this);
    const int generation = ++m_generation;
    QString role;
    if (m_observedRole) {
        role = *m_observedRole;
    } else {
        auto reading = AppScope::current()->get<AuthTokenStorage>()->getUserRole();
        const std::optional<QString> stored = co_await reading;
        // If a sign-in arrives while run 1 is reading storage, run 2 sets its role, and run 1 then
        // stops here because 1 is not 2.
        if (!self || generation != m_generation)
            co_return;
        role = stored.value_or(UserRoles::member);
    }
    if (m_role == role) {
        Q_EMIT roleChanged(); // wakes `value()` waiters
        co_return;
    }
    m_role = role;
    Q_EMIT roleChanged();
}

QCoro::Task<QString> CurrentUserRole::value()
{
    QPointer<CurrentUserRole> self(this);
    while (self && !m_role) {
        auto changed = qCoro(this, &CurrentUserRole::roleChanged);
        co_await changed;
    }
    co_return self ? role() : QStringLiteral("member");
}
