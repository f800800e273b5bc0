/*
 * Keeps what a member has opened and attended in a group, and answers the reading list, the
 * current week and the statistics from it. The plan is not stored: planOf() draws it from the menu
 * on each call, so menu edits show at once. Progress sits in m_marks per group and user, under
 * keys such as "daily:2004", and marksOf() fills it with demo history at first use. open() and
 * attend() write to it, attend() only after all its checks have passed; attend() also raises the
 * user's count of finished plans, which statistics() reports.
 */
#include "DemoReadings.h"

#include <QJsonArray>
#include <QSet>
#include <QStringList>

#include <algorithm>

namespace {

using Passage = DemoMenu::Passage;

/// One passage of a group's plan with what its day of the menu carries:
/// the icon, and the prologue on the day's first passage only.
struct PlanEntry
{
    // Entries with the same day are neighbours in the plan, which the grouping by day further down
    // relies on.
    int day = 0;
    Passage passage;
    QString icon;
    QString prologue;
};

/// A group's plan: the menu's passages in day order. Group 2 keeps a short
/// plan, the first three days, so that a member finishes it in a few
/// readings.
QList<PlanEntry> planOf(const DemoStore &store, int groupId)
{
    QList<PlanEntry> plan;
    // readings() comes sorted by day, which makes it right to break at the first day past 3
    // instead of skipping single readings.
    for (const DemoMenu::Reading &reading : store.menu().readings()) {
        if (groupId == 2 && reading.day > 3)
            break;
        // With the seeded menu group 2 gets four entries, because day 3 has two passages.
        for (qsizetype i = 0; i < reading.passages.size(); ++i)
            plan.append(PlanEntry { reading.day, reading.passages.at(i), reading.icon, i == 0 ? reading.prologue : QString() });
    }
    return plan;
}

/// The verse ids of the passage in version 1; 0 when the module lacks the book.
std::pair<int, int> verseRange(ScriptureLibrary &scripture, const Passage &passage)
{
    // A book is matched by its OSIS name, since the numeric book id belongs to the scripture
    // module and is not stored with the passage.
    for (const ScriptureLibrary::Book &book : scripture.books(1)) {
        if (book.osisName == passage.osis) {
            return { ScriptureLibrary::verseId(1, book.id, passage.chapter, passage.firstVerse),
                     ScriptureLibrary::verseId(1, book.id, passage.chapter, passage.lastVerse) };
        }
    }
    return { 0, 0 };
}

QJsonValue timeOrNull(const QDateTime &moment)
{
    // The moments kept here are in local time and are written without a zone offset; statistics()
    // converts its "completed_at" to UTC instead.
    return moment.isValid() ? QJsonValue(moment.toString(Qt::ISODate)) : QJsonValue(QJsonValue::Null);
}

/// A group reading's id follows its passage, wherever the menu puts it.
int dailyId(int groupId, const PlanEntry &entry)
{
    // Group 2 and serial 3 give 2004. The day plays no part, so moving a reading in the menu keeps
    // its marks. Ids of different groups stay apart as long as serials remain below 999.
    return groupId * 1000 + entry.passage.serial + 1;
}

int introductionId(int groupId, const DemoMenu::Introduction &introduction)
{
    // Introduction 1 of group 2 becomes 21. Such a number may equal a daily id of some group, so
    // marks carry the kind in front of the id.
    return groupId * 10 + introduction.id;
}

} // namespace

