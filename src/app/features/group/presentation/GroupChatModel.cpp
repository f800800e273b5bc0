#include "GroupChatModel.h"

#include "core/utils/IndonesianDates.h"
#include "features/group/presentation/ChatViewRules.h"
#include "features/group/data/GroupDetailRecords.h"

using namespace group_detail;

namespace {

const QString kSomeone = QStringLiteral("Seseorang");

bool present(const QVariant &value)
{
    return value.isValid() && !value.isNull();
}

} // namespace

GroupChatLine GroupChatLine::fromItem(const QVariantMap &item)
{
    GroupChatLine line;
    line.rawId = item.value(QStringLiteral("id"));
    const std::optional<qint64> number = numericId(line.rawId);
    line.id = number.value_or(0);
    line.hasNumericId = number.has_value();
    line.type = textOf(item.value(QStringLiteral("type")));
    line.userId = textOf(item.value(QStringLiteral("user_id")));
    line.userName = textOf(item.value(QStringLiteral("user_name")));
    line.picture = textOf(item.value(QStringLiteral("user_profile_picture")));
    line.content = textOf(item.value(QStringLiteral("content")));
    line.createdAtText = textOf(item.value(QStringLiteral("created_at")));
    if (!line.createdAtText.isEmpty()) {
        if (const std::optional<QDateTime> time = parseIsoDateTime(line.createdAtText))
            line.createdAt = *time;
    }
    const QVariant reply = item.value(QStringLiteral("reply_to"));
    if (reply.typeId() == QMetaType::QVariantMap)
        line.replyTo = reply.toMap();
    const QVariant mentions = item.value(QStringLiteral("mentions"));
    if (mentions.typeId() == QMetaType::QVariantList)
        line.mentions = mentions.toList();
    const QVariant reactions = item.value(QStringLiteral("reactions"));
    if (reactions.typeId() == QMetaType::QVariantList)
        line.reactions = reactions.toList();
    return line;
}

bool GroupChatLine::sameId(const GroupChatLine &other) const
{
    if (hasNumericId || other.hasNumericId)
        return hasNumericId && other.hasNumericId && id == other.id;
    if (!present(rawId) || !present(other.rawId))
        return false;
    const QString text = textOf(rawId);
    return !text.isEmpty() && text == textOf(other.rawId);
}

QVariantMap GroupChatLine::toMap() const
{
    QVariantMap map {
        { QStringLiteral("id"), rawId },
        { QStringLiteral("type"), type },
        { QStringLiteral("content"), content },
        { QStringLiteral("mentions"), mentions },
        { QStringLiteral("reactions"), reactions },
    };
    if (!userId.isEmpty())
        map.insert(QStringLiteral("user_id"), userId);
    if (!userName.isEmpty())
        map.insert(QStringLiteral("user_name"), userName);
    if (!picture.isEmpty())
        map.insert(QStringLiteral("user_profile_picture"), picture);
    if (!createdAtText.isEmpty())
        map.insert(QStringLiteral("created_at"), createdAtText);
    if (!replyTo.isEmpty())
        map.insert(QStringLiteral("reply_to"), replyTo);
    return map;
}

QStringList GroupChatLine::mentionedNames() const
{
    if (mentions.isEmpty())
        return {};
    return group_detail::mentionedNames(QVariantMap { { QStringLiteral("mentions"), mentions } });
}

GroupChatModel::GroupChatModel(QObject *chat)
    : QAbstractListModel(chat)
{
}

int GroupChatModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_lines.size());
}

QString GroupChatModel::dateHeader(int row) const
{
    if (row < 0 || row >= m_lines.size())
        return {};
    const QDateTime &time = m_lines.at(row).createdAt;
    if (!time.isValid())
        return {};
    if (row + 1 < m_lines.size()) {
        const QDateTime &older = m_lines.at(row + 1).createdAt;
        if (older.isValid() && older.date() == time.date())
            return {};
    }
    return formatIndonesianDate(time.date());
}

