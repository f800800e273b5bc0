/*
 * Loads and shows one group for its detail screen. loadInitialData() asks for the user, the group,
 * the history and the readings in turn, stores the results together, emits the change signals and
 * then joins the realtime channel, whose events feed new lines and reactions into the chat state.
 * Labels, notices and cards are computed from the stored records at each read. The coroutines hold
 * a QPointer to the screen and test it after waiting, because the screen can be destroyed while a
 * request is out. Opening a reading marks it locally first, then acts on the result its page hands
 * back.
 */
#include "GroupDetailScreenState.h"

#include "core/config/AppEnv.h"
#include "core/network/PathSegment.h"
#include "core/network/ScreenHttpClient.h"
#include "core/services/AppNavigator.h"
#include "core/services/SessionManager.h"
#include "core/utils/AppScope.h"
#include "core/utils/Clock.h"
#include "core/utils/IndonesianDates.h"
#include "core/utils/JsonText.h"
#include "core/widgets/ScreenMessages.h"
#include "features/auth/data/AuthTokenStorage.h"
#include "features/group/data/GroupDetailRecords.h"
#include "features/group/data/ReadingDayEmoji.h"

#include <QJsonObject>
#include <QLoggingCategory>
#include <QUrlQuery>

#include <algorithm>

Q_LOGGING_CATEGORY(lcGroupDetail, "orvelia.groupdetail", QtInfoMsg)

using namespace group_detail;

namespace {

// With no token the header is still sent, as "Bearer " followed by nothing, so the server's status
// decides what happens next.
HttpHeaders bearer(const std::optional<QString> &token)
{
    HttpHeaders headers;
    headers.set("Authorization", "Bearer " + token.value_or(QString()).toUtf8());
    return headers;
}

// Strict on purpose of type: a number 1 or the text "true" counts as false, since only a real
// boolean passes.
bool isTrueFlag(const QVariant &value)
{
    return value.typeId() == QMetaType::Bool && value.toBool();
}

/// The reply's "data" when the reply is an object that carries one.
std::optional<QVariant> replyData(const HttpReply &reply)
{
    // A JSON null under "data" is treated like a missing key, so callers have a single empty case
    // to handle.
    if (!reply.json.isObject())
        return std::nullopt;
    const QJsonValue data = reply.json.toObject().value(QLatin1String("data"));
    if (data.isUndefined() || data.isNull())
        return std::nullopt;
    return data.toVariant();
}

// The fallback covers a missing key, a null and a value that numericId() cannot read.
int countOr(const QVariantMap &reply, const char *key, int fallback)
{
    const QVariant value = reply.value(QLatin1String(key));
    if (!value.isValid() || value.isNull())
        return fallback;
    return int(numericId(value).value_or(fallback));
}

} // namespace

GroupDetailPageModel::GroupDetailPageModel(GroupDetailScreenState *screen)
    : QAbstractListModel(screen)
    , m_screen(screen)
{
}

int GroupDetailPageModel::rowCount(const QModelIndex &parent) const
{
    // A flat list has no children, so a valid parent reports 0 rows; only the root reports the
    // full page count.
    return parent.isValid() ? 0 : pageCount;
}

QVariant GroupDetailPageModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    // The tab is worked out from the row number, so the thousands of pages need no storage of
    // their own.
    if (role == TabRole)
        return tabOfPage(index.row());
    if (role == ScreenRole)
        return QVariant::fromValue(m_screen);
    return {};
}

QHash<int, QByteArray> GroupDetailPageModel::roleNames() const
{
    return { { TabRole, "tab" }, { ScreenRole, "screen" } };
}

GroupDetailScreenState::GroupDetailScreenState(QObject *parent)
    : ScreenState(parent)
    , m_client(ScreenHttpClient())
    , m_realtime(GroupRealtimeService::instance())
    , m_pages(new GroupDetailPageModel(this))
    , m_chat(new GroupChatState(this))
{
    connect(m_chat, &GroupChatState::historiesChanged, this, &GroupDetailScreenState::historiesChanged);
    // The chat state can report the same count repeatedly; comparing first keeps countsChanged()
    // for real changes.
    connect(m_chat, &GroupChatState::unreadCountReported, this, [this](int count) {
        if (count == m_unreadChatCount)
            return;
        m_unreadChatCount = count;
        Q_EMIT countsChanged();
    });
}