// Returns the stored marks of one member in one group, inventing a history the first time they are
// asked for. Changes made through the reference are kept. The start date matters only on that
// first call: a later change of date does not rebuild the marks, and an invalid date stores an
// empty set. Invented attendance does not raise m_completions.
DemoReadings::Marks &DemoReadings::marksOf(const DemoStore &store, int groupId, int userId, const QDate &start)
{
    const QPair<int, int> key { groupId, userId };
    auto it = m_marks.find(key);
    if (it != m_marks.end())
        return *it;
    Marks marks;
    const QDate today = QDate::currentDate();
    if (start.isValid()) {
        // Days before yesterday: mostly attended; a few left open or unopened.
        for (const PlanEntry &entry : planOf(store, groupId)) {
            // Day 1 falls on the start date itself, hence the minus one.
            const QDate date = start.addDays(entry.day - 1);
            // Yesterday, today and later days get no mark, so recent readings are left for the
            // user to attend. For a group started ten days ago, today is day 11 and days 1 to 9
            // are filled.
            if (date >= today.addDays(-1))
                continue;
            Progress progress;
            const QDateTime morning = date.startOfDay().addSecs(7 * 3600);
            // For user 3 the remainder is 0 on days 2, 7, 12 and 17. The even ones, 2 and 12,
            // count as opened but not attended; 7 and 17 stay unopened. Only the day and user
            // enter the sum, so two passages of one day get the same result.
            if ((entry.day + userId) % 5 != 0) {
                progress.openedAt = morning;
                // Opened at 07:00 and attended 20 minutes later on the due date, so the statistics
                // count the day as on time.
                progress.attendedAt = morning.addSecs(1200);
            } else if (entry.day % 2 == 0) {
                progress.openedAt = morning;
            }
            marks.insert(QStringLiteral("daily:%1").arg(dailyId(groupId, entry)), progress);
        }
        const QList<DemoMenu::Introduction> introductions = store.menu().introductions();
        // Only groups that began more than three days ago get an attended introduction, and
        // first() needs the list not to be empty.
        if (start < today.addDays(-3) && !introductions.isEmpty()) {
            // The earliest introduction is opened at 19:00 two days before the start and attended
            // 15 minutes later.
            const QDateTime before = start.addDays(-2).startOfDay().addSecs(19 * 3600);
            marks.insert(QStringLiteral("kata_pengantar:%1").arg(introductionId(groupId, introductions.first())),
                         { before, before.addSecs(900) });
        }
    }
    return *m_marks.insert(key, marks);
}

QJsonObject DemoReadings::list(const DemoStore &store, ScriptureLibrary &scripture, int groupId, int userId)
{
    const std::optional<DemoGroups::Group> group = store.groups().group(groupId);
    // An unknown group is handled like one without a start date: its plan is still listed, but
    // nothing is due and nothing is pending.
    const QDate start = group ? group->startDate : QDate();
    Marks &marks = marksOf(store, groupId, userId, start);
    const QDate today = QDate::currentDate();

    QJsonArray introductions;
    for (const DemoMenu::Introduction &introduction : store.menu().introductions()) {
        const int id = introductionId(groupId, introduction);
        // value() gives an empty Progress for a missing key without storing one, so listing does
        // not add marks for single readings.
        const Progress progress = marks.value(QStringLiteral("kata_pengantar:%1").arg(id));
        introductions.append(QJsonObject {
                { QStringLiteral("id"), id },
                { QStringLiteral("title"), introduction.title },
                { QStringLiteral("icon"), introduction.icon },
                { QStringLiteral("days_before"), introduction.daysBefore },
                { QStringLiteral("content"), introduction.content },
                { QStringLiteral("prologue_text"), introduction.content },
                { QStringLiteral("opened_at"), timeOrNull(progress.openedAt) },
                { QStringLiteral("attended_at"), timeOrNull(progress.attendedAt) },
        });
    }

    QJsonArray data;
    // Earlier due readings the member has not attended, in plan order.
    QJsonArray unattended;
    // Maps a reading's mark key to the earlier readings that must be confirmed along with it.
    // attend() works out the same set and refuses any other; readings with nothing open before
    // them have no entry.
    QJsonObject pendingBefore;
    for (const PlanEntry &entry : planOf(store, groupId)) {
        const int id = dailyId(groupId, entry);
        const QString key = QStringLiteral("daily:%1").arg(id);
        const Progress progress = marks.value(key);
        const auto [startId, endId] = verseRange(scripture, entry.passage);
        data.append(QJsonObject {
                { QStringLiteral("id"), id },
                { QStringLiteral("day"), entry.day },
                { QStringLiteral("menu_text"), entry.passage.text() },
                { QStringLiteral("has_prologue"), !entry.prologue.isEmpty() },
                { QStringLiteral("prologue_text"),
                  entry.prologue.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(entry.prologue) },
                { QStringLiteral("start_id"), startId },
                { QStringLiteral("end_id"), endId },
                { QStringLiteral("icon"), entry.icon },
                { QStringLiteral("opened_at"), timeOrNull(progress.openedAt) },
                { QStringLiteral("attended_at"), timeOrNull(progress.attendedAt) },
        });
        // A reading is due from its own date on, so day 1 is due on the start date. Readings not
        // yet due or already attended are listed above but take no part in the pending lists.
        const bool due = start.isValid() && start.addDays(entry.day - 1) <= today;
        if (!due || progress.attendedAt.isValid())
            continue;
        // Earlier days only: the parts of one day are confirmed together.
        QJsonArray earlierDays;
        // If day 2 and both passages of day 3 are open, each passage of day 3 lists only day 2,
        // although the first of them is already in the array when the second is handled.
        for (const QJsonValue &other : std::as_const(unattended)) {
            if (other.toObject().value(QStringLiteral("day")).toInt() < entry.day)
                earlierDays.append(other);
        }
        if (!earlierDays.isEmpty())
            pendingBefore.insert(key, earlierDays);
        // Added after the reading's own pending list is made, so it appears only in those of later
        // days.
        unattended.append(QJsonObject {
                { QStringLiteral("type"), QStringLiteral("daily") },
                { QStringLiteral("id"), id },
                { QStringLiteral("label"), QStringLiteral("Hari ke-%1").arg(entry.day) },
                { QStringLiteral("menu_text"), entry.passage.text() },
                { QStringLiteral("has_opened"), progress.openedAt.isValid() },
                { QStringLiteral("day"), entry.day },
                { QStringLiteral("icon"), entry.icon },
        });
    }
    return {
        { QStringLiteral("data"), data },
        { QStringLiteral("kata_pengantars"), introductions },
        { QStringLiteral("pending_before"), pendingBefore },
    };
}

