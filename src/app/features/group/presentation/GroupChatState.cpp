/*
 * Drives a group's chat: it loads history page by page, merges lines and reactions that arrive
 * live, works out from the visible rows what has been read, and runs the composer, search and
 * jumps. The model holds the lines with row 0 as the newest, so live lines go in front and older
 * pages at the end. Network work runs in coroutines that read a token, call the service and then
 * return to shared fields, so they check a guarded pointer after a wait before touching state
 * again. Reports of visible rows feed restartable timers, which gather read marks into few calls.
 * Search and mention jumps both load older pages until the wanted id is present, then scroll to it
 * and pulse it.
 */
#include "GroupChatState.h"

#include "core/network/JsonBody.h"
#include "core/network/PathSegment.h"
#include "core/network/ScreenHttpClient.h"
#include "core/utils/AppScope.h"
#include "core/utils/Clock.h"
#include "core/widgets/ScreenMessages.h"
#include "features/auth/data/AuthTokenStorage.h"
#include "features/group/data/GroupDetailRecords.h"
#include "features/group/presentation/ChatViewRules.h"
#include "features/group/presentation/GroupDetailScreenState.h"

#include <QClipboard>
#include <QEasingCurve>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QQuickItem>
#include <QRegularExpression>
#include <QUrlQuery>

#include <algorithm>
#include <limits>
#include <utility>

using namespace group_detail;

namespace {

// Shared by all instances and read at the moment of use, so a new value affects later timer
// starts, not a timer already running.
GroupChatState::Delays g_delays;

// Without a token the header is still sent, with nothing after "Bearer ", so callers need no
// separate path for a missing token.
HttpHeaders bearer(const std::optional<QString> &token)
{
    HttpHeaders headers;
    headers.set("Authorization", "Bearer " + token.value_or(QString()).toUtf8());
    return headers;
}

/// A reply's number under `key`, or `fallback` when absent or not a number.
int numberOr(const QVariantMap &reply, const char *key, int fallback)
{
    // Narrowing to int suits page numbers and counts; history ids go through numericId directly
    // and keep their 64 bits.
    return int(numericId(reply.value(QLatin1String(key))).value_or(fallback));
}

// A numeric id goes out as a JSON number even if it was held as another type; an id that is no
// number keeps the form its variant has.
QJsonValue idJson(const QVariant &id)
{
    if (const std::optional<qint64> number = numericId(id))
        return QJsonValue(*number);
    return QJsonValue::fromVariant(id);
}

/// An id as one encoded path segment; nothing for an id that cannot stand as one.
std::optional<QString> pathSegment(const QString &id)
{
    // The encoder reports an unusable segment by throwing. Turned into an empty optional, it
    // becomes a plain check for callers, which then send no request.
    try {
        return PathSegment::encode(id);
    } catch (const InvalidPathSegment &) {
        return std::nullopt;
    }
}

// While my own id is unknown, each chat line counts as someone else's, so the divider can include
// my lines until it is worked out again with the id.
bool isChatFromOther(const GroupChatLine &line, const std::optional<QString> &me)
{
    return line.type == QLatin1String("chat") && (!me || line.userId != *me);
}

} // namespace

// Share of the line's own height that lies inside the viewport, whose edges are 0 and 1. A line
// from -0.25 to 0.25 has extent 0.5 with 0.25 inside, which gives 0.5. A line without extent
// returns 0, which also avoids a division by zero.
double ChatVisibleItem::visibleFraction() const
{
    const double extent = trailing - leading;
    if (extent <= 0)
        return 0;
    return (std::clamp(trailing, 0.0, 1.0) - std::clamp(leading, 0.0, 1.0)) / extent;
}

// Turns pixel tops, measured downward, into edges measured upward from the viewport's bottom as
// fractions of its height. In a viewport of 800, a line with top 600 and height 200 gets leading 0
// and trailing 0.25.
QList<ChatVisibleItem> chatVisibleItems(const QList<ChatItemGeometry> &items, double viewportHeight)
{
    QList<ChatVisibleItem> visible;
    if (viewportHeight <= 0)
        return visible;
    for (const ChatItemGeometry &item : items) {
        const double bottom = item.top + item.height;
        const ChatVisibleItem report { item.index, (viewportHeight - bottom) / viewportHeight,
                                       (viewportHeight - item.top) / viewportHeight };
        if (report.isVisible())
            visible.append(report);
    }
    // Sorting by row makes two reports of the same picture compare equal whatever order the items
    // came in; reportView relies on that.
    std::sort(visible.begin(), visible.end(),
              [](const ChatVisibleItem &a, const ChatVisibleItem &b) { return a.index < b.index; });
    return visible;
}

GroupChatState::GroupChatState(GroupDetailScreenState *screen)
    : QObject(screen)
    , m_screen(screen)
    , m_model(new GroupChatModel(this))
    , m_client(ScreenHttpClient())
{
    m_model->setAvatarResolver([](const QString &picture) { return GroupDetailScreenState::avatarSource(picture); });
    for (QTimer *timer : { &m_markReadTimer, &m_mentionDwellTimer, &m_mentionFlushTimer, &m_searchDebounce, &m_pulseTimer })
        timer->setSingleShot(true);
    // The slots read the stored id or query when they fire, so only the value left by the latest
    // start is used.
    connect(&m_markReadTimer, &QTimer::timeout, this, [this] { callMarkRead(m_markReadId); });
    connect(&m_mentionDwellTimer, &QTimer::timeout, this, &GroupChatState::mentionDwellElapsed);
    connect(&m_mentionFlushTimer, &QTimer::timeout, this, [this] { flushMentionReads(); });
    connect(&m_searchDebounce, &QTimer::timeout, this, [this] { runSearch(m_pendingSearch); });
    connect(&m_pulseTimer, &QTimer::timeout, this, &GroupChatState::stopPulse);
    // Transparent to the full pulse colour in 500 ms and back, again and again.
    m_pulseAnimation.setStartValue(0.0);
    m_pulseAnimation.setKeyValueAt(0.5, 1.0);
    m_pulseAnimation.setEndValue(0.0);
    m_pulseAnimation.setDuration(1000);
    // -1 loops without end; the single-shot pulse timer is what brings the animation to a stop.
    m_pulseAnimation.setLoopCount(-1);
    connect(&m_pulseAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_pulsePhase = value.toDouble();
        Q_EMIT pulsePhaseChanged();
    });
    // readOnly() is computed from the screen on each call and stores nothing, so a change of the
    // group has to be passed on as its change signal.
    connect(screen, &GroupDetailScreenState::groupChanged, this, &GroupChatState::readOnlyChanged);
    // The navigator's place is derived from the mentions, the composer and its suggestions, so it
    // is announced again after these signals; a binding would otherwise keep the old place.
    for (const auto changed : { &GroupChatState::composerChanged, &GroupChatState::mentionsChanged, &GroupChatState::readOnlyChanged })
        connect(this, changed, this, &GroupChatState::mentionNavPlaceChanged);
}

