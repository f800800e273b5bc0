#pragma once

#include "DemoStore.h"
#include "scripture/ScriptureLibrary.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QMap>
#include <QString>

/// The reading plan every demo group follows: two introductions before the
/// start, then one or more passages a day. Passages are named by book,
/// chapter and verses; their text comes from the scripture routes, through
/// the verse ids of the range. Each member's openings and attendances are
/// kept per group, seeded so that most past days are attended.
class DemoReadings
{
public:
    /// GET "/readings?group_id=…" for `userId`: "data", "kata_pengantars"
    /// and "pending_before", without an envelope.
    QJsonObject list(const DemoStore &store, ScriptureLibrary &scripture, int groupId, int userId);

private:
    struct Progress
    {
        QDateTime openedAt;
        QDateTime attendedAt;
    };
    /// Key "daily:<id>" or "kata_pengantar:<id>" -> the member's progress.
    using Marks = QHash<QString, Progress>;

    Marks &marksOf(int groupId, int userId, const QDate &start);

    QMap<QPair<int, int>, Marks> m_marks;
};
