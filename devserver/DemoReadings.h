#pragma once

#include "DemoStore.h"
#include "scripture/ScriptureLibrary.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QMap>
#include <QString>

/// The reading plan every demo group follows, drawn from the reading menu
/// (DemoMenu): its introductions before the start, then one or more
/// passages a day. Passages are named by book, chapter and verses; their
/// text comes from the scripture routes, through the verse ids of the range. Each member's openings and attendances are
/// kept per group, seeded so that most past days are attended.
class DemoReadings
{
public:
    /// GET "/readings?group_id=…" for `userId`: "data", "kata_pengantars"
    /// and "pending_before", without an envelope.
    QJsonObject list(const DemoStore &store, ScriptureLibrary &scripture, int groupId, int userId);

    /// The outcome of a change: an HTTP status (200 when done), the
    /// service's message and, for an attendance that finished the plan,
    /// its "completion" object.
    struct Outcome
    {
        int status = 200;
        QString message;
        QJsonObject completion;
    };

    /// POST "/readings/opens": `kind` "daily" or "kata_pengantar".
    Outcome open(const DemoStore &store, int groupId, int userId, const QString &kind, int readingId);
    /// POST "/readings/attendances": the reading and the earlier unattended
    /// readings confirmed with it. At most two earlier ones go along; every
    /// earlier unattended reading must be among them; a reading not due yet
    /// is refused.
    Outcome attend(const DemoStore &store, int groupId, int userId, const QString &kind, int readingId,
                   const QList<QPair<QString, int>> &confirmed);

    /// The readings of `userId`'s current week in the group, for the
    /// group's recap: the plan is cut into weeks of seven days from its
    /// start; the current week is the one holding today (the last week of
    /// the plan once it is over). Each day of that week up to today whose
    /// passages the member has all attended gives one record ("id", "day",
    /// "type" "daily", "icon", "attended_at"), in day order; in the first
    /// week the introductions the member attended come first. Empty before
    /// the group starts or without a start date.
    QJsonArray currentWeek(const DemoStore &store, int groupId, int userId);
    /// A member's reading statistics as GET
    /// "/groups/{id}/members/{user}/statistics" answers them ("data"): the
    /// totals over every group the member belongs to and, per group, the
    /// summary and the calendar of its reading days by week, worked out
    /// from the member's attendances. `currentGroupId` is the group the
    /// statistics are asked in; `legacy` gives the earlier shape, which
    /// carries only that group's "group", "summary" and "weeks" at the top.
    QJsonObject statistics(const DemoStore &store, int currentGroupId, const DemoUser &member, bool legacy);

private:
    struct Progress
    {
        QDateTime openedAt;
        QDateTime attendedAt;
    };
    /// Key "daily:<id>" or "kata_pengantar:<id>" -> the member's progress.
    using Marks = QHash<QString, Progress>;

    Marks &marksOf(const DemoStore &store, int groupId, int userId, const QDate &start);

    QMap<QPair<int, int>, Marks> m_marks;
    /// User id -> how many plans the user has finished.
    QHash<int, int> m_completions;
};