// Timers stop with their owner: a read mark or mention read still waiting is not sent.
GroupChatState::~GroupChatState() = default;

void GroupChatState::setDelaysForTesting(const Delays &delays)
{
    g_delays = delays;
}

// The tail is appended as it stands: a caller that puts an id into it must encode the id first, as
// runReact does.
std::optional<QString> GroupChatState::historiesPath(const QString &tail) const
{
    const std::optional<QString> group = pathSegment(m_screen->groupId());
    if (!group)
        return std::nullopt;
    return QStringLiteral("/groups/") + *group + QStringLiteral("/histories") + tail;
}

// Uses no field after its wait, so it needs no guard of its own; callers check theirs once it
// returns.
QCoro::Task<std::optional<QString>> GroupChatState::readToken() const
{
    auto reading = AppScope::current()->get<AuthTokenStorage>()->getToken();
    const std::optional<QString> token = co_await reading;
    co_return token;
}

// ---------------------------------------------------------------- history

void GroupChatState::applyFirstPage(const QVariantMap &reply, int unreadChatCount)
{
    // Order matters below: live lines are merged before the model is reset, and the read mark and
    // anchor are set before the divider is computed from them. The signals go out last, when all
    // fields agree.
    QList<GroupChatLine> lines;
    for (const QVariant &item : reply.value(QStringLiteral("data")).toList()) {
        if (item.typeId() == QMetaType::QVariantMap)
            lines.append(GroupChatLine::fromItem(normalizeHistoryItem(item.toMap())));
    }
    // Lines that addLiveLine put into the model during the load would be lost in the reset, so
    // they are first merged into the page.
    keepLiveArrivals(lines);
    m_model->reset(lines);
    m_lastReadHistoryId = numericId(reply.value(QStringLiteral("last_read_history_id"))).value_or(0);
    // The anchor keeps the read position as it was when this page was applied. callMarkRead later
    // moves the read mark but not the anchor, so the divider stays in place while the user reads.
    // Without unread chat there is no anchor and no divider.
    m_dividerAnchorId = unreadChatCount > 0 ? std::optional<qint64>(m_lastReadHistoryId) : std::nullopt;
    m_currentPage = numberOr(reply, "current_page", 1);
    m_lastPage = numberOr(reply, "last_page", 1);
    // Without a total in the reply the count of merged lines stands in, live arrivals included.
    m_totalHistories = numberOr(reply, "total", int(lines.size()));
    m_mentionHistoryIds = intList(reply.value(QStringLiteral("mention_history_ids")));
    m_unreadMentionIds.clear();
    for (const qint64 id : intList(reply.value(QStringLiteral("unread_mention_history_ids"))))
        m_unreadMentionIds.insert(id);
    updateDivider();
    Q_EMIT historiesChanged();
    Q_EMIT mentionsChanged();
    Q_EMIT searchChanged();
}

// A count rather than a flag, so overlapping loads share the live buffers until the last one ends.
// Call it before the request goes out, and call historyRequestEnded only after applyFirstPage,
// which still needs those buffers.
void GroupChatState::historyRequestStarted()
{
    ++m_historyRequests;
}

void GroupChatState::historyRequestEnded()
{
    // An end without a matching start leaves the count at 0 instead of taking it below.
    if (m_historyRequests > 0 && --m_historyRequests == 0) {
        m_liveLinesDuringLoad.clear();
        m_liveReactionsDuringLoad.clear();
    }
}

void GroupChatState::keepLiveArrivals(QList<GroupChatLine> &page) const
{
    // Lines that came live while the page was on its way: those newer than
    // the page's newest line, and those without a number to compare, stay
    // in front of it unless the page holds them already.
    std::optional<qint64> newest;
    for (const GroupChatLine &line : std::as_const(page)) {
        if (line.hasNumericId && (!newest || line.id > *newest))
            newest = line.id;
    }
    for (const GroupChatLine &live : m_liveLinesDuringLoad) {
        if (newest && live.hasNumericId && live.id <= *newest)
            continue;
        // Catches lines without a number, which the comparison above cannot rule out, and a line
        // that an earlier round already merged.
        const bool inPage = std::any_of(page.cbegin(), page.cend(),
                                        [&live](const GroupChatLine &line) { return line.sameId(live); });
        if (!inPage)
            page.prepend(live);
    }
    // Reaction lists that came live in the meantime are newer than the page's.
    for (auto it = m_liveReactionsDuringLoad.cbegin(); it != m_liveReactionsDuringLoad.cend(); ++it) {
        // The buffer holds one list per id, the latest, because a later insert replaces the
        // earlier one.
        for (GroupChatLine &line : page) {
            if (line.hasNumericId && line.id == it.key()) {
                line.reactions = it.value();
                break;
            }
        }
    }
}

int GroupChatState::unreadDividerIndex() const
{
    if (!m_dividerAnchorId)
        return -1;
    const std::optional<QString> &me = m_screen->myUserId();
    const QList<GroupChatLine> &all = lines();
    for (int i = int(all.size()) - 1; i >= 0; --i) {
        if (all.at(i).id > *m_dividerAnchorId && isChatFromOther(all.at(i), me))
            return i;
    }
    return -1;
}

// Uses the same condition as unreadDividerIndex and counts loaded rows only, so the number can
// grow as older pages come in.
int GroupChatState::unreadDividerCount() const
{
    if (!m_dividerAnchorId)
        return 0;
    const std::optional<QString> &me = m_screen->myUserId();
    const QList<GroupChatLine> &all = lines();
    return int(std::count_if(all.cbegin(), all.cend(), [this, &me](const GroupChatLine &line) {
        return line.id > *m_dividerAnchorId && isChatFromOther(line, me);
    }));
}

// Must run after each change of the rows, the anchor or my user id: the divider is kept as a row
// number, which shifts when a line goes in front.
void GroupChatState::updateDivider()
{
    m_model->setDivider(unreadDividerIndex(), unreadDividerCount());
}

// The model takes the id passed in, but the divider asks the screen, so the screen must already
// hold the new id when this is called.
void GroupChatState::setMyUserId(const std::optional<QString> &userId)
{
    m_model->setMyUserId(userId);
    updateDivider();
}

