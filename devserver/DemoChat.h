#pragma once

#include "DemoStore.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

/// The activity lines of each group (chat messages, attendance lines,
/// members who joined) with their reactions and mentions, and how far each
/// member has read. A group's lines are made the first time someone asks
/// for them, from its members and its demo unread counts.
class DemoChat
{
public:
    static constexpr int pageSize = 20;

    struct Line
    {
        int id = 0;
        QString type;        // "chat", "attendance", "member_joined"
        int userId = 0;
        QString content;
        QDateTime createdAt;
        QList<int> mentions; // mentioned user ids
        QJsonArray reactions;
        QJsonObject replyTo; // the quoted line: id, user, content; empty for none
    };

    /// How many lines the demo gives the big demo group.
    static constexpr int bigGroupLines = 400;

    /// One page of the group's lines, newest first, as GET
    /// /groups/{id}/histories answers it for `userId`; lines after
    /// `visibleUntil` (a member who left) are left out.
    QJsonObject page(const DemoStore &store, int groupId, int userId, int page, const QDateTime &visibleUntil);

    /// Which lines a page by id holds: the `pageSize` lines just older than
    /// the id (`Before`), or the `pageSize` lines just newer (`After`).
    enum class Side { Before, After };
    /// A page of the lines on one `side` of `historyId`, newest first, with
    /// the counts of `page` and "has_more" (more lines lie beyond on that
    /// side) instead of page numbers.
    QJsonObject pageBeside(const DemoStore &store, int groupId, int userId, Side side, int historyId,
                           const QDateTime &visibleUntil);

    /// A new line by `userId`, as it goes out in replies and live events.
    QJsonObject addLine(const DemoStore &store, int groupId, int userId, const QString &type, const QString &content,
                        const QList<int> &mentions = {}, int replyToId = 0);

    /// Whether the group holds a line of that id that `visibleUntil` lets the reader see.
    bool hasLine(const DemoStore &store, int groupId, int historyId, const QDateTime &visibleUntil = {});

    /// The user's reaction to a line: the same emoji again takes it back, another replaces it.
    /// The line's whole new list of reactions.
    QJsonArray react(const DemoStore &store, int groupId, int historyId, int userId, const QString &emoji);

    /// Moves the user's read mark up to `historyId` (never back, never past the newest line);
    /// the reply of the read mark.
    QJsonObject markRead(const DemoStore &store, int groupId, int userId, int historyId);

    /// Other people's chat lines after the user's read mark, as the group
    /// list reports them.
    int unreadCount(const DemoStore &store, int groupId, int userId);

    /// Marks mentions of the user as read.
    void markMentionsRead(const DemoStore &store, int groupId, int userId, const QList<int> &historyIds);

    /// Ids of the lines whose text holds `query` (any case), newest first.
    QJsonArray search(const DemoStore &store, int groupId, const QString &query, const QDateTime &visibleUntil);

    QJsonObject lineJson(const DemoStore &store, const Line &line) const;

private:
    QList<Line> &linesOf(const DemoStore &store, int groupId);
    /// The lines `visibleUntil` lets the reader see, newest first.
    QList<const Line *> visibleLines(const DemoStore &store, int groupId, const QDateTime &visibleUntil);
    /// What every page reply carries besides its lines: the total, the
    /// reader's unread count and last-read line, and the mentions of them.
    QJsonObject pageCounts(const QList<const Line *> &visible, int groupId, int userId);

    QHash<int, QList<Line>> m_lines;         // group id -> lines, oldest first
    Line *findLine(const DemoStore &store, int groupId, int historyId);

    QMap<QPair<int, int>, int> m_lastRead;   // (group, user) -> last read line id
    QMap<QPair<int, int>, QSet<int>> m_readMentions; // (group, user) -> mention lines read
    QMap<QPair<int, int>, int> m_mentionFloor; // (group, user) -> mentions up to here count as read
    int m_nextId = 1;
};