// m_realtime is a QPointer, so it reads null if the service was destroyed before the screen. The
// flag is also set after a failed join that left the group registered, so that case is cleaned up
// here too.
GroupDetailScreenState::~GroupDetailScreenState()
{
    // The group leaves the registry for every screen, as it always has.
    if (m_realtimeSubscribed && m_realtime)
        m_realtime->unsubscribeGroup(m_groupId);
}

// Only stores the id and signals; no request starts from here. The id is read when a load runs.
void GroupDetailScreenState::setGroupId(const QString &groupId)
{
    if (groupId == m_groupId)
        return;
    m_groupId = groupId;
    Q_EMIT groupIdChanged();
}

// "Grup" stands in both before the group has loaded and when its name is empty.
QString GroupDetailScreenState::title() const
{
    const QString name = m_group ? m_group->value(QStringLiteral("name")).toString() : QString();
    return name.isEmpty() ? QStringLiteral("Grup") : name;
}

QString GroupDetailScreenState::dayLabel() const
{
    return m_group ? titleDayLabel(*m_group, Clock::now().date()) : QString();
}

bool GroupDetailScreenState::hasLeft() const
{
    return m_group && isTrueFlag(m_group->value(QStringLiteral("has_left")));
}

bool GroupDetailScreenState::isArchived() const
{
    return m_group && isTrueFlag(m_group->value(QStringLiteral("is_archived")));
}

// Needs both the group and the user's id: until the id is known even an owner gets false. The
// owner flag then settles it without a search of the two lists.
bool GroupDetailScreenState::isUserMemberOrModerator() const
{
    if (!m_group || !m_myUserId)
        return false;
    if (isTrueFlag(m_group->value(QStringLiteral("is_owner"))))
        return true;
    for (const char *list : { "moderators", "members" }) {
        for (const QVariant &person : m_group->value(QLatin1String(list)).toList()) {
            const QString userId = textOf(person.toMap().value(QStringLiteral("user_id")));
            // Entries without a user id are skipped so that an empty id can never count as a
            // match.
            if (!userId.isEmpty() && userId == *m_myUserId)
                return true;
        }
    }
    return false;
}

// The order sets the priority. Someone who left a group that was later archived gets "left", and a
// member of an archived group gets "archived" rather than the composer.
QString GroupDetailScreenState::bottomArea() const
{
    if (hasLeft())
        return QStringLiteral("left");
    if (isArchived())
        return QStringLiteral("archived");
    if (isUserMemberOrModerator())
        return QStringLiteral("composer");
    return QStringLiteral("notMember");
}

QString GroupDetailScreenState::bottomNotice() const
{
    const QString area = bottomArea();
    if (area == QLatin1String("left"))
        return QString::fromUtf8(hasLeftChatNotice);
    if (area == QLatin1String("archived"))
        return QString::fromUtf8(archivedChatNotice);
    if (area == QLatin1String("notMember"))
        return QString::fromUtf8(notMemberChatNotice);
    // Reached for "composer", where the user can write and no notice is needed.
    return {};
}

int GroupDetailScreenState::unopenedReadingsCount() const
{
    return unopenedCount(m_readings, m_group.value_or(QVariantMap()), Clock::now().date());
}