// True means a page was applied, even if it brought no new line. False means the last page is
// reached, the path is unusable or the call failed; callers that loop stop on it. A failure leaves
// the page number alone, so the next call asks for the same page.
QCoro::Task<bool> GroupChatState::loadOlderHistoryPage()
{
    if (m_currentPage >= m_lastPage)
        co_return false;
    const std::optional<QString> path = historiesPath();
    if (!path)
        co_return false;
    // The object can be destroyed while the coroutine waits. The pointer then reads null, whereas
    // the fields would be reached through a dangling this.
    QPointer<GroupChatState> self(this);
    const int requested = m_currentPage + 1;
    auto tokenReading = readToken();
    const std::optional<QString> token = co_await tokenReading;
    if (!self)
        co_return false;
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("page"), QString::number(requested));
    const HttpHeaders headers = bearer(token);
    auto asking = m_client.get(*path, query, headers);
    const HttpResult result = co_await asking;
    if (!self)
        co_return false;
    if (result.isError() || result.reply().status != 200 || !result.reply().json.isObject())
        co_return false;
    const QVariantMap reply = result.reply().json.toObject().toVariantMap();

    // Collected after the wait, so lines that came live meanwhile are included. New lines can
    // shift what a page number covers, so a page may repeat lines already shown.
    QSet<qint64> known;
    for (const GroupChatLine &line : lines()) {
        if (line.hasNumericId)
            known.insert(line.id);
    }
    QList<GroupChatLine> older;
    for (const QVariant &item : reply.value(QStringLiteral("data")).toList()) {
        if (item.typeId() != QMetaType::QVariantMap)
            continue;
        GroupChatLine line = GroupChatLine::fromItem(normalizeHistoryItem(item.toMap()));
        // Numbered lines are checked against the set, which also catches repeats inside this page.
        // Lines without a number are compared with the model and with the lines gathered so far.
        if (line.hasNumericId) {
            if (known.contains(line.id))
                continue;
            known.insert(line.id);
        } else if (m_model->containsLine(line)
                   || std::any_of(older.cbegin(), older.cend(), [&line](const GroupChatLine &o) { return o.sameId(line); })) {
            continue;
        }
        older.append(std::move(line));
    }
    m_model->appendOlder(older);
    // Falling back to the requested number keeps loops moving: with the old number they would ask
    // for the same page again.
    m_currentPage = numberOr(reply, "current_page", requested);
    m_lastPage = numberOr(reply, "last_page", m_lastPage);
    updateDivider();
    Q_EMIT historiesChanged();
    co_return true;
}

// Loads pages until the oldest loaded line is at or before the anchor, so that the whole unread
// run is present. With anchor 40 and an oldest line of 55 it loads on, and it stops once a page
// reaches 35. maxPreloadPages bounds the work; past it the divider sits at the oldest unread line
// loaded.
QCoro::Task<> GroupChatState::preloadUntilUnreadDivider()
{
    QPointer<GroupChatState> self(this);
    if (m_dividerAnchorId) {
        for (int i = 0; i < maxPreloadPages; ++i) {
            if (lines().isEmpty() || lines().last().id <= *m_dividerAnchorId)
                break;
            auto loading = loadOlderHistoryPage();
            const bool loaded = co_await loading;
            if (!self)
                co_return;
            if (!loaded)
                break;
        }
    }
    const int divider = unreadDividerIndex();
    // No divider (-1) and a divider at row 0 both open at the newest line. The signal goes out
    // even if the index is the same as before.
    m_initialIndex = divider > 0 ? divider : 0;
    Q_EMIT initialIndexChanged();
}

// Returns false and changes nothing for a line the model already holds, such as one that runSend
// added from its own reply.
bool GroupChatState::addLiveLine(const QVariantMap &item, bool mentionsMe)
{
    GroupChatLine line = GroupChatLine::fromItem(normalizeHistoryItem(item));
    if (m_model->containsLine(line))
        return false;
    const bool numeric = line.hasNumericId;
    if (m_historyRequests > 0)
        m_liveLinesDuringLoad.append(line);
    m_model->prepend(line);
    if (mentionsMe && numeric) {
        // Mentions are tracked by number, so a line without one cannot join. The list is sorted
        // again because the navigator treats neighbours in it as the next older and next newer
        // mention.
        m_mentionHistoryIds.append(line.id);
        std::sort(m_mentionHistoryIds.begin(), m_mentionHistoryIds.end());
        m_unreadMentionIds.insert(line.id);
        Q_EMIT mentionsChanged();
    }
    updateDivider();
    Q_EMIT historiesChanged();
    return true;
}

void GroupChatState::applyReactions(qint64 historyId, const QVariantList &reactions)
{
    // Stamped even when the line is not loaded. runReact notes the count before its request and
    // compares it with this stamp to tell which list is newer.
    m_liveReactionSeen.insert(historyId, ++m_liveReactionCount);
    if (m_historyRequests > 0)
        m_liveReactionsDuringLoad.insert(historyId, reactions);
    const int row = m_model->rowOf(historyId);
    if (row >= 0)
        m_model->setReactions(row, reactions);
}

// ------------------------------------------------- visible items, read marks

void GroupChatState::reportView(QQuickItem *listView)
{
    if (!listView)
        return;
    auto *content = listView->property("contentItem").value<QQuickItem *>();
    if (!content)
        return;
    QList<ChatItemGeometry> items;
    const QList<QQuickItem *> children = content->childItems();
    for (QQuickItem *child : children) {
        // Lines the list keeps aside for reuse stay in place, unseen.
        const QVariant index = child->property("index");
        // A child without an index property is not a line of the list, for example a helper item
        // placed among its content.
        if (!index.isValid() || !child->isVisible() || child->property("pooled").toBool())
            continue;
        // Mapping into the list's own coordinates takes the scroll offset into account: 0 is the
        // top of the viewport.
        const QPointF top = child->mapToItem(listView, QPointF(0, 0));
        items.append({ index.toInt(), top.y(), child->height() });
    }
    // The list reports whenever its lines are laid out again; only a
    // change of what it shows counts, so a list that stands still marks
    // what it shows once it has stood still long enough.
    const QList<ChatVisibleItem> report = chatVisibleItems(items, listView->height());
    // Passing the same report on would restart the read and dwell timers at each layout, and they
    // might never run out.
    if (report == m_lastReport && !report.isEmpty())
        return;
    onItemPositionsChanged(report);
}

void GroupChatState::onItemPositionsChanged(const QList<ChatVisibleItem> &items)
{
    // Stored before the check for an active chat, so chatActiveChanged can replay what the list
    // showed while the chat was inactive. The scroll-down button follows the list in both cases.
    m_lastReport = items;
    updateScrollDownButton(items);
    if (!m_screen->chatActive())
        return;
    qint64 highest = m_lastReadHistoryId;
    QList<qint64> seenMentions;
    for (const ChatVisibleItem &item : items) {
        // A replayed report can be older than the rows, so each index is checked against the
        // present number of lines.
        if (!item.isVisible() || item.index < 0 || item.index >= lines().size())
            continue;
        const qint64 id = lines().at(item.index).id;
        highest = std::max(highest, id);
        // A mention needs at least 60 % of its height in view, while for the read mark a line only
        // has to be visible.
        if (m_unreadMentionIds.contains(id) && item.visibleFraction() >= 0.6)
            seenMentions.append(id);
    }
    // Called with an empty list too, since that is how mentions that left the view are forgotten.
    trackMentionDwell(seenMentions);
    if (m_lastReadHistoryId < highest)
        scheduleMarkRead(highest);
}

