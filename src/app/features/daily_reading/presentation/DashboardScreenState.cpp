#include "DashboardScreenState.h"

#include "DashboardGroupRules.h"
#include "core/network/ScreenHttpClient.h"
#include "core/services/AppNavigator.h"
#include "core/services/SessionManager.h"
#include "core/utils/AppScope.h"
#include "core/utils/Clock.h"
#include "core/utils/JsonText.h"
#include "features/auth/data/AuthTokenStorage.h"
#include "features/auth/presentation/providers/AuthNotifier.h"
#include "features/daily_reading/data/invitations/PendingInvitationItem.h"
#include "features/group/data/PendingJoinCode.h"
#include "features/group/presentation/GroupListItem.h"
#include "features/group/presentation/JoinGroupScreenState.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QSet>
#include <QTimer>
#include <QUrlQuery>

#include <algorithm>

Q_LOGGING_CATEGORY(lcDashboard, "orvelia.dashboard", QtInfoMsg)

namespace {

bool given(const QVariant &value)
{
    return value.isValid() && !value.isNull();
}

AuthTokenStorage *tokenStorage()
{
    return AppScope::current()->get<AuthTokenStorage>();
}

AppNavigator *navigator()
{
    AppScope *scope = AppScope::current();
    AppNavigator *pages = scope ? scope->get<AppNavigator>() : nullptr;
    return pages && pages->hasCurrentState() ? pages : nullptr;
}

QString textOf(const QVariant &value)
{
    return jsonText(QJsonValue::fromVariant(value)).value_or(QString());
}

} // namespace

DashboardScreenState::DashboardScreenState(QObject *parent)
    : ScreenState(parent)
    , m_client(ScreenHttpClient())
    , m_realtime(GroupRealtimeService::instance())
    , m_ownId(new OwnUserId(this))
    , m_cards(new DashboardGroupModel(this))
    , m_invitationRows(new DashboardInvitationModel(this))
{
    m_cards->setDashboard(this);
}

DashboardScreenState::~DashboardScreenState()
{
    if (m_realtime) {
        for (const QString &id : std::as_const(m_subscribed))
            m_realtime->unsubscribeGroup(id);
    }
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
    m_isLoading = false;
    Q_EMIT userChanged();
    qCInfo(lcDashboard) << "[Dashboard] shown";
}

void DashboardScreenState::componentComplete()
{
    loadUserInfo();
    ScreenState::componentComplete();
    // Queued, so that both steps run over a dashboard that has been shown.
    QPointer<DashboardScreenState> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->afterFirstFrame();
    });
}

QCoro::Task<> DashboardScreenState::afterFirstFrame()
{
    QPointer<DashboardScreenState> self(this);
    PendingJoinCode::openIfAny();
    auto reading = tokenStorage()->getUserPhone();
    const std::optional<QString> phone = co_await reading;
    if (!self)
        co_return;
    Q_EMIT onboardingRequested(phone ? QVariant(*phone) : QVariant());
}

QCoro::Task<> DashboardScreenState::load()
{
    auto loading = loadDashboardData();
    co_await loading;
}

QCoro::Task<> DashboardScreenState::loadUserInfo()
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
    showUser(name.value_or(QString::fromUtf8(defaultUserName)), phone.value_or(QString::fromUtf8(defaultUserPhone)));
}

QCoro::Task<> DashboardScreenState::loadDashboardData()
{
    QPointer<DashboardScreenState> self(this);
    auto groups = loadGroups();
    auto invitations = loadPendingInvitations();
    co_await groups;
    co_await invitations;
    if (self)
        Q_EMIT self->dashboardLoaded();
}

