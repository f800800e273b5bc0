#include "GroupListScreenState.h"

#include "GroupListItem.h"
#include "JoinGroupScreenState.h"
#include "core/network/PathSegment.h"
#include "core/network/ScreenHttpClient.h"
#include "core/services/AppNavigator.h"
#include "core/services/SessionManager.h"
#include "core/theme/AppTheme.h"
#include "core/utils/AppScope.h"
#include "core/utils/Clock.h"
#include "core/utils/JsonText.h"
#include "core/utils/UserRoles.h"
#include "core/widgets/ScreenMessages.h"
#include "core/widgets/SnackBarHost.h"
#include "features/auth/data/AuthTokenStorage.h"
#include "features/system_parameter/data/SystemParameterApi.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcGroupList, "orvelia.grouplist", QtInfoMsg)

namespace {

AuthTokenStorage *tokenStorage()
{
    return AppScope::current()->get<AuthTokenStorage>();
}

void showError(const QString &text)
{
    ScreenMessages::error(QStringLiteral("Error: ") + text);
}

} // namespace

GroupListScreenState::GroupListScreenState(QObject *parent)
    : ScreenState(parent)
    , m_client(ScreenHttpClient())
    , m_realtime(GroupRealtimeService::instance())
    , m_ownId(new OwnUserId(this))
    , m_cards(new GroupCardModel(this))
{
}

GroupListScreenState::~GroupListScreenState()
{
    if (m_realtime) {
        for (const QString &id : std::as_const(m_subscribed))
            m_realtime->unsubscribeGroup(id);
    }
}

bool GroupListScreenState::canCreateGroup() const
{
    return isAdminRole(m_role) || m_role == UserRoles::moderator;
}

bool GroupListScreenState::canChooseScope() const
{
    return isAdminRole(m_role);
}

QString GroupListScreenState::requestScope() const
{
    return canChooseScope() && m_filters.scope == QLatin1String("all") ? QStringLiteral("all")
                                                                        : QStringLiteral("mine");
}

void GroupListScreenState::setSearchText(const QString &text)
{
    if (text == m_searchText)
        return;
    m_searchText = text;
    Q_EMIT searchTextChanged();
    refreshCards();
}

QString GroupListScreenState::emptyText() const
{
    if (visibleCount() > 0)
        return {};
    return QString::fromUtf8(m_groups.isEmpty() ? noGroupsText : noMatchText);
}

void GroupListScreenState::setSelection(MasterDetailController *selection)
{
    if (m_selection == selection)
        return;
    m_selection = selection;
    Q_EMIT selectionChanged();
}

void GroupListScreenState::setSelectedId(const QString &id)
{
    if (id == m_selectedId)
        return;
    m_selectedId = id;
    m_cards->setSelection(m_selectedId, m_twoPane);
    Q_EMIT selectionChanged();
}

void GroupListScreenState::setTwoPane(bool twoPane)
{
    if (twoPane == m_twoPane)
        return;
    m_twoPane = twoPane;
    m_cards->setSelection(m_selectedId, m_twoPane);
    Q_EMIT selectionChanged();
}

void GroupListScreenState::componentComplete()
{
    bootstrap();
}

QCoro::Task<> GroupListScreenState::load()
{
    auto loading = loadGroups();
    co_await loading;
}

void GroupListScreenState::reloadGroups()
{
    loadGroups();
}

void GroupListScreenState::openJoinScreen()
{
    joinFromScreen();
}

QCoro::Task<> GroupListScreenState::joinFromScreen()
{
    QPointer<GroupListScreenState> self(this);
    AppScope *scope = AppScope::current();
    AppNavigator *pages = scope ? scope->get<AppNavigator>() : nullptr;
    if (!pages || !pages->hasCurrentState())
        co_return;
    const QUrl page = JoinGroupScreenState::pageUrl();
    auto joining = pages->pushForResult(page);
    co_await joining;
    if (!self)
        co_return;
    loadGroups();
}

QCoro::Task<> GroupListScreenState::bootstrap()
{
    QPointer<GroupListScreenState> self(this);
    auto readingRole = loadUserInfo();
    co_await readingRole;
    if (!self)
        co_return;
    auto loading = loadGroups();
    co_await loading;
}