QVariantList GroupDetailScreenState::readingCards() const
{
    const QVariantMap group = m_group.value_or(QVariantMap());
    const QDate today = Clock::now().date();
    // Stays empty when the group has no readable start date; shownOrder() is then called without a
    // day count.
    std::optional<int> days;
    if (const std::optional<QDate> start = localStartDate(group))
        days = daysSinceStart(*start, today);

    QVariantList cards;
    // shownOrder() yields indexes into m_readings, not entries. Each card carries its index as
    // "entryIndex", so a card shown first may hold 2, and openReading(2) still finds the right
    // entry whatever the display order.
    for (const int index : shownOrder(m_readings, days)) {
        const QVariantMap &entry = m_readings.at(index);
        const bool introduction = isIntroduction(entry);
        QString text;
        QString label;
        if (introduction) {
            text = readingTitle(entry);
            label = QStringLiteral("Kata Pengantar");
        } else {
            const QString menu = entry.value(QStringLiteral("menu_text")).toString();
            // A menu of nothing but spaces becomes empty text; any other menu keeps its original
            // spacing.
            text = menu.trimmed().isEmpty() ? QString() : menu;
            // For day 3 with a known date the label is "Hari ke-3 : " and the formatted date;
            // without a date it ends after the number.
            label = QStringLiteral("Hari ke-") + QString::number(entryDay(entry, 1));
            if (const std::optional<QDate> date = scheduledDate(entry, group))
                label += QStringLiteral(" : ") + formatIndonesianDate(*date);
        }
        cards.append(QVariantMap {
                { QStringLiteral("entryIndex"), index },
                { QStringLiteral("emoji"), reading_day_emoji::readingItemEmoji(entry) },
                { QStringLiteral("text"), text },
                { QStringLiteral("label"), label },
                { QStringLiteral("isNew"), !isOpened(entry) },
                { QStringLiteral("attended"), isAttended(entry) },
                { QStringLiteral("hasPrologue"), isTrueFlag(entry.value(QStringLiteral("has_prologue"))) },
        });
    }
    return cards;
}

// Builds a fresh list of maps at each call, so changing the result does not touch the chat state.
QList<QVariantMap> GroupDetailScreenState::histories() const
{
    QList<QVariantMap> items;
    items.reserve(m_chat->lines().size());
    for (const GroupChatLine &line : m_chat->lines())
        items.append(line.toMap());
    return items;
}

// The tab and the chat flag are compared separately: going from readings to settings changes the
// tab but leaves the chat inactive, so the chat state is not told.
void GroupDetailScreenState::onPageChanged(int page)
{
    const int tab = tabOfPage(page);
    if (tab != m_currentTab) {
        m_currentTab = tab;
        Q_EMIT currentTabChanged();
    }
    const bool chat = tab == Chat;
    if (chat == m_chatActive)
        return;
    // Set before the chat state is told, so whatever that call triggers back in this class already
    // sees the new value.
    m_chatActive = chat;
    Q_EMIT chatActiveChanged();
    m_chat->chatActiveChanged(chat);
}

int GroupDetailScreenState::targetPage(int current, int tab)
{
    // The namespace must be spelled out: the member of the same name hides the free function, and
    // an unqualified call would call itself without end.
    return group_detail::targetPage(current, tab);
}

void GroupDetailScreenState::settingsLeft()
{
    Q_EMIT leftGroup();
}

QString GroupDetailScreenState::avatarSource(const QString &picture)
{
    return avatarUrl(picture, AppEnv::apiBaseUrl());
}

QString GroupDetailScreenState::avatarInitial(const QString &name)
{
    // Qualified for the same reason as in targetPage().
    return group_detail::avatarInitial(name);
}