QCoro::Task<std::optional<DashboardScreenState::LoadedList>> DashboardScreenState::fetchList(QString path,
                                                                                              QString failureText)
{
    QPointer<DashboardScreenState> self(this);
    auto readingToken = tokenStorage()->getToken();
    const std::optional<QString> storedToken = co_await readingToken;
    if (!self)
        co_return std::nullopt;
    LoadedList loaded;
    loaded.token = storedToken.value_or(QString());

    auto fetching = GroupListRequests::fetchEntries(m_client, path, {}, loaded.token);
    const EntryListReply reply = co_await fetching;
    if (!self)
        co_return std::nullopt;
    switch (reply.outcome) {
    case EntryListReply::Outcome::Failed:
        qCInfo(lcDashboard).noquote() << failureText + QStringLiteral(":") << reply.error;
        co_return std::nullopt;
    case EntryListReply::Outcome::SessionExpired: {
        auto expiring = SessionManager::instance()->handleUnauthorized(loaded.token);
        co_await expiring;
        co_return std::nullopt;
    }
    case EntryListReply::Outcome::WrongShape:
        co_return std::nullopt;
    case EntryListReply::Outcome::Listed:
        break;
    }
    if (!reply.allObjects) {
        qCInfo(lcDashboard).noquote() << failureText + QStringLiteral(": an entry is not an object");
        co_return std::nullopt;
    }
    loaded.entries = reply.entries;
    co_return loaded;
}

QCoro::Task<> DashboardScreenState::loadGroups()
{
    QPointer<DashboardScreenState> self(this);
    auto fetching = fetchList(QStringLiteral("/groups"), QStringLiteral("Error loading dashboard groups"));
    const std::optional<LoadedList> loaded = co_await fetching;
    if (!self || !loaded)
        co_return;
    m_groups = loaded->entries;
    m_token = loaded->token;
    // A reload keeps as many cards as were shown.
    m_shown = std::min<qsizetype>(m_groups.size(), std::max<qsizetype>(m_shown, groupBatch));
    refreshCards();
    // Every shown group is counted again.
    m_waitingPlans.clear();
    startShownGroups(0);
    auto identifying = m_ownId->ensure(m_client, loaded->token);
    co_await identifying;
    if (!self)
        co_return;
    m_ownIdKnown = true;
    subscribeAllGroups();
}

void DashboardScreenState::startShownGroups(qsizetype from)
{
    for (qsizetype i = from; i < m_shown; ++i)
        m_waitingPlans.append(m_groups.at(i));
    fetchWaitingPlans();
    if (m_ownIdKnown)
        subscribeAllGroups();
}

void DashboardScreenState::fetchWaitingPlans()
{
    while (m_plansInFlight < maxPlanFetches && !m_waitingPlans.isEmpty()) {
        const QVariantMap group = m_waitingPlans.takeFirst();
        ++m_plansInFlight;
        fetchUnreadCountForGroup(textOf(group.value(QStringLiteral("id"))), group, m_token);
    }
}

void DashboardScreenState::viewMoved(qreal viewBottom, qreal viewHeight, qreal contentHeight)
{
    if (viewHeight <= 0 || contentHeight - viewBottom >= viewHeight || m_shown >= m_groups.size()
        || m_showMorePending)
        return;
    // After the view's own change has gone round: the cards it makes may
    // move it again.
    m_showMorePending = true;
    QMetaObject::invokeMethod(
            this,
            [this] {
                m_showMorePending = false;
                showMoreGroups();
            },
            Qt::QueuedConnection);
}

void DashboardScreenState::showMoreGroups()
{
    if (m_shown >= m_groups.size())
        return;
    const qsizetype from = m_shown;
    m_shown = std::min<qsizetype>(m_groups.size(), m_shown + groupBatch);
    refreshCards();
    startShownGroups(from);
}

QCoro::Task<> DashboardScreenState::loadPendingInvitations()
{
    QPointer<DashboardScreenState> self(this);
    auto fetching = fetchList(QStringLiteral("/groups/invitations/pending"),
                              QStringLiteral("Error loading pending invitations"));
    const std::optional<LoadedList> loaded = co_await fetching;
    if (!self || !loaded)
        co_return;
    QVariantList invitations;
    for (const QVariantMap &entry : loaded->entries)
        invitations.append(entry);
    m_invitations = invitations;
    m_invitationRows->setInvitations(m_invitations);
    Q_EMIT invitationsChanged();
}