// Leaving drops the first-seen times, so a mention's time in view starts from zero on return. The
// dwell timer may still fire while inactive; mentionDwellElapsed turns that away.
void GroupChatState::chatActiveChanged(bool active)
{
    if (active)
        onItemPositionsChanged(m_lastReport);
    else
        m_mentionFirstSeen.clear();
}

// Each call restarts the wait, so a scroll past many lines ends in one request, with the id given
// last.
void GroupChatState::scheduleMarkRead(qint64 id)
{
    m_markReadId = id;
    m_markReadTimer.start(g_delays.markRead);
}

// The local read mark moves only after a 200 reply. After a failure the line is still above the
// mark, so a later change of view schedules it again.
QCoro::Task<> GroupChatState::callMarkRead(qint64 id)
{
    const std::optional<QString> path = historiesPath(QStringLiteral("/mark-read"));
    if (!path)
        co_return;
    QPointer<GroupChatState> self(this);
    auto tokenReading = readToken();
    const std::optional<QString> token = co_await tokenReading;
    if (!self)
        co_return;
    const JsonBody body { { QStringLiteral("last_history_id"), QJsonValue(id) } };
    const HttpHeaders headers = bearer(token);
    auto posting = m_client.post(*path, body, headers);
    const HttpResult result = co_await posting;
    if (!self || result.isError() || result.reply().status != 200)
        co_return;
    const QVariantMap reply = result.reply().json.toObject().toVariantMap();
    // The service's own mark takes precedence over the id sent, which serves only if the reply
    // names none.
    m_lastReadHistoryId = numericId(reply.value(QStringLiteral("last_read_history_id"))).value_or(id);
    Q_EMIT unreadCountReported(numberOr(reply, "unread_chat_count", 0));
}

// Expects all mentions in view at once. One missing from the list loses its first-seen time, so
// time in view does not add up across separate visits; one that stays keeps its original time.
void GroupChatState::trackMentionDwell(const QList<qint64> &ids)
{
    const QDateTime now = Clock::now();
    for (auto it = m_mentionFirstSeen.begin(); it != m_mentionFirstSeen.end();) {
        if (ids.contains(it.key()))
            ++it;
        else
            it = m_mentionFirstSeen.erase(it);
    }
    for (const qint64 id : ids) {
        if (!m_mentionFirstSeen.contains(id))
            m_mentionFirstSeen.insert(id, now);
    }
    // Restarted with each report, so the check waits for scrolling to pause, while the first-seen
    // times still count the time before the pause.
    m_mentionDwellTimer.stop();
    if (!m_mentionFirstSeen.isEmpty())
        m_mentionDwellTimer.start(g_delays.mentionDwell);
}

void GroupChatState::mentionDwellElapsed()
{
    if (!m_screen->chatActive())
        return;
    const QDateTime now = Clock::now();
    QList<qint64> seen;
    for (auto it = m_mentionFirstSeen.begin(); it != m_mentionFirstSeen.end();) {
        // Measured from the first sighting, not from the timer's start. Entries taken here leave
        // the map, so a later firing does not hand them over again.
        if (it.value().msecsTo(now) >= g_delays.mentionSeenAfter) {
            seen.append(it.key());
            it = m_mentionFirstSeen.erase(it);
        } else {
            ++it;
        }
    }
    std::sort(seen.begin(), seen.end());
    if (!seen.isEmpty())
        markMentionsSeen(seen);
}

// Local state runs ahead of the service: the ids leave the unread set at once, so the counts fall
// immediately, and are queued for one joint request. A failed request does not bring them back.
void GroupChatState::markMentionsSeen(const QList<qint64> &ids)
{
    QList<qint64> unread;
    for (const qint64 id : ids) {
        if (m_unreadMentionIds.contains(id))
            unread.append(id);
    }
    if (unread.isEmpty())
        return;
    for (const qint64 id : unread) {
        if (!m_pendingMentionReads.contains(id))
            m_pendingMentionReads.append(id);
        m_unreadMentionIds.remove(id);
    }
    // When the navigator disappears its position goes too, so that next time onMentionButton
    // chooses a starting point afresh.
    if (!showMentionNav())
        m_mentionCursorId.reset();
    Q_EMIT mentionsChanged();
    m_mentionFlushTimer.start(g_delays.mentionFlush);
}

QCoro::Task<> GroupChatState::flushMentionReads()
{
    if (m_pendingMentionReads.isEmpty())
        co_return;
    QPointer<GroupChatState> self(this);
    // Emptied before the first wait: ids queued while this request runs form the next batch, and
    // none of these is sent twice.
    const QList<qint64> ids = std::exchange(m_pendingMentionReads, {});
    const std::optional<QString> path = historiesPath(QStringLiteral("/mentions/read"));
    if (!path)
        co_return;
    auto tokenReading = readToken();
    const std::optional<QString> token = co_await tokenReading;
    if (!self)
        co_return;
    QJsonArray list;
    for (const qint64 id : ids)
        list.append(id);
    const JsonBody body { { QStringLiteral("history_ids"), list } };
    const HttpHeaders headers = bearer(token);
    auto posting = m_client.post(*path, body, headers);
    co_await posting; // the reply and any failure are not read
}

void GroupChatState::updateScrollDownButton(const QList<ChatVisibleItem> &items)
{
    // An empty report says nothing about the position, so the button stays as it was.
    if (items.isEmpty())
        return;
    int visible = 0;
    int lowest = std::numeric_limits<int>::max();
    for (const ChatVisibleItem &item : items) {
        if (!item.isVisible())
            continue;
        ++visible;
        lowest = std::min(lowest, item.index);
    }
    // Appears once the newest visible row is two screenfuls away: with 10 lines in view, from row
    // 20 on.
    const bool show = visible > 0 && lowest >= 2 * visible;
    if (show == m_showScrollDown)
        return;
    m_showScrollDown = show;
    Q_EMIT showScrollDownChanged();
}

// The newest line counts if some of it is visible and its lower edge is at most 5 % of the
// viewport above the bottom, 40 of 800 pixels. A line reaching below the bottom has a negative
// leading edge and counts too.
bool GroupChatState::showsNewest() const
{
    return std::any_of(m_lastReport.cbegin(), m_lastReport.cend(), [](const ChatVisibleItem &item) {
        return item.index == 0 && item.isVisible() && item.leading <= 0.05;
    });
}