void GroupDetailScreenState::handleActivityEvent(const QVariantMap &payload)
{
    const QVariant history = payload.value(QStringLiteral("history"));
    if (history.typeId() != QMetaType::QVariantMap)
        return;
    const QVariantMap item = history.toMap();
    const bool isChat = textOf(item.value(QStringLiteral("type"))) == QLatin1String("chat");
    // While the user's id is unknown, a line counts as someone else's; a mention, in contrast, can
    // only be recognised once the id is known.
    const bool fromOther = !m_myUserId || textOf(item.value(QStringLiteral("user_id"))) != *m_myUserId;
    const bool mentionsMe = fromOther && m_myUserId && mentionedUserIds(item).contains(*m_myUserId);
    // A refused line ends the handling here, so an event delivered twice neither raises the unread
    // count again nor scrolls the list.
    if (!m_chat->addLiveLine(item, mentionsMe))
        return;
    // With 2 unread, a chat line from another user makes it 3 while the settings tab is shown, but
    // leaves it at 2 while the chat is shown. Lines of other types and the user's own never count.
    if (isChat && fromOther && !m_chatActive) {
        ++m_unreadChatCount;
        Q_EMIT countsChanged();
    }
    qCInfo(lcGroupDetail).noquote() << "[GroupDetail] live line" << textOf(item.value(QStringLiteral("id")))
                                    << "in group" << m_groupId + QStringLiteral(", unread chat") << m_unreadChatCount;
    Q_EMIT historiesChanged();
    // Comes after historiesChanged(), so directly connected listeners learn of the new line before
    // they are asked to scroll to it.
    if (m_chatActive)
        Q_EMIT scrollToNewest();
}

// A payload without a readable history id is dropped. A missing "reactions" value turns into an
// empty list, which is passed on as the line's new reactions.
void GroupDetailScreenState::handleReactionEvent(const QVariantMap &payload)
{
    const std::optional<qint64> historyId = numericId(payload.value(QStringLiteral("history_id")));
    if (!historyId)
        return;
    m_chat->applyReactions(*historyId, payload.value(QStringLiteral("reactions")).toList());
    Q_EMIT historiesChanged();
}

bool GroupDetailScreenState::addOwnLine(const QVariantMap &line)
{
    // The user's own line is passed as not mentioning them, and the unread count is left alone.
    if (!m_chat->addLiveLine(line, false))
        return false;
    Q_EMIT historiesChanged();
    if (m_chatActive)
        Q_EMIT scrollToNewest();
    return true;
}

void GroupDetailScreenState::applyHistoryPage(const QVariantMap &reply)
{
    // Stored first because applyFirstPage() takes the count as well. A reply without the counter
    // sets it to 0 instead of keeping the old number.
    m_unreadChatCount = countOr(reply, "unread_chat_count", 0);
    m_chat->applyFirstPage(reply, m_unreadChatCount);
}

QCoro::Task<> GroupDetailScreenState::load()
{
    auto loading = loadInitialData();
    co_await loading;
}