namespace {

QString markKey(const QString &kind, int id)
{
    // Must give the same text as the "daily:%1" and "kata_pengantar:%1" patterns used elsewhere in
    // this code, or marks written here would not be found there.
    return kind + QLatin1Char(':') + QString::number(id);
}

/// The index in `plan` of a daily id of the group, or -1.
int planIndex(const QList<PlanEntry> &plan, int groupId, int readingId)
{
    // Searching the group's own plan also rejects ids that are well formed but outside it: group 2
    // has no day 4, so 2005, the seeded id for that day, gives -1.
    for (qsizetype i = 0; i < plan.size(); ++i) {
        if (dailyId(groupId, plan.at(i)) == readingId)
            return int(i);
    }
    return -1;
}

/// The introduction of the group named by an id, if the menu holds it.
std::optional<DemoMenu::Introduction> introductionOf(const DemoStore &store, int groupId, int readingId)
{
    for (const DemoMenu::Introduction &introduction : store.menu().introductions()) {
        // Comparing whole ids ties the number to this group; the result is a copy of the menu's
        // text.
        if (introductionId(groupId, introduction) == readingId)
            return introduction;
    }
    return std::nullopt;
}

} // namespace

DemoReadings::Outcome DemoReadings::open(const DemoStore &store, int groupId, int userId, const QString &kind,
                                         int readingId)
{
    const std::optional<DemoGroups::Group> group = store.groups().group(groupId);
    if (!group)
        return { 404, QStringLiteral("Grup tidak ditemukan."), {} };
    // Someone who left the group may still open its readings, while attend() accepts current
    // members only.
    if (!store.groups().isMember(groupId, userId) && !group->leftMembers.contains(userId))
        return { 403, QStringLiteral("Anda bukan anggota grup ini."), {} };
    const bool daily = kind == QLatin1String("daily");
    // Any kind other than "daily" is looked up among the introductions. The due date is not
    // checked here, so a reading can be opened ahead of its day.
    if (daily ? planIndex(planOf(store, groupId), groupId, readingId) < 0 : !introductionOf(store, groupId, readingId))
        return { 422, QStringLiteral("Bacaan tidak ditemukan."), {} };
    // operator[] creates the mark if there is none, which is why the reading is checked first.
    Progress &progress = marksOf(store, groupId, userId, group->startDate)[markKey(kind, readingId)];
    // Opening again keeps the first time.
    if (!progress.openedAt.isValid())
        progress.openedAt = QDateTime::currentDateTime();
    return { 200, QStringLiteral("Bacaan dibuka."), {} };
}