void GroupChatState::scrollToBottom()
{
    int lowest = -1;
    for (const ChatVisibleItem &item : std::as_const(m_lastReport)) {
        if (item.isVisible() && (lowest < 0 || item.index < lowest))
            lowest = item.index;
    }
    // From beyond row 60 the jump asks for no animation time, since gliding over so many lines
    // would be long. With no visible row known, lowest stays -1 and the animated form is used.
    Q_EMIT scrollRequested(0, 0, lowest > 60 ? 0 : 350, QEasingCurve::OutCubic);
}

// ---------------------------------------------------------------- composer

QString GroupChatState::replyName() const
{
    if (!m_replyTo)
        return {};
    const QString name = textOf(m_replyTo->value(QStringLiteral("user_name")));
    return name.isEmpty() ? QStringLiteral("Seseorang") : name;
}

QString GroupChatState::replyContent() const
{
    return m_replyTo ? chat_view::shownContent(textOf(m_replyTo->value(QStringLiteral("content")))) : QString();
}

QStringList GroupChatState::quickReactions() const
{
    // Escapes keep the characters independent of the source file's encoding. U+FE0F after the
    // heart asks for its emoji form instead of the plain text symbol.
    return { QStringLiteral("\U0001F44D"), QStringLiteral("\u2764\uFE0F"), QStringLiteral("\U0001F602"),
             QStringLiteral("\U0001F62E"), QStringLiteral("\U0001F622"), QStringLiteral("\U0001F64F") };
}

// A negative cursor stands for the end of the text, and one past the end is pulled back. For five
// characters, -1 and 9 both give 5.
int GroupChatState::clampedCursor() const
{
    return std::clamp(m_composerCursor < 0 ? int(m_composerText.size()) : m_composerCursor, 0, int(m_composerText.size()));
}

// The part typed after an "@" up to the cursor. The sign must open the text or follow whitespace:
// "hi @an" gives "an", "a@b" gives nothing, and a space after the name ends the token. A lone "@"
// gives an empty string, which is a match and differs from no token.
std::optional<QString> GroupChatState::activeMentionToken() const
{
    // The token runs up to the cursor itself (\z), since "$" would also
    // match before a line break that ends the text.
    static const QRegularExpression pattern(QStringLiteral("(?:^|\\s)@([^\\s@]*)\\z"));
    const int cursor = clampedCursor();
    const QRegularExpressionMatch match = pattern.match(m_composerText.left(cursor));
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1);
}

// Moderators are read first, so a person in both lists is taken from the moderator entry. My own
// entry and entries without an id are left out.
QList<QVariantMap> GroupChatState::mentionableMembers() const
{
    QList<QVariantMap> members;
    const std::optional<QVariantMap> &group = m_screen->group();
    if (!group)
        return members;
    const std::optional<QString> &me = m_screen->myUserId();
    QSet<QString> seen;
    for (const char *key : { "moderators", "members" }) {
        for (const QVariant &entry : group->value(QLatin1String(key)).toList()) {
            if (entry.typeId() != QMetaType::QVariantMap)
                continue;
            const QVariantMap person = entry.toMap();
            const QVariant userIdValue = person.value(QStringLiteral("user_id"));
            if (!userIdValue.isValid() || userIdValue.isNull())
                continue;
            const QString userId = textOf(userIdValue);
            if (me && userId == *me)
                continue;
            if (seen.contains(userId))
                continue;
            // Marked as seen before the status is checked, so a person's first entry alone
            // decides.
            seen.insert(userId);
            const QVariant status = person.value(QStringLiteral("status"));
            // A missing or null status passes; only a status that says something other than
            // "active" excludes.
            if (status.isValid() && !status.isNull() && status.toString() != QLatin1String("active"))
                continue;
            members.append({ { QStringLiteral("user_id"), userId },
                             { QStringLiteral("name"), textOf(person.value(QStringLiteral("name"))) },
                             { QStringLiteral("profile_picture"), person.value(QStringLiteral("profile_picture")) } });
        }
    }
    // Ignores case, and being stable it keeps equal names in the order read, moderators before
    // members.
    std::stable_sort(members.begin(), members.end(), [](const QVariantMap &a, const QVariantMap &b) {
        return a.value(QStringLiteral("name")).toString().toLower() < b.value(QStringLiteral("name")).toString().toLower();
    });
    return members;
}

// Recomputes suggestions and mention mode from the text and cursor, and announces them only when
// one of them differs from what is shown.
void GroupChatState::composerChanged(const QString &text, int cursor)
{
    m_composerText = text;
    m_composerCursor = cursor;
    QVariantList suggestions;
    const std::optional<QString> token = activeMentionToken();
    // Position of the "@" itself: in "hi @an" with the cursor at 6, 6 - 2 - 1 = 3.
    const int tokenAt = token ? clampedCursor() - int(token->size()) - 1 : -1;
    // Escape dismisses the panel for one "@" only. Typing on in the same token keeps its position
    // and the panel stays shut; a token elsewhere, or none, lifts the dismissal.
    if (tokenAt != m_dismissedMentionAt)
        m_dismissedMentionAt = -1;
    if (token && m_dismissedMentionAt < 0) {
        const QString wanted = token->toLower();
        for (const QVariantMap &member : mentionableMembers()) {
            if (member.value(QStringLiteral("name")).toString().toLower().contains(wanted))
                suggestions.append(member);
        }
    }
    bool mode = false;
    // The mode starts only while a token is being typed and there are mentions to step through.
    // Once on, it lasts as long as the text holds an "@", even with the cursor elsewhere.
    if (m_mentionMode || (token && !m_mentionHistoryIds.isEmpty()))
        mode = text.contains(QLatin1Char('@'));
    // Compares ids in order. Without this check each keystroke would go through refreshComposer,
    // which moves the highlight back to the first suggestion.
    const auto sameMembers = [](const QVariantList &a, const QVariantList &b) {
        if (a.size() != b.size())
            return false;
        for (int i = 0; i < a.size(); ++i) {
            if (a.at(i).toMap().value(QStringLiteral("user_id")) != b.at(i).toMap().value(QStringLiteral("user_id")))
                return false;
        }
        return true;
    };
    if (mode == m_mentionMode && sameMembers(suggestions, m_mentionSuggestions))
        return;
    refreshComposer(suggestions, mode);
}

// The cursor is dropped if the new mode hides the navigator, and this happens before the signals
// so that listeners see both together. mentionsChanged follows only a change of mode, which
// affects the navigator's visibility.
void GroupChatState::refreshComposer(const QVariantList &suggestions, bool mode)
{
    const bool modeChanged = mode != m_mentionMode;
    m_mentionSuggestions = suggestions;
    m_suggestionIndex = 0;
    m_mentionMode = mode;
    if (!showMentionNav())
        m_mentionCursorId.reset();
    Q_EMIT composerChanged();
    if (modeChanged)
        Q_EMIT mentionsChanged();
}

