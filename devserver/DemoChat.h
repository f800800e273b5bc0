#pragma once

#include "DemoStore.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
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
    };

    /// One page of the group's lines, newest first, as GET
    /// /groups/{id}/histories answers it for `userId`; lines after
    /// `visibleUntil` (a member who left) are left out.
    QJsonObject page(const DemoStore &store, int groupId, int userId, int page, const QDateTime &visibleUntil);

    /// A new line by `userId`, as it goes out in replies and live events.
    QJsonObject addLine(const DemoStore &store, int groupId, int userId, const QString &type, const QString &content);

    QJsonObject lineJson(const DemoStore &store, const Line &line) const;

private:
    QList<Line> &linesOf(const DemoStore &store, int groupId);

    QHash<int, QList<Line>> m_lines;         // group id -> lines, oldest first
    QMap<QPair<int, int>, int> m_lastRead;   // (group, user) -> last read line id
    int m_nextId = 1;
};
