#include "GroupRecapScreenState.h"

#include "statistics/MemberStatisticsLauncher.h"

#include "core/network/PathSegment.h"
#include "core/network/ScreenHttpClient.h"
#include "core/services/SessionManager.h"
#include "core/utils/AppScope.h"
#include "features/auth/data/AuthTokenStorage.h"
#include "features/group/data/GroupDetailRecords.h"
#include "features/group/data/ReadingDayEmoji.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>

#include <optional>

namespace {

const QString kUser = QStringLiteral("user");

/// What a recap reply holds: the members, an error text to show, or
/// nothing usable at all (a malformed reply).
struct RecapReply
{
    std::optional<QList<QVariantMap>> members;
    QString error;
};

/// Reads a reply that is not 401. Malformed parts give neither members nor
/// an error text.
RecapReply readReply(const HttpReply &reply)
{
    RecapReply result;
    const QJsonObject body = reply.json.isObject() ? reply.json.toObject() : QJsonObject();
    const QJsonValue data = body.value(QLatin1String("data"));
    if (reply.status == 200 && reply.json.isObject() && !data.isUndefined() && !data.isNull()) {
        if (!data.isObject())
            return result;
        const QJsonValue members = data.toObject().value(QLatin1String("members"));
        QList<QVariantMap> list;
        if (!members.isUndefined() && !members.isNull()) {
            if (!members.isArray())
                return result;
            const QJsonArray entries = members.toArray();
            for (const QJsonValue &entry : entries) {
                // A member that is not a record cannot be shown or opened.
                if (entry.isObject())
                    list.append(entry.toObject().toVariantMap());
            }
        }
        result.members = list;
        return result;
    }
    const QJsonValue meta = body.value(QLatin1String("meta"));
    const QJsonValue message = meta.isObject() ? meta.toObject().value(QLatin1String("message")) : QJsonValue();
    if (message.isUndefined() || message.isNull())
        result.error = QLatin1String(GroupRecapScreenState::loadFailedText);
    else if (message.isString())
        result.error = message.toString();
    return result;
}

QVariantMap userOf(const QVariantMap &member)
{
    const QVariant user = member.value(kUser);
    return user.typeId() == QMetaType::QVariantMap ? user.toMap() : QVariantMap();
}

/// The member's name when it is a text; none otherwise.
std::optional<QString> nameOf(const QVariantMap &member)
{
    const QVariant name = userOf(member).value(QStringLiteral("name"));
    if (name.typeId() != QMetaType::QString)
        return std::nullopt;
    return name.toString();
}

QString userIdOf(const QVariantMap &member)
{
    return group_detail::textOf(userOf(member).value(QStringLiteral("id")));
}

} // namespace

GroupRecapScreenState::GroupRecapScreenState(QObject *parent)
    : ScreenState(parent)
    , m_client(ScreenHttpClient())
{
    connect(this, &ScreenState::loadingChanged, this, &GroupRecapScreenState::busyChanged);
    connect(this, &ScreenState::errorMessageChanged, this, &GroupRecapScreenState::rowsChanged);
}

void GroupRecapScreenState::setGroupId(const QString &groupId)
{
    if (m_groupId == groupId)
        return;
    m_groupId = groupId;
    Q_EMIT groupIdChanged();
}

void GroupRecapScreenState::setQuery(const QString &query)
{
    if (m_query == query)
        return;
    m_query = query;
    Q_EMIT queryChanged();
    Q_EMIT rowsChanged();
}

void GroupRecapScreenState::setMembers(const QList<QVariantMap> &members)
{
    m_members = members;
    Q_EMIT rowsChanged();
}

QString GroupRecapScreenState::weekEmojis(const QVariantMap &member)
{
    const QVariant week = member.value(QStringLiteral("current_week"));
    if (week.typeId() != QMetaType::QVariantList)
        return {};
    QString emojis;
    const QVariantList entries = week.toList();
    for (const QVariant &entry : entries) {
        if (entry.typeId() == QMetaType::QVariantMap)
            emojis += reading_day_emoji::readingItemEmoji(entry.toMap());
    }
    return emojis;
}