// Replaces the token and its "@" with the full name and a space. For "hi @an" and the member Ana,
// start is 3, the text becomes "hi @Ana " and the cursor 8. The space ends the token, so the panel
// does not open again.
void GroupChatState::insertMention(const QVariantMap &member)
{
    const std::optional<QString> token = activeMentionToken();
    if (!token)
        return;
    const int cursor = clampedCursor();
    const int start = cursor - int(token->size()) - 1;
    const QString name = textOf(member.value(QStringLiteral("name")));
    const QString userId = textOf(member.value(QStringLiteral("user_id")));
    const QString inserted = QLatin1Char('@') + name + QLatin1Char(' ');
    m_composerText = m_composerText.left(start) + inserted + m_composerText.mid(cursor);
    m_composerCursor = start + int(inserted.size());
    // One id is kept per name, because runSend recognises mentions by name in the text; choosing
    // another member of the same name replaces the id.
    const auto entry = std::find_if(m_mentionedMembers.begin(), m_mentionedMembers.end(),
                                    [&name](const QPair<QString, QString> &pair) { return pair.first == name; });
    if (entry != m_mentionedMembers.end())
        entry->second = userId;
    else
        m_mentionedMembers.append({ name, userId });
    // The fields are updated first, so if the text field reports the new text back, it agrees with
    // what is stored here.
    Q_EMIT composerReplaced(m_composerText, m_composerCursor);
    refreshComposer({}, m_mentionMode);
}

// True means the key was used here; false leaves it to the caller, as with Shift+Enter.
bool GroupChatState::composerKey(int key, int modifiers)
{
    const bool shift = modifiers & Qt::ShiftModifier;
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (suggestionsShown()) {
        const int count = int(m_mentionSuggestions.size());
        switch (key) {
        case Qt::Key_Up:
        case Qt::Key_Down: {
            // Stops at both ends instead of wrapping. suggestionsShown() has ensured at least one
            // entry, so the upper bound is not below 0.
            const int next = std::clamp(m_suggestionIndex + (key == Qt::Key_Up ? -1 : 1), 0, count - 1);
            if (next != m_suggestionIndex) {
                m_suggestionIndex = next;
                Q_EMIT composerChanged();
            }
            return true;
        }
        case Qt::Key_Tab:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Shift keeps Enter from choosing a suggestion but makes no difference to Tab.
            if (shift && key != Qt::Key_Tab)
                return false;
            insertMention(m_mentionSuggestions.at(std::clamp(m_suggestionIndex, 0, count - 1)).toMap());
            return true;
        case Qt::Key_Escape:
            // Remembers which "@" was dismissed; otherwise the next keystroke in the token would
            // bring the panel back.
            if (const std::optional<QString> token = activeMentionToken()) {
                m_dismissedMentionAt = clampedCursor() - int(token->size()) - 1;
            }
            refreshComposer({}, m_mentionMode);
            return true;
        default:
            return false;
        }
    }
    if (enter && !shift) {
        sendChat();
        return true;
    }
    return false;
}

void GroupChatState::replyToRow(int row)
{
    if (row < 0 || row >= lines().size())
        return;
    // Holds the line's data rather than its row, which shifts when live lines arrive.
    m_replyTo = m_model->lineAt(row);
    Q_EMIT replyChanged();
}

void GroupChatState::clearReply()
{
    if (!m_replyTo)
        return;
    m_replyTo.reset();
    Q_EMIT replyChanged();
}

void GroupChatState::sendChat()
{
    // A second send while one is on its way (a quick double Enter) would post the line twice.
    if (m_sending || m_composerText.trimmed().isEmpty())
        return;
    runSend();
}

QCoro::Task<> GroupChatState::runSend()
{
    QPointer<GroupChatState> self(this);
    const QString content = m_composerText.trimmed();
    // A QCoro task runs at once up to its first wait, so the flag is already set when sendChat
    // returns and a second Enter finds it.
    m_sending = true;
    Q_EMIT sendingChanged();

    // The body is complete before the first wait, so later edits to the text, reply or mentions do
    // not alter what is sent.
    JsonBody body { { QStringLiteral("content"), content } };
    QJsonArray mentionIds;
    for (const auto &[name, userId] : std::as_const(m_mentionedMembers)) {
        // A member chosen earlier whose "@name" is gone from the text is left out, and a user
        // chosen under two names is listed once.
        if (content.contains(QLatin1Char('@') + name) && !mentionIds.contains(userId))
            mentionIds.append(userId);
    }
    if (!mentionIds.isEmpty())
        body.set(QStringLiteral("mention_user_ids"), mentionIds);
    if (m_replyTo)
        body.set(QStringLiteral("reply_to_id"), idJson(m_replyTo->value(QStringLiteral("id"))));

    auto tokenReading = readToken();
    const std::optional<QString> token = co_await tokenReading;
    if (!self)
        co_return;
    const std::optional<QString> path = historiesPath(QStringLiteral("/chat"));
    if (!path) {
        ScreenMessages::error(QString::fromUtf8(sendFailed));
        // Must be lowered on this early exit too, or sendChat would refuse each later send.
        m_sending = false;
        Q_EMIT sendingChanged();
        co_return;
    }
    const HttpHeaders headers = bearer(token);
    auto posting = m_client.post(*path, body, headers);
    const HttpResult result = co_await posting;
    if (!self)
        co_return;

    if (result.isError()) {
        ScreenMessages::error(QString::fromUtf8(sendFailed));
    } else {
        const int status = result.reply().status;
        const QJsonObject reply = result.reply().json.toObject();
        if (status >= 200 && status < 300) {
            const QJsonValue data = reply.value(QLatin1String("data"));
            // Any success that carries the new line counts as sent.
            if (data.isObject()) {
                // Cleared only once the service has returned the line, so after a failure the text
                // is still there to send again.
                m_composerText.clear();
                m_composerCursor = 0;
                Q_EMIT composerReplaced(QString(), 0);
                GroupChatLine line = GroupChatLine::fromItem(normalizeHistoryItem(data.toObject().toVariantMap()));
                // The same line may have come live before this reply; addLiveLine makes the
                // matching check for the opposite order.
                if (!m_model->containsLine(line)) {
                    m_model->prepend(line);
                    updateDivider();
                    Q_EMIT historiesChanged();
                }
                m_replyTo.reset();
                m_mentionedMembers.clear();
                Q_EMIT replyChanged();
                refreshComposer({}, false);
                // The sender sees the line just sent, wherever the list stood.
                Q_EMIT scrollRequested(0, 0, 300, QEasingCurve::OutCubic);
            }
        } else if (status == 422 || status == 429) {
            // For these two statuses the service's own message is shown when it is a string; other
            // errors get the fixed text.
            const QJsonValue message = reply.value(QLatin1String("message"));
            ScreenMessages::error(message.isString() ? message.toString() : QString::fromUtf8(sendFailed));
        } else if (status >= 400) {
            ScreenMessages::error(QString::fromUtf8(sendFailed));
        }
    }
    m_sending = false;
    Q_EMIT sendingChanged();
}