QCoro::Task<> GroupListScreenState::loadUserInfo()
{
    QPointer<GroupListScreenState> self(this);
    auto reading = tokenStorage()->getUserRole();
    const std::optional<QString> role = co_await reading;
    if (!self)
        co_return;
    m_role = role.value_or(UserRoles::member);
    Q_EMIT roleChanged();
    Q_EMIT filtersChanged();
    refreshCards();
}

QCoro::Task<> GroupListScreenState::loadGroups()
{
    QPointer<GroupListScreenState> self(this);
    // Loads may overlap (a scope changed while one runs): only the newest
    // one's answer is shown, whatever order the answers come in.
    const quint64 load = ++m_loadCount;
    setLoading(true);
    auto readingToken = tokenStorage()->getToken();
    const std::optional<QString> token = co_await readingToken;
    if (!self)
        co_return;

    const QString scope = requestScope();
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("scope"), scope);
    const QString path = QStringLiteral("/groups");
    Q_EMIT groupsRequested(scope);
    auto fetching = GroupListRequests::fetchEntries(m_client, path, query, token.value_or(QString()));
    const EntryListReply reply = co_await fetching;
    if (!self)
        co_return;
    if (load != m_loadCount && reply.outcome != EntryListReply::Outcome::SessionExpired)
        co_return;

    switch (reply.outcome) {
    case EntryListReply::Outcome::Failed:
        setLoading(false);
        showError(reply.error);
        co_return;
    case EntryListReply::Outcome::SessionExpired: {
        setLoading(false);
        const QString sentToken = token.value_or(QString());
        auto expiring = SessionManager::instance()->handleUnauthorized(sentToken);
        co_await expiring;
        co_return;
    }
    case EntryListReply::Outcome::WrongShape:
        setLoading(false);
        showError(QStringLiteral("Exception: ") + QString::fromUtf8(loadFailureText));
        co_return;
    case EntryListReply::Outcome::Listed:
        break;
    }

    m_groups = reply.entries;
    setLoading(false);
    refreshCards();

    if (m_selection && m_selection->hasValue()) {
        const QString selected = m_selection->value().toString();
        const bool listed = std::any_of(m_groups.cbegin(), m_groups.cend(), [&selected](const QVariantMap &group) {
            return GroupListItem::id(group) == selected;
        });
        if (!listed)
            m_selection->clear();
    }

    auto identifying = m_ownId->ensure(m_client, token.value_or(QString()));
    co_await identifying;
    if (!self)
        co_return;
    subscribeMemberGroups();
}

void GroupListScreenState::subscribeMemberGroups()
{
    QPointer<GroupListScreenState> self(this);
    for (const QVariantMap &group : std::as_const(m_groups)) {
        const std::optional<QString> id = GroupListItem::id(group);
        if (!id || !GroupListItem::flag(group, "is_member") || m_subscribed.contains(*id))
            continue;
        m_subscribed.insert(*id);
        const QString groupId = *id;
        const auto onActivity = [self, groupId](const QVariantMap &payload) {
            if (self)
                self->handleChatActivity(groupId, payload);
        };
        GroupListRequests::subscribeQuietly(m_realtime, groupId, onActivity, lcGroupList());
    }
}

void GroupListScreenState::handleChatActivity(const QString &groupId, const QVariantMap &payload)
{
    if (GroupListItem::countChatLine(m_groups, groupId, payload, *m_ownId))
        refreshCards();
}

void GroupListScreenState::refreshCards()
{
    QList<QVariantMap> visible;
    for (const QVariantMap &group : std::as_const(m_groups)) {
        if (m_filters.accepts(group, m_searchText))
            visible.append(group);
    }
    m_cards->setGroups(visible, Clock::now().date());
    Q_EMIT groupsChanged();
}

void GroupListScreenState::setFilters(const GroupListFilters &filters)
{
    m_filters = filters;
    Q_EMIT filtersChanged();
    refreshCards();
}

void GroupListScreenState::fillDraft(GroupFilterDraft *draft) const
{
    if (draft)
        draft->setFilters(m_filters);
}