// Marks a reading as attended, together with the other passages of its day and the earlier
// readings the caller confirmed. The checks run from group and membership over the reading and its
// date to the confirmations, and the first failure returns with no attendance recorded.
DemoReadings::Outcome DemoReadings::attend(const DemoStore &store, int groupId, int userId, const QString &kind,
                                           int readingId, const QList<QPair<QString, int>> &confirmed)
{
    const std::optional<DemoGroups::Group> group = store.groups().group(groupId);
    if (!group)
        return { 404, QStringLiteral("Grup tidak ditemukan."), {} };
    if (!store.groups().isMember(groupId, userId))
        return { 403, QStringLiteral("Anda bukan anggota grup ini."), {} };
    const bool daily = kind == QLatin1String("daily");
    const QList<PlanEntry> plan = planOf(store, groupId);
    // Just one of index and introduction is set, depending on the kind; the test below makes sure
    // it was found before it is used for the due date.
    const int index = daily ? planIndex(plan, groupId, readingId) : -1;
    const std::optional<DemoMenu::Introduction> introduction =
            daily ? std::nullopt : introductionOf(store, groupId, readingId);
    if (daily ? index < 0 : !introduction)
        return { 422, QStringLiteral("Bacaan tidak ditemukan."), {} };
    const QDate start = group->startDate;
    const QDate today = QDate::currentDate();
    // A text with daysBefore 3 in a group starting on the 10th can be attended from the 7th; the
    // reading of day 3 from the 12th.
    const QDate due = daily ? start.addDays(plan.at(index).day - 1) : start.addDays(-introduction->daysBefore);
    if (!start.isValid() || due > today)
        return { 422, QStringLiteral("Bacaan ini belum dibuka. Silakan tunggu jadwalnya."), {} };
    Marks &marks = marksOf(store, groupId, userId, start);
    const QString key = markKey(kind, readingId);
    // Refusing a second attendance keeps the first time and stops a finished plan from being
    // counted again.
    if (marks.value(key).attendedAt.isValid())
        return { 422, QStringLiteral("Anda sudah absen untuk bacaan ini."), {} };

    // Earlier due daily readings still unattended, in plan order.
    QStringList earlier;
    // Starts with the reading itself, so an introduction, which skips the loop, marks just its own
    // key.
    QStringList sameDay { key };
    if (daily) {
        for (int i = 0; i < plan.size(); ++i) {
            const QString other = markKey(QStringLiteral("daily"), dailyId(groupId, plan.at(i)));
            // All days before a due one are due as well, so no date test is needed here.
            if (plan.at(i).day < plan.at(index).day && !marks.value(other).attendedAt.isValid())
                earlier.append(other);
            else if (i != index && plan.at(i).day == plan.at(index).day)
                sameDay.append(other);
        }
    }
    QStringList confirmedKeys;
    for (const auto &[type, id] : confirmed)
        confirmedKeys.append(markKey(type, id));
    // Two earlier readings plus this one make three. Passages are counted, not days: an open day 3
    // with two passages uses up both places. Other passages of the requested day are not counted.
    if (earlier.size() > 2)
        return { 422, QStringLiteral("Absen hanya bisa dilakukan untuk maksimal 3 bacaan sekaligus."), {} };
    // Together with the next loop this demands that the confirmed keys are exactly the earlier
    // open ones: none missing, none extra. Order and repeats do not matter. For an introduction
    // the earlier list is empty, so any confirmation is refused.
    for (const QString &other : std::as_const(earlier)) {
        if (!confirmedKeys.contains(other))
            return { 422, QStringLiteral("Masih ada bacaan sebelumnya yang belum diabsen."), {} };
    }
    for (const QString &other : std::as_const(confirmedKeys)) {
        if (!earlier.contains(other))
            return { 422, QStringLiteral("Bacaan yang dikonfirmasi tidak valid."), {} };
    }

    // From here on nothing can fail, and all readings marked by this call share one time.
    const QDateTime now = QDateTime::currentDateTime();
    for (const QString &other : std::as_const(earlier) + sameDay) {
        Progress &progress = marks[other];
        // A reading attended without being opened counts as opened now; an earlier opening time is
        // kept.
        if (!progress.openedAt.isValid())
            progress.openedAt = now;
        progress.attendedAt = now;
    }

    Outcome outcome { 200, QStringLiteral("Absen berhasil disimpan."), {} };
    bool finished = true;
    // Looks at the marks just written, so this attendance is included.
    for (const PlanEntry &entry : plan)
        finished = finished && marks.value(markKey(QStringLiteral("daily"), dailyId(groupId, entry))).attendedAt.isValid();
    // The plan counts as finished by the attendance that confirms its last day.
    if (finished && daily && !plan.isEmpty()) {
        // The daily test above keeps an introduction attended afterwards from counting the plan
        // again. Invented history can leave gaps, so the closing reading may be an earlier day: in
        // a 20-day plan long past, user 3 can finish by attending day 17.
        const int count = ++m_completions[userId];
        QStringList lastTexts;
        // Gathers all passages of the highest day in the plan, whichever reading completed it.
        for (const PlanEntry &entry : plan) {
            if (entry.day == plan.last().day)
                lastTexts.append(entry.passage.text());
        }
        outcome.completion = QJsonObject {
            { QStringLiteral("group_name"), group->name },
            { QStringLiteral("last_menu_text"), lastTexts.join(QStringLiteral(", ")) },
            { QStringLiteral("khatam_count"), count },
        };
    }
    return outcome;
}