void GroupChatState::react(int row, const QString &emoji)
{
    if (row < 0 || row >= lines().size())
        return;
    runReact(lines().at(row).rawId, emoji);
}

// Takes its arguments by value because the caller's may be gone when the coroutine resumes. It
// works from the id, since the row can move during the waits.
QCoro::Task<> GroupChatState::runReact(QVariant historyId, QString emoji)
{
    QPointer<GroupChatState> self(this);
    // The line's id as the service sent it, as one segment of the path.
    const QString idText = textOf(historyId);
    const std::optional<QString> line = pathSegment(idText);
    const std::optional<QString> path = line ? historiesPath(QLatin1Char('/') + *line + QStringLiteral("/reactions"))
                                             : std::nullopt;
    if (!path) {
        ScreenMessages::error(QString::fromUtf8(reactFailed));
        co_return;
    }
    auto tokenReading = readToken();
    const std::optional<QString> token = co_await tokenReading;
    if (!self)
        co_return;
    const JsonBody body { { QStringLiteral("emoji"), emoji } };
    const HttpHeaders headers = bearer(token);
    // Read after the token wait, right before the post. If the count is 7 here, a live list
    // stamped 8 came later and is kept, while one stamped 7 or lower gives way to the reply.
    const quint64 sentAfter = m_liveReactionCount;
    auto posting = m_client.post(*path, body, headers);
    const HttpResult result = co_await posting;
    if (!self)
        co_return;
    if (result.isError()) {
        ScreenMessages::error(QString::fromUtf8(reactFailed));
        co_return;
    }
    if (result.reply().status != 200 || !result.reply().json.isObject())
        co_return;
    // The line's whole new list; a reply without one leaves the line as it is.
    const QJsonValue data = result.reply().json.toObject().value(QLatin1String("data"));
    if (!data.isArray())
        co_return;
    // A live list for the line that came after the request went out is at
    // least as new as this reply: it stays.
    if (const std::optional<qint64> number = numericId(historyId);
        number && m_liveReactionSeen.value(*number, 0) > sentAfter)
        co_return;
    // The row is looked up again after the waits, by the id as text, which also finds lines whose
    // id is not a number.
    const QList<GroupChatLine> &all = lines();
    for (int row = 0; row < all.size(); ++row) {
        if (textOf(all.at(row).rawId) == idText) {
            m_model->setReactions(row, data.toArray().toVariantList());
            break;
        }
    }
}

void GroupChatState::copyRow(int row)
{
    if (row < 0 || row >= lines().size())
        return;
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(lines().at(row).content);
}

void GroupChatState::openLineMenu(int row)
{
    if (row < 0 || row >= lines().size() || lines().at(row).type != QLatin1String("chat"))
        return;
    // This is the one check for a group left or archived on the way to the menu; reactToMenuLine
    // and replyToMenuLine do not repeat it.
    if (readOnly())
        return;
    // The menu and the emoji picker after it act on this line, wherever
    // live lines move its row while they are open.
    m_menuLine = lines().at(row);
    Q_EMIT lineMenuRequested(row);
}

void GroupChatState::reactToMenuLine(const QString &emoji)
{
    if (m_menuLine)
        runReact(m_menuLine->rawId, emoji);
}

void GroupChatState::replyToMenuLine()
{
    if (!m_menuLine)
        return;
    m_replyTo = m_menuLine->toMap();
    Q_EMIT replyChanged();
}

bool GroupChatState::readOnly() const
{
    return m_screen->hasLeft() || m_screen->isArchived();
}

void GroupChatState::showReactions(int row)
{
    if (row < 0 || row >= lines().size() || lines().at(row).reactions.isEmpty())
        return;
    Q_EMIT reactionDetailsRequested(lines().at(row).reactions);
}

// ------------------------------------------------------------------ search

void GroupChatState::openSearch()
{
    if (m_searchOpen)
        return;
    m_searchOpen = true;
    Q_EMIT searchChanged();
}

// Clearing the field text also makes a search still under way stale: runSearch compares its query
// with that text and drops the reply.
void GroupChatState::closeSearch()
{
    m_searchDebounce.stop();
    m_searchFieldText.clear();
    Q_EMIT searchFieldCleared();
    m_searchOpen = false;
    m_searchQuery.clear();
    m_searchResultIds.clear();
    m_searchIndex = -1;
    m_searching = false;
    Q_EMIT searchChanged();
}

void GroupChatState::searchTextChanged(const QString &text)
{
    const QString query = text.trimmed();
    // Updated at once, ahead of the debounce, so that a reply to an earlier query is recognised as
    // outdated right away.
    m_searchFieldText = query;
    // Every change cancels a waiting search, also one back to the shown query.
    m_searchDebounce.stop();
    if (query == m_searchQuery)
        return;
    // Shorter queries send no request; they clear the results shown.
    if (query.size() >= 2) {
        m_pendingSearch = query;
        m_searchDebounce.start(g_delays.searchDebounce);
        return;
    }
    m_searchQuery.clear();
    m_searchResultIds.clear();
    m_searchIndex = -1;
    m_searching = false;
    Q_EMIT searchChanged();
}

QCoro::Task<> GroupChatState::runSearch(QString query)
{
    QPointer<GroupChatState> self(this);
    // Tells an outdated reply whether a newer search owns the busy state. If "abc" is already
    // running when the reply for "ab" arrives, the number has moved on and the flag is left alone.
    const quint64 generation = ++m_searchGeneration;
    m_searching = true;
    Q_EMIT searchChanged();
    auto tokenReading = readToken();
    const std::optional<QString> token = co_await tokenReading;
    if (!self)
        co_return;
    QUrlQuery urlQuery;
    urlQuery.addQueryItem(QStringLiteral("q"), query);
    const std::optional<QString> path = historiesPath(QStringLiteral("/search"));
    if (!path) {
        m_searching = false;
        Q_EMIT searchChanged();
        co_return;
    }
    const HttpHeaders headers = bearer(token);
    auto asking = m_client.get(*path, urlQuery, headers);
    const HttpResult result = co_await asking;
    if (!self)
        co_return;
    if (m_searchFieldText != query) {
        // Stale: the busy state ends here unless a newer search is on its way.
        if (!m_searchDebounce.isActive() && generation == m_searchGeneration) {
            m_searching = false;
            Q_EMIT searchChanged();
        }
        co_return;
    }
    // A failed call keeps the earlier query and results. A reply that came but holds no usable
    // list replaces them with an empty one.
    if (result.isError()) {
        m_searching = false;
        Q_EMIT searchChanged();
        co_return;
    }
    QList<qint64> ids;
    if (result.reply().status == 200 && result.reply().json.isObject())
        ids = intList(result.reply().json.toObject().value(QLatin1String("history_ids")).toVariant());
    // searchOlder moves up this list and searchNewer down. A reply of 5, 9, 14 becomes 14, 9, 5:
    // the search opens on 14 and the next older hit is 9.
    std::reverse(ids.begin(), ids.end());
    m_searchQuery = query;
    m_searchResultIds = ids;
    m_searchIndex = ids.isEmpty() ? -1 : 0;
    m_searching = false;
    Q_EMIT searchChanged();
    if (!ids.isEmpty())
        jumpToSearchResult();
}