// Runs for the first load and again when a reading page asks for a reload. Results are stored only
// after the last of the four requests has returned, apart from the user's id, which is set as soon
// as it is known.
QCoro::Task<> GroupDetailScreenState::loadInitialData()
{
    QPointer<GroupDetailScreenState> self(this);
    setLoading(true);
    QString groupPath;
    // An id that cannot form a path segment ends the load before any request, with no message to
    // the user.
    try {
        groupPath = QStringLiteral("/groups/") + PathSegment::encode(m_groupId);
    } catch (const InvalidPathSegment &) {
        setLoading(false);
        co_return;
    }
    auto readingToken = AppScope::current()->get<AuthTokenStorage>()->getToken();
    const std::optional<QString> token = co_await readingToken;
    if (!self)
        co_return;
    const HttpHeaders headers = bearer(token);
    // This copy lives in the coroutine frame, so the requests do not reach through a screen that
    // may be gone.
    const HttpClient client = m_client;
    // The first failure is the one the user is told about.
    QString failure;

    const QString userPath = QStringLiteral("/user");
    auto askingUser = client.get(userPath, {}, headers);
    const HttpResult user = co_await askingUser;
    if (!self)
        co_return;
    // A failed user request does not stop the load. Its text is only kept for later, and on a
    // reload the id from the earlier load stays in place.
    if (user.isError())
        failure = user.error().description();
    else if (user.reply().status == 200 && user.reply().json.isObject()) {
        // A reply without a usable id leaves the id unknown rather than empty.
        const std::optional<QString> id = jsonText(user.reply().json.toObject().value(QLatin1String("id")));
        if (id && !id->isEmpty())
            m_myUserId = *id;
    }
    m_chat->setMyUserId(m_myUserId);

    auto askingGroup = client.get(groupPath, {}, headers);
    const HttpResult group = co_await askingGroup;
    if (!self)
        co_return;
    // If the user request failed too, its text is shown in place of the group's. groupChanged() is
    // emitted although the stored group is untouched.
    if (group.isError()) {
        // Without the group nothing else is worth asking for.
        ScreenMessages::error(QStringLiteral("Error: ") + (failure.isEmpty() ? group.error().description() : failure));
        Q_EMIT groupChanged();
        setLoading(false);
        co_return;
    }
    // The token that was actually sent goes to the session manager. The history and the readings
    // are not requested after this.
    if (group.reply().status == 401) {
        const QString sentToken = token.value_or(QString());
        auto signingOut = handleSessionFailure(sentToken);
        co_await signingOut;
        if (self)
            setLoading(false);
        co_return;
    }

    const QString historyPath = groupPath + QStringLiteral("/histories");
    // Live lines keep coming while the page is asked for and applied.
    m_chat->historyRequestStarted();
    auto askingHistory = client.get(historyPath, {}, headers);
    const HttpResult history = co_await askingHistory;
    if (!self)
        co_return;
    // Only an error result counts as a failure. A reply with another status than 200 sets no
    // message; its content is simply not used.
    if (history.isError() && failure.isEmpty())
        failure = history.error().description();

    QUrlQuery readingsQuery;
    readingsQuery.addQueryItem(QStringLiteral("group_id"), m_groupId);
    const QString readingsPath = QStringLiteral("/readings");
    auto askingReadings = client.get(readingsPath, readingsQuery, headers);
    const HttpResult readings = co_await askingReadings;
    if (!self)
        co_return;
    if (readings.isError() && failure.isEmpty())
        failure = readings.error().description();

    // From here to the signals nothing is awaited, so no other event can run between storing the
    // group, the history and the readings.
    const bool groupLoaded = group.reply().status == 200;
    if (groupLoaded) {
        // A 200 reply without a map under "data" leaves m_group as it was, which is why m_group is
        // tested again before subscribing.
        if (const std::optional<QVariant> data = replyData(group.reply()); data && data->typeId() == QMetaType::QVariantMap)
            m_group = data->toMap();
    }
    bool historyLoaded = false;
    // Any unusable history reply keeps the lines already loaded and also rules out the preloading
    // below.
    if (!history.isError() && history.reply().status == 200 && history.reply().json.isObject()) {
        const QVariantMap page = history.reply().json.toObject().toVariantMap();
        const QVariant data = page.value(QStringLiteral("data"));
        if (data.isValid() && !data.isNull()) {
            applyHistoryPage(page);
            historyLoaded = true;
        }
    }
    // Runs after success and failure alike to close what historyRequestStarted() opened, and only
    // once the page has been applied.
    m_chat->historyRequestEnded();
    // The whole list is replaced, so indexes taken from older cards no longer apply;
    // readingsChanged() makes the view read new ones.
    if (!readings.isError() && readings.reply().status == 200 && readings.reply().json.isObject())
        m_readings = buildReadingEntries(readings.reply().json.toObject().toVariantMap());
    Q_EMIT groupChanged();
    Q_EMIT historiesChanged();
    Q_EMIT countsChanged();
    Q_EMIT readingsChanged();

    if (historyLoaded && groupLoaded) {
        // Older pages until the last-read line is in, so the divider shows.
        GroupChatState *chat = m_chat;
        auto preloading = chat->preloadUntilUnreadDivider();
        co_await preloading;
        if (!self)
            co_return;
    }

    if (!failure.isEmpty())
        ScreenMessages::error(QStringLiteral("Error: ") + failure);
    // Loading stays set until the join attempt has finished, successful or not.
    if (groupLoaded && m_group) {
        qCInfo(lcGroupDetail).noquote() << "[GroupDetail] loaded group" << m_groupId + QStringLiteral(", unread chat")
                                        << m_unreadChatCount;
        auto subscribing = subscribeRealtime();
        co_await subscribing;
        if (!self)
            co_return;
    }
    setLoading(false);
}