// Lists what the member has attended in the week of the plan that is running now. Without a known
// group, a valid start date or a plan, and before the start, the list is empty.
QJsonArray DemoReadings::currentWeek(const DemoStore &store, int groupId, int userId)
{
    const std::optional<DemoGroups::Group> group = store.groups().group(groupId);
    if (!group || !group->startDate.isValid())
        return {};
    const QDate start = group->startDate;
    // One-based: 1 on the start date, 0 or less before it.
    const int today = int(start.daysTo(QDate::currentDate())) + 1;
    if (today < 1)
        return {};
    const QList<PlanEntry> plan = planOf(store, groupId);
    if (plan.isEmpty())
        return {};
    const int lastDay = plan.last().day;
    // Weeks count from 0 and are seven plan days from the start, not calendar weeks. After the end
    // the last week stays current: with 20 days and today 30, the week is 2 and days 15 to 20 are
    // shown. On day 10 the week is 1 and days 8 to 10 are shown.
    const int week = (std::min(today, lastDay) - 1) / 7;
    const int firstDay = week * 7 + 1;
    const int endDay = std::min({ firstDay + 6, today, lastDay });
    Marks &marks = marksOf(store, groupId, userId, start);

    QJsonArray entries;
    // Introductions belong before day 1, so they show only with the first week, and only once
    // attended.
    if (week == 0) {
        for (const DemoMenu::Introduction &introduction : store.menu().introductions()) {
            const int id = introductionId(groupId, introduction);
            const Progress progress = marks.value(markKey(QStringLiteral("kata_pengantar"), id));
            if (!progress.attendedAt.isValid())
                continue;
            entries.append(QJsonObject {
                    { QStringLiteral("id"), id },
                    { QStringLiteral("type"), QStringLiteral("kata_pengantar") },
                    { QStringLiteral("is_kata_pengantar"), true },
                    { QStringLiteral("icon"), introduction.icon },
                    { QStringLiteral("attended_at"), timeOrNull(progress.attendedAt) },
            });
        }
    }
    for (int day = firstDay; day <= endDay; ++day) {
        int firstIndex = -1;
        bool attended = true;
        QDateTime attendedAt;
        // Folds all passages of the day into one entry: it counts when all are attended, carries
        // the latest time, and takes id and icon from the first passage.
        for (int i = 0; i < plan.size(); ++i) {
            if (plan.at(i).day != day)
                continue;
            if (firstIndex < 0)
                firstIndex = i;
            const Progress progress = marks.value(markKey(QStringLiteral("daily"), dailyId(groupId, plan.at(i))));
            attended = attended && progress.attendedAt.isValid();
            attendedAt = std::max(attendedAt, progress.attendedAt);
        }
        // Skips days the plan has no reading for as well as days not fully attended.
        if (firstIndex < 0 || !attended)
            continue;
        entries.append(QJsonObject {
                { QStringLiteral("id"), dailyId(groupId, plan.at(firstIndex)) },
                { QStringLiteral("day"), day },
                { QStringLiteral("type"), QStringLiteral("daily") },
                { QStringLiteral("icon"), plan.at(firstIndex).icon },
                { QStringLiteral("attended_at"), timeOrNull(attendedAt) },
        });
    }
    return entries;
}