QVariant GroupChatModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const int row = index.row();
    const GroupChatLine &line = m_lines.at(row);
    switch (role) {
    case HistoryIdRole:
        return line.id;
    case KindRole:
        if (line.type == QLatin1String("chat"))
            return QStringLiteral("chat");
        if (line.type == QLatin1String("member_joined"))
            return QStringLiteral("joined");
        return QStringLiteral("system");
    case UserIdRole:
        return line.userId;
    case UserNameRole:
        return line.userName;
    case DisplayNameRole:
        return line.userName.isEmpty() ? kSomeone : line.userName;
    case AvatarSourceRole:
        return m_avatar ? m_avatar(line.picture) : QString();
    case AvatarInitialRole:
        return avatarInitial(line.userName);
    case ContentRole:
        return chat_view::shownContent(line.content);
    case TimeTextRole:
        return line.createdAt.isValid() ? line.createdAt.toString(QStringLiteral("HH:mm")) : QString();
    case DateHeaderRole:
        return dateHeader(row);
    case ShowDividerRole:
        return row == m_dividerRow;
    case DividerCountRole:
        return row == m_dividerRow ? m_dividerCount : 0;
    case HasReplyRole:
        return !line.replyTo.isEmpty();
    case ReplyToRole:
        return line.replyTo.isEmpty() ? QVariant() : QVariant(line.replyTo);
    case ReplyToIdRole:
        return numericId(line.replyTo.value(QStringLiteral("id"))).value_or(0);
    case ReplyToNameRole: {
        const QVariant name = line.replyTo.value(QStringLiteral("user_name"));
        return present(name) ? name.toString() : kSomeone;
    }
    case ReplyToContentRole:
        return chat_view::shownContent(textOf(line.replyTo.value(QStringLiteral("content"))));
    case MentionNamesRole:
        return line.mentionedNames();
    case ReactionsRole:
        return line.reactions;
    case ReactionEmojisRole: {
        QStringList emojis;
        for (const QVariant &reaction : line.reactions) {
            const QString emoji = reaction.toMap().value(QStringLiteral("emoji")).toString();
            if (!emojis.contains(emoji))
                emojis.append(emoji);
        }
        return emojis;
    }
    case ReactionCountRole:
        return int(line.reactions.size());
    case MineRole:
        return isMine(line);
    case PulsingRole:
        return m_pulsingId.has_value() && line.hasNumericId && *m_pulsingId == line.id;
    case ChatRole:
        return QVariant::fromValue(QObject::parent());
    case SpokenTextRole:
        return spokenText(row);
    default:
        return {};
    }
}

QHash<int, QByteArray> GroupChatModel::roleNames() const
{
    return {
        { HistoryIdRole, "historyId" },
        { KindRole, "kind" },
        { UserIdRole, "userId" },
        { UserNameRole, "userName" },
        { DisplayNameRole, "displayName" },
        { AvatarSourceRole, "avatarSource" },
        { AvatarInitialRole, "avatarInitial" },
        { ContentRole, "content" },
        { TimeTextRole, "timeText" },
        { DateHeaderRole, "dateHeader" },
        { ShowDividerRole, "showDivider" },
        { DividerCountRole, "dividerCount" },
        { HasReplyRole, "hasReply" },
        { ReplyToRole, "replyTo" },
        { ReplyToIdRole, "replyToId" },
        { ReplyToNameRole, "replyToName" },
        { ReplyToContentRole, "replyToContent" },
        { MentionNamesRole, "mentionNames" },
        { ReactionsRole, "reactions" },
        { ReactionEmojisRole, "reactionEmojis" },
        { ReactionCountRole, "reactionCount" },
        { MineRole, "mine" },
        { PulsingRole, "pulsing" },
        { ChatRole, "chat" },
        { SpokenTextRole, "spokenText" },
    };
}

int GroupChatModel::rowOf(qint64 id) const
{
    for (int row = 0; row < m_lines.size(); ++row) {
        if (m_lines.at(row).hasNumericId && m_lines.at(row).id == id)
            return row;
    }
    return -1;
}

int GroupChatModel::rowOfLine(const GroupChatLine &line) const
{
    for (int row = 0; row < m_lines.size(); ++row) {
        if (m_lines.at(row).sameId(line))
            return row;
    }
    return -1;
}

void GroupChatModel::share(QString &text)
{
    if (text.isEmpty())
        return;
    const auto known = m_texts.constFind(text);
    if (known != m_texts.constEnd())
        text = *known;
    else
        m_texts.insert(text);
}

