#pragma once

#include <QAbstractListModel>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

/// One activity line of a group's chat, kept in the fields the chat page
/// reads rather than as the whole reply map, so that long histories stay
/// small in memory.
struct GroupChatLine
{
    qint64 id = 0;          ///< the line's id as a number; 0 when not numeric
    bool hasNumericId = false; ///< `id` is the line's own, not a stand-in for a missing one
    QVariant rawId;         ///< the id as the service sent it
    QString type;
    QString userId;         ///< text form; empty when missing
    QString userName;
    QString picture;
    QString content;
    QString createdAtText;
    QDateTime createdAt;    ///< local time; invalid when missing or unparsable
    QVariantMap replyTo;
    QVariantList mentions;
    QVariantList reactions;

    /// A line from a normalised history item.
    static GroupChatLine fromItem(const QVariantMap &item);
    /// Both lines carry the same id: equal numbers, or equal texts where
    /// neither is a number. A line without an id is the same as no other.
    bool sameId(const GroupChatLine &other) const;
    /// The normalised history item again.
    QVariantMap toMap() const;
    QStringList mentionedNames() const;
};

/// The chat list of a group's detail screen: row 0 is the newest line, and
/// the list view that shows it runs bottom to top, so older pages append at
/// the end without moving what the reader sees. Each row carries what its
/// line shows: the time ("HH:mm"), the date header above it (empty when
/// the next older line is of the same day), the unread divider, the reply
/// quote, mentions, reactions, whether the line is the user's and whether
/// it pulses after a jump.
class GroupChatModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
public:
    enum Role {
        HistoryIdRole = Qt::UserRole + 1, ///< the line's id as a number
        KindRole,            ///< "chat", "joined" (a member joined) or "system"
        UserIdRole,
        UserNameRole,        ///< the sender's name; may be empty
        DisplayNameRole,     ///< the sender's name, "Seseorang" when missing
        AvatarSourceRole,    ///< the picture's address; empty for none
        AvatarInitialRole,   ///< the avatar's letter, "?" for no name
        ContentRole,
        TimeTextRole,        ///< "HH:mm" in local time; empty without a time
        DateHeaderRole,      ///< "Senin, 5 Januari 2026" above this line, or empty
        ShowDividerRole,     ///< the unread divider sits above this line
        DividerCountRole,
        HasReplyRole,
        ReplyToRole,         ///< the quoted line's map ("id", "user_name", "content"), or null
        ReplyToIdRole,       ///< the quoted line's id; 0 without one
        ReplyToNameRole,     ///< "Seseorang" when missing
        ReplyToContentRole,
        MentionNamesRole,    ///< names of the mentioned users, for the mention text
        ReactionsRole,       ///< the reactions as sent: "emoji", "user", "created_at"
        ReactionEmojisRole,  ///< each distinct emoji once, in order of first appearance
        ReactionCountRole,
        MineRole,
        PulsingRole,
        ChatRole,            ///< the chat state the list belongs to, for the line's actions
        SpokenTextRole,      ///< what a screen reader says for the row: date header, divider, sender, text, time
    };
    Q_ENUM(Role)

    /// `chat` answers the lines' actions (menu, reply quote); the model's parent.
    explicit GroupChatModel(QObject *chat = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<GroupChatLine> &lines() const { return m_lines; }
    const GroupChatLine &at(int row) const { return m_lines.at(row); }
    /// The first row whose numeric id is `id`; -1 when none. Lines whose id
    /// is missing or not a number have no row here.
    int rowOf(qint64 id) const;
    bool contains(qint64 id) const { return rowOf(id) >= 0; }
    /// The first row holding a line with the same id as `line` (`sameId`); -1 when none.
    int rowOfLine(const GroupChatLine &line) const;
    bool containsLine(const GroupChatLine &line) const { return rowOfLine(line) >= 0; }

    void reset(const QList<GroupChatLine> &lines);
    /// A new line at the front (the newest end).
    void prepend(const GroupChatLine &line);
    /// Older lines at the end.
    void appendOlder(const QList<GroupChatLine> &lines);
    void setReactions(int row, const QVariantList &reactions);

    void setMyUserId(const std::optional<QString> &userId);
    void setDivider(int row, int count);
    void setPulsingId(std::optional<qint64> id);
    /// Turns a stored picture into an address for the avatar.
    void setAvatarResolver(std::function<QString(const QString &)> resolver) { m_avatar = std::move(resolver); }

    /// The line of a row as a history item (for the menu, the reply
    /// target); empty for a row out of range.
    Q_INVOKABLE QVariantMap lineAt(int row) const;

    /// The date header text above `row` under the rule: the line has a time,
    /// and the next older line is missing, has none or is of another day.
    QString dateHeader(int row) const;
    /// What a screen reader says for `row`: its date header and the unread
    /// divider when shown above it, then the line with its sender and time.
    QString spokenText(int row) const;

Q_SIGNALS:
    void countChanged();

private:
    void changeRow(int row, const QList<int> &roles);
    bool isMine(const GroupChatLine &line) const;
    /// The line with its kind, sender and picture shared with the other
    /// lines that have the same: a long history repeats a few of each.
    GroupChatLine shared(GroupChatLine line);
    void share(QString &text);

    QList<GroupChatLine> m_lines;
    QSet<QString> m_texts;
    std::optional<QString> m_myUserId;
    int m_dividerRow = -1;
    int m_dividerCount = 0;
    std::optional<qint64> m_pulsingId;
    std::function<QString(const QString &)> m_avatar;
};