QCoro::Task<> DashboardScreenState::fetchUnreadCountForGroup(QString groupId, QVariantMap group, QString token)
{
    QPointer<DashboardScreenState> self(this);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("group_id"), groupId);
    const HttpHeaders headers = GroupListRequests::bearer(token);
    const QString path = QStringLiteral("/readings");
    const HttpClient client = m_client;
    auto sending = client.get(path, query, headers);
    const HttpResult result = co_await sending;
    if (!self)
        co_return;
    --m_plansInFlight;
    fetchWaitingPlans();
    if (result.isError()) {
        qCInfo(lcDashboard).noquote() << "Error fetching unread count for group " + groupId + ": "
                        + result.error().description();
        co_return;
    }
    const HttpReply &reply = result.reply();
    if (reply.status != 200 || !reply.json.isObject())
        co_return;
    const std::optional<int> dayIndex = DashboardGroupRules::dayIndex(group, Clock::now().date());
    const std::optional<int> count = DashboardGroupRules::unreadReadings(reply.json.toObject(), dayIndex);
    if (!count) {
        qCInfo(lcDashboard).noquote() << "Error fetching unread count for group " + groupId
                        + ": the reading plan is malformed";
        co_return;
    }
    m_readingCounts.insert(groupId, *count);
    m_cards->setReadingCount(groupId, *count);
}

void DashboardScreenState::subscribeAllGroups()
{
    QPointer<DashboardScreenState> self(this);
    // A group another screen unsubscribed meanwhile (a group's page that
    // closed) is registered again, so its lines go on reaching the cards.
    const QStringList registeredIds = m_realtime ? m_realtime->groupIds() : QStringList();
    const QSet<QString> registered(registeredIds.cbegin(), registeredIds.cend());
    QSet<QString> subscribed(m_subscribed.cbegin(), m_subscribed.cend());
    for (const QVariantMap &group : m_groups.first(m_shown)) {
        const auto id = group.constFind(QStringLiteral("id"));
        if (id == group.cend())
            continue;
        const QString groupId = textOf(*id);
        if (groupId.isEmpty())
            continue;
        const bool known = subscribed.contains(groupId);
        if (known && registered.contains(groupId))
            continue;
        if (!known) {
            m_subscribed.append(groupId);
            subscribed.insert(groupId);
        }
        const auto onActivity = [self, groupId](const QVariantMap &payload) {
            if (self)
                self->handleChatActivity(groupId, payload);
        };
        GroupListRequests::subscribeQuietly(m_realtime, groupId, onActivity, lcDashboard());
    }
}

void DashboardScreenState::handleChatActivity(const QString &groupId, const QVariantMap &payload)
{
    if (GroupListItem::countChatLine(m_groups, groupId, payload, *m_ownId))
        refreshCards();
}

void DashboardScreenState::refreshCards()
{
    m_cards->setGroups(m_groups.first(m_shown), m_readingCounts, Clock::now().date());
    Q_EMIT groupsChanged();
}

void DashboardScreenState::openJoinScreen()
{
    if (AppNavigator *pages = navigator())
        pages->push(JoinGroupScreenState::pageUrl());
}

void DashboardScreenState::openGroup(const QString &groupId)
{
    showGroup(groupId);
}

void DashboardScreenState::openInvitation(int index)
{
    showInvitation(index);
}

QCoro::Task<> DashboardScreenState::showGroup(QString groupId)
{
    QPointer<DashboardScreenState> self(this);
    AppNavigator *pages = navigator();
    if (!pages || groupId.isEmpty())
        co_return;
    QVariantMap properties;
    properties.insert(QStringLiteral("groupId"), groupId);
    const QUrl page = AppNavigator::pageUrl(QLatin1String(groupPage));
    auto showing = pages->pushForResult(page, properties);
    co_await showing;
    if (!self)
        co_return;
    auto reloading = loadDashboardData();
    co_await reloading;
}

QCoro::Task<> DashboardScreenState::showInvitation(int index)
{
    QPointer<DashboardScreenState> self(this);
    AppNavigator *pages = navigator();
    if (!pages || index < 0 || index >= m_invitations.size())
        co_return;
    const PendingInvitationItem invitation = PendingInvitationItem::fromVariant(m_invitations.at(index).toMap());
    QVariantMap properties = invitation.detailProperties();
    // The page takes text; a missing description is left unset.
    if (!invitation.description())
        properties.remove(QStringLiteral("description"));
    const QUrl page = AppNavigator::pageUrl(QLatin1String(invitationPage));
    auto showing = pages->pushForResult(page, properties);
    co_await showing;
    if (!self)
        co_return;
    auto reloading = loadDashboardData();
    co_await reloading;
}