GroupChatLine GroupChatModel::shared(GroupChatLine line)
{
    share(line.type);
    share(line.userId);
    share(line.userName);
    share(line.picture);
    return line;
}

void GroupChatModel::reset(const QList<GroupChatLine> &lines)
{
    beginResetModel();
    m_texts.clear();
    m_lines.clear();
    m_lines.reserve(lines.size());
    for (const GroupChatLine &line : lines)
        m_lines.append(shared(line));
    m_dividerRow = -1;
    m_dividerCount = 0;
    endResetModel();
    Q_EMIT countChanged();
}

void GroupChatModel::prepend(const GroupChatLine &line)
{
    beginInsertRows({}, 0, 0);
    m_lines.prepend(shared(line));
    if (m_dividerRow >= 0)
        ++m_dividerRow;
    endInsertRows();
    Q_EMIT countChanged();
}

void GroupChatModel::appendOlder(const QList<GroupChatLine> &lines)
{
    if (lines.isEmpty())
        return;
    const int first = int(m_lines.size());
    beginInsertRows({}, first, first + int(lines.size()) - 1);
    for (const GroupChatLine &line : lines)
        m_lines.append(shared(line));
    endInsertRows();
    // The line that was oldest may lose its date header now.
    if (first > 0)
        changeRow(first - 1, { DateHeaderRole, SpokenTextRole });
    Q_EMIT countChanged();
}

void GroupChatModel::setReactions(int row, const QVariantList &reactions)
{
    if (row < 0 || row >= m_lines.size())
        return;
    m_lines[row].reactions = reactions;
    changeRow(row, { ReactionsRole, ReactionEmojisRole, ReactionCountRole });
}

void GroupChatModel::setMyUserId(const std::optional<QString> &userId)
{
    if (userId == m_myUserId)
        return;
    m_myUserId = userId;
    if (!m_lines.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_lines.size()) - 1), { MineRole, SpokenTextRole });
}

void GroupChatModel::setDivider(int row, int count)
{
    if (row == m_dividerRow && count == m_dividerCount)
        return;
    const int old = m_dividerRow;
    m_dividerRow = row;
    m_dividerCount = count;
    changeRow(old, { ShowDividerRole, DividerCountRole, SpokenTextRole });
    if (row != old)
        changeRow(row, { ShowDividerRole, DividerCountRole, SpokenTextRole });
}

void GroupChatModel::setPulsingId(std::optional<qint64> id)
{
    if (id == m_pulsingId)
        return;
    const int old = m_pulsingId ? rowOf(*m_pulsingId) : -1;
    m_pulsingId = id;
    changeRow(old, { PulsingRole });
    if (id)
        changeRow(rowOf(*id), { PulsingRole });
}

bool GroupChatModel::isMine(const GroupChatLine &line) const
{
    return m_myUserId.has_value() && !line.userId.isEmpty() && line.userId == *m_myUserId;
}

QString GroupChatModel::spokenText(int row) const
{
    const GroupChatLine &line = m_lines.at(row);
    QStringList parts;
    if (const QString header = dateHeader(row); !header.isEmpty())
        parts.append(header);
    if (row == m_dividerRow)
        parts.append(QStringLiteral("%1 pesan belum dibaca").arg(m_dividerCount));
    const QString name = line.userName.isEmpty() ? kSomeone : line.userName;
    const QString content = chat_view::shownContent(line.content);
    if (line.type == QLatin1String("chat")) {
        parts.append((isMine(line) ? QStringLiteral("Anda") : name) + QStringLiteral(": ") + content);
    } else if (line.type == QLatin1String("member_joined")) {
        parts.append(name + QStringLiteral(" bergabung sebagai anggota."));
    } else {
        parts.append(content);
    }
    if (line.createdAt.isValid())
        parts.append(line.createdAt.toString(QStringLiteral("HH:mm")));
    return parts.join(QStringLiteral(", "));
}

QVariantMap GroupChatModel::lineAt(int row) const
{
    if (row < 0 || row >= m_lines.size())
        return {};
    return m_lines.at(row).toMap();
}

void GroupChatModel::changeRow(int row, const QList<int> &roles)
{
    if (row < 0 || row >= m_lines.size())
        return;
    Q_EMIT dataChanged(index(row), index(row), roles);
}