// Returns at once when already subscribed, so a reload does not register the callbacks a second
// time.
QCoro::Task<> GroupDetailScreenState::subscribeRealtime()
{
    if (m_realtimeSubscribed || !m_realtime)
        co_return;
    QPointer<GroupDetailScreenState> self(this);
    // The service and the group id are copied into locals because the members cannot be read once
    // the screen is destroyed, yet the channel must still be left.
    const QPointer<GroupRealtimeService> service = m_realtime;
    const QString groupId = m_groupId;
    try {
        // The callbacks hold the QPointer instead of the raw screen, so an event that arrives
        // after the screen closed is ignored.
        auto subscribing = service->subscribeGroup(
                groupId,
                [self](const QVariantMap &payload) {
                    if (self)
                        self->handleActivityEvent(payload);
                },
                [self](const QVariantMap &payload) {
                    if (self)
                        self->handleReactionEvent(payload);
                });
        co_await subscribing;
        if (self) {
            self->m_realtimeSubscribed = true;
        } else if (service) {
            // The screen closed while the channel was being joined.
            service->unsubscribeGroup(groupId);
        }
    } catch (const std::exception &error) {
        // A failed join is only logged: the loaded group stays usable without live updates, and
        // the load runs on to its end.
        qCInfo(lcGroupDetail).noquote() << "[GroupDetail] failed to subscribe realtime:"
                                        << QString::fromUtf8(error.what());
        // The group stays registered for the reconnection: it is this
        // screen's to remove when it closes.
        if (service && service->groupIds().contains(groupId)) {
            if (self)
                self->m_realtimeSubscribed = true;
            else
                service->unsubscribeGroup(groupId);
        }
    }
}

// The token is taken by value so that the coroutine frame owns it while waiting.
QCoro::Task<> GroupDetailScreenState::handleSessionFailure(QString sentToken)
{
    auto expiring = SessionManager::instance()->handleUnauthorized(sentToken);
    co_await expiring;
}

// The task is dropped on purpose: QCoro tasks start at once and run on without an awaiter, so the
// caller gets control back at the first suspension.
void GroupDetailScreenState::openReading(int entryIndex)
{
    openReadingEntry(entryIndex);
}