QString GroupRecapScreenState::displayName(const QVariantMap &member)
{
    return nameOf(member).value_or(QStringLiteral("-"));
}

QList<QVariantMap> GroupRecapScreenState::filteredMembers() const
{
    const QString needle = m_query.trimmed().toLower();
    if (needle.isEmpty())
        return m_members;
    QList<QVariantMap> matches;
    for (const QVariantMap &member : m_members) {
        const std::optional<QString> name = nameOf(member);
        if (name && name->toLower().contains(needle))
            matches.append(member);
    }
    return matches;
}

QVariantList GroupRecapScreenState::rows() const
{
    QVariantList rows;
    const QList<QVariantMap> shown = filteredMembers();
    for (qsizetype i = 0; i < shown.size(); ++i) {
        rows.append(QVariantMap { { QStringLiteral("number"), QString::number(i + 1) + QLatin1Char('.') },
                                  { QStringLiteral("name"), displayName(shown[i]) },
                                  { QStringLiteral("emojis"), weekEmojis(shown[i]) },
                                  { QStringLiteral("userId"), userIdOf(shown[i]) } });
    }
    return rows;
}

QString GroupRecapScreenState::emptyText() const
{
    // A failure replaces the whole page.
    if (!errorMessage().isEmpty() || !filteredMembers().isEmpty())
        return {};
    return QLatin1String(m_query.trimmed().isEmpty() ? noMembersText : noMatchText);
}

void GroupRecapScreenState::openMemberStatistics(int row)
{
    const QList<QVariantMap> shown = filteredMembers();
    if (row < 0 || row >= shown.size())
        return;
    const QVariantMap &member = shown[row];
    const QString userId = userIdOf(member);
    if (userId.isEmpty())
        return;
    const QVariantMap user = userOf(member);
    QVariantMap properties { { QStringLiteral("groupId"), m_groupId }, { QStringLiteral("userId"), userId } };
    const QVariant name = user.value(QStringLiteral("name"));
    if (name.isValid() && !name.isNull())
        properties.insert(QStringLiteral("name"), group_detail::textOf(name));
    const QVariant picture = user.value(QStringLiteral("profile_picture"));
    if (picture.isValid() && !picture.isNull())
        properties.insert(QStringLiteral("profilePicture"), group_detail::textOf(picture));
    Q_EMIT memberStatisticsRequested(properties);
    member_statistics::open(m_groupId, userId, properties.value(QStringLiteral("name")),
                            properties.value(QStringLiteral("profilePicture")));
}

QCoro::Task<> GroupRecapScreenState::load()
{
    QPointer<GroupRecapScreenState> self(this);
    if (m_sessionEnded) {
        m_sessionEnded = false;
        Q_EMIT busyChanged();
    }
    QString path;
    try {
        path = QStringLiteral("/groups/") + PathSegment::encode(m_groupId) + QStringLiteral("/recap");
    } catch (const InvalidPathSegment &) {
        setErrorMessage(QLatin1String(loadFailedText));
        co_return;
    }
    auto readingToken = AppScope::current()->get<AuthTokenStorage>()->getToken();
    const std::optional<QString> token = co_await readingToken;
    if (!self)
        co_return;
    HttpHeaders headers;
    if (token && !token->isEmpty())
        headers.set("Authorization", "Bearer " + token->toUtf8());
    const HttpClient client = m_client;
    const QUrlQuery noQuery;
    auto asking = client.get(path, noQuery, headers);
    const HttpResult result = co_await asking;
    if (!self)
        co_return;
    if (result.isError()) {
        setErrorMessage(QLatin1String(connectionFailedText));
        co_return;
    }
    if (result.reply().status == 401) {
        // The page keeps its progress indicator while the sign-out path
        // replaces the screens.
        m_sessionEnded = true;
        Q_EMIT busyChanged();
        const QString sentToken = token.value_or(QString());
        auto expiring = SessionManager::instance()->handleUnauthorized(sentToken);
        co_await expiring;
        co_return;
    }
    const RecapReply reply = readReply(result.reply());
    if (reply.members)
        setMembers(*reply.members);
    else
        setErrorMessage(reply.error.isEmpty() ? QLatin1String(connectionFailedText) : reply.error);
}