namespace {

/// One reading day of a member's calendar: every passage of the day, read
/// when all of them are.
struct StatisticsDay
{
    int day = 0;
    QDate date;
    QStringList menuTexts;
    QDateTime completedAt; // invalid: not attended
    // "on_time", "late", "missed" or "upcoming"; set by statistics() once all passages of the day
    // are in.
    QString status;
    QList<Passage> passages;
    QString icon;
};

/// Consecutive days read on time: a late or missed day ends a run; a day
/// not due yet does not.
int longestRun(const QList<QPair<QDate, QString>> &days)
{
    // Expects the days in date order. On time, on time, late, on time gives 2; with "upcoming" in
    // place of "late" it gives 3.
    int longest = 0;
    int run = 0;
    for (const auto &[date, status] : days) {
        Q_UNUSED(date)
        if (status == QLatin1String("on_time"))
            longest = std::max(longest, ++run);
        else if (status != QLatin1String("upcoming"))
            run = 0;
    }
    return longest;
}

} // namespace

// Builds a member's statistics over their groups, with one calendar per group and totals across
// them. Reading the marks may create them, because marksOf() fills in a history for groups not
// looked at before. With `legacy` the answer carries the current group's fields at the top level
// instead of the list of groups.
QJsonObject DemoReadings::statistics(const DemoStore &store, int currentGroupId, const DemoUser &member, bool legacy)
{
    const QDate today = QDate::currentDate();
    QJsonArray groups;
    QJsonObject current;
    int activeGroups = 0;
    int totalOnTime = 0;
    int totalLate = 0;
    int totalGiven = 0;
    QSet<QString> books;
    QSet<QString> chapters;
    int verses = 0;
    QList<QPair<QDate, QString>> allDays;

    for (const DemoGroups::Group &group : store.groups().groups()) {
        const bool active = group.members.contains(member.id);
        // The current group is reported even when the user is no longer a member; it then does not
        // count as an active group.
        if (!active && group.id != currentGroupId)
            continue;
        if (active && group.active)
            ++activeGroups;
        const QDate start = group.startDate;
        QList<StatisticsDay> days;
        if (start.isValid()) {
            const Marks &marks = marksOf(store, group.id, member.id, start);
            for (const PlanEntry &entry : planOf(store, group.id)) {
                // Starts a new day whenever the number changes, which works because the plan is in
                // day order.
                if (days.isEmpty() || days.last().day != entry.day) {
                    StatisticsDay day;
                    day.day = entry.day;
                    day.icon = entry.icon;
                    day.date = start.addDays(entry.day - 1);
                    // A valid time earlier than any attendance serves as the starting point, so
                    // the maximum below works from the first passage on. One unattended passage
                    // turns it invalid, and the check for that keeps it invalid for the rest of
                    // the day.
                    day.completedAt = QDateTime::fromMSecsSinceEpoch(0);
                    days.append(day);
                }
                StatisticsDay &day = days.last();
                day.menuTexts.append(entry.passage.text());
                day.passages.append(entry.passage);
                const QDateTime attended = marks.value(QStringLiteral("daily:%1").arg(dailyId(group.id, entry))).attendedAt;
                // The day counts as read when its last passage is.
                if (!attended.isValid() || !day.completedAt.isValid())
                    day.completedAt = QDateTime();
                else
                    day.completedAt = std::max(day.completedAt, attended);
            }
        }

        int onTime = 0;
        int late = 0;
        int missed = 0;
        QList<QPair<QDate, QString>> groupDays;
        QJsonArray weeks;
        for (StatisticsDay &day : days) {
            // Only the date counts: a day completed at 23:50 on its date is on time, at 00:05 the
            // next day it is late. An unattended reading of today is still "upcoming", so it does
            // not break a streak.
            if (day.completedAt.isValid())
                day.status = day.completedAt.date() <= day.date ? QStringLiteral("on_time") : QStringLiteral("late");
            else
                day.status = day.date < today ? QStringLiteral("missed") : QStringLiteral("upcoming");
            if (day.status == QLatin1String("on_time"))
                ++onTime;
            else if (day.status == QLatin1String("late"))
                ++late;
            else if (day.status == QLatin1String("missed"))
                ++missed;
            // Counts the days due so far, today included, whether attended or not.
            if (day.date <= today)
                ++totalGiven;
            if (day.completedAt.isValid()) {
                // Books and chapters go into sets shared by all groups, so repeats count once,
                // while verses are added up for each completed passage. Matius 5:1-12 adds 12, as
                // both ends are included.
                for (const Passage &passage : std::as_const(day.passages)) {
                    books.insert(passage.osis);
                    chapters.insert(QStringLiteral("%1 %2").arg(passage.osis).arg(passage.chapter));
                    verses += passage.lastVerse - passage.firstVerse + 1;
                }
            }
            groupDays.append({ day.date, day.status });

            // One-based here, so day 7 is in week 1 and day 8 in week 2; currentWeek() counts its
            // weeks from 0.
            const int week = (day.day - 1) / 7 + 1;
            if (weeks.isEmpty() || weeks.last().toObject().value(QStringLiteral("week")).toInt() != week)
                weeks.append(QJsonObject { { QStringLiteral("week"), week }, { QStringLiteral("days"), QJsonArray() } });
            // JSON values are copies, so the week is taken out, extended and put back; without the
            // replace() below the new day would be lost.
            QJsonObject weekEntry = weeks.last().toObject();
            QJsonArray weekDays = weekEntry.value(QStringLiteral("days")).toArray();
            weekDays.append(QJsonObject {
                    { QStringLiteral("day"), day.day },
                    { QStringLiteral("type"), QStringLiteral("daily") },
                    { QStringLiteral("icon"), day.icon },
                    { QStringLiteral("status"), day.status },
                    { QStringLiteral("menu_text"), day.menuTexts.join(QStringLiteral(", ")) },
                    { QStringLiteral("date"), day.date.toString(Qt::ISODate) },
                    { QStringLiteral("completed_at"),
                      day.completedAt.isValid() ? QJsonValue(day.completedAt.toUTC().toString(Qt::ISODate))
                                                : QJsonValue(QJsonValue::Null) },
            });
            weekEntry.insert(QStringLiteral("days"), weekDays);
            weeks.replace(weeks.size() - 1, weekEntry);
        }
        totalOnTime += onTime;
        totalLate += late;
        allDays += groupDays;

        const QJsonObject entry {
            { QStringLiteral("group"),
              QJsonObject { { QStringLiteral("id"), group.id },
                            { QStringLiteral("name"), group.name },
                            { QStringLiteral("start_date"),
                              start.isValid() ? QJsonValue(start.toString(Qt::ISODate)) : QJsonValue(QJsonValue::Null) } } },
            { QStringLiteral("summary"),
              QJsonObject { { QStringLiteral("total_on_time"), onTime },
                            { QStringLiteral("total_late"), late },
                            { QStringLiteral("total_missed"), missed },
                            { QStringLiteral("longest_streak"), longestRun(groupDays) } } },
            { QStringLiteral("weeks"), weeks },
            { QStringLiteral("is_current"), group.id == currentGroupId },
        };
        // Stays empty when no group has this id.
        if (group.id == currentGroupId)
            current = entry;
        groups.append(entry);
    }

    // Days were collected group by group, and longestRun() needs them by date, since the plans of
    // several groups can overlap in time.
    std::stable_sort(allDays.begin(), allDays.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QJsonObject data {
        { QStringLiteral("user"),
          QJsonObject { { QStringLiteral("id"), member.id },
                        { QStringLiteral("name"), member.name },
                        { QStringLiteral("profile_picture"), member.profilePicture.isNull()
                                  ? QJsonValue(QJsonValue::Null) : QJsonValue(member.profilePicture) } } },
        { QStringLiteral("overall"),
          QJsonObject { { QStringLiteral("active_groups"), activeGroups },
                        { QStringLiteral("khatam"), m_completions.value(member.id) },
                        { QStringLiteral("total_on_time"), totalOnTime },
                        { QStringLiteral("total_late"), totalLate },
                        { QStringLiteral("total_given"), totalGiven },
                        { QStringLiteral("all_time_streak"), longestRun(allDays) },
                        { QStringLiteral("scripture"),
                          QJsonObject { { QStringLiteral("books_read"), int(books.size()) },
                                        { QStringLiteral("chapters_read"), int(chapters.size()) },
                                        { QStringLiteral("verses_read"), verses } } } } },
    };
    if (legacy) {
        // If the current group was not found, value() gives an undefined value and the insert
        // leaves the key out.
        for (const QString &key : { QStringLiteral("group"), QStringLiteral("summary"), QStringLiteral("weeks") })
            data.insert(key, current.value(key));
    } else {
        data.insert(QStringLiteral("groups"), groups);
    }
    return data;
}