void GroupChatState::searchOlder()
{
    // With no results the index and the signed size minus one are both -1, so this returns as
    // well.
    if (m_searchIndex >= m_searchResultIds.size() - 1)
        return;
    ++m_searchIndex;
    Q_EMIT searchChanged();
    jumpToSearchResult();
}

void GroupChatState::searchNewer()
{
    if (m_searchIndex <= 0)
        return;
    --m_searchIndex;
    Q_EMIT searchChanged();
    jumpToSearchResult();
}

QCoro::Task<> GroupChatState::jumpToSearchResult()
{
    if (m_searchIndex < 0 || m_searchIndex >= m_searchResultIds.size())
        co_return;
    QPointer<GroupChatState> self(this);
    // Copied before the waits, because the index can move and the result list be replaced while
    // pages load.
    const qint64 id = m_searchResultIds.at(m_searchIndex);
    // Ends when the id is loaded or no further page can be had. In the second case scrollToMessage
    // finds no row and does nothing, while jumpToMention tells the user.
    while (!m_model->contains(id)) {
        auto loading = loadOlderHistoryPage();
        const bool loaded = co_await loading;
        if (!self)
            co_return;
        if (!loaded)
            break;
    }
    scrollToMessage(id);
}

// -------------------------------------------------------------- jumps, pulse

void GroupChatState::scrollToMessage(qint64 id)
{
    const int row = m_model->rowOf(id);
    if (row < 0)
        return;
    Q_EMIT scrollRequested(row, 0.3, 300, QEasingCurve::InOutCubic);
    m_pulsingId = id;
    m_model->setPulsingId(id);
    // Restarted so that a second jump during a pulse begins at phase 0 and gets the full pulse
    // time.
    m_pulseAnimation.stop();
    m_pulseAnimation.start();
    m_pulseTimer.start(g_delays.pulse);
}

void GroupChatState::stopPulse()
{
    if (!m_pulsingId)
        return;
    m_pulseTimer.stop();
    m_pulseAnimation.stop();
    // Stopping the animation leaves the last phase standing, so it is set back by hand.
    m_pulsePhase = 0;
    Q_EMIT pulsePhaseChanged();
    m_pulsingId.reset();
    m_model->setPulsingId(std::nullopt);
}

bool GroupChatState::showMentionNav() const
{
    return !m_mentionHistoryIds.isEmpty() && (!m_unreadMentionIds.isEmpty() || m_mentionMode);
}

// Suggestions can remain stored while the bottom area shows something else; composerKey and the
// navigator then act as if there were none.
bool GroupChatState::suggestionsShown() const
{
    return !m_mentionSuggestions.isEmpty() && m_screen->bottomArea() == QLatin1String("composer");
}

GroupChatState::MentionNavPlace GroupChatState::mentionNavPlace() const
{
    if (!showMentionNav())
        return NavHidden;
    // The suggestions take the space above the composer, so the navigator
    // moves in beside them rather than floating over the panel.
    return suggestionsShown() ? NavBesideSuggestions : NavOverLines;
}

// -1 both without a cursor and when the cursor's mention is not in the list.
int GroupChatState::cursorIndex() const
{
    return m_mentionCursorId ? int(m_mentionHistoryIds.indexOf(*m_mentionCursorId)) : -1;
}

bool GroupChatState::hasNewerMention() const
{
    const int cursor = cursorIndex();
    return cursor >= 0 && cursor < m_mentionHistoryIds.size() - 1;
}

// Counts read or unread mentions on one side of the cursor; the cursor's own is on neither side.
// With mentions 3, 7, 12, 20, the cursor on 12 and 3 and 20 unread, the older side has one unread
// and one read, the newer side one unread.
int GroupChatState::mentionSideCount(bool older, bool unread) const
{
    const int cursor = cursorIndex();
    if (cursor < 0)
        return 0;
    const int from = older ? 0 : cursor + 1;
    const int to = older ? cursor : int(m_mentionHistoryIds.size());
    int count = 0;
    for (int i = from; i < to; ++i) {
        if (m_unreadMentionIds.contains(m_mentionHistoryIds.at(i)) == unread)
            ++count;
    }
    return count;
}

void GroupChatState::onMentionUp()
{
    // Lower positions are older mentions. The test against 0 covers both the oldest mention and a
    // missing cursor.
    const int cursor = cursorIndex();
    if (cursor > 0)
        jumpToMention(m_mentionHistoryIds.at(cursor - 1));
}

void GroupChatState::onMentionDown()
{
    if (hasNewerMention())
        jumpToMention(m_mentionHistoryIds.at(cursorIndex() + 1));
}

// Goes back to the current mention if there is one, else to the oldest unread one, else to the
// last in the list. The unread ids are an unordered set, hence the search for the smallest.
void GroupChatState::onMentionButton()
{
    if (m_mentionCursorId && m_mentionHistoryIds.contains(*m_mentionCursorId)) {
        jumpToMention(*m_mentionCursorId);
    } else if (!m_unreadMentionIds.isEmpty()) {
        jumpToMention(*std::min_element(m_unreadMentionIds.cbegin(), m_unreadMentionIds.cend()));
    } else if (!m_mentionHistoryIds.isEmpty()) {
        jumpToMention(m_mentionHistoryIds.last());
    }
}

QCoro::Task<> GroupChatState::jumpToMention(qint64 id)
{
    // One jump at a time: a second press while pages load is ignored, since two loops would ask
    // for the same pages.
    if (m_jumpingToMention)
        co_return;
    QPointer<GroupChatState> self(this);
    // Moved before loading starts, so the navigator responds at once.
    m_mentionCursorId = id;
    Q_EMIT mentionsChanged();
    m_jumpingToMention = true;
    while (!m_model->contains(id)) {
        auto loading = loadOlderHistoryPage();
        const bool loaded = co_await loading;
        if (!self)
            co_return;
        if (!loaded)
            break;
    }
    m_jumpingToMention = false;
    // Loading ended, at the last page or on a failure, without bringing the line. The cursor stays
    // on this mention, so the navigator can still step on from it.
    if (!m_model->contains(id)) {
        ScreenMessages::plain(QString::fromUtf8(mentionNotFound));
        co_return;
    }
    scrollToMessage(id);
}
