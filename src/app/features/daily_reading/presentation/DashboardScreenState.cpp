#include "DashboardScreenState.h"

#include "core/services/AppNavigator.h"
#include "core/utils/AppScope.h"
#include "features/auth/data/AuthTokenStorage.h"
#include "features/auth/presentation/providers/AuthNotifier.h"
#include "features/group/data/PendingJoinCode.h"
#include "features/group/presentation/JoinGroupScreenState.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QTimer>

Q_LOGGING_CATEGORY(lcDashboard, "orvelia.dashboard", QtInfoMsg)

namespace {

bool given(const QVariant &value)
{
    return value.isValid() && !value.isNull();
}

} // namespace

DashboardScreenState::DashboardScreenState(QObject *parent)
    : ScreenState(parent)
{
}

void DashboardScreenState::setName(const QVariant &name)
{
    m_name = name;
    Q_EMIT inputChanged();
}

void DashboardScreenState::setPhone(const QVariant &phone)
{
    m_phone = phone;
    Q_EMIT inputChanged();
}

void DashboardScreenState::showUser(const QString &name, const QString &phone)
{
    m_userName = name;
    m_userPhone = phone;
    Q_EMIT userChanged();
    qCInfo(lcDashboard) << "[Dashboard] shown";
}

void DashboardScreenState::componentComplete()
{
    ScreenState::componentComplete();
    // Queued, so the preview opens over a dashboard that has been shown.
    QTimer::singleShot(0, this, [] { PendingJoinCode::openIfAny(); });
}

void DashboardScreenState::openJoinScreen()
{
    AppScope *scope = AppScope::current();
    AppNavigator *pages = scope ? scope->get<AppNavigator>() : nullptr;
    if (pages && pages->hasCurrentState())
        pages->push(JoinGroupScreenState::pageUrl());
}

QCoro::Task<> DashboardScreenState::load()
{
    if (given(m_name) && given(m_phone)) {
        showUser(m_name.toString(), m_phone.toString());
        co_return;
    }
    AppScope *scope = AppScope::current();
    const std::optional<VerifyOtpResult> last = scope->get<AuthNotifier>()->state().lastVerifyResult;
    if (last) {
        showUser(last->name, last->phone);
        co_return;
    }

    QPointer<DashboardScreenState> self(this);
    QPointer<AuthTokenStorage> storage(scope->get<AuthTokenStorage>());
    auto readingName = storage->getUserName();
    const std::optional<QString> name = co_await readingName;
    if (!self || !storage)
        co_return;
    auto readingPhone = storage->getUserPhone();
    const std::optional<QString> phone = co_await readingPhone;
    if (!self)
        co_return;
    showUser(name.value_or(QString()), phone.value_or(QString()));
}