void GroupListScreenState::applyFilters(GroupFilterDraft *draft)
{
    if (!draft)
        return;
    GroupListFilters next = draft->filters();
    if (!canChooseScope())
        next.scope = QStringLiteral("mine");
    const bool scopeChanged = next.scope != m_filters.scope;
    setFilters(next);
    if (scopeChanged)
        loadGroups();
}

void GroupListScreenState::removeFilter(const QString &chipKey)
{
    GroupListFilters next = m_filters;
    next.clear(chipKey);
    const bool scopeChanged = next.scope != m_filters.scope;
    setFilters(next);
    if (scopeChanged)
        loadGroups();
}

std::pair<QDate, QDate> GroupListScreenState::createDateRange(const QDateTime &now, int minDays)
{
    const QDate earliest = now.addDays(minDays).date();
    const QDate today = now.date();
    const int nextMonth = today.month() == 12 ? 1 : today.month() + 1;
    const int year = today.month() == 12 ? today.year() + 1 : today.year();
    // The same day number next month; one that month lacks runs over.
    const QDate sameDayNextMonth = QDate(year, nextMonth, 1).addDays(today.day() - 1);
    QDate latest = sameDayNextMonth.addDays(5);
    if (latest < earliest)
        latest = earliest;
    return { earliest, latest };
}

void GroupListScreenState::openCreateSheet()
{
    prepareCreateSheet();
}

QCoro::Task<> GroupListScreenState::prepareCreateSheet()
{
    QPointer<GroupListScreenState> self(this);
    auto reading = SystemParameterApi::instance()->intValue();
    const int minDays = co_await reading;
    if (!self)
        co_return;
    const auto [earliest, latest] = createDateRange(Clock::now(), minDays);
    Q_EMIT createSheetReady(earliest.toString(Qt::ISODate), latest.toString(Qt::ISODate));
}

bool GroupListScreenState::submitCreate(const QString &name, const QString &description, const QString &isoDate)
{
    const QString trimmedName = name.trimmed();
    if (trimmedName.isEmpty()) {
        ScreenMessages::error(QString::fromUtf8(nameRequiredText));
        return false;
    }
    const QDate start = QDate::fromString(isoDate, Qt::ISODate);
    if (!start.isValid()) {
        ScreenMessages::error(QString::fromUtf8(dateRequiredText));
        return false;
    }
    createGroup(trimmedName, description.trimmed(), start);
    return true;
}

QCoro::Task<> GroupListScreenState::createGroup(QString name, QString description, QDate start)
{
    QPointer<GroupListScreenState> self(this);
    auto readingToken = tokenStorage()->getToken();
    const std::optional<QString> token = co_await readingToken;
    if (!self)
        co_return;

    const JsonBody body { { QStringLiteral("name"), name },
                          { QStringLiteral("description"), description },
                          { QStringLiteral("start_date"), start.toString(QStringLiteral("yyyy-MM-dd")) } };
    const HttpHeaders headers = GroupListRequests::bearer(token.value_or(QString()));
    const QString path = QStringLiteral("/groups");
    const HttpClient client = m_client;
    auto sending = client.post(path, body, headers);
    const HttpResult result = co_await sending;
    if (!self)
        co_return;

    if (result.isError()) {
        showError(result.error().description());
        co_return;
    }
    const HttpReply &reply = result.reply();
    if (reply.status == 200 || reply.status == 201) {
        SnackBarHost::Message message;
        message.text = QString::fromUtf8(createdText);
        message.floating = true;
        message.backgroundColor = AppScope::current()->get<AppTheme>()->successColor();
        message.textColor = QColor(Qt::white);
        if (SnackBarHost *host = AppScope::current()->get<SnackBarHost>())
            host->show(message);
        loadGroups();
        co_return;
    }
    if (reply.status == 401) {
        const QString sentToken = token.value_or(QString());
        auto expiring = SessionManager::instance()->handleUnauthorized(sentToken);
        co_await expiring;
        co_return;
    }
    const QJsonObject replyBody = reply.json.toObject();
    const QJsonValue meta = replyBody.value(QLatin1String("meta"));
    const std::optional<QString> message = meta.isObject() ? jsonText(meta.toObject().value(QLatin1String("message")))
                                                           : std::nullopt;
    showError(QStringLiteral("Exception: ") + message.value_or(QString::fromUtf8(createFailureText)));
}