QCoro::Task<> GroupDetailScreenState::openReadingEntry(int entryIndex)
{
    // Guards against an index from cards that a reload has since replaced.
    if (entryIndex < 0 || entryIndex >= m_readings.size())
        co_return;
    QPointer<GroupDetailScreenState> self(this);
    const QVariantMap group = m_group.value_or(QVariantMap());
    const bool introduction = isIntroduction(m_readings.at(entryIndex));
    const QString title = readingTitle(m_readings.at(entryIndex));
    QString dateText;
    bool overdue = false;
    const QDate today = Clock::now().date();
    if (const std::optional<QDate> date = scheduledDate(m_readings.at(entryIndex), group)) {
        // An introduction gets no date text, but its date still decides whether it is overdue. An
        // entry scheduled for 3 May is overdue on 4 May, not on 3 May itself.
        if (!introduction)
            dateText = QStringLiteral(" : ") + formatIndonesianDate(*date);
        overdue = *date < today;
    }

    // The opening shows at once; the reading screen tells the service.
    QVariantMap &entry = m_readings[entryIndex];
    // An entry already opened keeps its times. Otherwise the time goes on the entry itself, or on
    // each of its parts when it has some.
    if (!isOpened(entry)) {
        const QString now = Clock::now().toString(Qt::ISODate);
        QVariantList parts = entry.value(QStringLiteral("parts")).toList();
        if (parts.isEmpty()) {
            entry.insert(QStringLiteral("opened_at"), now);
        } else {
            for (QVariant &part : parts) {
                // A QVariant hands out a copy of its map, so the changed map must be put back into
                // the part, and the list back into the entry, or the change would be lost.
                QVariantMap map = part.toMap();
                map.insert(QStringLiteral("opened_at"), now);
                part = map;
            }
            entry.insert(QStringLiteral("parts"), parts);
        }
    }
    // Collects the ids just opened; an entry without parts counts as its own single part.
    QStringList ids;
    const QVariantList parts = entry.value(QStringLiteral("parts")).toList();
    for (const QVariant &part : parts.isEmpty() ? QVariantList { entry } : parts)
        ids.append(textOf(part.toMap().value(QStringLiteral("id"))));
    const QString type = introduction ? QStringLiteral("kata_pengantar") : QStringLiteral("daily");
    // Other entries list earlier readings under "pending_before". If daily parts 7 and 8 were
    // opened, items of type "daily" with id 7 or 8 are flagged in all these lists. The type is
    // compared too, so an introduction with id 7 is left alone.
    for (QVariantMap &other : m_readings) {
        const QVariant pendingValue = other.value(QStringLiteral("pending_before"));
        if (pendingValue.typeId() != QMetaType::QVariantList)
            continue;
        QVariantList pending = pendingValue.toList();
        for (QVariant &earlier : pending) {
            QVariantMap map = earlier.toMap();
            if (map.value(QStringLiteral("type")).toString() == type
                && ids.contains(textOf(map.value(QStringLiteral("id"))))) {
                map.insert(QStringLiteral("has_opened"), true);
                earlier = map;
            }
        }
        other.insert(QStringLiteral("pending_before"), pending);
    }
    Q_EMIT readingsChanged();

    // Built after the marking, so the page receives the entry with its opening time already set.
    const QVariantMap properties {
        { QStringLiteral("reading"), m_readings.at(entryIndex) },
        { QStringLiteral("dateText"), dateText },
        { QStringLiteral("title"), title },
        { QStringLiteral("groupId"), m_groupId },
        { QStringLiteral("overdue"), overdue },
        { QStringLiteral("emoji"), reading_day_emoji::readingItemEmoji(m_readings.at(entryIndex)) },
        { QStringLiteral("hasLeft"), hasLeft() },
    };
    const QUrl page = AppNavigator::pageUrl(QLatin1String(readingPage));
    auto showing = AppScope::current()->get<AppNavigator>()->pushForResult(page, properties);
    // A reload may replace m_readings during this wait, so neither entryIndex nor the entry
    // reference is used afterwards; a follow-up reading is searched by id.
    const QVariant result = co_await showing;
    if (!self)
        co_return;

    // A plain true asks for a full reload; a map may instead name the next reading to open. Any
    // other result ends here without action.
    if (result.typeId() == QMetaType::Bool && result.toBool()) {
        auto reloading = loadInitialData();
        co_await reloading;
        co_return;
    }
    const QVariant request = result.toMap().value(QStringLiteral("open_reading"));
    if (result.typeId() != QMetaType::QVariantMap || request.typeId() != QMetaType::QVariantMap)
        co_return;
    const QVariantMap wanted = request.toMap();
    const bool wantsIntroduction = wanted.value(QStringLiteral("type")).toString() == QLatin1String("kata_pengantar");
    const QString wantedId = textOf(wanted.value(QStringLiteral("id")));
    // The kind must match as well as the id, and the id may belong to any part of an entry. When
    // nothing matches, no page is opened.
    for (int i = 0; i < m_readings.size(); ++i) {
        const QVariantMap &candidate = m_readings.at(i);
        if (isIntroduction(candidate) != wantsIntroduction)
            continue;
        const QVariant candidateParts = candidate.value(QStringLiteral("parts"));
        const QVariantList holders = candidateParts.isValid() ? candidateParts.toList() : QVariantList { candidate };
        const bool holds = std::any_of(holders.cbegin(), holders.cend(), [&wantedId](const QVariant &part) {
            return textOf(part.toMap().value(QStringLiteral("id"))) == wantedId;
        });
        if (holds) {
            // The index was found without a wait in between, so it still fits the list. The call
            // repeats the whole sequence, which lets one reading lead to the next.
            auto opening = openReadingEntry(i);
            co_await opening;
            co_return;
        }
    }
}
